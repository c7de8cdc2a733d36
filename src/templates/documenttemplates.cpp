/*
 * Reads and writes the server's export or report template rows, one table per kind, on behalf of
 * one user. Listing and document download use plain queries. Insert, update and delete go through
 * the shared owned-row helpers. Whenever a document is stored, StampCatalogue is called with the
 * template's owner and visibility.
 */
#include "templates/documenttemplates.h"

#include "platform/db/connection.h"
#include "platform/db/ownedrows.h"
#include "platform/db/serialnumber.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "services/writers.h"

namespace bilu {
namespace {

// Digits of the daily serial that follows department and date in MBBH.
constexpr int SerialWidth = 4;

} // namespace

DocumentTemplateTable::DocumentTemplateTable(Kind kind, QSqlDatabase db, QString user)
    : m_kind(kind), m_db(std::move(db)), m_dialect(engineOf(m_db)), m_user(std::move(user))
{
}

QString DocumentTemplateTable::table() const
{
    // Export templates live in dcmb and report templates in cbmb; every statement takes its table
    // from here.
    return m_kind == Kind::Export ? QStringLiteral("dcmb") : QStringLiteral("cbmb");
}

bool DocumentTemplateTable::isAdmin() const
{
    return IsAdministrator(m_user);
}

bool DocumentTemplateTable::mayChange(const QString &owner) const
{
    return MayChangeRow(m_user, owner);
}

QList<DocumentTemplate> DocumentTemplateTable::list(const QString &name, int rowLimit) const
{
    // Table names are the program's own; values are parameters.
    QString sql = QStringLiteral("SELECT MBBH, MBMC, WJMC, YHBH, SFYX, SFGK FROM %1 WHERE 1=1").arg(table());
    QVariantList values;
    // A blank name adds no filter; otherwise MBMC must contain the given text.
    if (!name.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + m_dialect.like(QStringLiteral("MBMC"));
        values << likeContains(name);
    }
    RestrictToVisible(sql, values, m_user, QString());
    // Ordered by number, then cut to rowLimit rows by the dialect's own limit clause.
    sql += QStringLiteral(" ORDER BY MBBH") + m_dialect.limit(rowLimit);
    QList<DocumentTemplate> templates;
    for (const QSqlRecord &row : selectRows(m_db, sql, values)) {
        DocumentTemplate t;
        t.number = fieldText(row, QStringLiteral("MBBH")).trimmed();
        t.name = fieldText(row, QStringLiteral("MBMC")).trimmed();
        t.fileName = fieldText(row, QStringLiteral("WJMC")).trimmed();
        t.owner = fieldText(row, QStringLiteral("YHBH")).trimmed();
        // A flag counts as set only when its stored text is exactly 1 after trimming; 0, NULL or
        // anything else reads as false.
        t.valid = fieldText(row, QStringLiteral("SFYX")).trimmed() == QLatin1String("1");
        t.isPublic = fieldText(row, QStringLiteral("SFGK")).trimmed() == QLatin1String("1");
        templates.append(t);
    }
    return templates;
}

void DocumentTemplateTable::stamp(const QString &owner, bool isPublic) const
{
    // The public flag passed on is also true when the owner is an administrator.
    StampCatalogue(m_db, m_kind == Kind::Export ? Catalogue::ExportTemplates : Catalogue::ReportTemplates, m_user, owner,
                   isPublic || IsAdministrator(owner));
}

QString DocumentTemplateTable::insert(const DocumentTemplate &tmpl, const QString &deptNo,
                                      const std::optional<QByteArray> &document) const
{
    SqlStatements sql(m_db);
    // The number prefix is the department plus the database's date, so numbers follow the server's
    // day rather than the workstation's.
    const QString prefix = deptNo + DatabaseToday(sql, m_dialect);
    // Only export templates record when they were made.
    const QString created = m_kind == Kind::Export ? QStringLiteral(", CJSJ") : QString();
    // The creation time is the database's current time in the dialect's syntax, not a parameter.
    const QString createdValue = m_kind == Kind::Export ? QStringLiteral(", ") + m_dialect.now() : QString();
    return InsertWithSeriesNumber(
        sql, m_dialect, table(), QStringLiteral("MBBH"), prefix, SerialWidth, [&](const QString &number) {
            // InsertWithSeriesNumber supplies the number to this statement; a NULL document is
            // stored when none was chosen.
            sql.execCount(QStringLiteral("INSERT INTO %1 (MBBH, MBMC, WJMC, SFYX, SFGK, YHBH, wdnr%2) VALUES "
                                         "(?, ?, ?, ?, ?, ?, ?%3)")
                              .arg(table(), created, createdValue),
                          {number, tmpl.name, tmpl.fileName, tmpl.valid ? 1 : 0, tmpl.isPublic ? 1 : 0, m_user,
                           document ? QVariant(*document) : QVariant()});
            // Stamped as the current user, who owns the new row.
            if (document)
                stamp(m_user, tmpl.isPublic);
        });
}

bool DocumentTemplateTable::update(const DocumentTemplate &tmpl, const std::optional<QByteArray> &document) const
{
    // Refused before any transaction when the user may not change the owner's row.
    if (!mayChange(tmpl.owner))
        return false;
    Transaction tx(m_db);
    QString assignments = QStringLiteral("MBMC = ?, WJMC = ?, SFYX = ?, SFGK = ?");
    QVariantList values{tmpl.name, tmpl.fileName, tmpl.valid ? 1 : 0, tmpl.isPublic ? 1 : 0};
    // Without a new document, wdnr is left out and the stored one is kept.
    if (document) {
        assignments += QStringLiteral(", wdnr = ?");
        values << *document;
    }
    // Zero rows changed means no row with that number was changeable by this user; the transaction
    // is then not committed.
    if (UpdateOwnedRow(m_db, table(), QStringLiteral("MBBH"), assignments, values, tmpl.number, m_user) == 0)
        return false;
    if (document)
        stamp(tmpl.owner, tmpl.isPublic);
    tx.commit();
    return true;
}

bool DocumentTemplateTable::remove(const QString &number) const
{
    return DeleteOwnedRow(m_db, table(), QStringLiteral("MBBH"), number, m_user);
}

std::optional<QByteArray> DocumentTemplateTable::document(const QString &number) const
{
    const QVariant value = selectValue(m_db, QStringLiteral("SELECT wdnr FROM %1 WHERE MBBH = ?").arg(table()), {number});
    // Both a missing row and a NULL wdnr give nullopt.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toByteArray();
}

} // namespace bilu
