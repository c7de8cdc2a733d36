#include "archive/documentlist.h"

#include "archive/documentdialogs.h"

#include "core/clock.h"
#include "core/dateformats.h"
#include "core/error.h"
#include "services/dictionary.h"
#include "services/dictionaryitems.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/gridexport.h"
#include "platform/db/sql.h"
#include "widgets/gridlook.h"
#include "widgets/pagingbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {
namespace {

QPushButton *commandButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QComboBox *filterCombo(const char *name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(64);
    combo->setMinimumWidth(120);
    return combo;
}

QDateEdit *filterDate(const char *name, const QDate &date, QWidget *parent)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(DateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

DocumentList::DocumentList(DocumentDirection direction, const Edition &edition, QWidget *parent)
    : QWidget(parent), m_direction(direction), m_edition(edition), m_rows(this)
{
    const DirectionWords &words = WordsOf(direction);
    setObjectName(direction == DocumentDirection::Incoming ? QStringLiteral("frmDASW_CX") : QStringLiteral("frmDAFW_CX"));
    setWindowTitle(words.listCaption);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *filters = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *filterRow = new QHBoxLayout(filters);
    cmbDW = filterCombo("cmbDW", filters);
    dtPk_b_ck = new QCheckBox(filters);
    dtPk_b_ck->setObjectName(QStringLiteral("dtPk_b_ck"));
    dtPk_b_ck->setToolTip(QStringLiteral("日期开始条件是否有效"));
    dtPk_B = filterDate("dtPk_B", currentDate().addDays(-60), filters);
    dtPk_E_ck = new QCheckBox(filters);
    dtPk_E_ck->setObjectName(QStringLiteral("dtPk_E_ck"));
    dtPk_E_ck->setToolTip(QStringLiteral("日期结束条件是否有效"));
    dtPk_E = filterDate("dtPk_E", currentDate(), filters);
    edtWJZH = new QLineEdit(filters);
    edtWJZH->setObjectName(QStringLiteral("edtWJZH"));
    edtWJZH->setMaxLength(8);
    cmbGWZL = filterCombo("cmbGWZL", filters);
    cmbWJMJ = filterCombo("cmbWJMJ", filters);
    btnSearch = commandButton(QStringLiteral("查询(&R)"), "btnSearch", filters);
    const auto label = [filters](const QString &text) { return new QLabel(text, filters); };
    filterRow->addWidget(label(QString(words.unitLabel)));
    filterRow->addWidget(cmbDW, 2);
    filterRow->addWidget(label(words.filterDateLabel));
    filterRow->addWidget(dtPk_b_ck);
    filterRow->addWidget(dtPk_B);
    filterRow->addWidget(label(QStringLiteral("至")));
    filterRow->addWidget(dtPk_E_ck);
    filterRow->addWidget(dtPk_E);
    filterRow->addWidget(label(QStringLiteral("文件字号：")));
    filterRow->addWidget(edtWJZH, 1);
    filterRow->addWidget(label(QStringLiteral("公文种类：")));
    filterRow->addWidget(cmbGWZL, 1);
    filterRow->addWidget(label(QStringLiteral("文件密级：")));
    filterRow->addWidget(cmbWJMJ, 1);
    filterRow->addWidget(btnSearch);

    btnNew = commandButton(QStringLiteral("登记(&N)"), "btnNew", this);
    btnEdit = commandButton(QStringLiteral("修改(&M)"), "btnEdit", this);
    btnDelete = commandButton(QStringLiteral("删除(&D)"), "btnDelete", this);
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(btnNew);
    commands->addWidget(btnEdit);
    commands->addWidget(btnDelete);

    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ApplyListGridLook(DBGrid);
    m_rows.setColumns(columns());
    DBGrid->setModel(&m_rows);
    FitColumnsToWidth(DBGrid, m_rows.columns());

    m_footer = new PagingBar(this);
    FlatButton6 = commandButton(QStringLiteral("导出(&E)"), "FlatButton6", this);
    FlatButton6->setToolTip(QStringLiteral("导出数据导EXCEL表"));
    FlatButton5 = commandButton(QStringLiteral("归档"), "FlatButton5", this);
    m_footer->addButton(FlatButton6);
    m_footer->addButton(FlatButton5);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addLayout(commands);
    layout->addWidget(DBGrid, 1);
    layout->addWidget(m_footer);

    connect(btnSearch, &QPushButton::clicked, this, &DocumentList::btnSearchClick);
    connect(btnNew, &QPushButton::clicked, this, &DocumentList::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &DocumentList::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &DocumentList::btnDeleteClick);
    connect(FlatButton5, &QPushButton::clicked, this, &DocumentList::FlatButton5Click);
    connect(FlatButton6, &QPushButton::clicked, this, [this] { ExportGridToExcel(DBGrid); });
    connect(m_footer, &PagingBar::searchRequested, this, &DocumentList::btnSearchClick);
    connect(DBGrid, &QTableView::clicked, this, &DocumentList::cellClicked);
    connect(DBGrid, &QTableView::doubleClicked, this, &DocumentList::doubleClicked);

    if (!edition.listsInDatabase())
        fillFilterLists();
    btnSearchClick();
}

void DocumentList::fillFilterLists()
{
    const QString file = m_edition.listFile();
    for (const auto &[combo, code] : {std::pair{cmbGWZL, "FB GWZL-2020"}, std::pair{cmbWJMJ, "FB WJMJ-2020"},
                                      std::pair{cmbDW, "FB CYDW-2020"}}) {
        QList<DictItem> items;
        for (const QString &text : IniListItems(file, DictionaryName(QString::fromLatin1(code))))
            items << DictItem{QString(), text};
        FillComboWithAllItems(combo, items);
    }
}

QList<TableColumn> DocumentList::columns() const
{
    const DirectionWords &words = WordsOf(m_direction);
    return {{words.dateTitle, QStringLiteral("SFWRQ"), 100, true},
            {words.unitTitle, QStringLiteral("SFWDW"), 210, true},
            {words.numberTitle, QStringLiteral("SFWBH"), 100, true},
            {QStringLiteral("文件字号"), QStringLiteral("WJZH"), 100, true},
            {QStringLiteral("文件题号"), QStringLiteral("WJTH"), 100, true},
            {QStringLiteral("文件日期"), QStringLiteral("WJRQ"), 80, true},
            {QStringLiteral("公文种类"), QStringLiteral("GWZL"), 80, true},
            {QStringLiteral("文件页数"), QStringLiteral("WJYS"), 60, true},
            {QStringLiteral("文件份数"), QStringLiteral("WJFS"), 60, true},
            {QStringLiteral("文件密级"), QStringLiteral("WJMJ"), 80, true},
            {QStringLiteral("紧急程度"), QStringLiteral("JJCD"), 80, true},
            {QStringLiteral("主题词"), QStringLiteral("ZTC"), 180, true},
            {QStringLiteral("归档年份"), QStringLiteral("GDNF"), 80, true},
            {QStringLiteral("保管期限"), QStringLiteral("GDBGQX"), 80, true},
            {QStringLiteral("文件件号"), QStringLiteral("GDWJJH"), 80, true},
            {QStringLiteral("盒号"), QStringLiteral("GDHH"), 80, true}};
}

void DocumentList::btnSearchClick()
{
    DocumentFilter filter{cmbDW->currentText(), edtWJZH->text(), cmbGWZL->currentText(), cmbWJMJ->currentText(),
                          std::nullopt, std::nullopt};
    if (dtPk_b_ck->isChecked())
        filter.first = dtPk_B->date();
    if (dtPk_E_ck->isChecked())
        filter.last = dtPk_E->date();
    const DocumentStore store(m_edition.connection(), m_edition.kind(), Session().CurrentUserNo);
    const std::optional<PagedQuery> query = store.listQuery(m_direction, filter);
    if (!query) {
        ShowNotice(QStringLiteral("来文日期（止）不能早于来文日期（起），请重新输入!"), MsgIcon::Stop, this);
        dtPk_E->setFocus();
        return;
    }
    try {
        m_footer->search(m_edition.connection(), m_edition.dialect(), *query, &m_rows);
    } catch (const DbError &e) {
        fail(e.message());
        return;
    } catch (const Error &e) {
        // A page size beyond reach: refused, the list stays.
        ShowNotice(e.message(), MsgIcon::Stop, this);
        return;
    }
    if (m_rows.rowCount() > 0)
        DBGrid->setCurrentIndex(m_rows.index(0, 0));
}

QString DocumentList::currentId() const
{
    const int row = DBGrid->currentIndex().isValid() ? DBGrid->currentIndex().row() : 0;
    return m_rows.rowCount() > 0 ? m_rows.text(row, QStringLiteral("id")) : QString();
}

void DocumentList::cellClicked()
{
    if (m_rows.rowCount() > 0)
        m_selectedId = currentId();
}

bool DocumentList::checkSelection()
{
    if (m_rows.rowCount() > 0 && !m_selectedId.isEmpty())
        return true;
    ShowNotice(QStringLiteral("请选择记录！"), MsgIcon::Stop, this);
    return false;
}

void DocumentList::openDialog(DocumentDialog *dialog, const QString &rowId)
{
    const QPointer<DocumentDialog> shown = dialog;
    dialog->RowId = rowId;
    dialog->exec();
    delete shown.data();
    btnSearchClick();
}

void DocumentList::btnNewClick()
{
    m_selectedId.clear();
    openDialog(new DocumentRegistrationDialog(m_direction, m_edition, this), QString());
}

void DocumentList::btnEditClick()
{
    if (!checkSelection())
        return;
    m_selectedId = currentId();
    openDialog(new DocumentRegistrationDialog(m_direction, m_edition, this), m_selectedId);
}

void DocumentList::doubleClicked()
{
    if (m_rows.rowCount() == 0)
        return;
    m_selectedId = currentId();
    openDialog(new DocumentRegistrationDialog(m_direction, m_edition, this), m_selectedId);
}

void DocumentList::FlatButton5Click()
{
    if (!checkSelection())
        return;
    m_selectedId = currentId();
    openDialog(new DocumentArchiveDialog(m_direction, m_edition, this), m_selectedId);
}

void DocumentList::btnDeleteClick()
{
    if (!checkSelection() || !ConfirmOkCancel(QStringLiteral("真的要删除吗？"), this) || m_rows.rowCount() == 0)
        return;
    try {
        DocumentStore(m_edition.connection(), m_edition.kind(), Session().CurrentUserNo).remove(currentId());
    } catch (const Error &e) {
        fail(e.message());
        return;
    }
    btnSearchClick();
}

void DocumentList::fail(const QString &message)
{
    ShowMsg(26, message, 0, this);
    // Closed (and freed) once the running handler has returned.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

} // namespace bilu
