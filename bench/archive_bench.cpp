// Searches of the document list over 100,000 documents of one officer, each with a 4 KB
// attachment (and a tenth as many of another officer between them), on a throw-away local
// MariaDB and on a SQLite file: each search is the list's count plus one page, as the
// list runs them. Goal: under 100 ms per search, first page and last page alike (the
// middle page, whose key lies farthest from both ends, is the slowest).
//
// Run: build/bench/archive_bench [documents, default 100000]
// It starts a throw-away server in a temporary folder (or uses $BILU_TEST_MARIADB_DIR).
#include "archive/documents.h"

#include "platform/db/connection.h"
#include "platform/db/paging.h"
#include "platform/db/schema.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"

#include "support/mariadb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace bilu;

namespace {

const QString Officer = QStringLiteral("0101");

void fill(const QSqlDatabase &db, int documents)
{
    QByteArray attachment(4096, Qt::Uninitialized);
    SqlStatements sql(db);
    const QString insert = QStringLiteral("INSERT INTO SFWGL (LB, SFWRQ, SFWDW, SFWBH, WJZH, WJTH, GWZL, WJMJ, JJCD, FJMC, "
                                          "YHBH, BMBH, FJ) VALUES ('收文', ?, ?, ?, ?, ?, '通知', '内部', '一般', "
                                          "'附件.pdf', ?, '010101', ?)");
    const QDate first(2020, 1, 1);
    int written = 0;
    while (written < documents) {
        Transaction transaction(db);
        for (int i = 0; i < 2000 && written < documents; ++i, ++written) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(attachment.data()), attachment.size() / 4);
            const bool other = written % 11 == 10;
            sql.execCount(insert, {first.addDays(written / 50), QStringLiteral("XX市人民政府"),
                                   QStringLiteral("SW%1").arg(written, 7, 10, QLatin1Char('0')),
                                   QStringLiteral("X政发〔2024〕%1号").arg(written), QStringLiteral("关于安全生产的通知"),
                                   other ? QStringLiteral("0102") : Officer, attachment});
        }
        transaction.commit();
    }
}

struct Timing
{
    double median = 0;
    double worst = 0;
    int rows = 0;
};

// One search as the list runs it: the count, then the page (its rows read to the end).
enum class Page { First, Middle, Last };

Timing timeSearches(const QSqlDatabase &db, EditionKind edition, Page which, int runs = 15)
{
    const DocumentStore store(db, edition, Officer);
    const PagedQuery query = *store.listQuery(DocumentDirection::Incoming, DocumentFilter{});
    const Dialect dialect(edition == EditionKind::Network ? Engine::MariaDb : Engine::Sqlite);
    QList<double> times;
    Timing timing;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        Transaction snapshot(db);
        Paging paging;
        paging.count(db, query);
        if (which == Page::Last)
            paging.last();
        else if (which == Page::Middle)
            paging.CurrentPage = paging.PageCount / 2;
        const BoundStatement page = paging.pageStatement(query, dialect);
        QSqlQuery rows = execSql(db, page.sql, page.values);
        int n = 0;
        while (rows.next())
            ++n;
        rows.finish();
        snapshot.commit();
        times << clock.nsecsElapsed() / 1e6;
        timing.rows = n;
    }
    std::sort(times.begin(), times.end());
    timing.median = times.at(times.size() / 2);
    timing.worst = times.last();
    return timing;
}

void report(const char *engine, const QSqlDatabase &db, EditionKind edition, int documents)
{
    QElapsedTimer clock;
    clock.start();
    fill(db, documents);
    const double filled = clock.elapsed() / 1000.0;
    const int mine = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM SFWGL WHERE YHBH = ?"), {Officer}).toInt();
    const Timing first = timeSearches(db, edition, Page::First);
    const Timing middle = timeSearches(db, edition, Page::Middle);
    const Timing last = timeSearches(db, edition, Page::Last);
    std::printf("%s: %d documents of the officer (%d in all, 4 KB attachments, filled in %.1f s)\n", engine, mine,
                documents, filled);
    std::printf("  count + first page:  median %.1f ms, worst %.1f ms (%d rows)\n", first.median, first.worst, first.rows);
    std::printf("  count + middle page: median %.1f ms, worst %.1f ms (%d rows)\n", middle.median, middle.worst, middle.rows);
    std::printf("  count + last page:   median %.1f ms, worst %.1f ms (%d rows)\n", last.median, last.worst, last.rows);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() * 11 / 10 : 110000;

    QTemporaryDir dir;
    QString folder = qEnvironmentVariable("BILU_TEST_MARIADB_DIR");
    const bool own = folder.isEmpty();
    if (own)
        folder = dir.filePath(QStringLiteral("mariadb"));
    QString error;
    if (!test::MariaDbServer::start(folder, &error)) {
        std::fprintf(stderr, "cannot start MariaDB: %s\n", qPrintable(error));
        return 1;
    }
    {
        const QString socket = test::MariaDbServer::socketPath(folder);
        const QString database = QStringLiteral("bilu_bench_%1").arg(QCoreApplication::applicationPid());
        if (!openServerConnection(QStringLiteral("bench"), {socket, QString(), QStringLiteral("root"), QString()}, &error)) {
            std::fprintf(stderr, "cannot connect: %s\n", qPrintable(error));
            return 1;
        }
        QSqlDatabase server = QSqlDatabase::database(QStringLiteral("bench"), false);
        execSql(server, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database));
        execSql(server, QStringLiteral("USE `%1`").arg(database));
        schema::ensure(server, EditionKind::Network);
        report("MariaDB", server, EditionKind::Network, documents);
        execSql(server, QStringLiteral("DROP DATABASE `%1`").arg(database));
        server.close();

        if (!openFileConnection(QStringLiteral("local"), dir.filePath(QStringLiteral("local.db")), true, &error)) {
            std::fprintf(stderr, "cannot open SQLite: %s\n", qPrintable(error));
            return 1;
        }
        QSqlDatabase local = QSqlDatabase::database(QStringLiteral("local"), false);
        schema::ensure(local, EditionKind::Standalone);
        report("SQLite", local, EditionKind::Standalone, documents);
        local.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    QSqlDatabase::removeDatabase(QStringLiteral("local"));
    if (own)
        test::MariaDbServer::stop(folder);
    return 0;
}
