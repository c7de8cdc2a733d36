#pragma once

#include <QAbstractTableModel>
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

// The rows of a list page for a grid: each row keeps its whole record, so the commands
// read any selected column of the current row; the grid shows the columns described.
class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordTableModel(QObject *parent = nullptr);

    void setColumns(const QList<TableColumn> &columns);
    const QList<TableColumn> &columns() const { return m_columns; }

    // Replaces the rows by the statement's result (an empty statement: no rows). Raises
    // DbError and then keeps the rows it had.
    void load(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    void load(const QSqlDatabase &db, const BoundStatement &statement);
    void setRows(QList<QSqlRecord> rows);
    void clear() { setRows({}); }

    const QList<QSqlRecord> &rows() const { return m_rows; }
    const QSqlRecord &record(int row) const { return m_rows.at(row); }
    // A field of a row as text (empty for a missing row or field).
    QString text(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<TableColumn> m_columns;
    QList<QSqlRecord> m_rows;
};

// A cell's text: dates "yyyy-MM-dd"; date-times "yyyy-MM-dd hh:mm:ss", without the time
// when it is midnight; other values as they are.
QString CellText(const QVariant &value);

// Shares the grid's width among its columns in proportion to their widths, now and
// whenever the grid is resized; the user may still drag a column wider.
void FitColumnsToWidth(QTableView *grid, const QList<TableColumn> &columns);

} // namespace bilu
