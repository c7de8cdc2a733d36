// The record list's search on a large table: one count and one page, as the list runs them
// (its own query, its keyset pages), over a kind's table with 1,000,000 records of 200
// officers, the measured officer owning 50,000. SQLite (a temporary file) and MariaDB (a
// throw-away local server, or the one in $BILU_TEST_MARIADB_DIR).
// Goals: count plus page under 20 ms for the first, next and last page and with a date
// condition, under 100 ms for a middle page and the name filter (and the kind's second
// filter: the inquiry's person, the inspection's unit). Reported without a goal: one
// officer owning every record. BILU_EXPLAIN=1 prints each statement's plan.
//
// Run: build/bench/recordlist_bench [kind's table: BLXX (default), BLXX_CSBL, BLXX_JCBL,
//      BLXX_KYBL, BLXX_TZBL] [records, default 1000000]
#include "records/editors/kinddescription.h"
#include "records/lists/recordlistquery.h"

#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"

#include "benchserver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace bilu;

namespace {

const QString Measured = QStringLiteral("0001");
const KindDescription *g_kind = &InquiryKind();
constexpr int PageSize = 10;
constexpr int Runs = 15;

// Fills the kind's table: every 20th record the measured officer's, the others spread over
// 199 more; start times one every 157 s from 2020-01-01 (about five years), each an hour
// long. The name filter's column holds the record's name, a second filter's one of four
// names.
void fill(const QSqlDatabase &db, int records)
{
    const QDateTime base(QDate(2020, 1, 1), QTime(8, 0));
    const QStringList names = {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("赵六")};
    const QList<ListFilter> &filters = g_kind->list.filters;
    QStringList columns = {QStringLiteral("BLBH"), QStringLiteral("BLMC"), QStringLiteral("THDD"), QStringLiteral("YHBH"),
                           QStringLiteral("THKSSJ"), QStringLiteral("THJSSJ")};
    const bool nameElsewhere = filters.first().column != QLatin1String("BLMC");
    if (nameElsewhere)
        columns << filters.first().column;
    if (filters.size() > 1)
        columns << filters.at(1).column;
    constexpr int Batch = 50; // the SQLite driver looks bound values up by name: keep statements short
    const auto statement = [&](int rows) {
        const QString mark = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(g_kind->table, columns.join(QStringLiteral(", ")))
               + QStringList(rows, mark).join(u',');
    };
    const QString full = statement(Batch);
    std::optional<Transaction> t;
    for (int start = 0; start < records; start += Batch) {
        const int n = std::min(Batch, records - start);
        QVariantList values;
        for (int i = start; i < start + n; ++i) {
            const QDateTime starts = base.addSecs(qint64(i) * 157);
            const QString owner = i % 20 == 0 ? Measured : QStringLiteral("%1").arg(2 + i % 199, 4, 10, QLatin1Char('0'));
            const QString name = QStringLiteral("关于某企业第%1号的记录").arg(i);
            values << QStringLiteral("3201%1").arg(i, 12, 10, QLatin1Char('0')) << name << QStringLiteral("本局询问室")
                   << owner << starts << starts.addSecs(3600);
            if (nameElsewhere)
                values << name;
            if (filters.size() > 1)
                values << names.at(i % names.size());
        }
        if (!t)
            t.emplace(db);
        execSql(db, n == Batch ? full : statement(n), values);
        if ((start / Batch) % 400 == 399 || start + n >= records) {
            t->commit();
            t.reset();
        }
    }
}

// The list's search as it runs it: the count, then the page's statement. page 1, 2: those
// pages; -1 the last; 0 the middle one.
BoundStatement pageStatement(const QSqlDatabase &db, const Dialect &dialect, const PagedQuery &query, int page)
{
    Paging paging;
    paging.PageSize = PageSize;
    paging.count(db, query);
    paging.CurrentPage = page > 0 ? page : std::max(1, page < 0 ? paging.PageCount : paging.PageCount / 2);
    return paging.pageStatement(query, dialect);
}

void explain(const QSqlDatabase &db, const Dialect &dialect, const PagedQuery &query, const BoundStatement &page)
{
    for (const BoundStatement &s : {CountStatement(query), page}) {
        if (s.sql.isEmpty())
            continue;
        std::printf("      %s\n", qPrintable(s.sql));
        const QString explain = dialect.engine() == Engine::MariaDb ? QStringLiteral("EXPLAIN ")
                                                                    : QStringLiteral("EXPLAIN QUERY PLAN ");
        for (const QSqlRecord &r : selectRows(db, explain + s.sql, s.values)) {
            QStringList cells;
            for (int c = 0; c < r.count(); ++c)
                cells << r.value(c).toString();
            std::printf("        %s\n", qPrintable(cells.join(QStringLiteral(" | "))));
        }
    }
}

// Milliseconds of the list's search (its query made, the count, then the page's rows), the
// median of Runs.
double search(const QSqlDatabase &db, const Dialect &dialect, const ListCriteria &criteria, int page)
{
    const auto query = [&] { return RecordListQuery(*g_kind, dialect, Measured, criteria); };
    const bench::Timing timing = bench::TimeRuns(Runs, [&] {
        const BoundStatement statement = pageStatement(db, dialect, *query(), page);
        return statement.sql.isEmpty() ? 0 : int(selectRows(db, statement.sql, statement.values).size());
    });
    if (qEnvironmentVariableIsSet("BILU_EXPLAIN"))
        explain(db, dialect, *query(), pageStatement(db, dialect, *query(), page));
    if (timing.rows == 0)
        std::printf("    (no rows)\n");
    return timing.median;
}

void measure(const QSqlDatabase &db, const Dialect &dialect, int records, const char *title)
{
    std::printf("  %s\n", title);
    // Days relative to the data: its last 60 days, and a month in its middle.
    const QDate firstDay(2020, 1, 1);
    const QDate lastDay = firstDay.addDays(qint64(records) * 157 / 86400);
    ListCriteria none{QStringList(g_kind->list.filters.size(), QString()), std::nullopt, std::nullopt};
    ListCriteria since = none;
    since.first = lastDay.addDays(-60);
    ListCriteria month = none;
    month.first = firstDay.addDays(firstDay.daysTo(lastDay) / 2);
    month.last = month.first->addDays(30);
    ListCriteria name = none;
    name.texts[0] = QStringLiteral("第12340号");
    const bool goals = QString::fromLatin1(title).contains(QLatin1String("200 officers"));
    const auto line = [goals](const char *what, double ms, double goal) {
        if (goals)
            std::printf("    %-40s %8.2f ms  (goal: under %.0f ms%s)\n", what, ms, goal, ms < goal ? ", met" : ", MISSED");
        else
            std::printf("    %-40s %8.2f ms\n", what, ms);
    };
    line("first page", search(db, dialect, none, 1), 20);
    line("next page", search(db, dialect, none, 2), 20);
    line("last page", search(db, dialect, none, -1), 20);
    line("last 60 days (first page)", search(db, dialect, since, 1), 20);
    line("a month of end times (first page)", search(db, dialect, month, 1), 20);
    line("a month of end times (last page)", search(db, dialect, month, -1), 20);
    line("middle page", search(db, dialect, none, 0), 100);
    line("name filter", search(db, dialect, name, 1), 100);
    if (g_kind->list.filters.size() > 1) {
        ListCriteria second = none;
        second.texts[1] = QStringLiteral("张"); // the name of the measured officer's records
        const QString label = g_kind->list.filters.at(1).label.network + QStringLiteral(" filter, middle page");
        line(label.toUtf8().constData(), search(db, dialect, second, 0), 100);
    }
}

void run(const QSqlDatabase &db, const Dialect &dialect, EditionKind edition, int records, const char *engine)
{
    schema::ensure(db, edition);
    QElapsedTimer clock;
    clock.start();
    if (dialect.engine() == Engine::Sqlite)
        execSql(db, QStringLiteral("PRAGMA cache_size = -200000")); // the fill only
    fill(db, records);
    if (dialect.engine() == Engine::Sqlite)
        execSql(db, QStringLiteral("PRAGMA cache_size = -2000")); // the program's default
    if (dialect.engine() == Engine::MariaDb)
        execSql(db, QStringLiteral("ANALYZE TABLE ") + g_kind->table);
    else
        execSql(db, QStringLiteral("ANALYZE"));
    std::printf("%s, %s: %d records written in %.1f s\n", engine, qPrintable(g_kind->table), records, clock.elapsed() / 1000.0);
    measure(db, dialect, records, "200 officers, the measured one owning every 20th record");
    execSql(db, QStringLiteral("UPDATE %1 SET YHBH = ?").arg(g_kind->table), {Measured});
    if (dialect.engine() == Engine::MariaDb)
        execSql(db, QStringLiteral("ANALYZE TABLE ") + g_kind->table);
    else
        execSql(db, QStringLiteral("ANALYZE"));
    measure(db, dialect, records, "one officer owning every record");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first().startsWith(QLatin1String("BLXX"), Qt::CaseInsensitive)) {
        const QString table = args.takeFirst();
        g_kind = nullptr;
        for (const KindDescription *kind : RecordKinds()) {
            if (kind->list.built && kind->table.compare(table, Qt::CaseInsensitive) == 0)
                g_kind = kind;
        }
        if (!g_kind) {
            std::fprintf(stderr, "no record list of table %s\n", qPrintable(table));
            return 1;
        }
    }
    const int records = !args.isEmpty() ? args.first().toInt() : 1000000;
    QTemporaryDir dir;

    {
        QString error;
        if (!openFileConnection(QStringLiteral("sqlite"), dir.filePath(QStringLiteral("bench.db")), true, &error)) {
            std::fprintf(stderr, "cannot open SQLite: %s\n", qPrintable(error));
            return 1;
        }
        const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("sqlite"), false);
        run(db, Dialect(Engine::Sqlite), EditionKind::Standalone, records, "SQLite");
    }
    QSqlDatabase::database(QStringLiteral("sqlite"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("sqlite"));

    {
        bench::BenchDatabase server(QStringLiteral("maria"), QStringLiteral("bilu_listbench"));
        if (!server.ok())
            return 1;
        run(server.db(), Dialect(Engine::MariaDb), EditionKind::Network, records, "MariaDB");
    }
    return 0;
}
