// bilu_test_mariadb start|stop DIR: the ctest fixture around the suite's MariaDB server.
#include "support/mariadb.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bilu_test_mariadb start|stop DIR\n");
        return 2;
    }
    // Any first argument other than stop starts the server. stop always exits 0, since
    // MariaDbServer::stop reports true.
    if (args[1] == QLatin1String("stop"))
        return bilu::test::MariaDbServer::stop(args[2]) ? 0 : 1;
    QString error;
    if (!bilu::test::MariaDbServer::start(args[2], &error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }
    return 0;
}
