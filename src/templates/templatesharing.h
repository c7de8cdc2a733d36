#pragma once

#include "templates/templatepicker.h"
#include "templates/templatetable.h"

#include "widgets/skinwindow.h"

#include <QPointer>
#include <QStandardItemModel>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace bilu {

class AdminSearchBar;

// The share editor ("笔录提问模板分享"): a template, the users it is shared with and the
// period. ShareRowId empty: a new share; else the share being changed (its template stays).
class TemplateShareEditor : public TSkinFormmin
{
    Q_OBJECT

public:
    explicit TemplateShareEditor(QWidget *parent = nullptr);

    // Fills the editor from a share and hides the template button.
    void editShare(const TemplateShare &share);

    void btnCXMBClick(); // template ">"
    void btnCXYHClick(); // users ">"
    void btnSaveClick();

    qlonglong ShareRowId = 0;

    QLineEdit *edtMBBH = nullptr;
    QLineEdit *edtMBMC = nullptr;
    QPushButton *btnCXMB = nullptr;
    QPlainTextEdit *mFXFW = nullptr;
    QPushButton *btnCXYH = nullptr;
    QDateEdit *dtKSSJ = nullptr;
    QDateEdit *dtJSSJ = nullptr;
    QCheckBox *chkSFYX = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
};

// The share list ("笔录提问模板分享"): the user's shares (the administrator's: all), found
// by category, name and the days they were made; adds, changes and revokes shares.
class TemplateShareList : public TSkinFormmin
{
    Q_OBJECT

public:
    explicit TemplateShareList(QWidget *parent = nullptr);

    void btnSearchClick();
    void FlatButton3Click(); // 添加
    void FlatButton2Click(); // 修改
    void DBGridDblClick();   // 查看, a double click
    void btnQXFXClick();     // 取消分享

    AdminSearchBar *searchBar = nullptr;
    QCheckBox *chkFrom = nullptr;
    QDateEdit *dtFrom = nullptr;
    QCheckBox *chkTo = nullptr;
    QDateEdit *dtTo = nullptr;
    QPushButton *btnCancel = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *FlatButton3 = nullptr;
    QPushButton *FlatButton2 = nullptr;
    QPushButton *btnView = nullptr;
    QPushButton *btnQXFX = nullptr;
    QPushButton *btnExit = nullptr;

    QStandardItemModel *listModel() { return &m_model; }
    // The viewer of the shared texts (frmTHMB_NRCK_W), while it is open.
    static TemplateTextViewer *viewer();

private:
    int currentRow() const;
    // Shows the editor modally, then lists again.
    void runEditor(TemplateShareEditor &editor);

    ShareTable m_table;
    QList<TemplateShare> m_rows;
    QStandardItemModel m_model;
};

} // namespace bilu
