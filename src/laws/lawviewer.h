#pragma once

#include "laws/lawlibrary.h"
#include "laws/lawsearch.h"

#include "services/edition.h"
#include "widgets/skinwindow.h"

#include <QPointer>
#include <QTextBlockFormat>
#include <QWidget>

class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace bilu {

// The search over the text files of one library: a phrase, or an article number that
// becomes "第" + Chinese numerals + "条", opens every file holding it in a tab of its own
// with each occurrence marked; the tree of the index opens any one file. One design for
// the docked law forms, the editors' law window and the docked case form.
class LawSearchView : public QWidget
{
    Q_OBJECT

public:
    enum class Member {
        DockedLaws, // TfrmFLCXV, TfrmFLCXV_bd
        WindowLaws, // inside TfrmFLCXVS, TfrmFLCXVS_bd
        Cases,      // TfrmLACXV
    };

    LawSearchView(Member member, EditionKind edition, QWidget *parent = nullptr);

    Member member() const { return m_member; }
    const LawLibrary &library() const { return m_library; }

    // "查询(&R)": the phrase from the boxes, then SearchLawFiles.
    void btnOKClick();
    // A new tab strip with a tab for every file in which the phrase occurs.
    void SearchLawFiles(const QString &phrase);
    // The entry last chosen in the tree, its occurrences of the current phrase marked.
    void ShowLawFile();
    void TreeView1DblClick(QTreeWidgetItem *item);
    void RadioButton1Click(); // both radio buttons
    void Panel5Click();       // shows or hides the tree
    void GroupBox2Click();
    void FlatButton1Click(); // "类案管理", case form only

    // The name of the tree entry last opened.
    const QString &shownEntry() const { return m_shownEntry; }
    // The strip shown now (null before the first search or opening).
    QTabWidget *resultTabs() const { return m_tabs; }
    QTextEdit *resultView(int tab) const;

    // The parts of the form.
    QGroupBox *GroupBox2 = nullptr;
    QLabel *phraseLabel = nullptr;
    QLineEdit *edtWhere = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLabel *articleBefore = nullptr;
    QLineEdit *edttk = nullptr;
    QLabel *articleAfter = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *FlatButton1 = nullptr; // case form only
    QComboBox *cmbFLLB = nullptr;       // hidden: "全部" and every index value
    QWidget *treePanel = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QPushButton *Panel5 = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *Panel6 = nullptr; // "正在查询。。。"

private:
    void buildForm();
    void fillFromIndex();
    // The category list and the tree again, after the library changed.
    void refillFromIndex();
    // The phrase from the boxes; false (after the message) for an article number that is
    // not one.
    bool currentPhrase(QString &phrase);
    QTextEdit *makeView(const QString &text, const QList<qsizetype> &positions, qsizetype length);
    QTabWidget *newStrip();
    QTextBlockFormat paragraphFormat() const;

    const Member m_member;
    const EditionKind m_edition;
    const LawLibrary m_library;
    QString m_shownEntry;
    QTabWidget *m_tabs = nullptr;
    QPointer<QDialog> m_maintenance;
};

// The docked law search of the main windows (page caption "法规查询").
class DockedLawSearch : public LawSearchView
{
    Q_OBJECT

public:
    explicit DockedLawSearch(const Edition &edition, QWidget *parent = nullptr);
};

// The docked case search of the standalone main window (page caption "类案指导").
class DockedCaseSearch : public LawSearchView
{
    Q_OBJECT

public:
    explicit DockedCaseSearch(QWidget *parent = nullptr);
};

// The law search window "法律法规条文查询" of the record editors: modeless, one per
// edition, centred on the main window when it opens.
class LawSearchWindow : public SkinWindow
{
    Q_OBJECT

public:
    explicit LawSearchWindow(const Edition &edition, QWidget *parent = nullptr);

    LawSearchView *view() const { return m_view; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    LawSearchView *m_view = nullptr;
    bool m_placed = false;
};

} // namespace bilu
