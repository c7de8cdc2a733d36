/*
 * Dialect returns SQL fragments for its Engine, choosing the MariaDB text or the SQLite text for
 * each. The free functions build escaped LIKE patterns to bind with like(), and they read typed
 * row limits with the same error text that limit() uses.
 */
#include "platform/db/dialect.h"

#include "core/error.h"

namespace bilu {

QString Dialect::now() const
{
    // SQLite's 'now' is UTC, so the 'localtime' modifier makes it match the local time that NOW()
    // gives.
    return m_engine == Engine::MariaDb ? QStringLiteral("NOW()") : QStringLiteral("datetime('now','localtime')");
}

QString Dialect::today() const
{
    return m_engine == Engine::MariaDb ? QStringLiteral("CURDATE()") : QStringLiteral("date('now','localtime')");
}

QString Dialect::todayCompact() const
{
    return m_engine == Engine::MariaDb ? QStringLiteral("DATE_FORMAT(NOW(),'%Y%m%d')")
                                       : QStringLiteral("strftime('%Y%m%d','now','localtime')");
}

QString Dialect::concat(const QStringList &parts) const
{
    if (m_engine == Engine::MariaDb)
        return QStringLiteral("CONCAT(") + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    // SQLite joins with '||'; e.g. parts a and b give '(a || b)' there and 'CONCAT(a,b)' on
    // MariaDB.
    return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

QString Dialect::limit(int rows) const
{
    // Refused with the same text parseRowLimit uses, e.g. -1 gives "'-1' is not a valid integer
    // value".
    if (rows < 0)
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(rows));
    return QStringLiteral(" LIMIT %1").arg(rows);
}

QString Dialect::like(const QString &column) const
{
    return column + QStringLiteral(" LIKE ? ESCAPE '!'");
}

QString Dialect::equalsNoCase(const QString &column) const
{
    return m_engine == Engine::MariaDb ? column + QStringLiteral(" = ?") : column + QStringLiteral(" = ? COLLATE NOCASE");
}

QString Dialect::greatest(const QString &a, const QString &b) const
{
    return QStringLiteral("%1(%2, %3)").arg(m_engine == Engine::MariaDb ? QStringLiteral("GREATEST") : QStringLiteral("MAX"), a, b);
}

QString Dialect::insertIgnoreInto() const
{
    return m_engine == Engine::MariaDb ? QStringLiteral("INSERT IGNORE INTO ") : QStringLiteral("INSERT OR IGNORE INTO ");
}

QString Dialect::castInteger(const QString &expression) const
{
    return m_engine == Engine::MariaDb ? QStringLiteral("CAST(%1 AS SIGNED)").arg(expression)
                                       : QStringLiteral("CAST(%1 AS INTEGER)").arg(expression);
}

QString Dialect::isDigits(const QString &expression) const
{
    // SQLite has no built-in REGEXP, so the test there is not empty and no character outside 0-9;
    // '12' passes, while '' and '1a' fail.
    return m_engine == Engine::MariaDb ? QStringLiteral("(%1 REGEXP '^[0-9]+$')").arg(expression)
                                       : QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*')").arg(expression);
}

QString Dialect::indexHint(const QString &index) const
{
    return m_engine == Engine::MariaDb ? QStringLiteral(" FORCE INDEX (%1)").arg(index)
                                       : QStringLiteral(" INDEXED BY %1").arg(index);
}

QString Dialect::forUpdate() const
{
    return m_engine == Engine::MariaDb ? QStringLiteral(" FOR UPDATE") : QString();
}

namespace {

// '!' is the ESCAPE character that like() declares, so it is escaped too; e.g. '5%_!' becomes
// '5!%!_!!'.
QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

} // namespace

QString likeContains(const QString &text)
{
    return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%');
}

QString likePrefix(const QString &text)
{
    return escapeLike(text) + QLatin1Char('%');
}

int parseRowLimit(const QString &text, int emptyDefault)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return emptyDefault;
    bool ok = false;
    const int value = t.toInt(&ok);
    // A leading '+', which toInt would accept, is refused explicitly; e.g. '+5', '-1' and '1.5'
    // fail, while ' 7 ' gives 7.
    if (!ok || value < 0 || t.startsWith(QLatin1Char('+')))
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace bilu
