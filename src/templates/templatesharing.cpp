/*
 * Two dialogs for sharing question templates with users. TemplateShareList searches shares through
 * its ShareTable as the session user and keeps the results in m_rows. It fills the grid model from
 * m_rows in the same order and maps the current grid row back into m_rows to change, view or
 * revoke a share. TemplateShareEditor collects a template, a scope of users and a period, then
 * inserts or updates one share row. Each editor run and each revoke is followed by a fresh search,
 * which keeps the grid and m_rows in step. Shared texts go to a viewer held in a static QPointer.
 */
#include "templates/templatesharing.h"

#include "admin/adminui.h"
#include "admin/searchbar.h"
#include "admin/userpicker.h"
#include "core/clock.h"
#include "core/error.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/controllook.h"
#include "widgets/gridlook.h"
#include "widgets/plaintextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {
namespace {

// One format serves both the date editors and the dates written into the grid.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

// Returned by reference so that ShowTemplateText and viewer() share one pointer. The QPointer
// becomes null when the viewer is destroyed.
QPointer<TemplateTextViewer> &shareViewer()
{
    static QPointer<TemplateTextViewer> viewer;
    return viewer;
}

QDateEdit *dateEdit(const QString &name, const QDate &date, QWidget *parent)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(DateFormat);
    edit->setCalendarPopup(true);
    return edit;
}


void skin(TSkinFormmin *form)
{
    form->LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 0, 0);
    form->ShowCaptionIcon(true);
    form->AddSystemButtons(false, false, true);
}

} // namespace

// ----- The editor --------------------------------------------------------------------------

