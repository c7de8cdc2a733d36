/*
 * SQL access for question templates (table thmb) and their shares (table thmb_fxgx). Each class is
 * bound to one connection, its SQL dialect and the acting user number. Every query takes category
 * names from the dictionary list "FB BLLB-2020" and keeps only templates whose category is in that
 * list. Listing narrows rows by the filter and by ownership or visibility. Inserts take a series
 * number per category through InsertWithSeriesNumber, while updates and deletes go through
 * owned-row helpers that receive the acting user. Shares are revoked by clearing their valid flag.
 */
#include "templates/templatetable.h"

#include "templates/questiontemplate.h"

#include "platform/db/connection.h"
#include "platform/db/ownedrows.h"
#include "platform/db/serialnumber.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "services/dictionaryitems.h"
#include "services/writers.h"

namespace bilu {
namespace {

// The same list code is written into the SQL strings CategoryName and HasCategory below, so
// changing it means changing all three.
const QString CategoryList = QStringLiteral("FB BLLB-2020");
constexpr int SerialWidth = 4;

// A template is listed only when its category is an item of the list, whoever owns the
// item; the category's name is any such item's.
const QString CategoryName = QStringLiteral(
    "(SELECT MAX(b.lbmc) FROM zdxx b WHERE b.zdbh = 'FB BLLB-2020' AND b.lbbh = a.LBBH) AS lbmc");
// Used as the first WHERE condition, so every later condition can simply be appended with " AND".
const QString HasCategory =
    QStringLiteral("EXISTS (SELECT 1 FROM zdxx b WHERE b.zdbh = 'FB BLLB-2020' AND b.lbbh = a.LBBH)");

// Only "1", after trimming, counts as true; null, empty, "0" or any other text gives false.
bool flag(const QSqlRecord &row, const QString &column)
{
    return fieldText(row, column).trimmed() == QLatin1String("1");
}

// Every text field except the template text MBNR is trimmed; lbmc is the alias produced by
// CategoryName.
QuestionTemplate templateOf(const QSqlRecord &row)
{
    QuestionTemplate t;
    t.number = fieldText(row, QStringLiteral("MBBH")).trimmed();
    t.name = fieldText(row, QStringLiteral("MBMC")).trimmed();
    t.text = fieldText(row, QStringLiteral("MBNR"));
    t.category = fieldText(row, QStringLiteral("LBBH")).trimmed();
    t.categoryName = fieldText(row, QStringLiteral("lbmc")).trimmed();
    t.owner = fieldText(row, QStringLiteral("YHBH")).trimmed();
    t.valid = flag(row, QStringLiteral("SFYX"));
    t.isDefault = flag(row, QStringLiteral("MRBJ"));
    t.isPublic = flag(row, QStringLiteral("SFGK"));
    return t;
}

// The category and name conditions of a filter, on the template table "a".
void addFilter(const Dialect &dialect, const TemplateFilter &filter, QString &sql, QVariantList &values)
{
    // An empty category matches every category. A name of only spaces adds no condition, but any
    // other name goes to likeContains untrimmed.
    if (!filter.category.isEmpty()) {
        sql += QStringLiteral(" AND a.LBBH = ?");
        values << filter.category;
    }
    if (!filter.name.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + dialect.like(QStringLiteral("a.MBMC"));
        values << likeContains(filter.name);
    }
}

} // namespace

TemplateTable::TemplateTable(QSqlDatabase db, QString user)
    : m_db(std::move(db)), m_dialect(engineOf(m_db)), m_user(std::move(user))
{
}

bool TemplateTable::isAdmin() const
{
    return IsAdministrator(m_user);
}

bool TemplateTable::mayChange(const QString &owner) const
{
    return MayChangeRow(m_user, owner);
}

// Codes and texts of the user's dictionary items are both trimmed.
QList<TemplateCategory> TemplateTable::categories() const
{
    QList<TemplateCategory> categories;
    for (const DictItem &item : UserDictionaryItems(m_db, CategoryList, m_user))
        categories.append({item.code.trimmed(), item.text.trimmed()});
    return categories;
}

QList<QuestionTemplate> TemplateTable::list(const TemplateFilter &filter) const
{
    QString sql = QStringLiteral("SELECT a.MBBH, a.MBMC, a.MBNR, a.LBBH, a.YHBH, a.SFYX, a.MRBJ, a.SFGK, ") + CategoryName +
                  QStringLiteral(" FROM thmb a WHERE ") + HasCategory;
    QVariantList values;
    addFilter(m_dialect, filter, sql, values);
    // Appended after addFilter so that the values stay in the same order as their "?"
    // placeholders.
    RestrictToVisible(sql, values, m_user, QStringLiteral("a."));
    // Listed by ascending number here; pick sorts descending.
    sql += QStringLiteral(" ORDER BY a.MBBH") + m_dialect.limit(filter.rowLimit);
    QList<QuestionTemplate> templates;
    for (const QSqlRecord &row : selectRows(m_db, sql, values))
        templates.append(templateOf(row));
    return templates;
}

QList<QuestionTemplate> TemplateTable::pick(const TemplateFilter &filter, PickerScope scope) const
{
    QString sql;
    QVariantList values;
    // Shared scope reads templates through their share rows, so YHBH here is the sharer's number,
    // not the owner's. The %1 for today fills both ends of the period.
    if (scope == PickerScope::Shared) {
        // A revoked share, or one outside its period, is not offered.
        sql = QStringLiteral("SELECT a.MBBH, a.MBMC, a.MBNR, a.LBBH, c.yhbh AS YHBH, a.SFYX, a.MRBJ, a.SFGK, c.fxsj, "
                             "c.yxjssj, ") +
              CategoryName +
              QStringLiteral(" FROM thmb_fxgx c JOIN thmb a ON c.mbbh = a.MBBH WHERE a.SFYX = 1 AND c.sfyx = 1 "
                             "AND c.yxkssj <= %1 AND c.yxjssj >= %1 AND ")
                  .arg(m_dialect.today()) +
              HasCategory;
        // The administrator is offered every current share whatever its scope.
        if (!isAdmin()) {
            // The user's number in brackets: [u1] never matches inside [u12].
            sql += QStringLiteral(" AND ") + m_dialect.like(QStringLiteral("c.fxfw"));
            values << likeContains(QLatin1Char('[') + m_user + QLatin1Char(']'));
        }
    } else {
        sql = QStringLiteral("SELECT a.MBBH, a.MBMC, a.MBNR, a.LBBH, a.YHBH, a.SFYX, a.MRBJ, a.SFGK, ") + CategoryName +
              QStringLiteral(" FROM thmb a WHERE a.SFYX = 1 AND ") + HasCategory;
        // Own rows, rows of 'admin' and public rows. The user number is the only bound value here.
        if (scope == PickerScope::OwnAndPublic) {
            // The administrator too sees only his own and the public ones here.
            sql += QStringLiteral(" AND (a.YHBH = ? OR a.YHBH = 'admin' OR a.SFGK = 1)");
            values << m_user;
        } else {
            // Any other scope uses the same visibility rule as list.
            RestrictToVisible(sql, values, m_user, QStringLiteral("a."));
        }
    }
    // The filter's values come after the scope's, matching the order of the placeholders in the
    // SQL.
    addFilter(m_dialect, filter, sql, values);
    sql += QStringLiteral(" ORDER BY a.MBBH DESC") + m_dialect.limit(filter.rowLimit);
    QList<QuestionTemplate> templates;
    for (const QSqlRecord &row : selectRows(m_db, sql, values)) {
        QuestionTemplate t = templateOf(row);
        if (scope == PickerScope::Shared) {
            t.sharedAt = fieldText(row, QStringLiteral("fxsj"));
            t.sharedUntil = fieldText(row, QStringLiteral("yxjssj"));
        } else {
            // Templates that are not shared get "0" in both share fields.
            t.sharedAt = t.sharedUntil = QStringLiteral("0");
        }
        templates.append(t);
    }
    return templates;
}

void TemplateTable::stamp(const QString &owner, bool isPublic) const
{
    // The stamp is marked public when the template is public or its owner is an administrator.
    StampCatalogue(m_db, Catalogue::QuestionTemplates, m_user, owner, isPublic || IsAdministrator(owner));
}

QString TemplateTable::insertRow(const QuestionTemplate &tmpl, bool stamped) const
{
    SqlStatements sql(m_db);
    return InsertWithSeriesNumber(sql, m_dialect, QStringLiteral("thmb"), QStringLiteral("MBBH"), tmpl.category,
                                  SerialWidth, [&](const QString &number) {
                                      // The owner written is always the acting user, whatever
                                      // tmpl.owner holds. The creation time comes from the
                                      // dialect's now().
                                      sql.execCount(QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH, SFYX, "
                                                                   "MRBJ, SFGK, cjsj) VALUES (?, ?, ?, ?, ?, ?, ?, ?, %1)")
                                                        .arg(m_dialect.now()),
                                                    {tmpl.category, number, tmpl.name, tmpl.text, m_user,
                                                     tmpl.valid ? 1 : 0, tmpl.isDefault ? 1 : 0, tmpl.isPublic ? 1 : 0});
                                      // Runs inside the callback, so the stamp follows the insert
                                      // of the row with this number.
                                      if (stamped)
                                          stamp(m_user, tmpl.isPublic);
                                  });
}

