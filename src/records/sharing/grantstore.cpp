/*
 * Describes the two kinds of grant on a record, sharing and handover, as GrantKind values that are
 * built once, and reads and writes their rows. A GrantStore binds one kind to a connection, a
 * dialect and a user. search joins the grant table with BLXX for the grant list, and records lists
 * BLXX rows for the picker. save inserts or updates a grant, cancel clears its valid flag, and
 * receive takes over a handed-over record. Changes to an existing grant go through changeOwned,
 * inside a transaction, and touch only the user's own row. A scope names users in square brackets,
 * which both ScopeNamesUser and the recipients' search condition match.
 */
#include "records/sharing/grantstore.h"

#include "platform/db/ownedrows.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "services/dictionaryitems.h"

#include <QRegularExpression>

namespace bilu {

namespace {

// A category equal to this text, like a blank one, adds no category condition in recordConditions.
const QString AllCategories = QStringLiteral("全部");
// The dictionary list whose items, for the current user, categories() returns.
const QString CategoryList = QStringLiteral("FB BLLB-2020");
// The record's 类型: its talk type, which the editors leave empty, else its category, by
// which the 类型 filter chooses.
const QString RecordType = QStringLiteral("COALESCE(NULLIF(a.thlx, ''), a.BLLB) AS thlx");

// What both kinds name after their verb ("分享", "移交") and code ("FX", "YJ"), and the
// columns they share: the record's name, category and author first.
GrantKind namedKind(const QString &verb, const QString &code, const QString &categoryTitle, const QString &categoryField)
{
    // For verb "分享" and code "FX", this gives listScreen "TfrmBLXX_FX", dialogObjectName
    // "frmBLXX_TJFX", and an inverted-range text that names the verb twice through %1.
    GrantKind k;
    k.listScreen = QStringLiteral("TfrmBLXX_") + code;
    k.listObjectName = QStringLiteral("frmBLXX_") + code;
    k.dialogCaption = QStringLiteral("笔录") + verb;
    k.dialogObjectName = QStringLiteral("frmBLXX_TJ") + code;
    k.timeLabel = verb + QStringLiteral("时间：");
    k.cancelCaption = QStringLiteral("取消%1(&C)").arg(verb);
    k.invertedRange = QStringLiteral("%1时间（止）不能早于%1时间（起），请重新输入!").arg(verb);
    // The three shared columns come first; shareKind and handoverKind append their own columns
    // after them.
    k.listColumns = {{QStringLiteral("名称"), QStringLiteral("BLMC"), 120},
                     {categoryTitle, categoryField, 90},
                     {QStringLiteral("作者"), QStringLiteral("YHBH"), 60}};
    // The picker shows the thlx alias from RecordType for both kinds, while the list's second
    // column uses the kind's own category field.
    k.pickerColumns = {{QStringLiteral("名称"), QStringLiteral("BLMC"), 120},
                       {QStringLiteral("类型"), QStringLiteral("thlx"), 90},
                       {QStringLiteral("作者"), QStringLiteral("YHBH"), 60}};
    return k;
}

// Only sharing has validity columns, which save writes. Admins may pick any user's record in
// records(). A share is never receivable, so changeOwned skips the receipt check, and non-admins
// see only their own shares in search.
GrantKind shareKind()
{
    GrantKind k = namedKind(QStringLiteral("分享"), QStringLiteral("FX"), QStringLiteral("类型"), QStringLiteral("thlx"));
    k.table = QStringLiteral("blxx_fxgx");
    k.scopeColumn = QStringLiteral("fxfw");
    k.timeColumn = QStringLiteral("fxsj");
    k.hasValidity = true;
    k.adminPicksAny = true;
    k.listCaption = QStringLiteral("笔录分享");
    k.listSize = QSize(1093, 547);
    k.dialogSize = QSize(368, 251);
    k.pickerObjectName = QStringLiteral("frmBLXX_CX_W");
    k.pickerSize = QSize(757, 450);
    k.categoryLabel = QStringLiteral("类型：");
    k.scopeLabel = QStringLiteral("分享范围：");
    k.scopeEditName = QStringLiteral("edtFXFW");
    k.listColumns << TableColumn{QStringLiteral(" 分享时间"), QStringLiteral("FXSJ"), 120}
                  << TableColumn{QStringLiteral(" 分享范围"), QStringLiteral("FXFW"), 160}
                  << TableColumn{QStringLiteral(" 开始时间"), QStringLiteral("YXKSSJ"), 120}
                  << TableColumn{QStringLiteral(" 到期时间"), QStringLiteral("YXJSSJ"), 120}
                  << TableColumn{QStringLiteral("有效"), QStringLiteral("active"), 50};
    k.pickerColumns << TableColumn{QStringLiteral(" 分享时间"), QStringLiteral("FXSJ"), 60}
                    << TableColumn{QStringLiteral(" 分享到期时间"), QStringLiteral("YXJSSJ"), 60};
    return k;
}

// A handover can be received, so a received one refuses further changes in changeOwned. Its
// recipients see it in search alongside its sender, and even an admin picks only their own
// records.
GrantKind handoverKind()
{
    GrantKind k = namedKind(QStringLiteral("移交"), QStringLiteral("YJ"), QStringLiteral("笔录类别"), QStringLiteral("BLLB"));
    k.table = QStringLiteral("blxx_yj");
    k.scopeColumn = QStringLiteral("YJfw");
    k.timeColumn = QStringLiteral("yjsj");
    k.receivable = true;
    k.recipientsSee = true;
    k.listCaption = QStringLiteral("笔录移交接收");
    k.listSize = QSize(1091, 547);
    k.dialogSize = QSize(368, 243);
    k.pickerObjectName = QStringLiteral("frmBLXX_CX_YJ");
    k.pickerSize = QSize(756, 450);
    k.categoryLabel = QStringLiteral("笔录类别：");
    k.scopeLabel = QStringLiteral("接 收 人：");
    k.scopeEditName = QStringLiteral("edtYJFW");
    k.listColumns << TableColumn{QStringLiteral("移交时间"), QStringLiteral("YJSJ"), 120}
                  << TableColumn{QStringLiteral("接收人"), QStringLiteral("YJFW"), 160}
                  << TableColumn{QStringLiteral("接收时间"), QStringLiteral("JSSJ"), 120}
                  << TableColumn{QStringLiteral("接收人"), QStringLiteral("JSBH"), 120}
                  << TableColumn{QStringLiteral("有效"), QStringLiteral("active"), 50};
    k.pickerColumns << TableColumn{QStringLiteral("创建时间"), QStringLiteral("CJSJ"), 60};
    return k;
}

} // namespace

// Built on the first call and shared by all later callers.
const GrantKind &ShareGrant()
{
    static const GrantKind kind = shareKind();
    return kind;
}

const GrantKind &HandoverGrant()
{
    static const GrantKind kind = handoverKind();
    return kind;
}

// Compares each "[...]" group whole with userNo. For scope "[1001][1002]", user "1002" matches and
// "100" does not. A scope without brackets names nobody. The empty-user check stops "[]" from
// matching an empty number.
bool ScopeNamesUser(const QString &scope, const QString &userNo)
{
    if (userNo.isEmpty())
        return false;
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]*)\\]"));
    for (auto it = bracketed.globalMatch(scope); it.hasNext();) {
        if (it.next().captured(1) == userNo)
            return true;
    }
    return false;
}

