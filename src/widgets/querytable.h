#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariantList>

namespace bilu {

// The rows of one query for a grid: every field of the query is a column (titled with the
// field's name until a screen names it, see ShowGridColumns); dates show as "yyyy-MM-dd",
// dates with times as "yyyy-MM-dd hh:mm:ss", nulls as nothing. Read-only.
class QueryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QueryTableModel(QObject *parent = nullptr);

    // Runs the query (its values bound) and shows its rows. Raises DbError and then keeps
    // the rows it showed.
    void load(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    // No rows; the fields stay.
    void clearRows();

    // The query's fields (also when it gave no row).
    const QSqlRecord &fields() const { return m_fields; }
    QSqlRecord record(int row) const;
    QVariant value(int row, const QString &field) const;
    // The field's text in the row: empty for null; dates as shown.
    QString text(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;

    // A stored value as the grid shows it.
    static QString displayText(const QVariant &value);

protected:
    QSqlRecord m_fields;
    QList<QSqlRecord> m_rows;
    QHash<int, QString> m_titles;
};

} // namespace bilu
