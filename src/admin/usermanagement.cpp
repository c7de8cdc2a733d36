/*
 * Lists user accounts and lets an administrator add, edit, delete them and reset a password, with
 * one layout for the network edition and a smaller one for the standalone edition. The constructor
 * builds the fields, fills the department filter in the network edition, and loads the first list
 * through btnSearchClick. Each database step goes through a fresh UserAccounts from accounts().
 * fillFields records the shown account's number in m_shownNumber, and saveRecord on update and
 * btnRePassClick use that number as their key. The AdminListForm overrides keep the fields, their
 * enabled state and the writes in step with the form's EditState.
 */
#include "admin/usermanagement.h"

#include "admin/adminui.h"
#include "admin/departmentpicker.h"
#include "admin/searchbar.h"

#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"
#include "widgets/combohelpers.h"
#include "widgets/controllook.h"
#include "widgets/gbklimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {
namespace {

// The object name comes from the Latin-1 name, so the field can be found by that name; the limit
// is set in bytes through setMaxBytes.
GbkLineEdit *limitedEdit(QWidget *parent, const char *name, int maxBytes)
{
    auto *edit = new GbkLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxBytes(maxBytes);
    return edit;
}

} // namespace

// The base list form gets the NoFilter variant for the network edition and Standalone otherwise;
// either early return below skips btnSearchClick, so the form opens with no rows.
UserManagementForm::UserManagementForm(const Edition &edition, QWidget *parent)
    : AdminListForm(edition.isNetwork() ? Variant::NoFilter : Variant::Standalone, parent), m_edition(edition)
{
    setWindowTitle(QStringLiteral("用户管理"));
    setObjectName(edition.isNetwork() ? QStringLiteral("frmYHGL") : QStringLiteral("frmYHGL_bd"));
    if (Panel3)
        Panel3->hide(); // the standalone accounts are few: no search
    if (edition.isNetwork()) {
        resize(1073, 491);
        Panel1->setFixedWidth(560);
    } else {
        resize(704, 460);
        Panel1->setFixedWidth(300);
    }
    buildFields();

    if (edition.isNetwork()) {
        try {
            // The blocker stops clear, addItem and setCurrentIndex from emitting change signals
            // while the list is rebuilt; it ends with the try block.
            const QSignalBlocker quiet(searchBar->cmbZDLB1);
            searchBar->cmbZDLB1->clear();
            // The first entry holds a TUserInfo with an empty code; each department entry holds
            // its own code and name as item data.
            searchBar->cmbZDLB1->addItem(QStringLiteral("全部"), QVariant::fromValue(TUserInfo{QString(), QStringLiteral("全部")}));
            for (const auto &[code, name] : accounts().validDepartments())
                searchBar->cmbZDLB1->addItem(name, QVariant::fromValue(TUserInfo{code, name}));
            searchBar->cmbZDLB1->setCurrentIndex(0);
        } catch (const Error &e) {
            // Without the departments the screen shows no list.
            ShowMsg(26, e.message());
            return;
        }
    } else if (!GetLocalConnection().isOpen()) {
        // The getter has said why; the form stays open without rows.
        return;
    }
    // Reached only when the departments were read (network) or the local connection is open
    // (standalone).
    btnSearchClick();
}

