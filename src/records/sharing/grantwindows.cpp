/*
 * Builds the windows for grants of any GrantKind, so one code path serves both shares and
 * handovers. GrantSearchForm lays out the filter row, the result grid and the category list, and
 * creates a new GrantStore on each call from the network edition and the session's current user.
 * The record picker hands a chosen record number and name back to the grant dialog. The dialog
 * creates or changes a grant through GrantStore::save. The list window searches, adds, edits,
 * cancels and receives, and searches again after each change; store outcomes become message texts
 * through outcomeText.
 */
#include "records/sharing/grantwindows.h"

#include "admin/userpicker.h"
#include "records/editors/contentviewer.h"

#include "core/clock.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/controllook.h"
#include "widgets/gridlook.h"
#include "widgets/numberinput.h"
#include "widgets/screenregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace bilu {

namespace {

// The category text that GrantFilter reads as every category; buildSearch selects it by text,
// whatever position it has in the box.
const QString AllCategories = QStringLiteral("全部");
// These three refusals serve both the list's own check of a received row and the store's Received
// outcome, so both paths show the same text.
const QString ReceivedNoChange = QStringLiteral("笔录已被接收，不能修改！");
const QString ReceivedNoCancel = QStringLiteral("笔录已被接收，不能取消！");
const QString ReceivedNoReceive = QStringLiteral("笔录已被接收，不能重复接收！");

// Each date picker gets the same day format and popup calendar; the object name is set from the
// given name.
QDateEdit *newDatePicker(QWidget *parent, const char *name, const QDate &date)
{
    auto *picker = new QDateEdit(date, parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

// What the officer is told when a grant did not change; empty for Done.
QString outcomeText(GrantStore::Outcome outcome, const QString &receivedText, const QString &notOwnerText)
{
    // Cancelled, NotRecipient and OwnerChanged come from receive, so their texts are fixed;
    // Received and NotOwner depend on the action, so the caller passes them in.
    switch (outcome) {
    case GrantStore::Outcome::Done: return {};
    case GrantStore::Outcome::NotOwner: return notOwnerText;
    case GrantStore::Outcome::Received: return receivedText;
    case GrantStore::Outcome::Cancelled: return QStringLiteral("移交已取消，不能接收！");
    case GrantStore::Outcome::NotRecipient: return QStringLiteral("不是笔录接收人，请确认接收人！");
    case GrantStore::Outcome::OwnerChanged: return QStringLiteral("笔录已不属于移交人，不能接收！");
    }
    // A value outside the enum gives an empty text, which callers treat like Done.
    return {};
}

// The dialog uses NotOwnerChange; changeRow passes NotOwnerCancel for every command it runs, for
// receive as well as cancel.
const QString NotOwnerChange = QStringLiteral("只有创建人或管理员才能修改！");
const QString NotOwnerCancel = QStringLiteral("只有创建人或管理员才能取消！");

// The grants of the kind as the logged-in officer works with them on the server.
GrantStore officersStore(const GrantKind &kind)
{
    // A fresh store on each call, so the user number is read from the session at the moment of the
    // call.
    const Edition edition = Edition::network();
    return GrantStore(kind, edition.connection(), edition.dialect(), Session().CurrentUserNo);
}

// A row without a jsbh column never counts as received; with the column, any non-null value
// counts.
bool isReceived(const QSqlRecord &row)
{
    return row.contains(QStringLiteral("jsbh")) && !row.value(QStringLiteral("jsbh")).isNull();
}

} // namespace

// ----- The search part -------------------------------------------------------------------

GrantSearchForm::GrantSearchForm(const GrantKind &kind, const QString &caption, const QSize &size, QWidget *parent)
    : ToolForm(caption, size, parent), m_kind(kind)
{
}

// Filters go in grid row 0 and the result grid in row 1, which takes the spare height. Extra
// widgets sit between the name box and the row limit. allLast decides whether 全部 comes after the
// categories or before them.
void GrantSearchForm::buildSearch(const QString &categoryLabel, const QString &nameLabel, bool allLast,
                                  const QList<QWidget *> &extra, const QList<TableColumn> &columns)
{
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(categoryLabel, this));
    categoryBox = new QComboBox(this);
    categoryBox->setMinimumWidth(120);
    filters->addWidget(categoryBox);
    filters->addWidget(new QLabel(nameLabel, this));
    edtMC = new QLineEdit(this);
    edtMC->setObjectName(QStringLiteral("edtMC"));
    edtMC->setMaximumWidth(180);
    filters->addWidget(edtMC, 1);
    for (QWidget *w : extra)
        filters->addWidget(w);
    filters->addWidget(new QLabel(QStringLiteral("显示："), this));
    // Starts at 10; filter() writes 100 into the box when it is left empty.
    edttk = new QLineEdit(QStringLiteral("10"), this);
    edttk->setObjectName(QStringLiteral("edttk"));
    edttk->setFixedWidth(48);
    SetNumberInput(edttk, NumberKeys::Digits);
    filters->addWidget(edttk);
    filters->addWidget(new QLabel(QStringLiteral("条数据"), this));
    FlatButton2 = flatButton(QStringLiteral("FlatButton2"), QStringLiteral("查询(&R)"));
    FlatButton4 = flatButton(QStringLiteral("FlatButton4"), QStringLiteral("取消(&C)"));
    filters->addWidget(FlatButton2);
    filters->addWidget(FlatButton4);
    filters->addWidget(new QLabel(QStringLiteral("查询结果： "), this));
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    filters->addWidget(lblResult);
    grid()->addLayout(filters, 0, 0, 1, 2);

    m_model = new RecordTableModel(this);
    m_model->setColumns(columns);
    m_model->setMidnightTime(MidnightTime::Shown);
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setModel(m_model);
    ApplyListGridLook(DBGrid);
    FitColumnsToWidth(DBGrid, columns);
    grid()->addWidget(DBGrid, 1, 0, 1, 2);
    grid()->setRowStretch(1, 1);

    // btnSearchClick is virtual, so the picker and the list each run their own search from the
    // same button.
    connect(FlatButton2, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    // 取消 shows the current result again: nothing visible changes.
    connect(FlatButton4, &QPushButton::clicked, this, [this] { showRows(m_model->rows()); });

    // The user's categories; a failure is reported and the form stays open.
    try {
        // categories() is called before 全部 is added; if it throws, the catch block adds 全部 only
        // when it is missing, so the box still has an entry to select.
        const QStringList categories = store().categories();
        if (!allLast)
            categoryBox->addItem(AllCategories);
        categoryBox->addItems(categories);
        if (allLast)
            categoryBox->addItem(AllCategories);
    } catch (const DbError &e) {
        ShowMsg(26, e.message(), 0, this);
        if (categoryBox->findText(AllCategories) < 0)
            categoryBox->addItem(AllCategories);
    }
    // For example, with three categories and allLast set, 全部 is at index 3 and gets selected.
    categoryBox->setCurrentIndex(categoryBox->findText(AllCategories));
}

GrantStore GrantSearchForm::store() const
{
    return officersStore(m_kind);
}

// Gives only category, name and row limit; the list window adds the dates itself. An empty limit
// is written back as 100, so the box shows the limit that was used.
GrantFilter GrantSearchForm::filter()
{
    if (edttk->text().trimmed().isEmpty())
        edttk->setText(QStringLiteral("100"));
    GrantFilter f;
    f.category = categoryBox->currentText();
    f.name = edtMC->text();
    f.rowLimit = parseRowLimit(edttk->text().trimmed(), 100);
    return f;
}

// The label is set from the rows now in the model: three rows give "3条匹配记录" and none gives " 0
// 条匹配记录". Row 0 is selected, so currentRecord has a target right after a search.
void GrantSearchForm::showRows(QList<QSqlRecord> result)
{
    m_model->setRows(std::move(result));
    lblResult->setText(rows().isEmpty() ? QStringLiteral(" 0 条匹配记录")
                                        : QString::number(rows().size()) + QStringLiteral("条匹配记录"));
    if (!rows().isEmpty())
        DBGrid->selectRow(0);
}

// Points into the model's rows, so the pointer holds only until the next showRows. Callers use it
// before they search again. With no valid current index the result is nullptr.
const QSqlRecord *GrantSearchForm::currentRecord() const
{
    const int row = DBGrid->currentIndex().isValid() ? DBGrid->currentIndex().row() : -1;
    return row >= 0 && row < rows().size() ? &rows().at(row) : nullptr;
}

// Shows the message first, then closes the form.
void GrantSearchForm::failAndClose(const QString &message)
{
    ShowMsg(26, message, 0, this);
    close();
}

// \r\n is tried before \n and \r, so a CRLF pair makes one line break, not an extra empty line.
// The record number and lines go into the shared view before openShared is called.
void ShowGrantedContent(const QString &recordNo, const QString &storedContent)
{
    SharedView &view = ShareView();
    view.ShareViewBLBH = recordNo;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    view.ShareViewLines = storedContent.split(lineBreak);
    SharedContentView::openShared();
}

// ----- The record picker -----------------------------------------------------------------

GrantRecordPicker::GrantRecordPicker(const GrantKind &kind, QWidget *parent)
    : GrantSearchForm(kind, QStringLiteral("笔录查询"), kind.pickerSize, parent)
{
    setObjectName(kind.pickerObjectName);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Kinds whose grants can be received put 全部 last in the picker; the list always puts it first.
    buildSearch(QStringLiteral("类别："), QStringLiteral("名称："), kind.receivable, {}, kind.pickerColumns);
    categoryBox->setObjectName(QStringLiteral("cmbMBLB1"));
    FlatButton3 = flatButton(QStringLiteral("FlatButton3"), QStringLiteral("查看(&V)"));
    FlatButton1 = flatButton(QStringLiteral("FlatButton1"), QStringLiteral("退出(&X)"));
    addButtonRow(2, 2, {FlatButton3, FlatButton1});
    connect(FlatButton3, &QPushButton::clicked, this, &GrantRecordPicker::btnXGClick);
    connect(FlatButton1, &QPushButton::clicked, this, &GrantRecordPicker::btnexitClick);
    connect(DBGrid, &QTableView::doubleClicked, this, &GrantRecordPicker::DBGridDblClick);
}

// Lists the records the user may grant, with no date filter. Any Error closes the picker, and its
// selection stays empty unless set earlier.
void GrantRecordPicker::btnSearchClick()
{
    try {
        showRows(store().records(filter()));
    } catch (const Error &e) {
        failAndClose(e.message());
    }
}

// A double-click both picks the record and closes the picker; btnCXMBClick then reads both fields.
void GrantRecordPicker::DBGridDblClick()
{
    if (const QSqlRecord *row = currentRecord()) {
        SelectedBLBH = fieldText(*row, QStringLiteral("BLBH"));
        SelectedBLMC = fieldText(*row, QStringLiteral("BLMC"));
        close();
    }
}

// Shows the content and leaves the picker open so the user can go on choosing.
void GrantRecordPicker::btnXGClick()
{
    if (const QSqlRecord *row = currentRecord())
        ShowGrantedContent(fieldText(*row, QStringLiteral("BLBH")), fieldText(*row, QStringLiteral("THNR")));
}

// Clears the number, so btnCXMBClick leaves the dialog's fields as they were.
void GrantRecordPicker::btnexitClick()
{
    SelectedBLBH.clear();
    close();
}

// ----- The grant dialog ------------------------------------------------------------------

GrantDialog::GrantDialog(const GrantKind &kind, QWidget *parent)
    : ToolForm(kind.dialogCaption, kind.dialogSize, parent), m_kind(kind)
{
    // Rows run from 0 to 2 for number, name and scope. The row counter then places validity, the
    // active flag and the buttons: with validity they fall on rows 3, 4 and 5, without it the flag
    // is on 3 and the buttons on 4.
    setObjectName(kind.dialogObjectName);
    edtBLBH = addEdit(QStringLiteral("edtBLBH"), QStringLiteral("笔录编号："), 0);
    btnCXMB = flatButton(QStringLiteral("btnCXMB"), QStringLiteral(">"));
    grid()->addWidget(btnCXMB, 0, 2);
    edtBLMC = addEdit(QStringLiteral("edtBLMC"), QStringLiteral("笔录名称："), 1);

    auto *scopeLabel = new QLabel(kind.scopeLabel, this);
    scopeLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid()->addWidget(scopeLabel, 2, 0);
    scopeEdit = new QPlainTextEdit(this);
    scopeEdit->setObjectName(kind.scopeEditName);
    scopeEdit->setReadOnly(true);
    scopeEdit->setFixedHeight(52);
    grid()->addWidget(scopeEdit, 2, 1);
    FlatButton4 = flatButton(QStringLiteral("FlatButton4"), QStringLiteral(">"));
    grid()->addWidget(FlatButton4, 2, 2, Qt::AlignTop);

    int row = 3;
    if (kind.hasValidity) {
        addLabel(QStringLiteral("有效时间："), row, 0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *dates = new QHBoxLayout;
        dtPk_B = newDatePicker(this, "dtPk_B", currentDate());
        // A new grant is valid from today until 180 days later unless the user changes the dates.
        dtPk_E = newDatePicker(this, "dtPk_E", currentDate().addDays(180));
        dates->addWidget(dtPk_B);
        dates->addWidget(new QLabel(QStringLiteral("至"), this));
        dates->addWidget(dtPk_E);
        grid()->addLayout(dates, row++, 1);
    }
    addLabel(QStringLiteral("是否有效："), row, 0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkActive = new QCheckBox(this);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    grid()->addWidget(chkActive, row++, 1);

    FlatButton3 = flatButton(QStringLiteral("FlatButton3"), QStringLiteral("保存(&S)"));
    FlatButton1 = flatButton(QStringLiteral("FlatButton1"), QStringLiteral("退出(&Q)"));
    addButtonRow(row, 3, {FlatButton3, FlatButton1});
    // The three fields change only through the pickers.
    for (QWidget *w : {static_cast<QWidget *>(edtBLBH), static_cast<QWidget *>(edtBLMC)})
        DisableEditControl(w);
    // Read-only on top of DisableEditControl, so the number and name are set only by btnCXMBClick
    // or editGrant.
    edtBLBH->setReadOnly(true);
    edtBLMC->setReadOnly(true);
    DisableEditControl(scopeEdit);

    connect(btnCXMB, &QPushButton::clicked, this, &GrantDialog::btnCXMBClick);
    connect(FlatButton4, &QPushButton::clicked, this, &GrantDialog::btnCXYHClick);
    connect(FlatButton3, &QPushButton::clicked, this, &GrantDialog::btnSaveClick);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);
}

// Hiding the record button keeps an existing grant on its record. A non-empty EditId makes save
// change that grant instead of creating one.
void GrantDialog::editGrant(const QSqlRecord &row)
{
    btnCXMB->hide();
    EditId = fieldText(row, QStringLiteral("id"));
    edtBLBH->setText(fieldText(row, QStringLiteral("blbh")));
    edtBLMC->setText(fieldText(row, QStringLiteral("BLMC")));
    scopeEdit->setPlainText(fieldText(row, m_kind.scopeColumn));
    if (m_kind.hasValidity) {
        // storedMoment reads the stored value and only its date part is kept.
        dtPk_B->setDate(storedMoment(row.value(QStringLiteral("yxkssj"))).date());
        dtPk_E->setDate(storedMoment(row.value(QStringLiteral("yxjssj"))).date());
    }
    // Only the text "1" checks the box; any other stored value leaves it unchecked.
    chkActive->setChecked(fieldText(row, QStringLiteral("sfyx")) == QLatin1String("1"));
}

// A missing name is refused with a notice, while an empty number just returns. The scope may be
// empty if the user picker returned nothing. After a save, a refusal or a database error the
// dialog closes, and the list then searches again.
void GrantDialog::btnSaveClick()
{
    if (edtBLMC->text().trimmed().isEmpty()) {
        ShowNotice(QStringLiteral("请选择笔录!"), MsgIcon::Stop, this);
        return;
    }
    GrantDraft draft;
    draft.id = EditId;
    draft.recordNo = edtBLBH->text().trimmed();
    if (draft.recordNo.isEmpty())
        return;
    draft.scope = scopeEdit->toPlainText().trimmed();
    draft.valid = chkActive->isChecked();
    if (m_kind.hasValidity) {
        draft.validFrom = dtPk_B->date();
        draft.validTo = dtPk_E->date();
    }
    try {
        const GrantStore::Outcome outcome = officersStore(m_kind).save(draft);
        const QString refusal = outcomeText(outcome, ReceivedNoChange, NotOwnerChange);
        if (refusal.isEmpty())
            ShowNotice(QStringLiteral("保存成功！"), MsgIcon::Information, this);
        else
            ShowNotice(refusal, MsgIcon::Stop, this);
    } catch (const DbError &e) {
        ShowMsg(26, e.message(), 0, this);
    }
    close();
}

// The picker is modal; the fields change only when both a number and a name came back.
void GrantDialog::btnCXMBClick()
{
    GrantRecordPicker picker(m_kind, this);
    picker.exec();
    if (!picker.SelectedBLBH.isEmpty() && !picker.SelectedBLMC.isEmpty()) {
        edtBLBH->setText(picker.SelectedBLBH);
        edtBLMC->setText(picker.SelectedBLMC);
    }
}

void GrantDialog::btnCXYHClick()
{
    // Whatever the picker returns, an empty text after 退出 as well.
    scopeEdit->setPlainText(PickUsers(this));
}

// ----- The grant list --------------------------------------------------------------------

GrantListWindow::GrantListWindow(const GrantKind &kind, QWidget *parent)
    : GrantSearchForm(kind, kind.listCaption, kind.listSize, parent)
{
    // The window deletes itself on close, and the shared view's record number is cleared both on
    // opening and in btnexitClick.
    setObjectName(kind.listObjectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ShareView().ShareViewBLBH.clear();

    auto *timeLabel = new QLabel(kind.timeLabel, this);
    dtPk_B_ck = new QCheckBox(this);
    dtPk_B_ck->setObjectName(QStringLiteral("dtPk_B_ck"));
    dtPk_B_ck->setChecked(true);
    // Both date filters start switched on, covering the last 30 days up to today.
    dtPk_B = newDatePicker(this, "dtPk_B", currentDate().addDays(-30));
    dtPk_E_ck = new QCheckBox(this);
    dtPk_E_ck->setObjectName(QStringLiteral("dtPk_E_ck"));
    dtPk_E_ck->setChecked(true);
    dtPk_E = newDatePicker(this, "dtPk_E", currentDate());
    buildSearch(kind.categoryLabel, QStringLiteral("笔录名称："), false,
                {timeLabel, dtPk_B_ck, dtPk_B, new QLabel(QStringLiteral("-"), this), dtPk_E_ck, dtPk_E},
                kind.listColumns);
    categoryBox->setObjectName(QStringLiteral("cmbBLLB1"));

    FlatButton3 = flatButton(QStringLiteral("FlatButton3"), QStringLiteral("添加(&A)"));
    FlatButton1 = flatButton(QStringLiteral("FlatButton1"), QStringLiteral("修改(&E)"));
    FlatButton5 = flatButton(QStringLiteral("FlatButton5"), QStringLiteral("查看(&V)"));
    cancelButton = flatButton(QStringLiteral("FlatButton6"), kind.cancelCaption);
    // When the receive button takes FlatButton7, the exit button is named FlatButton8.
    exitButton = flatButton(kind.receivable ? QStringLiteral("FlatButton8") : QStringLiteral("FlatButton7"),
                            QStringLiteral("退出(&X)"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {FlatButton3, FlatButton1, FlatButton5})
        buttons->addWidget(b);
    if (kind.receivable) {
        receiveButton = flatButton(QStringLiteral("FlatButton7"), QStringLiteral("接收(&R)"));
        buttons->addWidget(receiveButton);
        connect(receiveButton, &QPushButton::clicked, this, &GrantListWindow::btnJSClick);
    }
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    buttons->addWidget(exitButton);
    grid()->addLayout(buttons, 2, 0, 1, 2);

    connect(FlatButton3, &QPushButton::clicked, this, &GrantListWindow::btntjClick);
    // 修改 and 查看 both open the dialog on the current grant.
    connect(FlatButton1, &QPushButton::clicked, this, &GrantListWindow::btnXGClick);
    connect(FlatButton5, &QPushButton::clicked, this, &GrantListWindow::btnXGClick);
    connect(cancelButton, &QPushButton::clicked, this, &GrantListWindow::btnQXFXClick);
    connect(exitButton, &QPushButton::clicked, this, &GrantListWindow::btnexitClick);
    connect(DBGrid, &QTableView::doubleClicked, this, &GrantListWindow::DBGridDblClick);
}

// An Error from filter() closes the window. A date is used only when its box is checked. A start
// day later than the end day is refused here, and focus moves to the end picker, before the store
// is asked.
void GrantListWindow::btnSearchClick()
{
    GrantFilter f;
    try {
        f = filter();
    } catch (const Error &e) {
        failAndClose(e.message());
        return;
    }
    if (dtPk_B_ck->isChecked())
        f.from = dtPk_B->date();
    if (dtPk_E_ck->isChecked())
        f.to = dtPk_E->date();
    if (f.from && f.to && *f.to < *f.from) {
        ShowNotice(m_kind.invertedRange, MsgIcon::Stop, this);
        dtPk_E->setFocus();
        return;
    }
    try {
        showRows(store().search(f));
    } catch (const DbError &e) {
        failAndClose(e.message());
    }
}

// The inner braces destroy the dialog before the list comes forward and searches again.
void GrantListWindow::btntjClick()
{
    {
        GrantDialog dialog(m_kind, this);
        dialog.btnCXMB->show();
        dialog.chkActive->setChecked(true);
        dialog.exec();
    }
    comeBackToFront();
    btnSearchClick();
}

// Only kinds that can be received check this, and the check uses the row as it was last searched;
// the store refuses a received handover again on its side.
bool GrantListWindow::refuseReceived(const QSqlRecord &row, const QString &text)
{
    if (!m_kind.receivable || !isReceived(row))
        return false;
    ShowNotice(text, MsgIcon::Stop, this);
    return true;
}

// Runs cancel or receive through a member pointer. After a refusal or a success the list searches
// again so its rows match the server. A DbError closes the window and skips that search.
void GrantListWindow::changeRow(GrantStore::Outcome (GrantStore::*command)(const QString &), const QString &id,
                                const QString &receivedText)
{
    try {
        const QString refusal = outcomeText((store().*command)(id), receivedText, NotOwnerCancel);
        if (!refusal.isEmpty())
            ShowNotice(refusal, MsgIcon::Stop, this);
    } catch (const DbError &e) {
        failAndClose(e.message());
        return;
    }
    btnSearchClick();
}

// Rows already received are refused here before the dialog opens, so it never shows them for
// editing.
void GrantListWindow::btnXGClick()
{
    const QSqlRecord *current = currentRecord();
    if (!current || refuseReceived(*current, ReceivedNoChange))
        return;
    {
        GrantDialog dialog(m_kind, this);
        dialog.editGrant(*current);
        dialog.exec();
    }
    comeBackToFront();
    btnSearchClick();
}

// A window manager hands the focus to another window when the dialog closes, and the list
// would drop behind the main window as if closed.
void GrantListWindow::comeBackToFront()
{
    if (isVisible())
        BringWindowForward(this);
}

void GrantListWindow::btnQXFXClick()
{
    const QSqlRecord *current = currentRecord();
    if (!current || refuseReceived(*current, ReceivedNoCancel))
        return;
    changeRow(&GrantStore::cancel, fieldText(*current, QStringLiteral("id")), ReceivedNoCancel);
}

// The scope is checked here before confirmation. For example, "[007],[012]" names user 012 because
// that number stands in brackets. The store checks all conditions again in one transaction.
void GrantListWindow::btnJSClick()
{
    const QSqlRecord *current = currentRecord();
    if (!current || refuseReceived(*current, ReceivedNoReceive))
        return;
    if (!ScopeNamesUser(fieldText(*current, m_kind.scopeColumn), Session().CurrentUserNo)) {
        // NotRecipient has a fixed text, so the two empty texts are never used.
        ShowNotice(outcomeText(GrantStore::Outcome::NotRecipient, {}, {}), MsgIcon::Stop, this);
        return;
    }
    if (!ConfirmOkCancel(QStringLiteral("确认接收吗？"), this))
        return;
    changeRow(&GrantStore::receive, fieldText(*current, QStringLiteral("id")), ReceivedNoReceive);
}

// The list reads the number from blbh, while the picker reads BLBH.
void GrantListWindow::DBGridDblClick()
{
    if (const QSqlRecord *row = currentRecord())
        ShowGrantedContent(fieldText(*row, QStringLiteral("blbh")), fieldText(*row, QStringLiteral("THNR")));
}

void GrantListWindow::btnexitClick()
{
    ShareView().ShareViewBLBH.clear();
    close();
}

} // namespace bilu
