#pragma once

#include "records/editors/editorregistry.h"
#include "records/editors/kinddescription.h"

#include "widgets/recordtable.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;

namespace bilu {

class PagingBar;

// The record list of every record kind, docked in the main window's work area: the
// officer's own records of the kind, newest first, a page at a time, found by the kind's
// text filters and the dates, and the commands on the current row: new, edit, ask again,
// delete, the content viewer, the recordings, the file exports and the import, the
// export folder (and, where the kind's list offers them, the blank record, sharing and
// handover). A kind's description (KindDescription::list) makes the list; its screens are
// "TfrmBLXX_CX", "TfrmBLXX_CSBL_CX", ... and their "_bd" twins.
//
// A statement that fails shows message 26 and the list closes (freed, so the main
// window's next opening makes a new one on page 1). The kind's selection (selected id,
// record number, open mode) lives in EditorRegistry and outlives the list.
class RecordListWindow : public QWidget
{
    Q_OBJECT

public:
    RecordListWindow(const KindDescription &kind, EditionKind edition, QWidget *parent = nullptr);
    ~RecordListWindow() override;

    const KindDescription &kind() const { return m_kind; }
    EditionKind edition() const { return m_edition; }

    // The query box.
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *dtPk_b_ck = nullptr;
    QDateEdit *dtPk_B = nullptr;
    QCheckBox *dtPk_E_ck = nullptr;
    QDateEdit *dtPk_E = nullptr;
    QPushButton *btnSearch = nullptr;
    // The result label of the command bar, the grid, the busy label, the paging bar.
    QLabel *lblResult = nullptr;
    QTableView *DBGrid = nullptr;
    QLabel *lblts = nullptr;
    PagingBar *Panel6 = nullptr;

    // A filter's edit by its name ("edtBLMC"); null when the kind has none of that name.
    QLineEdit *filter(const QString &objectName) const;
    // A command button by its name (btnNew, btnWORD, FlatButton5, ...); null when the list
    // has none.
    QPushButton *button(const QString &objectName) const;
    RecordTableModel *rows() { return &m_rows; }
    // The grid's current row, -1 when the page is empty.
    int currentRow() const;
    // True once a failed statement has asked the list to close.
    bool closing() const { return m_closing; }

    // The handlers.
    void btnSearchClick();
    void DBGridCellClick(const QModelIndex &index);
    void DBGridDblClick();
    void btnNewClick();
    void btnEditClick();
    void btnZcwhClick();
    void btnDeleteClick();
    void FlatButton5Click(); // 浏览录音录像文件
    void btntbrowse1Click(); // 浏览导出文件
    void FlatButton8Click(); // 新建空白笔录
    void FlatButton6Click(); // 笔录分享
    void FlatButton7Click(); // 笔录接收移交
    void btnImpBlClick();
    void exportClick(const QString &exportId);

    // Enables each button whose screen, writer or importer is there now.
    void refreshButtons();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildQueryBox();
    void buildCommandBar(QWidget *bar);
    QPushButton *addButton(const QString &objectName, const QString &caption);
    void refuse(const QString &text);
    // Refuses with `text` while the kind's editor shows, which then comes forward.
    bool refusedForOpenEditor(const QString &text);
    bool hasRows() const;
    QString currentText(const QString &field) const;
    void openEditor(const QString &mode, const QString &noRowText);
    QString kindScreen(const QString &button) const;
    void openScreen(const QString &screen);
    void failAndClose(const QString &message);
    EditorShared &shared() const;

    const KindDescription &m_kind;
    const EditionKind m_edition;
    RecordTableModel m_rows;
    QHash<QString, QLineEdit *> m_filters;
    QHash<QString, QPushButton *> m_buttons;
    bool m_closing = false;
    bool m_busy = false;
};

// The windows the lists open through the screen registry (recordings lists, the blank
// record, sharing, handover), one instance each for the whole run.
QPointer<QWidget> &ListOpenedScreen(const QString &screen);

} // namespace bilu
