#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

class QTableView;

namespace bilu {

struct BoundStatement;

// One column of a list grid: its title, the record field it shows, its share of the
// grid's width and how its cells align (titles are always centred).
struct TableColumn
{
    QString title;
    QString field;
    int width = 100;
    bool centred = false;
};

// How a date-time at midnight shows in a cell: the record lists drop its time (a date
// kept as a date-time), the other grids show it.
enum class MidnightTime { Dropped, Shown };

// The rows of a query for a grid, read-only: each row keeps its whole record, so the
// commands read any field of the current row. The grid shows the columns described; with
// none described, every field of the query is a column, titled with the field's name
// until a screen names it (setHeaderData, see ShowGridColumns).
class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordTableModel(QObject *parent = nullptr);

    void setColumns(const QList<TableColumn> &columns);
    const QList<TableColumn> &columns() const { return m_columns; }
    void setMidnightTime(MidnightTime midnight) { m_midnight = midnight; }

    // Replaces the rows by the statement's result (an empty statement: no rows). Raises
    // DbError and then keeps the rows it had.
    void load(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    void load(const QSqlDatabase &db, const BoundStatement &statement);
    void setRows(QList<QSqlRecord> rows);
    // No rows; the fields stay.
    void clear() { setRows({}); }

    // The last query's fields (also when it gave no row).
    const QSqlRecord &fields() const { return m_fields; }
    const QList<QSqlRecord> &rows() const { return m_rows; }
    // A row's record (empty for a missing row).
    QSqlRecord record(int row) const;
    QVariant value(int row, const QString &field) const;
    // A field of a row as the grid shows it (empty for a missing row or field).
    QString text(int row, const QString &field) const;
    // A stored value as the grid shows it.
    QString cellText(const QVariant &value) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Shown text (and as the tooltip, so a cut cell shows its whole text); EditRole: the
    // stored value.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;

private:
    QVariant storedValue(int row, int column) const;

    QList<TableColumn> m_columns;
    bool m_allFields = true;
    MidnightTime m_midnight = MidnightTime::Dropped;
    QSqlRecord m_fields;
    QList<QSqlRecord> m_rows;
    QHash<int, QString> m_titles;
};

// A cell's text: dates "yyyy-MM-dd"; date-times "yyyy-MM-dd hh:mm:ss" (at midnight
// without the time unless asked); nulls as nothing; other values as they are.
QString CellText(const QVariant &value, MidnightTime midnight = MidnightTime::Dropped);

// Shares the grid's width among its columns in proportion to their widths, now and
// whenever the grid is resized; the user may still drag a column wider.
void FitColumnsToWidth(QTableView *grid, const QList<TableColumn> &columns);

} // namespace bilu
