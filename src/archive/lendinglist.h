#pragma once

#include "archive/archivegrid.h"

#include "services/edition.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace bilu {

// The officer's lendings "档案借阅归还", docked in the main window: filters, one page of
// lendings at a time newest first, and the commands that lend, change, delete and register
// returns. One class for both editions; its dialogs work on the list's own database.
class LendingList : public ArchiveList
{
    Q_OBJECT

public:
    explicit LendingList(const Edition &edition, QWidget *parent = nullptr);

    void btnSearchClick() override;
    void btnNewClick();       // 借阅(&N)
    void btnEditClick();      // 修改(&M)
    void btnDeleteClick();    // 删除(&D)
    void FlatButton7Click();  // 归还(&R)

    QComboBox *cmbDW = nullptr;
    std::unique_ptr<DayRange> days;
    QCheckBox *chkGH = nullptr;
    QLineEdit *edtXM = nullptr;
    QLineEdit *edtWJJH = nullptr;
    QLineEdit *edtWJZH = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *FlatButton7 = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;

private:
    void doubleClicked();
};

} // namespace bilu