QString TemplateTable::insert(const QuestionTemplate &tmpl) const
{
    // Unlike saveQuestions, a plain insert also stamps the catalogue.
    return insertRow(tmpl, true);
}

QString TemplateTable::saveQuestions(const QString &category, const QString &name, const QStringList &lines) const
{
    QuestionTemplate t;
    t.category = category;
    t.name = name;
    t.text = TemplateTextOf(lines);
    t.valid = true;
    t.isDefault = true;
    t.isPublic = false;
    return insertRow(t, false);
}

bool TemplateTable::update(const QuestionTemplate &tmpl) const
{
    // Refused before any transaction starts, so nothing is written.
    if (!mayChange(tmpl.owner))
        return false;
    // The update and the stamp share one transaction, and commit is reached only after both have
    // run.
    Transaction tx(m_db);
    if (UpdateOwnedRow(m_db, QStringLiteral("thmb"), QStringLiteral("MBBH"),
                       QStringLiteral("MBNR = ?, MBMC = ?, LBBH = ?, SFYX = ?, SFGK = ?, MRBJ = ?"),
                       {tmpl.text, tmpl.name, tmpl.category, tmpl.valid ? 1 : 0, tmpl.isPublic ? 1 : 0,
                        tmpl.isDefault ? 1 : 0},
                       tmpl.number, m_user)
        == 0)
        return false;
    // Stamped with the row's owner, not with the acting user.
    stamp(tmpl.owner, tmpl.isPublic);
    tx.commit();
    return true;
}

