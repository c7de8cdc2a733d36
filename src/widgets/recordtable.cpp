/*
 * Serves a query's rows to a grid either through described columns, each reading a field by name,
 * or, while none are described, through every field of the query by place. Cell text comes from
 * CellText with the model's midnight setting. setColumns switches the model to described columns
 * and drops the screen's titles, while load keeps both. FitColumnsToWidth adds a helper owned by
 * the grid that watches the viewport's resizes and shares its width among the sections by the
 * columns' width shares.
 */
#include "widgets/recordtable.h"

#include "platform/db/paging.h"
#include "platform/db/sql.h"

#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QSqlField>
#include <QTableView>

#include <algorithm>

namespace bilu {

RecordTableModel::RecordTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordTableModel::setColumns(const QList<TableColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // Nothing here sets m_allFields back, so once columns are described the model never returns to
    // showing every field.
    m_allFields = false;
    m_titles.clear();
    endResetModel();
}

void RecordTableModel::load(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    load(db, BoundStatement{sql, values});
}

void RecordTableModel::load(const QSqlDatabase &db, const BoundStatement &statement)
{
    // An empty statement runs no query; the fields of the previous load stay.
    if (statement.sql.isEmpty()) {
        clear();
        return;
    }
    // DbError leaves this method before the reset, so the old rows and fields stay.
    QSqlQuery query = execSql(db, statement.sql, statement.values);
    QList<QSqlRecord> rows;
    while (query.next())
        rows.append(query.record());
    // Rows are reversed after fetching: fetched r1, r2, r3 show as r3, r2, r1.
    if (statement.oldestFirst)
        std::reverse(rows.begin(), rows.end());
    beginResetModel();
    m_fields = query.record();
    m_rows = std::move(rows);
    endResetModel();
}

// Only the rows change; the fields and columns stay, so the rows must carry the fields the columns
// name.
void RecordTableModel::setRows(QList<QSqlRecord> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QSqlRecord RecordTableModel::record(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QSqlRecord();
}

QVariant RecordTableModel::value(int row, const QString &field) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(field) : QVariant();
}

QString RecordTableModel::text(int row, const QString &field) const
{
    return cellText(value(row, field));
}

QString RecordTableModel::cellText(const QVariant &value) const
{
    return CellText(value, m_midnight);
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_allFields ? m_fields.count() : int(m_columns.size());
}

QVariant RecordTableModel::storedValue(int row, int column) const
{
    // Over a query's fields a column is a field's place: a query may name a field twice.
    const QSqlRecord &record = m_rows.at(row);
    return m_allFields ? record.value(column) : record.value(m_columns.at(column).field);
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    // The column check matters because described columns may be fewer than the record's fields.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cellText(storedValue(index.row(), index.column()));
    case Qt::EditRole:
        return storedValue(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // The centred flag exists only for described columns; every cell over a query's fields
        // aligns left.
        return int(Qt::AlignVCenter
                   | (!m_allFields && m_columns.at(index.column()).centred ? Qt::AlignHCenter : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the display and alignment roles answer; other roles and vertical headers give nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const auto title = m_titles.constFind(section);
    if (title != m_titles.cend())
        return *title;
    return m_allFields ? m_fields.fieldName(section) : m_columns.at(section).title;
}

bool RecordTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // These titles are cleared only by setColumns, so they survive every load.
    m_titles.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

QString CellText(const QVariant &value, MidnightTime midnight)
{
    // With midnight dropped, a date-time value, or a 19-character text with a space at place 10,
    // is parsed; when its time is 00:00:00, only the first ten characters show as the date, and
    // any other value falls through to storedText.
    if (midnight == MidnightTime::Dropped && !value.isNull()) {
        // SQLite keeps date-times as text of that form.
        const QString text = value.typeId() == QMetaType::QDateTime ? QString() : value.toString();
        const QDateTime moment = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
                                 : text.size() == 19 && text.at(10) == QLatin1Char(' ')
                                     ? QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                     : QDateTime();
        if (moment.isValid() && moment.time() == QTime(0, 0))
            return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    return storedText(value);
}

namespace {

// Parented to the grid, so it lives and dies with it; it watches the viewport's resizes.
class ColumnFitter : public QObject
{
public:
    ColumnFitter(QTableView *grid, QList<int> widths) : QObject(grid), m_grid(grid), m_widths(std::move(widths)) {}

    void fit()
    {
        // A zero total or an unsized viewport leaves the sections as they are until a later
        // resize.
        int total = 0;
        for (int w : m_widths)
            total += w;
        const int available = m_grid->viewport()->width();
        if (total <= 0 || available <= 0)
            return;
        QHeaderView *header = m_grid->horizontalHeader();
        int used = 0;
        // Shares 100, 100, 200 over 401 pixels give 100, 100 and the remaining 201; sections
        // beyond the header's count are skipped.
        for (int i = 0; i < m_widths.size() && i < header->count(); ++i) {
            // The last visible share takes what rounding left.
            const int width = i + 1 == m_widths.size() ? available - used : available * m_widths[i] / total;
            header->resizeSection(i, std::max(width, 0));
            used += width;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event still goes on to the viewport, since the base filter returns false.
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_grid;
    QList<int> m_widths;
};

} // namespace

void FitColumnsToWidth(QTableView *grid, const QList<TableColumn> &columns)
{
    QList<int> widths;
    for (const TableColumn &c : columns)
        widths << c.width;
    // Interactive lets the user drag a section; stretching the last section would override the
    // width computed for it.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(false);
    auto *fitter = new ColumnFitter(grid, widths);
    grid->viewport()->installEventFilter(fitter);
    // Fits at once; if the viewport has no width yet, the first resize does it.
    fitter->fit();
}

} // namespace bilu