// Only the network edition adds a search bar, which is why btnSearchClick tests searchBar before
// reading the name part from it.
void UserManagementForm::buildFields()
{
    auto *outer = new QVBoxLayout(editArea);
    if (m_edition.isNetwork()) {
        AdminSearchBar::Options options;
        options.categoryLabel = QStringLiteral("所属部门");
        options.nameLabel = QStringLiteral("用户名称：");
        options.nameMaxBytes = 20;
        options.limitLabel = QStringLiteral("显示前：");
        options.initialLimit = QStringLiteral("10");
        addSearchBar(options, editArea);
    }
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch();

    if (m_edition.isNetwork()) {
        edtbmmc = new QLineEdit(editArea);
        edtbmmc->setObjectName(QStringLiteral("edtbmmc"));
        DisableEditControl(edtbmmc); // filled by the department picker only
        btnBM = new QPushButton(QStringLiteral(">>>"), editArea);
        btnBM->setObjectName(QStringLiteral("btnBM"));
        connect(btnBM, &QPushButton::clicked, this, &UserManagementForm::btnBMClick);
        addFieldRow(grid, QStringLiteral("所属部门："), edtbmmc, btnBM);
        edtBMBH = new QLineEdit(editArea);
        edtBMBH->setObjectName(QStringLiteral("edtBMBH"));
        // Holds the department number that goes with the name in edtbmmc; btnBMClick and
        // fillFields set both, and saveRecord reads this one as deptNo.
        edtBMBH->hide();
    }
    if (m_edition.isNetwork()) {
        // Digits only, however they arrive: typed, pasted or from an input method.
        edtUserNo = new QLineEdit(editArea);
        edtUserNo->setMaxLength(6);
        // The pattern also accepts empty text, so an empty number is caught later by RequireText
        // in saveRecord.
        edtUserNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtUserNo));
    } else {
        // In the standalone edition the number has a 6-byte limit but no digit rule.
        edtUserNo = limitedEdit(editArea, "edtUserNo", 6);
    }
    edtUserNo->setObjectName(QStringLiteral("edtUserNo"));
    addFieldRow(grid, QStringLiteral("用户编号："), edtUserNo);
    edtUserName = limitedEdit(editArea, "edtUserName", 20);
    addFieldRow(grid, QStringLiteral("用户名称："), edtUserName);
    if (m_edition.isNetwork()) {
        edtZW = limitedEdit(editArea, "edtZW", 20);
        addFieldRow(grid, QStringLiteral("职    务："), edtZW);
        edtGZDW = limitedEdit(editArea, "edtGZDW", 20);
        addFieldRow(grid, QStringLiteral("工作单位："), edtGZDW);
        edtZJHM = limitedEdit(editArea, "edtZJHM", 20);
        addFieldRow(grid, QStringLiteral("证件号码："), edtZJHM);
    }
    chkActive = new QCheckBox(editArea);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    addFieldRow(grid, QStringLiteral("是否有效："), chkActive);
    mMemo = limitedEdit(editArea, "mMemo", 20);
    addFieldRow(grid, QStringLiteral("备    注："), mMemo);
    btnRePass = new QPushButton(QStringLiteral("密码重置"), editArea);
    btnRePass->setObjectName(QStringLiteral("btnRePass"));
    connect(btnRePass, &QPushButton::clicked, this, &UserManagementForm::btnRePassClick);
    // Using rowCount() as the row index puts the button on the next free row below the fields
    // added so far.
    grid->addWidget(btnRePass, grid->rowCount(), 1, Qt::AlignLeft);
    // The initial password is read once, when the form is built, and shown in quotes in the note.
    const QString password = QLatin1Char('\'') + SystemInfo().InitialPassword + QLatin1Char('\'');
    Label5 = new QLabel(m_edition.isNetwork() ? QStringLiteral("注：用户编号格式为数字或字母，登录初始密码为") + password
                                              : QStringLiteral("注：登录初始密码为") + password,
                        editArea);
    Label5->setObjectName(QStringLiteral("Label5"));
    grid->addWidget(Label5, grid->rowCount(), 0, 1, 3);

    // The fields every edit opens; the number, the remark and the buttons follow the mode
    // in editStateChanged.
    addEditField(edtUserName);
    addEditField(chkActive);
    if (m_edition.isNetwork()) {
        addEditField(edtZJHM);
        addEditField(edtGZDW);
        addEditField(edtZW);
    }
    // Called once here so the fields and buttons match EditState before any row is chosen.
    editStateChanged();
}

// Made anew on each call, so it carries the session's current user number at the time of each
// operation.
UserAccounts UserManagementForm::accounts() const
{
    return UserAccounts(m_edition, Session().CurrentUserNo);
}

