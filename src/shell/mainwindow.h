#pragma once

#include "shell/mainmenu.h"
#include "widgets/skinwindow.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;

namespace bilu {

// The launcher of an edition: the accordion menu on the left opens the screens of the
// edition (see mainmenu.h), the work area on the right hosts the docked ones over a
// changing background picture, and the top band shows the officer's unit. Closing it,
// after the exit question and the questions of the windows that hold work, ends the
// program.
//
// Screens come from the screen registry: an item whose screen is not registered stays
// disabled, and an administration item opens only for a user with the right to it.
class MainWindow : public TSkinForm
{
    Q_OBJECT

public:
    explicit MainWindow(EditionKind edition, QWidget *parent = nullptr);

    EditionKind edition() const { return m_edition; }

    // The parts of the window.
    QWidget *TitleBand = nullptr;      // title picture and unit name
    QLabel *RzPanel8 = nullptr;        // the unit name
    QPushButton *btnHome = nullptr;    // the blank strip at the top of the menu
    QWidget *Panel1 = nullptr;         // the menu
    QToolButton *btnPassword = nullptr; // 密码修改
    QToolButton *btnLock = nullptr;     // 系统锁定, network edition only
    QToolButton *btnHelp = nullptr;     // 系统帮助
    QTabWidget *RzPageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QStackedWidget *RzPanel7 = nullptr; // the dock site
    QLabel *Image2 = nullptr;          // the background picture
    QTimer *Timer1 = nullptr;          // changes the picture

    // The accordion: group title buttons and the panels of their items, in menu order.
    int groupCount() const { return m_groups.size(); }
    QPushButton *groupButton(int group) const;
    QWidget *groupItems(int group) const;
    // The button that opens a screen (an item, or a group without items); null if none.
    QPushButton *screenButton(const QString &screen) const;
    // The open instance of a screen, null when it is not open.
    QWidget *screenInstance(const QString &screen) const;

    // Shows one of the background pictures sys/newbg0.jpg .. newbg3.jpg, chosen at random.
    void Timer1Timer();
    // Enables each item whose screen is registered and which the user may open.
    void refreshItems();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Group
    {
        MainMenuGroup menu;
        QPushButton *title = nullptr;
        QWidget *items = nullptr;
    };

    QWidget *buildMenuColumn();
    void toggleGroup(int group);
    bool mayOpen(const MainMenuItem &item) const;
    void openItem(const MainMenuItem &item);
    void openDocked(const MainMenuItem &item);
    void openWindow(const QString &screen);
    void openModal(const QString &screen, bool reuse);
    void openHelp();
    void applyUnitName();
    void layoutTitleBand();

    const EditionKind m_edition;
    QList<Group> m_groups;
    QHash<QString, QPushButton *> m_screenButtons;
    QHash<QString, MainMenuItem> m_items;
    QHash<QString, QPointer<QWidget>> m_instances;
    int m_unitLeft = 0;
};

} // namespace bilu
