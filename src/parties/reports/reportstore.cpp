/*
 * Stores, changes, reads and deletes rows of the report table WSBG through SqlStatements, in the
 * MariaDB dialect for the network edition and the SQLite dialect otherwise. A new report gets the
 * next number of a series built from "WS", the department (network only) and the database's day.
 * change and remove append an owner condition for anyone but admin, run inside a Transaction and
 * commit only when a row matched; otherwise they throw Error. The loads filter by no owner and
 * always read WJNR.
 */
#include "parties/reports/reportstore.h"

#include "core/error.h"
#include "platform/db/ownedrows.h"
#include "platform/db/serialnumber.h"
#include "platform/db/transaction.h"

namespace bilu {
namespace {

const QString Table = QStringLiteral("WSBG");
// load selects exactly these columns, so every load carries the document bytes.
const QString Columns = QStringLiteral("id,XH,QYBH,WJM,WH,BZ,YHBH,CJSJ,WJNR");

// " AND YHBH = ?" for anybody but admin.
QString ownerCondition(const ReportUser &user, QVariantList &values)
{
    // An admin gets no condition and no extra value, so any row with the id matches.
    if (user.isAdmin())
        return QString();
    // The owner value is appended after the values already in the list, so its "?" must be the
    // last placeholder of the statement; callers fill in their own values first.
    values << user.userNo;
    return QStringLiteral(" AND YHBH = ?");
}

} // namespace

bool ReportUser::isAdmin() const
{
    return IsAdministrator(userNo);
}

ReportStore::ReportStore(QSqlDatabase db, EditionKind edition)
    : m_db(db), m_sql(db), m_edition(edition), m_dialect(edition == EditionKind::Network ? Engine::MariaDb : Engine::Sqlite)
{
}

QString ReportStore::numberSeries(const ReportUser &user, const QString &today) const
{
    // For a network user of department "D1" the series is "WS", then "D1", then today; on the
    // other edition the department is left out.
    return QStringLiteral("WS") + (m_edition == EditionKind::Network ? user.deptNo : QString()) + today;
}

StoredReport ReportStore::insert(const QString &QYBH, const ReportTexts &texts, const QByteArray &WJNR,
                                 const ReportUser &user)
{
    // The day comes from the database's clock, not the station's, so stations with different
    // clocks share one series per day.
    const QString prefix = numberSeries(user, DatabaseToday(m_sql, m_dialect));
    StoredReport stored;
    // CJSJ is filled by the dialect's own "now" expression inside the SQL rather than bound as a
    // value.
    const QString insert = QStringLiteral("INSERT INTO WSBG (XH,QYBH,WJM,WH,BZ,YHBH,WJNR,CJSJ) VALUES (?,?,?,?,?,?,?,%1)")
                               .arg(m_dialect.now());
    // The callback binds the number it is handed as XH and takes the new row's id from the same
    // query.
    stored.XH = InsertWithSeriesNumber(m_sql, m_dialect, Table, QStringLiteral("XH"), prefix, SerialWidth,
                                       [&](const QString &number) {
                                           QSqlQuery &q = m_sql.exec(insert, {number, QYBH, texts.WJM, texts.WH,
                                                                               texts.BZ, user.userNo, WJNR});
                                           stored.id = q.lastInsertId().toLongLong();
                                           q.finish();
                                       });
    // These fields are copied from the arguments, not read back, so the returned CJSJ stays empty.
    stored.QYBH = QYBH;
    stored.texts = texts;
    stored.YHBH = user.userNo;
    stored.WJNR = WJNR;
    return stored;
}

void ReportStore::change(qint64 id, const ReportTexts &texts, const QByteArray &WJNR, const ReportUser &user)
{
    // id comes before the owner value that ownerCondition may append, matching the placeholder
    // order of the statement.
    QVariantList values{texts.WJM, texts.WH, texts.BZ, WJNR, id};
    const QString sql = QStringLiteral("UPDATE WSBG SET WJM=?,WH=?,BZ=?,WJNR=? WHERE id = ?") + ownerCondition(user, values);
    Transaction transaction(m_db);
    // Zero rows means either no report with that id or one owned by another officer; the throw
    // comes before commit.
    if (m_sql.execCount(sql, values) == 0)
        throw Error(QStringLiteral("文书报告不存在或不属于当前用户，未能保存"));
    transaction.commit();
}

std::optional<StoredReport> ReportStore::load(const QString &column, const QVariant &key)
{
    const std::optional<QSqlRecord> row =
        m_sql.selectRow(QStringLiteral("SELECT %1 FROM WSBG WHERE %2 = ?").arg(Columns, column), {key});
    if (!row)
        return std::nullopt;
    const auto text = [&](const char *name) { return fieldText(*row, QString::fromLatin1(name)); };
    StoredReport r;
    r.id = row->value(QStringLiteral("id")).toLongLong();
    r.XH = text("XH");
    r.QYBH = text("QYBH");
    r.texts = {text("WJM"), text("WH"), text("BZ")};
    r.YHBH = text("YHBH");
    r.CJSJ = text("CJSJ");
    r.WJNR = row->value(QStringLiteral("WJNR")).toByteArray();
    return r;
}

std::optional<StoredReport> ReportStore::loadByNumber(const QString &XH)
{
    // An empty number returns nullopt without querying.
    if (XH.isEmpty())
        return std::nullopt;
    return load(QStringLiteral("XH"), XH);
}

std::optional<StoredReport> ReportStore::loadById(qint64 id)
{
    return load(QStringLiteral("id"), id);
}

void ReportStore::remove(qint64 id, const ReportUser &user)
{
    QVariantList values{id};
    const QString sql = QStringLiteral("DELETE FROM WSBG WHERE id = ?") + ownerCondition(user, values);
    Transaction transaction(m_db);
    if (m_sql.execCount(sql, values) == 0)
        throw Error(QStringLiteral("文书报告不存在或不属于当前用户，未能删除"));
    transaction.commit();
}

bool ReportStore::mayChange(qint64 id, const ReportUser &user)
{
    QVariantList values{id};
    // Uses the same owner condition as change and remove, so a true answer means those calls would
    // match a row.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM WSBG WHERE id = ?") + ownerCondition(user, values);
    return m_sql.selectValue(sql, values).toInt() > 0;
}

} // namespace bilu
