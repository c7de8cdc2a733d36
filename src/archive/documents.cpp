/*
 * Reads and writes the officer's incoming and outgoing document registrations in the SFWGL table
 * through DocumentStore, and builds the filtered query the paged lists run. Each method turns the
 * dialogs' RowId text into a key with RowKey and matches both that key and the store's owner in
 * YHBH, so a row of another officer behaves like a missing one. Registering takes the series lock
 * and checks the number inside one transaction, and the attachment is written after the row
 * exists. The direction is stored as the LB word that WordsOf gives, and DirectionOfLb reads it
 * back.
 */
#include "archive/documents.h"

#include "core/clock.h"
#include "core/error.h"
#include "platform/db/serialnumber.h"
#include "platform/db/transaction.h"

#include <QSqlRecord>

namespace bilu {
namespace {

const QString Table = QStringLiteral("SFWGL");
// Registrations queue on this series' row, so that each number check sees the rows of
// the registrations before it.
const QString NumberLock = QStringLiteral("SFWGL.SFWBH");

// The order must match RegistrationColumns, and the 14 values fill the first 14 placeholders of
// the INSERT and the first 14 of the UPDATE in change. A null date becomes an empty QVariant so
// the column is stored as null.
QVariantList registrationValues(const Document &d)
{
    return {d.SFWRQ.isNull() ? QVariant() : d.SFWRQ, d.SFWDW, d.SFWBH, d.WJZH, d.WJTH,
            d.WJRQ.isNull() ? QVariant() : d.WJRQ, d.GWZL, d.WJYS, d.WJFS, d.WJMJ, d.JJCD, d.ZTC, d.FJMC, d.BZ};
}

// Plus LB, BMBH and YHBH these are the 17 columns the INSERT in add names for its 17 placeholders.
const QString RegistrationColumns =
    QStringLiteral("SFWRQ,SFWDW,SFWBH,WJZH,WJTH,WJRQ,GWZL,WJYS,WJFS,WJMJ,JJCD,ZTC,FJMC,BZ");

} // namespace

std::optional<qint64> RowKey(const QString &rowId)
{
    bool ok = false;
    // Blanks around the number are ignored: " 42 " gives 42, while "4 2", "abc" and an empty text
    // fail the conversion.
    const qint64 id = rowId.trimmed().toLongLong(&ok);
    // Zero and negative ids name no row, so "0" and "-3" also give nullopt, and callers then skip
    // their statement or treat it as zero rows.
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<QString> NullableText(const QSqlRecord &row, const QString &column)
{
    // Keeps a stored null apart from a stored empty text, which ArchivePlace relies on to tell a
    // never-archived column from an empty one.
    return row.isNull(column) ? std::nullopt : std::optional<QString>(fieldText(row, column));
}

QVariant StoredDay(const QSqlRecord &row, const QString &column)
{
    const QDate day = storedMoment(row.value(column)).date();
    // A value storedMoment cannot read as a valid day gives a null QVariant, so a loaded Document
    // keeps its rule of a QDate or null.
    return day.isValid() ? QVariant(day) : QVariant();
}

bool FiltersBy(const QString &text, bool allowAll)
{
    const QString trimmed = text.trimmed();
    // For example "  全部 " with allowAll gives false, but with allowAll false it gives true and is
    // matched as text; a blank-only text never filters.
    return !trimmed.isEmpty() && !(allowAll && trimmed == u"全部");
}

const DirectionWords &WordsOf(DocumentDirection direction)
{
    // Both sets are built once on first use and live for the whole run, so the returned reference
    // stays valid; the 13 texts must follow the field order of DirectionWords.
    static const DirectionWords incoming{QStringLiteral("收文"),        QStringLiteral("收文登记"),
                                         QStringLiteral("收文归档-登记"), QStringLiteral("收文管理"),
                                         QStringLiteral("来文日期："),    QStringLiteral("来文单位："),
                                         QStringLiteral("收文编号："),    QStringLiteral("收文编号"),
                                         QStringLiteral("收文编号已被使用，请重新输入！"),
                                         QStringLiteral("来文日期(起)："), QStringLiteral("来文日期"),
                                         QStringLiteral("来文单位"),      QStringLiteral("收文编号")};
    static const DirectionWords outgoing{QStringLiteral("发文"),        QStringLiteral("发文登记"),
                                         QStringLiteral("发文归档-登记"), QStringLiteral("发文管理"),
                                         QStringLiteral("发文日期："),    QStringLiteral("发文单位："),
                                         QStringLiteral("发文编号："),    QStringLiteral("发文编号"),
                                         QStringLiteral("发文编号已被使用，请重新输入！"),
                                         QStringLiteral("发文日期(起)："), QStringLiteral("发文日期"),
                                         QStringLiteral("发文单位"),      QStringLiteral("发文编号")};
    return direction == DocumentDirection::Incoming ? incoming : outgoing;
}

DocumentDirection DirectionOfLb(const QString &lb)
{
    // Only an exact "发文" after trimming counts as outgoing; an empty or unknown LB reads as
    // incoming.
    return lb.trimmed() == WordsOf(DocumentDirection::Outgoing).lb ? DocumentDirection::Outgoing
                                                                   : DocumentDirection::Incoming;
}

// The dialect follows the edition: Network uses MariaDb, every other kind Sqlite; whereContains,
// whereDays and RunDrawingNumbers get it for their SQL.
DocumentStore::DocumentStore(QSqlDatabase db, EditionKind edition, QString owner, QString department)
    : m_db(db), m_sql(db), m_dialect(edition == EditionKind::Network ? Engine::MariaDb : Engine::Sqlite),
      m_owner(std::move(owner)), m_department(std::move(department))
{
}

const QString &DocumentStore::ListColumns()
{
    // The lists never read FJ, so the attachment bytes are loaded only by attachment().
    static const QString columns = QStringLiteral("id,LB,SFWRQ,SFWDW,SFWBH,WJZH,WJTH,WJRQ,GWZL,WJYS,WJFS,WJMJ,JJCD,ZTC,"
                                                  "GDNF,GDBGQX,GDWJJH,GDHH");
    return columns;
}

std::optional<StoredDocument> DocumentStore::load(const QString &rowId)
{
    const std::optional<qint64> id = RowKey(rowId);
    if (!id)
        return std::nullopt;
    // load adds FJMC, BZ and GDSJ to the list columns, and the YHBH condition makes another
    // officer's row return nullopt like a missing one.
    const std::optional<QSqlRecord> row = m_sql.selectRow(
        QStringLiteral("SELECT %1,FJMC,BZ,GDSJ FROM SFWGL WHERE id = ? AND YHBH = ?").arg(ListColumns()), {*id, m_owner});
    if (!row)
        return std::nullopt;
    const auto text = [&](const char *column) { return fieldText(*row, QString::fromLatin1(column)); };
    StoredDocument stored;
    stored.id = *id;
    stored.LB = text("LB");
    Document &d = stored.fields;
    d.SFWRQ = StoredDay(*row, QStringLiteral("SFWRQ"));
    d.SFWDW = text("SFWDW");
    d.SFWBH = text("SFWBH");
    d.WJZH = text("WJZH");
    d.WJTH = text("WJTH");
    d.WJRQ = StoredDay(*row, QStringLiteral("WJRQ"));
    d.GWZL = text("GWZL");
    d.WJYS = text("WJYS");
    d.WJFS = text("WJFS");
    d.WJMJ = text("WJMJ");
    d.JJCD = text("JJCD");
    d.ZTC = text("ZTC");
    d.FJMC = text("FJMC");
    d.BZ = text("BZ");
    // The four archive columns go through NullableText so a row never archived keeps nullopt, not
    // an empty text.
    stored.archive = {NullableText(*row, QStringLiteral("GDWJJH")), NullableText(*row, QStringLiteral("GDHH")),
                      NullableText(*row, QStringLiteral("GDBGQX")), NullableText(*row, QStringLiteral("GDNF"))};
    const QDateTime archived = storedMoment(row->value(QStringLiteral("GDSJ")));
    // GDSJ stays null unless a valid moment is stored.
    stored.GDSJ = archived.isValid() ? QVariant(archived) : QVariant();
    return stored;
}

std::optional<qint64> DocumentStore::add(DocumentDirection direction, const Document &document,
                                         const std::optional<QByteArray> &attachment)
{
    // The 17 placeholders are the 14 registration values, then LB, BMBH and YHBH, appended in that
    // order below.
    const QString insert = QStringLiteral("INSERT INTO SFWGL (%1,LB,BMBH,YHBH) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                               .arg(RegistrationColumns);
    std::optional<qint64> added;
    RunDrawingNumbers(m_sql, m_dialect, [&](bool &) {
        // Cleared at the start of each run of the lambda, so a run that stops at the number check
        // or throws before the commit leaves no id behind.
        added.reset();
        Transaction transaction(m_db);
        // The series lock is taken inside the transaction and before the count, so the count below
        // already sees every registration that took the lock before this one.
        LockNumberSeries(m_sql, NumberLock);
        // Returning here skips commit() and leaves added empty; a blank SFWBH also counts as used
        // once any row holds a blank number.
        if (m_sql.selectValue(QStringLiteral("SELECT COUNT(*) FROM SFWGL WHERE SFWBH = ?"), {document.SFWBH}).toInt() > 0)
            return;
        QSqlQuery &inserted = m_sql.exec(insert, registrationValues(document)
                                                     << WordsOf(direction).lb << m_department << m_owner);
        // The new id is read before finish() closes the INSERT's query, and that query is ended
        // before m_sql runs the FJ update.
        const qint64 id = inserted.lastInsertId().toLongLong();
        inserted.finish();
        // The attachment goes in a second statement by the new id, inside the same transaction as
        // the row.
        if (attachment)
            m_sql.execCount(QStringLiteral("UPDATE SFWGL SET FJ = ? WHERE id = ?"), {*attachment, id});
        transaction.commit();
        added = id;
    });
    return added;
}

void DocumentStore::change(const QString &rowId, const Document &document, const std::optional<QByteArray> &attachment)
{
    const std::optional<qint64> id = RowKey(rowId);
    Transaction transaction(m_db);
    // An invalid RowId runs no UPDATE and counts as zero rows, so it throws the same error as a
    // row the officer does not own.
    const int rows = !id ? 0
                         : m_sql.execCount(QStringLiteral("UPDATE SFWGL SET SFWRQ=?,SFWDW=?,SFWBH=?,WJZH=?,WJTH=?,WJRQ=?,"
                                                          "GWZL=?,WJYS=?,WJFS=?,WJMJ=?,JJCD=?,ZTC=?,FJMC=?,BZ=?,GXSJ=? "
                                                          "WHERE id = ? AND YHBH = ?"),
                                           registrationValues(document) << currentDateTime() << *id << m_owner);
    if (rows == 0)
        throw Error(QStringLiteral("文件登记记录不存在或不属于当前用户，未能保存"));
    // Reached only when the row matched, so id holds a value; without an attachment FJ is left
    // unchanged.
    if (attachment)
        m_sql.execCount(QStringLiteral("UPDATE SFWGL SET FJ = ? WHERE id = ? AND YHBH = ?"), {*attachment, *id, m_owner});
    transaction.commit();
}

void DocumentStore::archive(const QString &rowId, const ArchivePlace &place)
{
    const std::optional<qint64> id = RowKey(rowId);
    // A single UPDATE without a transaction; absent place parts are bound as QString() through
    // value_or, and GDSJ takes the current time on every call, so archiving again moves it.
    const int rows = !id ? 0
                         : m_sql.execCount(QStringLiteral("UPDATE SFWGL SET GDWJJH=?,GDHH=?,GDBGQX=?,GDNF=?,GDSJ=? "
                                                          "WHERE id = ? AND YHBH = ?"),
                                           {place.GDWJJH.value_or(QString()), place.GDHH.value_or(QString()),
                                            place.GDBGQX.value_or(QString()), place.GDNF.value_or(QString()),
                                            currentDateTime(), *id, m_owner});
    if (rows == 0)
        throw Error(QStringLiteral("文件登记记录不存在或不属于当前用户，未能保存"));
}

bool DocumentStore::remove(const QString &rowId)
{
    const std::optional<qint64> id = RowKey(rowId);
    // The DELETE runs only for a valid key; zero affected rows gives false.
    return id && m_sql.execCount(QStringLiteral("DELETE FROM SFWGL WHERE id = ? AND YHBH = ?"), {*id, m_owner}) > 0;
}

std::optional<QByteArray> DocumentStore::attachment(const QString &rowId)
{
    const std::optional<qint64> id = RowKey(rowId);
    if (!id)
        return std::nullopt;
    const std::optional<QSqlRecord> row =
        m_sql.selectRow(QStringLiteral("SELECT FJ FROM SFWGL WHERE id = ? AND YHBH = ?"), {*id, m_owner});
    if (!row)
        return std::nullopt;
    // A row whose FJ is null still gives a value, an empty QByteArray, which is what separates "no
    // bytes" from "no row".
    return row->value(0).toByteArray();
}

std::optional<PagedQuery> DocumentStore::listQuery(DocumentDirection direction, const DocumentFilter &filter) const
{
    PagedQuery query{Table, ListColumns()};
    // Every list is limited to one direction and to the owner before the optional filters are
    // added.
    query.where(QStringLiteral("LB = ? AND YHBH = ?"), {WordsOf(direction).lb, m_owner});
    // The texts are matched as typed, blanks included.
    if (FiltersBy(filter.unit, true))
        query.whereContains(m_dialect, QStringLiteral("SFWDW"), filter.unit);
    if (FiltersBy(filter.reference, false))
        query.whereContains(m_dialect, QStringLiteral("WJZH"), filter.reference);
    if (FiltersBy(filter.kind, true))
        query.whereContains(m_dialect, QStringLiteral("GWZL"), filter.kind);
    if (FiltersBy(filter.secrecy, true))
        query.whereContains(m_dialect, QStringLiteral("WJMJ"), filter.secrecy);
    // The day range is checked after the text filters, and its failure discards the whole query.
    if (!query.whereDays(m_dialect, QStringLiteral("SFWRQ"), filter.first, filter.last))
        return std::nullopt;
    return query;
}

} // namespace bilu