bool TemplateTable::remove(const QString &number) const
{
    return DeleteOwnedRow(m_db, QStringLiteral("thmb"), QStringLiteral("MBBH"), number, m_user);
}

std::optional<QString> TemplateTable::defaultText(const QString &category) const
{
    // Validity and publicity play no part; of several rows the oldest is taken.
    const QString select = QStringLiteral("SELECT MBNR FROM thmb WHERE %1 AND lbbh = ? ORDER BY id") + m_dialect.limit(1);
    // Tried in order: the user's default, then any template of the user, then the administrator's;
    // the first row found is returned. For example, a user with two templates and none marked
    // default gets the one with the lower id.
    const QList<std::pair<QString, QVariantList>> queries = {
        {QStringLiteral("yhbh = ? AND mrbj = 1"), {m_user, category}},
        {QStringLiteral("yhbh = ?"), {m_user, category}},
        {QStringLiteral("yhbh = 'admin'"), {category}},
    };
    for (const auto &[condition, values] : queries) {
        // %1 takes the condition, and the values bind in the same order as their placeholders.
        if (const auto row = selectRow(m_db, select.arg(condition), values))
            return fieldText(*row, QStringLiteral("MBNR"));
    }
    // Null when none of the three queries finds a row.
    return std::nullopt;
}

ShareTable::ShareTable(QSqlDatabase db, QString user)
    : m_db(std::move(db)), m_dialect(engineOf(m_db)), m_user(std::move(user))
{
}

bool ShareTable::isAdmin() const
{
    return IsAdministrator(m_user);
}

