/*
 * Backs dictionary management with two stores. DictionaryTable reads and writes zdlb and zdxx on
 * the server for the user it was built with. It checks ownership before opening a transaction, and
 * after an insert or update it stamps version columns through stampLists inside that same
 * transaction. DictionaryListFile works on an INI file: each call opens the file anew through
 * IniFile, and each write saves the whole file, mapping a failed save to WriteFailed.
 */
#include "admin/dictionarylists.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "core/safenames.h"
#include "platform/db/connection.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "services/writers.h"

namespace bilu {
namespace {

// The only user name with full rights; it is compared exactly, so any difference in case or
// spacing makes it another user.
const QString Admin = QStringLiteral("admin");

} // namespace

DictionaryTable::DictionaryTable(QSqlDatabase db, QString actingUser) : m_db(std::move(db)), m_actingUser(std::move(actingUser))
{
}

QList<DictionaryKind> DictionaryTable::kinds() const
{
    QList<DictionaryKind> kinds;
    for (const QSqlRecord &r : selectRows(m_db, QStringLiteral("SELECT zdbh, zdmc FROM zdlb ORDER BY id")))
        kinds.append({fieldText(r, QStringLiteral("zdbh")), fieldText(r, QStringLiteral("zdmc"))});
    return kinds;
}

QList<QSqlRecord> DictionaryTable::search(const QString &listCode, const QString &textPart, int limit) const
{
    const Dialect dialect(engineOf(m_db));
    QString sql = QStringLiteral("SELECT a.zdbh, a.lbbh, a.lbmc, a.yhbh, a.sfyx, b.zdmc, CASE WHEN a.sfyx = 1 THEN '是' "
                                 "ELSE '否' END AS active FROM zdxx a JOIN zdlb b ON a.zdbh = b.zdbh WHERE 1 = 1");
    QVariantList values;
    if (!listCode.isEmpty()) {
        sql += QStringLiteral(" AND a.zdbh = ?");
        values << listCode;
    }
    if (!textPart.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + dialect.like(QStringLiteral("a.lbmc"));
        values << likeContains(textPart);
    }
    // A non-admin sees his own items plus the valid items of admin; admin's invalid items stay
    // hidden from him.
    if (m_actingUser != Admin) {
        sql += QStringLiteral(" AND (a.yhbh = ? OR (a.yhbh = 'admin' AND a.sfyx = 1))");
        values << m_actingUser;
    }
    return selectRows(m_db, sql + QStringLiteral(" ORDER BY a.zdbh, a.lbbh") + dialect.limit(limit), values);
}

bool DictionaryTable::mayChange(const DictionaryEntry &shown) const
{
    // Judged on the owner of the row as it was shown, not as it is stored now; the WHERE on yhbh
    // in each write catches a later change.
    return m_actingUser == Admin || shown.owner == m_actingUser;
}

void DictionaryTable::stampLists(const QString &list, const QString &owner)
{
    // The version that moves is the acting user's, even when admin changes another owner's item.
    execSql(m_db, QStringLiteral("UPDATE xtyhcs SET zdxx_ver = %1 WHERE yhbh = ?").arg(Dialect(engineOf(m_db)).now()),
            {m_actingUser});
    // Law categories head the law folder every station keeps.
    if (list == QLatin1String("FB FLFG-2020"))
        StampCatalogue(m_db, Catalogue::Laws, m_actingUser, owner, true);
}

DictionaryWrite DictionaryTable::insert(const DictionaryEntry &entry)
{
    // Checked before the transaction opens, so a refused insert runs no query.
    if (m_actingUser != Admin && entry.owner != m_actingUser)
        return DictionaryWrite::NotOwner;
    Transaction tx(m_db);
    // The duplicate test is keyed on list and code alone, so two owners cannot hold the same code
    // in one list.
    if (selectValue(m_db, QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE zdbh = ? AND lbbh = ?"), {entry.list, entry.code})
            .toInt() > 0)
        return DictionaryWrite::Duplicate;
    execSql(m_db,
            QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx, cjsj) VALUES (?, ?, ?, ?, ?, %1)")
                .arg(Dialect(engineOf(m_db)).now()),
            {entry.list, entry.code, entry.text, entry.owner, entry.valid ? 1 : 0});
    stampLists(entry.list, entry.owner);
    tx.commit();
    return DictionaryWrite::Done;
}

DictionaryWrite DictionaryTable::update(const DictionaryEntry &shown, const DictionaryEntry &changed)
{
    // A non-admin must own the shown item and must keep its owner; admin passes both tests.
    if (!mayChange(shown) || (m_actingUser != Admin && changed.owner != shown.owner))
        return DictionaryWrite::NotOwner;
    Transaction tx(m_db);
    // Matching on the shown owner as well as list and code makes an item moved or deleted
    // meanwhile report NotFound instead of being overwritten.
    if (execCount(m_db,
                  QStringLiteral("UPDATE zdxx SET yhbh = ?, lbmc = ?, sfyx = ? WHERE zdbh = ? AND lbbh = ? AND yhbh = ?"),
                  {changed.owner, changed.text, changed.valid ? 1 : 0, shown.list, shown.code, shown.owner}) == 0)
        return DictionaryWrite::NotFound;
    stampLists(shown.list, changed.owner);
    tx.commit();
    return DictionaryWrite::Done;
}

DictionaryWrite DictionaryTable::remove(const DictionaryEntry &shown)
{
    if (!mayChange(shown))
        return DictionaryWrite::NotOwner;
    Transaction tx(m_db);
    if (execCount(m_db, QStringLiteral("DELETE FROM zdxx WHERE zdbh = ? AND lbbh = ? AND yhbh = ?"),
                  {shown.list, shown.code, shown.owner}) == 0)
        return DictionaryWrite::NotFound;
    tx.commit();
    return DictionaryWrite::Done;
}

QStringList DictionaryListFile::lists() const
{
    static const QStringList histories = {QStringLiteral("谈话人"), QStringLiteral("单位"), QStringLiteral("执法证号"),
                                          QStringLiteral("职务")};
    QStringList lists;
    // Sections are compared trimmed against the history names but returned as written.
    for (const QString &section : IniFile(m_path).sections()) {
        if (!histories.contains(section.trimmed()))
            lists << section;
    }
    return lists;
}

QList<std::pair<QString, QString>> DictionaryListFile::items(const QString &list) const
{
    QList<std::pair<QString, QString>> items;
    for (const auto &[key, value] : IniFile(m_path).entries(list)) {
        QString code = key;
        // Only trailing whitespace is cut from each key; leading whitespace stays.
        while (!code.isEmpty() && code.back().isSpace())
            code.chop(1);
        items.append({code, value});
    }
    return items;
}

DictionaryWrite DictionaryListFile::insert(const QString &list, const QString &code, const QString &text)
{
    IniFile ini(m_path);
    for (const auto &[key, value] : ini.entries(list)) {
        // A duplicate is a trimmed key equal to code ignoring case, or a value exactly equal to
        // text. Example: key "12 " blocks code "12".
        if (key.trimmed().compare(code, Qt::CaseInsensitive) == 0 || value == text)
            return DictionaryWrite::Duplicate;
    }
    // The duplicate scan runs first, so an unsafe name that also collides reports Duplicate.
    if (!IsSafeIniSection(list) || !IsSafeIniKey(code))
        return DictionaryWrite::WriteFailed; // a name the file cannot hold
    ini.setValue(list, code, text);
    return ini.save() ? DictionaryWrite::Done : DictionaryWrite::WriteFailed;
}

DictionaryWrite DictionaryListFile::update(const QString &list, const QString &code, const QString &text)
{
    IniFile ini(m_path);
    // An absent key reports NotFound, so update never creates an item.
    if (!ini.value(list, code))
        return DictionaryWrite::NotFound;
    ini.setValue(list, code, text);
    return ini.save() ? DictionaryWrite::Done : DictionaryWrite::WriteFailed;
}

DictionaryWrite DictionaryListFile::remove(const QString &list, const QString &code)
{
    IniFile ini(m_path);
    if (!ini.value(list, code))
        return DictionaryWrite::NotFound;
    ini.removeKey(list, code);
    return ini.save() ? DictionaryWrite::Done : DictionaryWrite::WriteFailed;
}

QString AdministratorListFile()
{
    // A path below ProgramFolder(), built by plain string concatenation.
    return ProgramFolder() + QStringLiteral("local/sys/zdxx.ini");
}

} // namespace bilu
