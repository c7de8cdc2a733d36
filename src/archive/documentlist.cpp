/*
 * Shows one direction's documents of the current user in a paged grid under a filter bar, and
 * opens the registration and archiving dialogs on them. The constructor builds the filters and
 * buttons, connects them and runs a first search. Each search builds a DocumentFilter from the bar
 * and asks a fresh DocumentStore for the paged query that the grid runs. New, edit, double click
 * and archive go through runDialog with a row id, empty for a new document; deletion goes through
 * deleteCurrent with a callback that removes by id.
 */
#include "archive/documentlist.h"

#include "archive/documentdialogs.h"

#include "core/error.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {

DocumentList::DocumentList(DocumentDirection direction, const Edition &edition, QWidget *parent)
    : ArchiveList(edition, parent), m_direction(direction)
{
    const DirectionWords &words = WordsOf(direction);
    setObjectName(direction == DocumentDirection::Incoming ? QStringLiteral("frmDASW_CX") : QStringLiteral("frmDAFW_CX"));
    setWindowTitle(words.listCaption);
    m_highlightedRowChooses = true;

    auto *filters = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *filterRow = new QHBoxLayout(filters);
    cmbDW = NewFilterCombo("cmbDW", filters);
    filterRow->addWidget(new QLabel(words.unitLabel, filters));
    filterRow->addWidget(cmbDW, 2);
    days = std::make_unique<DayRange>(filters, filterRow, words.filterDateLabel);
    edtWJZH = NewFilterEdit("edtWJZH", filters);
    cmbGWZL = NewFilterCombo("cmbGWZL", filters);
    cmbWJMJ = NewFilterCombo("cmbWJMJ", filters);
    btnSearch = NewCommandButton(QStringLiteral("查询(&R)"), "btnSearch", filters);
    filterRow->addWidget(new QLabel(QStringLiteral("文件字号："), filters));
    filterRow->addWidget(edtWJZH, 1);
    filterRow->addWidget(new QLabel(QStringLiteral("公文种类："), filters));
    filterRow->addWidget(cmbGWZL, 1);
    filterRow->addWidget(new QLabel(QStringLiteral("文件密级："), filters));
    filterRow->addWidget(cmbWJMJ, 1);
    filterRow->addWidget(btnSearch);

    btnNew = NewCommandButton(QStringLiteral("登记(&N)"), "btnNew", this);
    btnEdit = NewCommandButton(QStringLiteral("修改(&M)"), "btnEdit", this);
    btnDelete = NewCommandButton(QStringLiteral("删除(&D)"), "btnDelete", this);
    // layOut receives only the three upper buttons; the archive button goes into the footer
    // afterwards.
    layOut(filters, {btnNew, btnEdit, btnDelete}, columns());
    FlatButton5 = NewCommandButton(QStringLiteral("归档"), "FlatButton5", this);
    footer()->addButton(FlatButton5);

    connect(btnSearch, &QPushButton::clicked, this, &DocumentList::btnSearchClick);
    connect(btnNew, &QPushButton::clicked, this, &DocumentList::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &DocumentList::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &DocumentList::btnDeleteClick);
    connect(FlatButton5, &QPushButton::clicked, this, &DocumentList::FlatButton5Click);
    connect(grid, &ArchiveGrid::doubleClicked, this, &DocumentList::doubleClicked);

    // Network filters are typed; standalone ones offer the officer's list entries.
    if (!edition.listsInDatabase()) {
        FillFilterCombo(cmbGWZL, QStringLiteral("公文种类"));
        FillFilterCombo(cmbWJMJ, QStringLiteral("文件密级"));
        FillFilterCombo(cmbDW, QStringLiteral("收发文单位"));
    }
    // The list opens already searched with the filters as built above.
    btnSearchClick();
}

QList<TableColumn> DocumentList::columns() const
{
    const DirectionWords &words = WordsOf(m_direction);
    return QList<TableColumn>{{words.dateTitle, QStringLiteral("SFWRQ"), 100, true},
                             {words.unitTitle, QStringLiteral("SFWDW"), 210, true},
                             {words.numberTitle, QStringLiteral("SFWBH"), 100, true}}
           + DocumentDetailColumns();
}

void DocumentList::btnSearchClick()
{
    // Filter texts are passed as typed, without TrimBlanks, unlike the dialogs' values.
    const DocumentFilter filter{cmbDW->currentText(), edtWJZH->text(),    cmbGWZL->currentText(),
                                cmbWJMJ->currentText(), days->first(), days->last()};
    // Built without a department, unlike the dialogs' store, which also takes CurrentDeptNo.
    const DocumentStore store(m_edition.connection(), m_edition.kind(), Session().CurrentUserNo);
    // No query means the day range was refused: the message is shown and the grid is not searched,
    // so it keeps its rows.
    if (const std::optional<PagedQuery> query = store.listQuery(m_direction, filter)) {
        grid->search(m_edition, *query, this);
        // Until a row is chosen none shows highlighted, as a highlighted row is the chosen one.
        if (m_selectedId.isEmpty())
            DBGrid->clearSelection();
    } else
        RefuseDayOrder(QStringLiteral("来文日期（止）不能早于来文日期（起），请重新输入!"), *days, this);
}

void DocumentList::btnNewClick()
{
    // Cleared so no earlier row counts as chosen while a new document is registered.
    m_selectedId.clear();
    runDialog(new DocumentRegistrationDialog(m_direction, m_edition, this), QString());
}

void DocumentList::btnEditClick()
{
    // Opens only when chooseCurrent returns true, and then on m_selectedId.
    if (chooseCurrent())
        runDialog(new DocumentRegistrationDialog(m_direction, m_edition, this), m_selectedId);
}

void DocumentList::doubleClicked()
{
    // A double click on an empty grid opens nothing; otherwise the current row becomes the chosen
    // one directly, without chooseCurrent.
    if (!grid->hasRows())
        return;
    m_selectedId = grid->currentText(QStringLiteral("id"));
    runDialog(new DocumentRegistrationDialog(m_direction, m_edition, this), m_selectedId);
}

void DocumentList::FlatButton5Click()
{
    // Archiving opens only on a chosen row, never for a new document.
    if (chooseCurrent())
        runDialog(new DocumentArchiveDialog(m_direction, m_edition, this), m_selectedId);
}

void DocumentList::btnDeleteClick()
{
    // Only the removal by id is supplied here; the rest of the delete flow is deleteCurrent's.
    deleteCurrent([this](const QString &id) {
        DocumentStore(m_edition.connection(), m_edition.kind(), Session().CurrentUserNo).remove(id);
    });
}

} // namespace bilu