void UserManagementForm::btnSearchClick()
{
    QList<QSqlRecord> rows;
    try {
        QString dept;
        int limit = 0;
        // In the standalone edition the limit stays 0 and the department stays empty.
        if (m_edition.isNetwork()) {
            limit = searchBar->rowLimit();
            dept = ComboCodeAt(searchBar->cmbZDLB1, searchBar->cmbZDLB1->currentIndex());
        }
        rows = accounts().list(dept, searchBar ? searchBar->namePart() : QString(), limit);
    } catch (const Error &e) {
        // Any Error while listing shows its message and closes the whole form, not just the list.
        ShowErrorAndClose(this, e);
        return;
    }
    showRows(std::move(rows),
             m_edition.isNetwork()
                 ? QList<GridColumn>{{QStringLiteral("用户编号"), QStringLiteral("YHBH")},
                                     {QStringLiteral("用户名称"), QStringLiteral("YHMC")},
                                     {QStringLiteral("证件号码"), QStringLiteral("ZJHM")},
                                     {QStringLiteral("所属部门"), QStringLiteral("BMMC")},
                                     {QStringLiteral("职务"), QStringLiteral("ZW")},
                                     {QStringLiteral("是否有效"), QStringLiteral("active"), true}}
                 : QList<GridColumn>{{QStringLiteral("用户编号"), QStringLiteral("YHBH")},
                                     {QStringLiteral("用户名称"), QStringLiteral("YHMC")},
                                     {QStringLiteral("是否有效"), QStringLiteral("active"), true}},
             QStringLiteral("YHBH"));
}

// Values are trimmed, so m_shownNumber holds the number without padding; a null or non-1 SFYX
// leaves the box unchecked.
void UserManagementForm::fillFields(const QModelIndex &index)
{
    const QSqlRecord &r = rowAt(index.row());
    const auto text = [&r](const char *column) { return fieldText(r, QString::fromLatin1(column)).trimmed(); };
    m_shownNumber = text("YHBH");
    edtUserNo->setText(m_shownNumber);
    edtUserName->setText(text("YHMC"));
    chkActive->setChecked(r.value(QStringLiteral("SFYX")).toInt() == 1);
    // The remark is the account's own: never the one typed for another.
    mMemo->setText(fieldText(r, QStringLiteral("BZ")));
    if (m_edition.isNetwork()) {
        edtbmmc->setText(text("BMMC"));
        edtBMBH->setText(text("BMBH"));
        edtZJHM->setText(text("ZJHM"));
        edtGZDW->setText(text("GZDW"));
        edtZW->setText(text("ZW"));
    }
}

// In the standalone edition the network-only fields are null, and the null test skips them.
void UserManagementForm::clearFields()
{
    // A new account starts empty: nothing of the account shown before is saved with it.
    m_shownNumber.clear();
    // The casts give the initializer list one element type, QLineEdit *.
    for (QLineEdit *field : {edtbmmc, edtBMBH, edtUserNo, static_cast<QLineEdit *>(edtUserName),
                             static_cast<QLineEdit *>(edtZW), static_cast<QLineEdit *>(edtGZDW),
                             static_cast<QLineEdit *>(edtZJHM), static_cast<QLineEdit *>(mMemo)}) {
        if (field)
            field->clear();
    }
    // A new account starts with the valid box ticked; clearing in any other state leaves it
    // unticked.
    chkActive->setChecked(EditState == EditInsert);
}

void UserManagementForm::editStateChanged()
{
    // Editing covers both insert and edit, so the state checks below treat insert as a kind of
    // editing.
    const bool inserting = EditState == EditInsert;
    const bool editing = inserting || EditState == EditEdit;
    // The number is the key: typed once, when the account is made.
    applyKeyLook(edtUserNo);
    // The remark can be typed when creating an account in either edition, but a later edit can
    // change it only in the network edition.
    if (inserting || (editing && m_edition.isNetwork()))
        EnableEditControl(mMemo);
    else
        DisableEditControl(mMemo);
    if (btnBM)
        btnBM->setEnabled(editing);
    // Reset works only while browsing, so it never runs over unsaved field changes.
    btnRePass->setEnabled(EditState == EditBrowse);
    if (inserting)
        edtUserNo->setFocus();
    else if (editing)
        edtUserName->setFocus();
}

