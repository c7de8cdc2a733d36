/*
 * Reads and writes the server's law table FLFG for one user, taking category items from zdxx.
 * Ownership checks and the visible-row filter go through shared owned-row helpers. Inserts and
 * updates stamp the laws catalogue along with the change. importTexts copies texts from the local
 * law folder into the user's own rows, and KeepSavedLawInFolder writes a saved valid law into the
 * local folder.
 */
#include "laws/lawtable.h"

#include "core/textfile.h"

#include "platform/db/connection.h"
#include "platform/db/ownedrows.h"
#include "platform/db/serialnumber.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "services/lawfolder.h"
#include "services/writers.h"

#include <QFileInfo>

namespace bilu {
namespace {

// Passed to InsertWithSeriesNumber as the width of a new law number's serial part.
constexpr int SerialWidth = 4;

// Code columns are trimmed and the text is kept as stored. A flag is true only for "1" after
// trimming, and lbmc comes from list's sub-query.
LawRecord lawOf(const QSqlRecord &row)
{
    LawRecord law;
    law.number = fieldText(row, QStringLiteral("FGBH")).trimmed();
    law.name = fieldText(row, QStringLiteral("FGMC")).trimmed();
    law.text = fieldText(row, QStringLiteral("FGNR"));
    law.category = fieldText(row, QStringLiteral("LBBH")).trimmed();
    law.categoryName = fieldText(row, QStringLiteral("lbmc")).trimmed();
    law.owner = fieldText(row, QStringLiteral("YHBH")).trimmed();
    law.valid = fieldText(row, QStringLiteral("SFYX")).trimmed() == QLatin1String("1");
    law.isPublic = fieldText(row, QStringLiteral("SFGK")).trimmed() == QLatin1String("1");
    return law;
}

} // namespace

LawTable::LawTable(QSqlDatabase db, QString user)
    : m_db(std::move(db)), m_dialect(engineOf(m_db)), m_user(std::move(user))
{
}

bool LawTable::isAdmin() const
{
    return IsAdministrator(m_user);
}

bool LawTable::mayChange(const QString &owner) const
{
    return MayChangeRow(m_user, owner);
}

QList<LawCategory> LawTable::categories() const
{
    QList<LawCategory> categories;
    // Categories are the user's own or admin's valid items of the law dictionary, in id order.
    for (const QSqlRecord &row :
         selectRows(m_db,
                    QStringLiteral("SELECT lbbh, lbmc FROM zdxx WHERE (yhbh = ? OR yhbh = 'admin') AND sfyx = 1 "
                                   "AND zdbh = 'FB FLFG-2020' ORDER BY id"),
                    {m_user}))
        categories.append({fieldText(row, QStringLiteral("lbbh")).trimmed(), fieldText(row, QStringLiteral("lbmc")).trimmed()});
    return categories;
}

QList<LawRecord> LawTable::list(const LawFilter &filter) const
{
    // The category's name by a sub-query: two owners' items of one code would otherwise
    // show a law twice, and a law whose category item is gone would vanish from the list.
    QString sql = QStringLiteral("SELECT a.FGBH, a.FGMC, a.FGNR, a.LBBH, a.YHBH, a.SFYX, a.SFGK, (SELECT MAX(b.lbmc) "
                                 "FROM zdxx b WHERE b.zdbh = 'FB FLFG-2020' AND b.lbbh = a.LBBH) AS lbmc "
                                 "FROM FLFG a WHERE 1=1");
    // Values are appended in the order their "?" marks are added to the SQL.
    QVariantList values;
    if (!filter.category.isEmpty()) {
        sql += QStringLiteral(" AND a.LBBH = ?");
        values << filter.category;
    }
    // A blank name filter is ignored; otherwise likeContains makes it match anywhere in the name.
    if (!filter.name.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + m_dialect.like(QStringLiteral("a.FGMC"));
        values << likeContains(filter.name);
    }
    // The visibility clause must come before ORDER BY and the row limit appended next.
    RestrictToVisible(sql, values, m_user, QStringLiteral("a."));
    sql += QStringLiteral(" ORDER BY a.FGBH") + m_dialect.limit(filter.rowLimit);
    QList<LawRecord> laws;
    for (const QSqlRecord &row : selectRows(m_db, sql, values))
        laws.append(lawOf(row));
    return laws;
}

void LawTable::stamp() const
{
    StampCatalogue(m_db, Catalogue::Laws, m_user, m_user, true);
}

QString LawTable::insert(const LawRecord &law) const
{
    SqlStatements sql(m_db);
    // The category is passed along with the number column, and the callback inserts under the
    // number the helper chooses; that number is returned to the form.
    return InsertWithSeriesNumber(sql, m_dialect, QStringLiteral("FLFG"), QStringLiteral("FGBH"), law.category,
                                  SerialWidth, [&](const QString &number) {
                                      sql.execCount(QStringLiteral("INSERT INTO FLFG (LBBH, FGBH, FGMC, FGNR, YHBH, SFYX, "
                                                                   "SFGK, cjsj) VALUES (?, ?, ?, ?, ?, ?, ?, %1)")
                                                        .arg(m_dialect.now()),
                                                    {law.category, number, law.name, law.text, m_user,
                                                     law.valid ? 1 : 0, law.isPublic ? 1 : 0});
                                      stamp();
                                  });
}

bool LawTable::update(const LawRecord &law) const
{
    // A law the user may not change is refused before the database is touched.
    if (!mayChange(law.owner))
        return false;
    // The update and the catalogue stamp are committed together; returning false leaves the path
    // before commit().
    Transaction tx(m_db);
    // No row changed means no law of that number could be updated for this user, so nothing is
    // stamped.
    if (UpdateOwnedRow(m_db, QStringLiteral("FLFG"), QStringLiteral("FGBH"),
                       QStringLiteral("FGNR = ?, FGMC = ?, LBBH = ?, SFYX = ?, SFGK = ?"),
                       {law.text, law.name, law.category, law.valid ? 1 : 0, law.isPublic ? 1 : 0}, law.number, m_user)
        == 0)
        return false;
    stamp();
    tx.commit();
    return true;
}

bool LawTable::remove(const QString &number) const
{
    return DeleteOwnedRow(m_db, QStringLiteral("FLFG"), QStringLiteral("FGBH"), number, m_user);
}

int LawTable::importTexts(const LawLibrary &library) const
{
    // All imported texts are committed in one transaction, after the whole index has been read.
    Transaction tx(m_db);
    int changed = 0;
    for (const LibraryEntry &entry : ReadLibraryIndex(library)) {
        // Category headings share the keys of law numbers but are no laws.
        if (entry.value.startsWith(QStringLiteral("【")))
            continue;
        // Names that cannot name a file, and entries without a text file, are skipped.
        const QString path = LibraryTextPath(library, entry.value);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        const std::optional<QString> text = ReadGbkTextFile(path);
        if (!text)
            continue;
        // Only a row whose number equals the index key and whose owner is the current user is
        // updated; the count sums the rows changed.
        changed += execCount(m_db, QStringLiteral("UPDATE FLFG SET FGNR = ? WHERE FGBH = ? AND YHBH = ?"),
                             {*text, entry.key, m_user});
    }
    tx.commit();
    return changed;
}

bool KeepSavedLawInFolder(const LawRecord &law)
{
    // An invalid law is not copied, and this still counts as success.
    if (!law.valid)
        return true;
    // True only when StoreLawsInFolder returns an empty result.
    return StoreLawsInFolder(law.category, law.categoryName, {{law.number, law.name, law.text}}).isEmpty();
}

} // namespace bilu
