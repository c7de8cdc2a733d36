/*
 * Reads and writes the lending table SFWGL_JY on behalf of one owner, given to the constructor as
 * the user number. Loads, changes, returns, deletes and the list queries all add YHBH = owner;
 * lentUnreturned's match by document id is the one condition without it. The edition picks the
 * dialect, MariaDB for Network and SQLite otherwise, which supplies the LIMIT text, substring
 * matches and day conditions. Loads turn one row into StoredLending, PickedDocument or
 * EarlierBorrower. add numbers new rows through InsertWithSeriesNumber; change and giveBack throw
 * when no row matched, while remove reports that as false. The three query builders return
 * PagedQuery objects that the list and the pickers run.
 */
#include "archive/lendings.h"

#include "core/clock.h"
#include "core/error.h"
#include "platform/db/serialnumber.h"

namespace bilu {
namespace {

const QString Table = QStringLiteral("SFWGL_JY");
// These fourteen columns must stay in the same order as lendingValues. Both the INSERT's 17
// placeholders and the UPDATE's SET list depend on that order.
const QString LendingColumns =
    QStringLiteral("JYRQ,XM,XB,ZJMC,ZJHM,LXDH,LXDZ,DWMC,WJJH,WJZH,WJTM,JDR,BZ,WJID");
// Lending numbers: "JY", the day, a serial of three digits.
constexpr int SerialWidth = 3;

// A null JYRQ or WJID is bound as a plain null variant so the column is stored as NULL.
QVariantList lendingValues(const Lending &l)
{
    return {l.JYRQ.isNull() ? QVariant() : l.JYRQ, l.XM, l.XB, l.ZJMC, l.ZJHM, l.LXDH, l.LXDZ, l.DWMC, l.WJJH,
            l.WJZH, l.WJTM, l.JDR, l.BZ, l.WJID.isNull() ? QVariant() : l.WJID};
}

// Thrown by change and giveBack when their UPDATE matched no row: either the id was not a whole
// number or the row is not this owner's.
Error noLending()
{
    return Error(QStringLiteral("借阅记录不存在或不属于当前用户，未能保存"));
}

} // namespace

// The department is only written by add, as BMBH; stores made just to list or load can leave it
// empty.
LendingStore::LendingStore(QSqlDatabase db, EditionKind edition, QString owner, QString department)
    : m_db(db), m_sql(db), m_dialect(edition == EditionKind::Network ? Engine::MariaDb : Engine::Sqlite),
      m_owner(std::move(owner)), m_department(std::move(department))
{
}

// condition is pasted into the SQL and must hold exactly one placeholder, which value fills. If
// several of the owner's rows match, ORDER BY id DESC with a limit of 1 returns the newest.
std::optional<StoredLending> LendingStore::loadWhere(const QString &condition, const QVariant &value)
{
    const std::optional<QSqlRecord> row = m_sql.selectRow(
        QStringLiteral("SELECT id,JYBH,%1,GHRQ,GHDJR FROM SFWGL_JY WHERE %2 AND YHBH = ? ORDER BY id DESC%3")
            .arg(LendingColumns, condition, m_dialect.limit(1)),
        {value, m_owner});
    if (!row)
        return std::nullopt;
    const auto text = [&](const char *column) { return fieldText(*row, QString::fromLatin1(column)); };
    StoredLending stored;
    stored.id = row->value(QStringLiteral("id")).toLongLong();
    stored.JYBH = text("JYBH");
    Lending &l = stored.fields;
    l.JYRQ = StoredDay(*row, QStringLiteral("JYRQ"));
    l.XM = text("XM");
    l.XB = text("XB");
    l.ZJMC = text("ZJMC");
    l.ZJHM = text("ZJHM");
    l.LXDH = text("LXDH");
    l.LXDZ = text("LXDZ");
    l.DWMC = text("DWMC");
    l.WJJH = text("WJJH");
    l.WJZH = text("WJZH");
    l.WJTM = text("WJTM");
    l.JDR = text("JDR");
    l.BZ = text("BZ");
    // A lending made without a picked document keeps WJID as a null variant.
    if (!row->isNull(QStringLiteral("WJID")))
        l.WJID = row->value(QStringLiteral("WJID")).toLongLong();
    stored.GHRQ = StoredDay(*row, QStringLiteral("GHRQ"));
    stored.GHDJR = NullableText(*row, QStringLiteral("GHDJR"));
    return stored;
}

std::optional<StoredLending> LendingStore::load(const QString &rowId)
{
    // Text that is not a whole number ends here, without a query.
    const std::optional<qint64> id = RowKey(rowId);
    if (!id)
        return std::nullopt;
    return loadWhere(QStringLiteral("id = ?"), *id);
}

std::optional<StoredLending> LendingStore::loadNumber(const QString &number)
{
    return loadWhere(QStringLiteral("JYBH = ?"), number);
}

std::optional<PickedDocument> LendingStore::archivedDocument(qint64 documentId)
{
    // Only the owner's documents with an archive time (GDSJ not null) can be lent; any other id
    // gives nullopt.
    const std::optional<QSqlRecord> row = m_sql.selectRow(
        QStringLiteral("SELECT GDWJJH,WJZH,WJTH FROM SFWGL WHERE id = ? AND YHBH = ? AND GDSJ IS NOT NULL"),
        {documentId, m_owner});
    if (!row)
        return std::nullopt;
    return PickedDocument{NullableText(*row, QStringLiteral("GDWJJH")), NullableText(*row, QStringLiteral("WJZH")),
                          NullableText(*row, QStringLiteral("WJTH"))};
}

std::optional<EarlierBorrower> LendingStore::borrower(const QString &number)
{
    // Takes the borrower from the owner's newest lending with that number, so a repeat borrower's
    // details can be copied.
    const std::optional<QSqlRecord> row =
        m_sql.selectRow(QStringLiteral("SELECT XM,DWMC,XB,ZJMC,ZJHM,LXDH,LXDZ FROM SFWGL_JY WHERE JYBH = ? AND YHBH = ? "
                                       "ORDER BY id DESC%1")
                            .arg(m_dialect.limit(1)),
                        {number, m_owner});
    if (!row)
        return std::nullopt;
    const auto text = [&](const char *column) { return NullableText(*row, QString::fromLatin1(column)); };
    return EarlierBorrower{text("XM"), text("DWMC"), text("XB"), text("ZJMC"), text("ZJHM"), text("LXDH"), text("LXDZ")};
}

QString LendingStore::add(const Lending &lending)
{
    const QString insert = QStringLiteral("INSERT INTO SFWGL_JY (JYBH,%1,BMBH,YHBH) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                               .arg(LendingColumns);
    // The day comes from the database, so that every workstation numbers by one clock.
    const QString prefix = QStringLiteral("JY") + DatabaseToday(m_sql, m_dialect);
    // The number is "JY", the database's day text and a serial padded to SerialWidth digits, so
    // serial 7 becomes "007". The lambda receives the number chosen, and add returns that same
    // number.
    return InsertWithSeriesNumber(m_sql, m_dialect, Table, QStringLiteral("JYBH"), prefix, SerialWidth,
                                  [&](const QString &number) {
                                      // The bound values are the number, the fourteen lending
                                      // values, then department and owner: 17 in all, one for each
                                      // placeholder.
                                      m_sql.execCount(insert, QVariantList{number} + lendingValues(lending)
                                                                  + QVariantList{m_department, m_owner});
                                  });
}

void LendingStore::change(const QString &rowId, const QString &number, const Lending &lending)
{
    const std::optional<qint64> id = RowKey(rowId);
    // An id that is not a whole number counts as zero rows, so it throws the same error as a row
    // of another owner. The values are bound in this order: the number, the fourteen columns,
    // GXSJ, then id and owner.
    const int rows = !id ? 0
                         : m_sql.execCount(QStringLiteral("UPDATE SFWGL_JY SET JYBH=?,JYRQ=?,XM=?,XB=?,ZJMC=?,ZJHM=?,"
                                                          "LXDH=?,LXDZ=?,DWMC=?,WJJH=?,WJZH=?,WJTM=?,JDR=?,BZ=?,WJID=?,"
                                                          "GXSJ=? WHERE id = ? AND YHBH = ?"),
                                           QVariantList{number} + lendingValues(lending)
                                               + QVariantList{currentDateTime(), *id, m_owner});
    if (rows == 0)
        throw noLending();
}

void LendingStore::giveBack(const QString &rowId, const QDate &day, const QString &registrar)
{
    const std::optional<qint64> id = RowKey(rowId);
    // Only the return day, registrar and change time are set; the lending's own columns are
    // untouched.
    const int rows = !id ? 0
                         : m_sql.execCount(QStringLiteral("UPDATE SFWGL_JY SET GXSJ=?,GHRQ=?,GHDJR=? "
                                                          "WHERE id = ? AND YHBH = ?"),
                                           {currentDateTime(), day, registrar, *id, m_owner});
    if (rows == 0)
        throw noLending();
}

bool LendingStore::remove(const QString &rowId)
{
    const std::optional<qint64> id = RowKey(rowId);
    // The && short-circuits, so a bad id returns false without running the DELETE.
    return id && m_sql.execCount(QStringLiteral("DELETE FROM SFWGL_JY WHERE id = ? AND YHBH = ?"), {*id, m_owner}) > 0;
}

bool LendingStore::lentUnreturned(qint64 documentId, const QString &fileNumber)
{
    // Counts unreturned rows (GHRQ null). A row linked by WJID counts whatever its owner. A row
    // without WJID counts only when its WJJH equals fileNumber and it belongs to this owner.
    return m_sql
               .selectValue(QStringLiteral("SELECT COUNT(*) FROM SFWGL_JY WHERE GHRQ IS NULL AND "
                                           "(WJID = ? OR (WJID IS NULL AND WJJH = ? AND YHBH = ?))"),
                            {documentId, fileNumber, m_owner})
               .toInt()
           > 0;
}

std::optional<PagedQuery> LendingStore::listQuery(const LendingFilter &filter) const
{
    // id is selected for the grid's handlers and GHRQ for the already-returned check, besides the
    // shown columns.
    PagedQuery query{Table, QStringLiteral("id,JYBH,JYRQ,GHRQ,XM,XB,ZJMC,ZJHM,LXDH,LXDZ,DWMC,WJJH,WJZH,WJTM,JDR,GHDJR,BZ")};
    query.where(QStringLiteral("YHBH = ?"), {m_owner});
    if (FiltersBy(filter.unit, true))
        query.whereContains(m_dialect, QStringLiteral("DWMC"), filter.unit);
    if (FiltersBy(filter.borrower, false))
        query.whereContains(m_dialect, QStringLiteral("XM"), filter.borrower);
    if (FiltersBy(filter.fileNumber, false))
        query.whereContains(m_dialect, QStringLiteral("WJJH"), filter.fileNumber);
    if (FiltersBy(filter.reference, false))
        query.whereContains(m_dialect, QStringLiteral("WJZH"), filter.reference);
    // whereDays returns false when the last day precedes the first; that becomes nullopt, which
    // the list reports to the user.
    if (!query.whereDays(m_dialect, filter.returned ? QStringLiteral("GHRQ") : QStringLiteral("JYRQ"), filter.first,
                         filter.last))
        return std::nullopt;
    return query;
}

PagedQuery LendingStore::borrowerQuery(const BorrowerFilter &filter) const
{
    // There is no day range here, so this query is never refused.
    PagedQuery query{Table, QStringLiteral("id,JYBH,XM,XB,ZJMC,ZJHM,LXDH,LXDZ,DWMC")};
    query.where(QStringLiteral("YHBH = ?"), {m_owner});
    if (FiltersBy(filter.unit, true))
        query.whereContains(m_dialect, QStringLiteral("DWMC"), filter.unit);
    if (FiltersBy(filter.sex, true))
        query.whereContains(m_dialect, QStringLiteral("XB"), filter.sex);
    if (FiltersBy(filter.name, false))
        query.whereContains(m_dialect, QStringLiteral("XM"), filter.name);
    return query;
}

std::optional<PagedQuery> LendingStore::archivedQuery(const ArchivedFileFilter &filter) const
{
    // Reads the document table SFWGL with DocumentStore's list columns. The query is limited to
    // the owner's archived rows and filtered by days of SFWRQ.
    PagedQuery query{QStringLiteral("SFWGL"), DocumentStore::ListColumns()};
    query.where(QStringLiteral("YHBH = ? AND GDSJ IS NOT NULL"), {m_owner});
    if (FiltersBy(filter.unit, true))
        query.whereContains(m_dialect, QStringLiteral("SFWDW"), filter.unit);
    if (FiltersBy(filter.title, false))
        query.whereContains(m_dialect, QStringLiteral("WJTH"), filter.title);
    if (FiltersBy(filter.reference, false))
        query.whereContains(m_dialect, QStringLiteral("WJZH"), filter.reference);
    if (FiltersBy(filter.kind, true))
        query.whereContains(m_dialect, QStringLiteral("GWZL"), filter.kind);
    if (FiltersBy(filter.direction, false))
        query.whereContains(m_dialect, QStringLiteral("LB"), filter.direction);
    if (!query.whereDays(m_dialect, QStringLiteral("SFWRQ"), filter.first, filter.last))
        return std::nullopt;
    return query;
}

} // namespace bilu
