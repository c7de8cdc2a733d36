#pragma once

#include <QList>
#include <QString>

class QTableView;

namespace bilu {

// The look of the list screens' grids: read-only rows selected whole, blue bold titles,
// two-line rows with horizontal lines only, alternate rows tinted, columns fitted to the
// grid's width.
void ApplyListGridLook(QTableView *grid);

// One column of a grid over a query: the field it shows, its title and width in pixels.
struct QueryColumn
{
    QString field;
    QString title;
    int width = 0; // 0: kept in the model but hidden
};

// Shows the listed fields of the grid's model (a RecordTableModel), in that order,
// under their titles; every other field of the query is hidden. fitToWidth: the columns
// share the grid's width; otherwise each has its width and the grid scrolls sideways.
// Run it again after the model's fields change.
void ShowGridColumns(QTableView *grid, const QList<QueryColumn> &columns, bool fitToWidth = true);

} // namespace bilu