QList<TemplateShare> ShareTable::list(const ShareFilter &filter) const
{
    QString sql = QStringLiteral("SELECT c.id, c.mbbh, c.fxfw, c.yxkssj, c.yxjssj, c.fxsj, c.yhbh, c.sfyx, a.MBMC, a.MBNR, ") +
                  CategoryName + QStringLiteral(" FROM thmb_fxgx c JOIN thmb a ON c.mbbh = a.MBBH WHERE ") + HasCategory;
    QVariantList values;
    // The template filter is built positionally from the category, the name and the row limit.
    addFilter(m_dialect, {filter.category, filter.name, filter.rowLimit}, sql, values);
    // The days of the share times, both ends included.
    if (filter.sharedFrom) {
        // With from and to both set to day D, this gives fxsj ≥ D 00:00 and fxsj < D+1 00:00,
        // which covers the whole of D.
        sql += QStringLiteral(" AND c.fxsj >= ?");
        values << QDateTime(*filter.sharedFrom, QTime(0, 0));
    }
    if (filter.sharedTo) {
        sql += QStringLiteral(" AND c.fxsj < ?");
        values << QDateTime(filter.sharedTo->addDays(1), QTime(0, 0));
    }
    // Users other than the administrator see only the shares they made.
    if (!isAdmin()) {
        sql += QStringLiteral(" AND c.yhbh = ?");
        values << m_user;
    }
    sql += QStringLiteral(" ORDER BY a.MBBH DESC, c.id DESC") + m_dialect.limit(filter.rowLimit);
    QList<TemplateShare> shares;
    for (const QSqlRecord &row : selectRows(m_db, sql, values)) {
        TemplateShare s;
        s.id = row.value(QStringLiteral("id")).toLongLong();
        s.number = fieldText(row, QStringLiteral("mbbh")).trimmed();
        s.name = fieldText(row, QStringLiteral("MBMC")).trimmed();
        s.text = fieldText(row, QStringLiteral("MBNR"));
        s.categoryName = fieldText(row, QStringLiteral("lbmc")).trimmed();
        s.sharer = fieldText(row, QStringLiteral("yhbh")).trimmed();
        s.sharedAt = fieldText(row, QStringLiteral("fxsj"));
        s.scope = fieldText(row, QStringLiteral("fxfw")).trimmed();
        // Only the date part of each stored moment is kept.
        s.from = storedMoment(row.value(QStringLiteral("yxkssj"))).date();
        s.to = storedMoment(row.value(QStringLiteral("yxjssj"))).date();
        s.valid = flag(row, QStringLiteral("sfyx"));
        shares.append(s);
    }
    return shares;
}

qlonglong ShareTable::insert(const TemplateShare &share) const
{
    // lastInsertId is read before the commit.
    Transaction tx(m_db);
    // The %1 for now() fills both the share time fxsj and the creation time cjsj; the sharer is
    // the acting user.
    const QSqlQuery q = execSql(m_db,
                                QStringLiteral("INSERT INTO thmb_fxgx (mbbh, fxfw, yxkssj, yxjssj, fxsj, yhbh, sfyx, cjsj) "
                                               "VALUES (?, ?, ?, ?, %1, ?, ?, %1)")
                                    .arg(m_dialect.now()),
                                {share.number, share.scope, share.from, share.to, m_user, share.valid ? 1 : 0});
    const qlonglong id = q.lastInsertId().toLongLong();
    tx.commit();
    return id;
}

bool ShareTable::update(const TemplateShare &share) const
{
    // Only the scope, the period and the valid flag change; the template number stays as it was.
    return UpdateOwnedRow(m_db, QStringLiteral("thmb_fxgx"), QStringLiteral("id"),
                          QStringLiteral("fxfw = ?, yxkssj = ?, yxjssj = ?, sfyx = ?"),
                          {share.scope, share.from, share.to, share.valid ? 1 : 0}, share.id, m_user)
           > 0;
}

bool ShareTable::revoke(qlonglong id) const
{
    // The row is kept with sfyx = 0, and pick then stops offering it because it requires c.sfyx =
    // 1. Returns true only when a row was changed.
    return UpdateOwnedRow(m_db, QStringLiteral("thmb_fxgx"), QStringLiteral("id"), QStringLiteral("sfyx = 0"), {}, id,
                          m_user)
           > 0;
}

} // namespace bilu
