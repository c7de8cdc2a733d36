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

#include "benchserver.h"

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

// One search as the list runs it: the count, then the page (its rows read to the end).
enum class Page { First, Middle, Last };

bench::Timing timeSearches(const QSqlDatabase &db, EditionKind edition, Page which, int runs = 15)
{
    const DocumentStore store(db, edition, Officer);
    const PagedQuery query = *store.listQuery(DocumentDirection::Incoming, DocumentFilter{});
    const Dialect dialect(edition == EditionKind::Network ? Engine::MariaDb : Engine::Sqlite);
    return bench::TimeRuns(runs, [&] {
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
        return n;
    });
}

void report(const char *engine, const QSqlDatabase &db, EditionKind edition, int documents)
{
    QElapsedTimer clock;
    clock.start();
    fill(db, documents);
    const double filled = clock.elapsed() / 1000.0;
    const int mine = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM SFWGL WHERE YHBH = ?"), {Officer}).toInt();
    const bench::Timing first = timeSearches(db, edition, Page::First);
    const bench::Timing middle = timeSearches(db, edition, Page::Middle);
    const bench::Timing last = timeSearches(db, edition, Page::Last);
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

    bench::BenchDatabase server(QStringLiteral("bench"), QStringLiteral("bilu_bench"));
    if (!server.ok())
        return 1;
    schema::ensure(server.db(), EditionKind::Network);
    report("MariaDB", server.db(), EditionKind::Network, documents);
    {
        QString error;
        if (!openFileConnection(QStringLiteral("local"), server.filePath(QStringLiteral("local.db")), true, &error)) {
            std::fprintf(stderr, "cannot open SQLite: %s\n", qPrintable(error));
            return 1;
        }
        QSqlDatabase local = QSqlDatabase::database(QStringLiteral("local"), false);
        schema::ensure(local, EditionKind::Standalone);
        report("SQLite", local, EditionKind::Standalone, documents);
        local.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("local"));
    return 0;
}
