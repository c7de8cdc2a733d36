/*
 * Sets up list-screen grids in two steps. ApplyListGridLook fixes the behaviour, sizes and a style
 * sheet once. ShowGridColumns later maps a column list onto a RecordTableModel's fields by name,
 * and orders, titles and sizes those columns.
 */
#include "widgets/gridlook.h"

#include "widgets/recordtable.h"

#include <QHeaderView>
#include <QTableView>

namespace bilu {

void ApplyListGridLook(QTableView *grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->setShowGrid(false); // rows get their own bottom line below
    grid->setWordWrap(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Leaves room for two wrapped lines plus padding: with a line spacing of 14 pixels a row is
    // 2*14+6 = 34 pixels high.
    grid->verticalHeader()->setDefaultSectionSize(2 * grid->fontMetrics().lineSpacing() + 6);

    QHeaderView *titles = grid->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Stretch);
    titles->setSectionsMovable(true);
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setHighlightSections(false);
    titles->setFixedHeight(35);

    grid->setStyleSheet(QStringLiteral(
        "QTableView { border: 1px solid rgb(100, 149, 237); background: white;"
        "  alternate-background-color: rgb(248, 248, 255); }"
        "QTableView::item { border-bottom: 1px solid rgb(0, 153, 255); }"
        "QTableView::item:selected { background: rgb(51, 153, 255); color: white; }"
        "QHeaderView::section { background: rgb(100, 149, 237); color: white; font-weight: bold;"
        "  font-size: 12px; border: none; border-right: 1px solid rgb(130, 170, 240); padding: 2px; }"));
}

void ShowGridColumns(QTableView *grid, const QList<QueryColumn> &columns, bool fitToWidth)
{
    auto *model = qobject_cast<RecordTableModel *>(grid->model());
    if (!model)
        return;
    QHeaderView *titles = grid->horizontalHeader();
    titles->setSectionResizeMode(fitToWidth ? QHeaderView::Stretch : QHeaderView::Interactive);
    grid->setHorizontalScrollBarPolicy(fitToWidth ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    const QSqlRecord &fields = model->fields();
    // Every field starts hidden, so fields absent from the list, or listed under a name the query
    // lacks, stay out of view.
    for (int c = 0; c < fields.count(); ++c)
        grid->setColumnHidden(c, true);
    int visual = 0;
    for (const QueryColumn &column : columns) {
        const int logical = fields.indexOf(column.field);
        if (logical < 0)
            continue;
        model->setHeaderData(logical, Qt::Horizontal, column.title);
        // Moves the logical column to the next visual slot in list order. visual advances even for
        // zero-width columns, so they keep their place while hidden.
        titles->moveSection(titles->visualIndex(logical), visual++);
        if (column.width <= 0)
            continue;
        grid->setColumnHidden(logical, false);
        if (!fitToWidth)
            grid->setColumnWidth(logical, column.width);
    }
}

} // namespace bilu
