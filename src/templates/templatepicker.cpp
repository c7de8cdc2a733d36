/*
 * Lets the user choose or view the network edition's question templates. QuestionTemplatePicker
 * searches m_table with the search bar's filter and a scope taken from its radio buttons. It keeps
 * the rows in m_rows alongside the grid model, and on a double click copies the current row's
 * number, name and lines into its public fields before accepting. PickQuestionTemplate runs the
 * picker modally, or runs the replaceable runner when one is set. The viewer opened by 查看 is one
 * window held by a file-static QPointer, so every picker reuses it.
 */
#include "templates/templatepicker.h"

#include "templates/questiontemplate.h"

#include "admin/adminui.h"
#include "admin/searchbar.h"
#include "core/error.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/gridlook.h"
#include "widgets/singleform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {
namespace {

TemplatePickerRunner &runner()
{
    // A function-local static made on first use, so setTemplatePickerRunner and
    // PickQuestionTemplate share one object; it starts empty.
    static TemplatePickerRunner r;
    return r;
}

// frmTHMB_NRCK: one viewer for every picker.
QPointer<TemplateTextViewer> &pickerViewer()
{
    // QPointer becomes null when the viewer is destroyed, which WA_DeleteOnClose causes on
    // closing, so the next 查看 makes a new viewer.
    static QPointer<TemplateTextViewer> viewer;
    return viewer;
}


} // namespace

TemplateTextViewer::TemplateTextViewer(const QString &objectName, const QString &text, QWidget *parent)
    : TSkinFormmin(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("笔录模板内容查看"));
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Line ends of the stored text are unified to LF for display.
    Memo1->setPlainText(TemplateTextLines(text).join(QLatin1Char('\n')));
    layout->addWidget(Memo1);
}

TemplateTextViewer *ShowTemplateText(QPointer<TemplateTextViewer> &instance, const QString &objectName,
                                     const QString &text)
{
    return ShowSingleForm(instance, objectName, text);
}

QuestionTemplatePicker::QuestionTemplatePicker(QWidget *parent)
    : TSkinFormmin(parent), m_table(GetServerConnection(), Session().CurrentUserNo)
{
    setObjectName(QStringLiteral("frmTHMB_CX"));
    setWindowTitle(QStringLiteral("笔录提问模板查询"));
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 0, 0);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);
    resize(760, 520);

    auto *layout = new QVBoxLayout(this);
    auto *conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *conditionLayout = new QVBoxLayout(conditions);
    searchBar = new AdminSearchBar({QStringLiteral("类别："), QStringLiteral("名称："), 0, QStringLiteral("显示："),
                                    QStringLiteral("10"), 100, false},
                                   conditions);
    searchBar->edttk->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), searchBar->edttk));
    conditionLayout->addWidget(searchBar);
    auto *scope = new QHBoxLayout;
    rd1 = new QRadioButton(QStringLiteral("系统、自己、他人公开"), conditions);
    rd1->setObjectName(QStringLiteral("rd1"));
    rd1->setToolTip(QStringLiteral("查询系统自带笔录模板及自己创建的模板"));
    rd1->setChecked(true);
    rd2 = new QRadioButton(QStringLiteral("他人分享"), conditions);
    rd2->setObjectName(QStringLiteral("rd2"));
    rd2->setToolTip(QStringLiteral("查询他人分享的笔录模板"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), conditions);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    scope->addWidget(rd1);
    scope->addWidget(rd2);
    scope->addStretch();
    scope->addWidget(btnCancel);
    conditionLayout->addLayout(scope);
    layout->addWidget(conditions);

    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ApplyListGridLook(DBGrid);
    m_model.setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("类别"), QStringLiteral("作者"),
                                       QStringLiteral(" 分享时间"), QStringLiteral(" 分享到期时间")});
    DBGrid->setModel(&m_model);
    layout->addWidget(DBGrid, 1);

    auto *buttons = new QHBoxLayout;
    btnXG = new QPushButton(QStringLiteral("查看(&V)"), this);
    btnXG->setObjectName(QStringLiteral("btnXG"));
    btnexit = new QPushButton(QStringLiteral("退出(&X)"), this);
    btnexit->setObjectName(QStringLiteral("btnexit"));
    buttons->addStretch();
    buttons->addWidget(btnXG);
    buttons->addWidget(btnexit);
    layout->addLayout(buttons);
    // With autoDefault off, a focused button is not pressed by Enter in the dialog.
    for (QPushButton *b : {btnCancel, btnXG, btnexit, searchBar->btnLogin})
        b->setAutoDefault(false);

    connect(searchBar, &AdminSearchBar::searchRequested, this, &QuestionTemplatePicker::btnSearchClick);
    connect(btnCancel, &QPushButton::clicked, this, &QuestionTemplatePicker::btnCancelClick);
    connect(DBGrid, &QTableView::doubleClicked, this, &QuestionTemplatePicker::DBGridDblClick);
    connect(btnXG, &QPushButton::clicked, this, &QuestionTemplatePicker::btnXGClick);
    // Leaving through 退出 rejects, so PickQuestionTemplate returns nothing.
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);

    // The categories; a failure leaves the picker usable without them.
    FillCategoryBoxes(searchBar->cmbZDLB1, nullptr, [this] { return m_table.categories(); });
}