// The checks run in order (department in the network edition, then number, then name), and the
// first empty field stops the save.
bool UserManagementForm::saveRecord(bool inserting)
{
    if (m_edition.isNetwork() && !RequireText(edtbmmc, QStringLiteral("部门名称")))
        return false;
    if (!RequireText(edtUserNo, QStringLiteral("用户编号")) || !RequireText(edtUserName, QStringLiteral("用户名称")))
        return false;

    UserAccount account;
    // An update always targets the account fillFields loaded, whatever text edtUserNo holds now.
    account.number = inserting ? LineText(edtUserNo).trimmed() : m_shownNumber;
    account.name = LineText(edtUserName).trimmed();
    // The remark is kept as typed, spaces included.
    account.remark = LineText(mMemo);
    account.valid = chkActive->isChecked();
    if (m_edition.isNetwork()) {
        account.deptNo = LineText(edtBMBH).trimmed();
        account.deptName = LineText(edtbmmc).trimmed();
        account.certificate = LineText(edtZJHM).trimmed();
        account.workUnit = LineText(edtGZDW).trimmed();
        account.post = LineText(edtZW).trimmed();
    } else if (account.remark.isEmpty()) {
        account.remark = QStringLiteral(" "); // the standalone table keeps no empty remark
    }

    AccountWrite result;
    try {
        // On an Error the message is shown and the fields stay as typed, so the user can try
        // again.
        result = inserting ? accounts().insert(account) : accounts().update(account);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    // Only Done goes on; a duplicate or unusable number returns focus to the number, and any other
    // result is reported as an account that no longer exists.
    switch (result) {
    case AccountWrite::Done:
        break;
    case AccountWrite::DuplicateNumber:
        ShowRefusal(QStringLiteral("用户编号重复，请重新输入!"));
        edtUserNo->setFocus();
        return false;
    case AccountWrite::UnusableNumber:
        ShowRefusal(UnusableUserNoText(account.number) + QStringLiteral("，请重新输入!"));
        edtUserNo->setFocus();
        return false;
    case AccountWrite::AdminOnly:
        ShowRefusal(QStringLiteral("管理员账户只能由管理员本人修改!"));
        return false;
    default:
        ShowRefusal(QStringLiteral("编号为%1的用户已不存在!").arg(account.number));
        return false;
    }
    // A standalone insert also gets the user's folder; if seeding fails the message is shown, but
    // the save still counts as done.
    if (inserting && !m_edition.isNetwork()) {
        QString error;
        if (!SeedUserFolder(account.number, &error))
            ShowMsg(26, error);
    }
    keepRow(account.number);
    return true;
}

// The number comes from the field text, not from the index or m_shownNumber; an empty number does
// nothing.
bool UserManagementForm::deleteRecord(const QModelIndex &)
{
    const QString number = edtUserNo->text().trimmed();
    if (number.isEmpty())
        return false;
    // The account "admin" is refused before the confirmation dialog is shown.
    if (number == QLatin1String("admin")) {
        ShowNotice(QStringLiteral("管理员不能删除!"));
        return false;
    }
    if (!ConfirmOkCancel(QStringLiteral("真的要删除吗？"), this))
        return false;
    AccountWrite result;
    try {
        result = accounts().remove(number);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    // Only InUse is refused here; every other result returns true.
    if (result == AccountWrite::InUse) {
        ShowRefusal(QStringLiteral("该用户已使用,不能删除!"));
        return false;
    }
    return true; // done, or gone already: the reload shows the list as it is
}

void UserManagementForm::btnRePassClick()
{
    // Nothing happens when no account is shown, for example after clearFields.
    if (m_shownNumber.isEmpty())
        return;
    AccountWrite result;
    try {
        result = accounts().resetPassword(m_shownNumber);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return;
    }
    if (result == AccountWrite::AdminOnly) {
        ShowRefusal(QStringLiteral("管理员账户只能由管理员本人修改!"));
        return;
    }
    // Every result other than AdminOnly reloads the list and keeps the shown account's row, but
    // the success notice is shown only for Done.
    keepRow(m_shownNumber);
    btnSearchClick();
    if (result == AccountWrite::Done)
        ShowNotice(QStringLiteral("密码重置成功!"));
}

void UserManagementForm::btnBMClick()
{
    // Both fields are set together, so the department name and number stay paired; a cancelled
    // pick leaves both unchanged.
    if (const auto picked = PickDepartment(this)) {
        edtbmmc->setText(picked->name);
        edtBMBH->setText(picked->number);
    }
}

} // namespace bilu
