/*
 * Runs one query to its end and keeps each row as a record that the grid reads by row and field
 * place; display text comes from displayText and header titles come from m_titles before the field
 * names. Only load changes fields and rows together, while clearRows keeps the fields so the
 * columns stay in place.
 */
#include "widgets/querytable.h"

#include "core/dateformats.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QDateTime>

namespace bilu {

QueryTableModel::QueryTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void QueryTableModel::load(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    // execSql may raise DbError before the reset begins, so the rows already shown stay; reading
    // every row first means the view never sees a half-filled model.
    QSqlQuery query = execSql(db, sql, values);
    QList<QSqlRecord> rows;
    while (query.next())
        rows.append(query.record());
    beginResetModel();
    m_fields = query.record();
    m_rows = std::move(rows);
    endResetModel();
}

void QueryTableModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QSqlRecord QueryTableModel::record(int row) const
{
    // A row out of range gives an empty record, so value and text give null and an empty string
    // for it.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QSqlRecord();
}

QVariant QueryTableModel::value(int row, const QString &field) const
{
    return record(row).value(field);
}

QString QueryTableModel::text(int row, const QString &field) const
{
    return displayText(value(row, field));
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.count();
}

QString QueryTableModel::displayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(DateFormat);
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default: return value.toString();
    }
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles answer; edit gives the stored value untouched, display its
    // text.
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QVariant value = m_rows.at(index.row()).value(index.column());
    return role == Qt::DisplayRole ? QVariant(displayText(value)) : value;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_fields.count())
        return QAbstractTableModel::headerData(section, orientation, role);
    // A title set through setHeaderData wins over the field's name; load does not clear the
    // titles.
    const auto title = m_titles.constFind(section);
    return title != m_titles.cend() ? *title : m_fields.fieldName(section);
}

bool QueryTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // Any section is accepted, but headerData reads titles only for sections below the field
    // count.
    m_titles.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace bilu