GrantStore::GrantStore(const GrantKind &kind, QSqlDatabase db, Dialect dialect, QString userNo)
    : m_kind(kind), m_db(std::move(db)), m_dialect(dialect), m_user(std::move(userNo))
{
}

bool GrantStore::isAdmin() const
{
    return IsAdministrator(m_user);
}

QStringList GrantStore::categories() const
{
    QStringList out;
    for (const DictItem &item : UserDictionaryItems(m_db, CategoryList, m_user))
        out << item.text;
    return out;
}

namespace {

// The record filters both the list and the picker apply: category and name.
void recordConditions(const Dialect &dialect, const GrantFilter &filter, QStringList &where, QVariantList &values)
{
    // The trimmed category is bound; a blank one or "全部" adds no condition. The name condition is
    // added only when the name is not blank.
    const QString category = filter.category.trimmed();
    if (!category.isEmpty() && category != AllCategories) {
        where << QStringLiteral("a.BLLB = ?");
        values << category;
    }
    if (!filter.name.trimmed().isEmpty()) {
        where << dialect.like(QStringLiteral("a.BLMC"));
        values << likeContains(filter.name);
    }
}

// Joins the conditions with AND behind WHERE, or gives nothing when there are none.
QString whereClause(const QStringList &where)
{
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

} // namespace

// The join condition comes first, so the list is never empty. Admins see every grant. Otherwise a
// kind whose recipients see it also matches a scope that contains "[user]", and the other kind
// shows the user's own grants only.
QList<QSqlRecord> GrantStore::search(const GrantFilter &filter) const
{
    QStringList where{QStringLiteral("c.blbh = a.BLBH")};
    QVariantList values;
    if (!isAdmin()) {
        if (m_kind.recipientsSee) {
            where << QStringLiteral("(c.yhbh = ? OR %1)").arg(m_dialect.like(QStringLiteral("c.") + m_kind.scopeColumn));
            values << m_user << likeContains(QLatin1Char('[') + m_user + QLatin1Char(']'));
        } else {
            where << QStringLiteral("c.yhbh = ?");
            values << m_user;
        }
    }
    recordConditions(m_dialect, filter, where, values);
    // Days as ranges on the time column itself, so that its values need no conversion.
    const QString time = QStringLiteral("c.") + m_kind.timeColumn;
    if (filter.from) {
        where << time + QStringLiteral(" >= ?");
        values << filter.from->startOfDay();
    }
    // An end day D becomes "< start of D + 1", so the whole of the last day is included.
    if (filter.to) {
        where << time + QStringLiteral(" < ?");
        values << filter.to->addDays(1).startOfDay();
    }
    // Newest record number first, then the newest grant of each record; the dialect's limit caps
    // the rows.
    const QString sql =
        QStringLiteral("SELECT c.*, a.BLMC, ") + RecordType + QStringLiteral(", a.THNR, a.BLLB, "
                       "CASE WHEN c.sfyx = 1 THEN '是' ELSE '否' END AS active FROM %1 c, BLXX a")
            .arg(m_kind.table) +
        whereClause(where) + QStringLiteral(" ORDER BY a.BLBH DESC, c.id DESC") + m_dialect.limit(filter.rowLimit);
    return selectRows(m_db, sql, values);
}

// The picker's records. Non-admins, and admins of a kind without adminPicksAny, see only records
// they own.
QList<QSqlRecord> GrantStore::records(const GrantFilter &filter) const
{
    QStringList where;
    QVariantList values;
    recordConditions(m_dialect, filter, where, values);
    if (!isAdmin() || !m_kind.adminPicksAny) {
        where << QStringLiteral("a.YHBH = ?");
        values << m_user;
    }
    // A record has no share time of its own: those columns stay empty.
    const QString sql = QStringLiteral("SELECT a.id, a.BLBH, a.BLMC, ") + RecordType +
                        QStringLiteral(", a.YHBH, a.THNR, a.CJSJ, '' AS FXSJ, '' AS YXJSSJ FROM BLXX a") +
                        whereClause(where) + QStringLiteral(" ORDER BY a.BLBH DESC") + m_dialect.limit(filter.rowLimit);
    return selectRows(m_db, sql, values);
}

// For a receivable kind, the grant row is read under the dialect's row lock, and a set jsbh
// returns Received before anything changes. UpdateOwnedRow is given the user as owner. One changed
// row gives Done, and any other count gives NotOwner, for example another owner's row or a row
// that is gone.
GrantStore::Outcome GrantStore::changeOwned(const QString &id, const QString &assignments, const QVariantList &values)
{
    Transaction work(m_db);
    // A received handover is final: read under a lock, so that a receive cannot slip in.
    if (m_kind.receivable) {
        const std::optional<QSqlRecord> row = selectRow(
            m_db, QStringLiteral("SELECT jsbh FROM %1 WHERE id = ?").arg(m_kind.table) + m_dialect.forUpdate(), {id});
        if (row && !row->value(0).isNull())
            return Outcome::Received;
    }
    const int changed = UpdateOwnedRow(m_db, m_kind.table, QStringLiteral("id"), assignments, values, id, m_user);
    work.commit();
    return changed == 1 ? Outcome::Done : Outcome::NotOwner;
}

// A new grant is inserted with the user as its owner and returns Done. An existing one updates the
// scope, the validity for sharing, and the flag through changeOwned.
GrantStore::Outcome GrantStore::save(const GrantDraft &draft)
{
    const QString flag = draft.valid ? QStringLiteral("1") : QStringLiteral("0");
    if (draft.id.isEmpty()) {
        QStringList columns{QStringLiteral("blbh"), m_kind.scopeColumn};
        QVariantList values{draft.recordNo, draft.scope};
        if (m_kind.hasValidity) {
            columns << QStringLiteral("yxkssj") << QStringLiteral("yxjssj");
            values << draft.validFrom << draft.validTo;
        }
        columns << QStringLiteral("yhbh") << QStringLiteral("sfyx");
        values << m_user << flag.toInt();
        // The marks are counted before the two time columns are added, so those take the dialect's
        // now() inline. A share binds six values with six "?", and a handover four.
        QStringList marks(values.size(), QStringLiteral("?"));
        columns << m_kind.timeColumn << QStringLiteral("cjsj");
        marks << m_dialect.now() << m_dialect.now();
        execSql(m_db,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(m_kind.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        return Outcome::Done;
    }

    QStringList sets{m_kind.scopeColumn + QStringLiteral(" = ?")};
    QVariantList values{draft.scope};
    if (m_kind.hasValidity) {
        sets << QStringLiteral("yxkssj = ?") << QStringLiteral("yxjssj = ?");
        values << draft.validFrom << draft.validTo;
    }
    sets << QStringLiteral("sfyx = ?");
    values << flag.toInt();
    return changeOwned(draft.id, sets.join(QStringLiteral(", ")), values);
}

// Clears only the valid flag. A handover that was already received returns Received.
GrantStore::Outcome GrantStore::cancel(const QString &id)
{
    return changeOwned(id, QStringLiteral("sfyx = 0"), {});
}

// All checks and both updates run in one transaction, with the grant row locked. The order is: a
// missing row, then already received, then not named in the scope, then not valid. Each of these
// returns before any change is made.
GrantStore::Outcome GrantStore::receive(const QString &id)
{
    Transaction work(m_db);
    const std::optional<QSqlRecord> row = selectRow(
        m_db, QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(m_kind.table) + m_dialect.forUpdate(), {id});
    if (!row)
        return Outcome::OwnerChanged;
    if (!row->value(QStringLiteral("jsbh")).isNull())
        return Outcome::Received;
    if (!ScopeNamesUser(fieldText(*row, m_kind.scopeColumn), m_user))
        return Outcome::NotRecipient;
    if (fieldText(*row, QStringLiteral("sfyx")) != QLatin1String("1"))
        return Outcome::Cancelled;
    // The trimmed texts are bound below, so blanks around them in the grant row do not stop the
    // BLXX match.
    const QString sender = fieldText(*row, QStringLiteral("yhbh")).trimmed();
    const QString recordNo = fieldText(*row, QStringLiteral("blbh")).trimmed();
    // jsbh IS NULL repeats the check in the statement itself; any count other than one is treated
    // as received by someone else.
    if (execCount(m_db,
                  QStringLiteral("UPDATE %1 SET jsbh = ?, jssj = %2 WHERE id = ? AND jsbh IS NULL")
                      .arg(m_kind.table, m_dialect.now()),
                  {m_user, id}) != 1)
        return Outcome::Received;
    // Moves the record to the receiver and keeps the sender in yyhbh, but only while the sender
    // still owns it.
    if (execCount(m_db,
                  QStringLiteral("UPDATE BLXX SET YHBH = ?, yyhbh = ?, GXSJ = %1 WHERE BLBH = ? AND YHBH = ?")
                      .arg(m_dialect.now()),
                  {m_user, sender, recordNo, sender}) != 1)
        return Outcome::OwnerChanged; // rolled back with the transaction
    work.commit();
    return Outcome::Done;
}

} // namespace bilu
