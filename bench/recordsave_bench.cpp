// Saves per second of new inquiry records with eight officers saving at once on a local
// MariaDB, each through a connection of its own, as the editor's save writes them (record,
// content and person register in one transaction, numbers drawn under the series lock).
// Goal: at least 500 saves per second without a duplicate number.
//
// Run: build/bench/recordsave_bench [saves per writer, default 500]
// It starts a throw-away server in a temporary folder (or uses $BILU_TEST_MARIADB_DIR).
#include "concurrent_saves.h"

#include "platform/db/sql.h"
#include "services/installation.h"

#include "support/mariadb.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int perWriter = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    constexpr int Writers = 8;

    QTemporaryDir dir;
    QString folder = qEnvironmentVariable("BILU_TEST_MARIADB_DIR");
    const bool own = folder.isEmpty();
    if (own)
        folder = dir.filePath(QStringLiteral("mariadb"));
    QString error;
    if (!bilu::test::MariaDbServer::start(folder, &error)) {
        std::fprintf(stderr, "cannot start MariaDB: %s\n", qPrintable(error));
        return 1;
    }
    int status = 0;
    {
        const QString socket = bilu::test::MariaDbServer::socketPath(folder);
        const QString database = QStringLiteral("bilu_bench_%1").arg(QCoreApplication::applicationPid());
        QString openError;
        if (!bilu::openServerConnection(QStringLiteral("bench"), {socket, QString(), QStringLiteral("root"), QString()}, &openError)) {
            std::fprintf(stderr, "cannot connect: %s\n", qPrintable(openError));
            return 1;
        }
        QSqlDatabase admin = QSqlDatabase::database(QStringLiteral("bench"), false);
        bilu::execSql(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database));
        bilu::execSql(admin, QStringLiteral("USE `%1`").arg(database));
        bilu::PrepareDatabase(admin, bilu::EditionKind::Network);

        const bilu::test::ConcurrentSaves run = bilu::test::RunConcurrentSaves(
            {socket, database, QStringLiteral("root"), QString()}, Writers, perWriter);
        const int rows = bilu::selectValue(admin, QStringLiteral("SELECT COUNT(DISTINCT BLBH) FROM BLXX")).toInt();
        const int persons = bilu::selectValue(admin, QStringLiteral("SELECT COUNT(DISTINCT RYBH) FROM RYXX")).toInt();
        std::printf("%d writers x %d saves: %d saved in %.2f s = %.0f saves/s; %d distinct record numbers, "
                    "%d distinct person numbers, %lld failures\n",
                    Writers, perWriter, run.saved, run.seconds, run.saved / run.seconds, rows, persons,
                    static_cast<long long>(run.errors.size()));
        if (!run.errors.isEmpty())
            std::printf("first failure: %s\n", qPrintable(run.errors.first()));
        status = run.errors.isEmpty() && rows == run.saved && persons == run.saved ? 0 : 1;
        bilu::execSql(admin, QStringLiteral("DROP DATABASE `%1`").arg(database));
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    if (own)
        bilu::test::MariaDbServer::stop(folder);
    return status;
}
