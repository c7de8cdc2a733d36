#pragma once

#include "records/sharing/grantstore.h"

#include "tools/toolform.h"

#include <QList>
#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QTableView;

namespace bilu {

// The part the grant list and the record picker share: the category and name filters, the
// row limit, 查询 and 取消, the result label and a read-only grid of the kind's columns.
// Nothing is searched when the form opens; row commands without a result do nothing.
class GrantSearchForm : public ToolForm
{
    Q_OBJECT

public:
    QComboBox *categoryBox = nullptr; // cmbBLLB1 in the list, cmbMBLB1 in the picker
    QLineEdit *edtMC = nullptr;
    QLineEdit *edttk = nullptr;       // the row limit: digits only
    QPushButton *FlatButton2 = nullptr; // 查询(&R)
    QPushButton *FlatButton4 = nullptr; // 取消(&C)
    QLabel *lblResult = nullptr;
    QTableView *DBGrid = nullptr;

    const QList<QSqlRecord> &rows() const { return m_model->rows(); }
    // The highlighted row of the result; none before a search or in an empty result.
    const QSqlRecord *currentRecord() const;

    virtual void btnSearchClick() = 0;

protected:
    GrantSearchForm(const GrantKind &kind, const QString &caption, const QSize &size, QWidget *parent);

    // Builds the filter row (category, name, the caller's extra controls, row limit and
    // the two buttons) in grid row 0 and the grid in row 1. allLast: "全部" ends the
    // category list instead of starting it.
    void buildSearch(const QString &categoryLabel, const QString &nameLabel, bool allLast,
                     const QList<QWidget *> &extra, const QList<TableColumn> &columns);
    // The filters as the search uses them; an emptied row limit becomes "100". Raises
    // Error for a limit that is no number.
    GrantFilter filter();
    // Shows a result (and its size in lblResult).
    void showRows(QList<QSqlRecord> result);
    // A failed statement: message 26, and the form closes.
    void failAndClose(const QString &message);
    GrantStore store() const;

    const GrantKind &m_kind;

private:
    RecordTableModel *m_model = nullptr;
};

// Hands a record's stored content (cipher text when enciphered) to the shared-content
// viewer and shows it; an open viewer is only brought forward.
void ShowGrantedContent(const QString &recordNo, const QString &storedContent);

// The record picker (笔录查询, frmBLXX_CX_W / frmBLXX_CX_YJ): the records the user may
// grant; a double click chooses one.
class GrantRecordPicker : public GrantSearchForm
{
    Q_OBJECT

public:
    explicit GrantRecordPicker(const GrantKind &kind, QWidget *parent = nullptr);

    QString SelectedBLBH;
    QString SelectedBLMC;
    QPushButton *FlatButton3 = nullptr; // 查看(&V)
    QPushButton *FlatButton1 = nullptr; // 退出(&X)

    void btnSearchClick() override;
    void DBGridDblClick();
    void btnXGClick();
    void btnexitClick();
};

// The dialog that adds or modifies one grant (frmBLXX_TJFX / frmBLXX_TJYJ).
class GrantDialog : public ToolForm
{
    Q_OBJECT

public:
    explicit GrantDialog(const GrantKind &kind, QWidget *parent = nullptr);

    QString EditId;
    QLineEdit *edtBLBH = nullptr;
    QPushButton *btnCXMB = nullptr;     // ">": the record picker
    QLineEdit *edtBLMC = nullptr;
    QPlainTextEdit *scopeEdit = nullptr; // edtFXFW / edtYJFW
    QPushButton *FlatButton4 = nullptr;  // ">": the user picker
    QDateEdit *dtPk_B = nullptr;         // validity, shares only
    QDateEdit *dtPk_E = nullptr;
    QCheckBox *chkActive = nullptr;
    QPushButton *FlatButton3 = nullptr; // 保存(&S)
    QPushButton *FlatButton1 = nullptr; // 退出(&Q)

    // Fills the dialog with a grant of the list for a modification.
    void editGrant(const QSqlRecord &row);

    void btnSaveClick();
    void btnCXMBClick();
    void btnCXYHClick();

private:
    const GrantKind &m_kind;
};

// The grant list (笔录分享 frmBLXX_FX, 笔录移交接收 frmBLXX_YJ): one instance, modeless and
// on top; it lists, adds, modifies, cancels and (handovers) receives grants.
class GrantListWindow : public GrantSearchForm
{
    Q_OBJECT

public:
    explicit GrantListWindow(const GrantKind &kind, QWidget *parent = nullptr);

    QCheckBox *dtPk_B_ck = nullptr;
    QDateEdit *dtPk_B = nullptr;
    QCheckBox *dtPk_E_ck = nullptr;
    QDateEdit *dtPk_E = nullptr;
    QPushButton *FlatButton3 = nullptr; // 添加(&A)
    QPushButton *FlatButton1 = nullptr; // 修改(&E)
    QPushButton *FlatButton5 = nullptr; // 查看(&V)
    QPushButton *receiveButton = nullptr; // 接收(&R), handovers only
    QPushButton *cancelButton = nullptr;  // 取消分享 / 取消移交
    QPushButton *exitButton = nullptr;    // 退出(&X)

    void btnSearchClick() override;
    void btntjClick();
    void btnXGClick();
    void btnQXFXClick();
    void btnJSClick();
    void DBGridDblClick();
    void btnexitClick();

private:
    void comeBackToFront();
    // The refusal of a received handover's row, shown; false for any other row.
    bool refuseReceived(const QSqlRecord &row, const QString &text);
    // Cancels or receives the grant: a refusal is shown, a failed statement closes the
    // list; otherwise the list searches again.
    void changeRow(GrantStore::Outcome (GrantStore::*command)(const QString &), const QString &id,
                   const QString &receivedText);
};

} // namespace bilu