TemplateShareEditor::TemplateShareEditor(QWidget *parent) : TSkinFormmin(parent)
{
    setObjectName(QStringLiteral("frmTHMB_TJFX"));
    setWindowTitle(QStringLiteral("笔录提问模板分享"));
    skin(this);
    resize(460, 360);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // Returns the row layout for addRow and assigns the new ">" button through the reference. This
    // sets btnCXMB and btnCXYH before the connects at the end of the constructor.
    const auto withButton = [this](QWidget *field, QPushButton *&button, const char *name) {
        auto *row = new QHBoxLayout;
        row->addWidget(field, 1);
        button = new QPushButton(QStringLiteral(">"), this);
        button->setObjectName(QLatin1String(name));
        button->setFixedWidth(28);
        button->setAutoDefault(false);
        row->addWidget(button);
        return row;
    };
    edtMBBH = new QLineEdit(this);
    edtMBBH->setObjectName(QStringLiteral("edtMBBH"));
    edtMBMC = new QLineEdit(this);
    edtMBMC->setObjectName(QStringLiteral("edtMBMC"));
    mFXFW = new PlainTextEdit(this);
    mFXFW->setObjectName(QStringLiteral("mFXFW"));
    mFXFW->setFixedHeight(70);
    form->addRow(QStringLiteral("模板编号："), edtMBBH);
    form->addRow(QStringLiteral("模板名称："), withButton(edtMBMC, btnCXMB, "btnCXMB"));
    form->addRow(QStringLiteral("分享范围："), withButton(mFXFW, btnCXYH, "btnCXYH"));
    // A new share runs by default from today to 180 days later, both dates in yyyy-MM-dd.
    const QDate today = currentDate();
    dtKSSJ = dateEdit(QStringLiteral("dtKSSJ"), today, this);
    dtJSSJ = dateEdit(QStringLiteral("dtJSSJ"), today.addDays(180), this);
    auto *period = new QHBoxLayout;
    period->addWidget(dtKSSJ);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(dtJSSJ);
    form->addRow(QStringLiteral("有效时间："), period);
    chkSFYX = new QCheckBox(this);
    chkSFYX->setObjectName(QStringLiteral("chkSFYX"));
    form->addRow(QStringLiteral("是否有效："), chkSFYX);
    for (QWidget *field : std::initializer_list<QWidget *>{edtMBBH, edtMBMC, mFXFW})
        DisableEditControl(field);

    auto *buttons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("退出(&Q)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    btnSave->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    connect(btnCXMB, &QPushButton::clicked, this, &TemplateShareEditor::btnCXMBClick);
    connect(btnCXYH, &QPushButton::clicked, this, &TemplateShareEditor::btnCXYHClick);
    connect(btnSave, &QPushButton::clicked, this, &TemplateShareEditor::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TemplateShareEditor::editShare(const TemplateShare &share)
{
    // A non-zero ShareRowId makes btnSaveClick update this row instead of inserting a new one.
    ShareRowId = share.id;
    edtMBBH->setText(share.number);
    edtMBMC->setText(share.name);
    mFXFW->setPlainText(share.scope);
    dtKSSJ->setDate(share.from);
    dtJSSJ->setDate(share.to);
    chkSFYX->setChecked(share.valid);
    // Hiding the template picker keeps the share's template as loaded; ShareTable::update does not
    // write the number either.
    btnCXMB->hide();
}

void TemplateShareEditor::btnCXMBClick()
{
    // A cancelled picker, or a pick with no number or no name, leaves both fields as they were.
    const std::optional<PickedTemplate> picked = PickQuestionTemplate(this, false);
    if (!picked || picked->number.isEmpty() || picked->name.isEmpty())
        return;
    edtMBBH->setText(picked->number);
    edtMBMC->setText(picked->name);
}

void TemplateShareEditor::btnCXYHClick()
{
    // A picker left without confirming empties the scope.
    mFXFW->setPlainText(PickUsers(this));
}

void TemplateShareEditor::btnSaveClick()
{
    // A missing name is refused with a message, while a missing number at the check below returns
    // without one.
    if (edtMBMC->text().trimmed().isEmpty()) {
        ShowRefusal(QStringLiteral("请选择模板!"));
        return;
    }
    TemplateShare share;
    share.id = ShareRowId;
    share.number = edtMBBH->text().trimmed();
    if (share.number.isEmpty())
        return;
    share.scope = mFXFW->toPlainText().trimmed();
    share.from = dtKSSJ->date();
    share.to = dtJSSJ->date();
    share.valid = chkSFYX->isChecked();
    try {
        const ShareTable table(GetServerConnection(), Session().CurrentUserNo);
        // Zero means a new share. The id from insert is kept, so the editor then holds the new
        // row's id.
        if (ShareRowId == 0) {
            ShareRowId = table.insert(share);
        } else if (!table.update(share)) {
            ShowMsg(23, QStringLiteral("分享"));
            reject();
            return;
        }
    } catch (const Error &e) {
        // The editor closes on an Error too; runEditor still searches again afterwards.
        ShowMsg(26, e.message());
        reject();
        return;
    }
    ShowNotice(QStringLiteral("保存成功！"));
    accept();
}

// ----- The list ----------------------------------------------------------------------------

TemplateShareList::TemplateShareList(QWidget *parent)
    : TSkinFormmin(parent), m_table(GetServerConnection(), Session().CurrentUserNo)
{
    setObjectName(QStringLiteral("frmTHMB_FX"));
    setWindowTitle(QStringLiteral("笔录提问模板分享"));
    skin(this);
    resize(900, 560);

    auto *layout = new QVBoxLayout(this);
    auto *conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *conditionLayout = new QVBoxLayout(conditions);
    searchBar = new AdminSearchBar({QStringLiteral("类别："), QStringLiteral("模板名称："), 0, QStringLiteral("显示："),
                                    QStringLiteral("10"), 100, false},
                                   conditions);
    // The field accepts only digits, and it may be left empty.
    searchBar->edttk->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), searchBar->edttk));
    conditionLayout->addWidget(searchBar);
    auto *days = new QHBoxLayout;
    const QDate today = currentDate();
    days->addWidget(new QLabel(QStringLiteral("分享时间："), conditions));
    chkFrom = new QCheckBox(conditions);
    chkFrom->setObjectName(QStringLiteral("chkFrom"));
    // Both share-time limits start checked, from today to six days later, so the first search
    // covers seven days starting today.
    chkFrom->setChecked(true);
    dtFrom = dateEdit(QStringLiteral("dtFrom"), today, conditions);
    chkTo = new QCheckBox(conditions);
    chkTo->setObjectName(QStringLiteral("chkTo"));
    chkTo->setChecked(true);
    dtTo = dateEdit(QStringLiteral("dtTo"), today.addDays(6), conditions);
    days->addWidget(chkFrom);
    days->addWidget(dtFrom);
    days->addWidget(new QLabel(QStringLiteral("-"), conditions));
    days->addWidget(chkTo);
    days->addWidget(dtTo);
    days->addStretch();
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), conditions);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    days->addWidget(btnCancel);
    conditionLayout->addLayout(days);
    layout->addWidget(conditions);

    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ApplyListGridLook(DBGrid);
    m_model.setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("类别"), QStringLiteral("作者"),
                                       QStringLiteral(" 分享时间"), QStringLiteral(" 分享范围"), QStringLiteral(" 开始时间"),
                                       QStringLiteral(" 到期时间"), QStringLiteral("有效")});
    DBGrid->setModel(&m_model);
    layout->addWidget(DBGrid, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](QPushButton *&b, const char *name, const QString &caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    buttons->addStretch();
    button(FlatButton3, "FlatButton3", QStringLiteral("添加(&V)"));
    button(FlatButton2, "FlatButton2", QStringLiteral("修改(&V)"));
    button(btnView, "btnView", QStringLiteral("查看(&V)"));
    button(btnQXFX, "btnQXFX", QStringLiteral("取消分享(&C)"));
    button(btnExit, "btnExit", QStringLiteral("退出(&X)"));
    layout->addLayout(buttons);
    btnCancel->setAutoDefault(false);
    searchBar->btnLogin->setAutoDefault(false);

    connect(searchBar, &AdminSearchBar::searchRequested, this, &TemplateShareList::btnSearchClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { DBGrid->setModel(&m_model); });
    connect(DBGrid, &QTableView::doubleClicked, this, &TemplateShareList::DBGridDblClick);
    // The button and a double click share one slot. It works on the current row, not on the
    // clicked index.
    connect(btnView, &QPushButton::clicked, this, &TemplateShareList::DBGridDblClick);
    connect(FlatButton3, &QPushButton::clicked, this, &TemplateShareList::FlatButton3Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TemplateShareList::FlatButton2Click);
    connect(btnQXFX, &QPushButton::clicked, this, &TemplateShareList::btnQXFXClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The categories; a failure leaves the list usable without them.
    FillCategoryBoxes(searchBar->cmbZDLB1, nullptr,
                      [] { return TemplateTable(GetServerConnection(), Session().CurrentUserNo).categories(); });
}

TemplateTextViewer *TemplateShareList::viewer()
{
    return shareViewer();
}

void TemplateShareList::btnSearchClick()
{
    ShareFilter filter;
    // An unchecked box leaves that end of the period open.
    if (chkFrom->isChecked())
        filter.sharedFrom = dtFrom->date();
    if (chkTo->isChecked())
        filter.sharedTo = dtTo->date();
    // Compared only when both ends are set, and equal days pass. For example, "from" today with
    // "to" yesterday is refused and focus goes to dtTo.
    if (filter.sharedFrom && filter.sharedTo && *filter.sharedTo < *filter.sharedFrom) {
        ShowRefusal(QStringLiteral("分享时间（止）不能早于分享时间（起），请重新输入!"));
        dtTo->setFocus();
        return;
    }
    try {
        // m_rows is replaced only when list returns, so after an Error the grid and m_rows still
        // match each other.
        ReadSearchBar(searchBar, filter);
        m_rows = m_table.list(filter);
    } catch (const Error &e) {
        ShowErrorAndClose(this, e);
        return;
    }
    // The model is rebuilt from m_rows in the same order, so grid row i is m_rows[i], which
    // currentRow relies on.
    m_model.removeRows(0, m_model.rowCount());
    for (const TemplateShare &s : std::as_const(m_rows))
        m_model.appendRow({GridCell(s.name, true), GridCell(s.categoryName, true), GridCell(s.sharer, true),
                           GridCell(s.sharedAt, true), GridCell(s.scope, true),
                           GridCell(s.from.toString(DateFormat), true), GridCell(s.to.toString(DateFormat), true),
                           GridCell(YesNo(s.valid), true)});
    // Selecting the first row lets 修改, 查看 and 取消分享 act on it without a click first.
    if (!m_rows.isEmpty())
        DBGrid->setCurrentIndex(m_model.index(0, 0));
    searchBar->showCount(int(m_rows.size()));
}

int TemplateShareList::currentRow() const
{
    if (m_rows.isEmpty())
        return -1;
    // With no valid current index, row 0 is used. An empty list, or a row past the end of m_rows,
    // gives -1, which every caller treats as "do nothing".
    const int row = DBGrid->currentIndex().isValid() ? DBGrid->currentIndex().row() : 0;
    return row < m_rows.size() ? row : -1;
}

void TemplateShareList::runEditor(TemplateShareEditor &editor)
{
    // The result of exec is ignored; the list searches again whether or not the share was saved.
    editor.exec();
    btnSearchClick();
}

void TemplateShareList::FlatButton3Click()
{
    TemplateShareEditor editor(this);
    // A new share starts marked valid. editShare is not called, so ShareRowId stays 0 and saving
    // inserts.
    editor.chkSFYX->setChecked(true);
    runEditor(editor);
}

void TemplateShareList::FlatButton2Click()
{
    const int row = currentRow();
    if (row < 0)
        return;
    TemplateShareEditor editor(this);
    // The editor lives on the stack and is destroyed when runEditor returns.
    editor.editShare(m_rows[row]);
    runEditor(editor);
}

void TemplateShareList::DBGridDblClick()
{
    const int row = currentRow();
    if (row >= 0)
        ShowTemplateText(shareViewer(), QStringLiteral("frmTHMB_NRCK_W"), m_rows[row].text);
}

void TemplateShareList::btnQXFXClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    try {
        // Revoking clears the share's valid flag instead of deleting it, so after the new search
        // the row still appears, marked not valid. A false result is not reported.
        m_table.revoke(m_rows[row].id);
    } catch (const Error &e) {
        ShowErrorAndClose(this, e);
        return;
    }
    btnSearchClick();
}

} // namespace bilu