TemplateTextViewer *QuestionTemplatePicker::viewer()
{
    return pickerViewer();
}

void QuestionTemplatePicker::hideScope()
{
    rd1->hide();
    rd2->hide();
}

void QuestionTemplatePicker::btnSearchClick()
{
    using Scope = TemplateTable::PickerScope;
    // With both radios hidden, as after hideScope, the scope is Any. Otherwise it is Shared when
    // rd2 is checked and visible, else OwnAndPublic. For example, PickQuestionTemplate(owner,
    // false) searches with Any.
    Scope scope = Scope::Any;
    if (!rd1->isHidden() || !rd2->isHidden())
        scope = rd2->isChecked() && !rd2->isHidden() ? Scope::Shared : Scope::OwnAndPublic;
    // A failed query goes to ShowErrorAndClose and the search stops, leaving m_rows and the grid
    // as they were.
    try {
        TemplateFilter filter;
        ReadSearchBar(searchBar, filter);
        m_rows = m_table.pick(filter, scope);
    } catch (const Error &e) {
        ShowErrorAndClose(this, e);
        return;
    }
    // m_rows and the model are rebuilt together, so grid row i is m_rows[i]; currentRow relies on
    // this.
    m_model.removeRows(0, m_model.rowCount());
    for (const QuestionTemplate &t : std::as_const(m_rows))
        m_model.appendRow({GridCell(t.name, true), GridCell(t.categoryName, true), GridCell(t.owner, true),
                           GridCell(t.sharedAt, true), GridCell(t.sharedUntil, true)});
    // The first row becomes current, so 查看 and a double click act on it at once.
    if (!m_rows.isEmpty())
        DBGrid->setCurrentIndex(m_model.index(0, 0));
    searchBar->showCount(int(m_rows.size()));
}

int QuestionTemplatePicker::currentRow() const
{
    // Without a current index, row 0 is taken. The result is -1 when that row lies past m_rows, so
    // an empty list gives -1 and the handlers do nothing.
    const int row = DBGrid->currentIndex().isValid() ? DBGrid->currentIndex().row() : 0;
    return row < m_rows.size() ? row : -1;
}

void QuestionTemplatePicker::DBGridDblClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QuestionTemplate &t = m_rows[row];
    // These fields are the picker's result; PickQuestionTemplate reads them after exec returns
    // Accepted.
    SelectedMBBH = t.number;
    SelectedMBMC = t.name;
    TemplateLines = TemplateTextLines(t.text);
    accept();
}

void QuestionTemplatePicker::btnXGClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // The row's text goes to ShowTemplateText; an already open viewer is reused rather than a
    // second one made.
    ShowTemplateText(pickerViewer(), QStringLiteral("frmTHMB_NRCK"), m_rows[row].text);
}

void QuestionTemplatePicker::btnCancelClick()
{
    // The rows shown are kept; nothing else changes.
    DBGrid->setModel(&m_model);
}

std::optional<PickedTemplate> PickQuestionTemplate(QWidget *owner, bool withScope)
{
    // An installed runner replaces the dialog entirely. An empty std::function tests false, so
    // setting an empty one brings the dialog back.
    if (runner())
        return runner()(owner, withScope);
    QuestionTemplatePicker picker(owner);
    if (!withScope)
        picker.hideScope();
    // An accepted picker whose number is empty still yields nothing.
    if (picker.exec() != QDialog::Accepted || picker.SelectedMBBH.isEmpty())
        return std::nullopt;
    return PickedTemplate{picker.SelectedMBBH, picker.SelectedMBMC, picker.TemplateLines};
}

void setTemplatePickerRunner(TemplatePickerRunner r)
{
    runner() = std::move(r);
}

} // namespace bilu
