#pragma once

#include "print/printsettings.h"
#include "services/edition.h"
#include "services/session.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace bilu {

// The print settings form "笔录样式设置": the print layout in use (as the last preview left
// it) shown control by control, saved into the user's layout files of one scope, and the
// shipped defaults restored. It closes accepted only from Save; the preview that opened
// it then reloads the layout and composes its pages again. One form for every record
// kind and both editions (TfrmDYSZ, TfrmDYSZ_bd).
class PrintSettingsForm : public QDialog
{
    Q_OBJECT

public:
    explicit PrintSettingsForm(const Edition &edition, QWidget *parent = nullptr);

    // The control that edits a layout key ("dwmc_left", "leftmargin", "footer_ym_wz", ...).
    QWidget *control(const QString &key) const { return m_controls.value(key); }
    // The item check boxes, in the order of the item lines.
    QList<QCheckBox *> itemBoxes() const { return m_itemBoxes; }

    void btnSaveClick();   // save, then close accepted
    void Button1Click();   // restore the shipped defaults into the form
    void Button2Click();   // the item file in the text editor
    void Button5Click();   // the signature file in the text editor
    void Button3Click();   // the export template folder
    void Button4Click();   // the settings folder

private:
    void buildWindow();
    QLineEdit *edit(const QString &key, int width, const QString &name = QString());
    QComboBox *list(const QString &key, const QStringList &entries, int width, const QString &name = QString());
    QCheckBox *tick(const QString &key, const QString &caption, const QString &name = QString());
    QWidget *positionRow(QGroupBox *group, const QString &prefix, bool withSpacing);

    // The layout's controls (not the scope and the category).
    void fillControls();
    // After the scope or the category changed: the layout and items of the files a save
    // would now write, the category's own when it has them, else the uniform ones.
    void showTargetLayout();
    void fillItems(const QStringList &items);
    void applyAlignment(const QString &prefix);
    void signaturePlaceChanged();
    void openSettingsFile(bool items);
    LayoutScope scope() const;

    // The layout the form shows and saves from: the session's when it opened, the shipped
    // defaults after a restore.
    PrintLayout m_layout;
    QStringList m_itemLines;
    // What the form opened with (the preview's layout and the family it was read from),
    // and the family shown now (a CategorySuffix).
    PrintLayout m_openedLayout;
    QStringList m_openedItems;
    QString m_openedSuffix;
    QString m_shownSuffix;
    bool m_restored = false;   // the form shows the shipped defaults
    QHash<QString, QWidget *> m_controls;
    QList<QCheckBox *> m_itemBoxes;

    QRadioButton *m_uniform = nullptr;
    QRadioButton *m_perCategory = nullptr;
    QComboBox *cmbbllb = nullptr;
    QGroupBox *GroupBox6 = nullptr;
    QScrollArea *m_itemScroll = nullptr;
    QWidget *m_itemArea = nullptr;
};

} // namespace bilu
