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
    endResetModel();
}

void RecordTableModel::load(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    setRows(sql.isEmpty() ? QList<QSqlRecord>() : selectRows(db, sql, values));
}

void RecordTableModel::load(const QSqlDatabase &db, const BoundStatement &statement)
{
    QList<QSqlRecord> rows = statement.sql.isEmpty() ? QList<QSqlRecord>() : selectRows(db, statement.sql, statement.values);
    if (statement.oldestFirst)
        std::reverse(rows.begin(), rows.end());
    setRows(std::move(rows));
}

void RecordTableModel::setRows(QList<QSqlRecord> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString RecordTableModel::text(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return CellText(m_rows.at(row).value(field));
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const TableColumn &column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: // a cut cell shows its whole text
        return CellText(m_rows.at(index.row()).value(column.field));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (column.centred ? Qt::AlignHCenter : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QString CellText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    QDateTime moment;
    if (value.typeId() == QMetaType::QDateTime) {
        moment = value.toDateTime();
    } else {
        // SQLite keeps date-times as text of that form.
        const QString text = value.toString();
        if (text.size() != 19 || text.at(10) != QLatin1Char(' '))
            return text;
        moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!moment.isValid())
            return text;
    }
    if (moment.time() == QTime(0, 0))
        return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

namespace {

class ColumnFitter : public QObject
{
public:
    ColumnFitter(QTableView *grid, QList<int> widths) : QObject(grid), m_grid(grid), m_widths(std::move(widths)) {}

    void fit()
    {
        int total = 0;
        for (int w : m_widths)
            total += w;
        const int available = m_grid->viewport()->width();
        if (total <= 0 || available <= 0)
            return;
        QHeaderView *header = m_grid->horizontalHeader();
        int used = 0;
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
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(false);
    auto *fitter = new ColumnFitter(grid, widths);
    grid->viewport()->installEventFilter(fitter);
    fitter->fit();
}

} // namespace bilu
