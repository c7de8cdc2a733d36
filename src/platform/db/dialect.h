#pragma once

#include <QString>
#include <QStringList>

namespace bilu {

// The two database engines: the network edition's MariaDB/MySQL server and the
// standalone edition's SQLite file.
enum class Engine { MariaDb, Sqlite };

// The two editions: the network edition works on the server, the standalone edition on
// the local file. A table or column can exist in one of them only.
enum class EditionKind { Network, Standalone };

// The few places where the SQL of the two engines differs. Everything else is written
// once, in the subset both understand.
class Dialect
{
public:
    explicit Dialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }

    // The current local date and time, as an SQL expression.
    QString now() const;
    // Today's date, as an SQL expression.
    QString today() const;
    // Today as "yyyymmdd", as an SQL expression.
    QString todayCompact() const;
    // The concatenation of SQL expressions.
    QString concat(const QStringList &parts) const;
    // " LIMIT n" for a validated row count (negative counts are refused).
    QString limit(int rows) const;
    // "<column> LIKE ? ESCAPE '!'": bind a pattern made by likeContains/likePrefix.
    QString like(const QString &column) const;
    // "<column> = ?" comparing text without regard to letter case (MariaDB's collation
    // already does; SQLite compares bytes unless told).
    QString equalsNoCase(const QString &column) const;
    // The larger of two numeric expressions.
    QString greatest(const QString &a, const QString &b) const;
    // "INSERT ... INTO" that skips a row whose unique key exists.
    QString insertIgnoreInto() const;
    // An expression's value as a whole number.
    QString castInteger(const QString &expression) const;
    // True when the expression is a non-empty run of ASCII digits.
    QString isDigits(const QString &expression) const;
    // After a table name in FROM: the query reads the table through that index.
    QString indexHint(const QString &index) const;
    // Row lock for a read that precedes a dependent write in the same transaction
    // (empty in SQLite, whose writers are serialised anyway).
    QString forUpdate() const;

private:
    Engine m_engine;
};

// LIKE patterns for bound parameters: '%' and '_' in the text match themselves.
QString likeContains(const QString &text);
QString likePrefix(const QString &text);

// A typed row limit: empty text gives emptyDefault; anything but a whole number >= 0
// raises Error("'<text>' is not a valid integer value").
int parseRowLimit(const QString &text, int emptyDefault);

} // namespace bilu
