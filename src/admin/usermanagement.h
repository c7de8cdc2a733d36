#pragma once

#include "admin/adminlistform.h"
#include "admin/useraccounts.h"
#include "services/edition.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bilu {

class GbkLineEdit;

// User management ("用户管理"), written once for both editions. The network edition
// keeps each officer's department, post, work unit and certificate number, searches by
// department and name, and gives a new user copies of the administrator's parameter and
// print-layout rows; the standalone edition lists every account and gives a new user a
// folder seeded from the administrator's. Both add, edit, delete (an account that has
// logged in stays) and reset a password to the initial password.
class UserManagementForm : public AdminListForm
{
    Q_OBJECT

public:
    explicit UserManagementForm(const Edition &edition = Edition::network(), QWidget *parent = nullptr);

    const Edition &edition() const { return m_edition; }
    // The search (network) or the list of all accounts (standalone).
    void btnSearchClick() override;
    // 密码重置: the shown account's password becomes the initial password.
    void btnRePassClick();
    // >>>: the department picker fills the department.
    void btnBMClick();

    QLineEdit *edtbmmc = nullptr;        // network only, as the next five
    QPushButton *btnBM = nullptr;
    QLineEdit *edtBMBH = nullptr;        // hidden
    GbkLineEdit *edtZW = nullptr;
    GbkLineEdit *edtGZDW = nullptr;
    GbkLineEdit *edtZJHM = nullptr;
    QLineEdit *edtUserNo = nullptr;
    GbkLineEdit *edtUserName = nullptr;
    QCheckBox *chkActive = nullptr;
    GbkLineEdit *mMemo = nullptr;
    QPushButton *btnRePass = nullptr;
    QLabel *Label5 = nullptr;

protected:
    void fillFields(const QModelIndex &row) override;
    void clearFields() override;
    bool saveRecord(bool inserting) override;
    bool deleteRecord(const QModelIndex &row) override;
    void editStateChanged() override;

private:
    void buildFields();
    UserAccounts accounts() const;

    Edition m_edition;
    QString m_shownNumber; // the account the fields show
};

} // namespace bilu
