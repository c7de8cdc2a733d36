/*
 * Handles the command-line form that picks the edition: it reads "--edition network|standalone" or
 * "--edition=…", stores "1" or "0" as the login type in the program INI file, and returns an exit
 * code. Any other arguments give no value, so the normal start goes on.
 */
#include "app/editioncommand.h"

#include "core/privatefile.h"
#include "services/systeminfo.h"
#include "shell/login.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace bilu {
namespace {

// Nine characters, which is why the "=" form takes its value from Option.size() + 1.
const QString Option = QStringLiteral("--edition");

int usage()
{
    std::fputs("usage: bilu --edition network|standalone\n", stderr);
    return 2;
}

} // namespace

// Only the first argument after the program name decides. For example, "--edition=standalone" must
// stand alone, mid(10) gives "standalone", and that becomes "0". "--edition" must be followed by
// exactly one more argument.
std::optional<int> RunEditionCommand(const QStringList &arguments)
{
    const QStringList args = arguments.mid(1);
    if (args.isEmpty() || !(args.first() == Option || args.first().startsWith(Option + QLatin1Char('='))))
        return std::nullopt;
    QString edition;
    if (args.first() == Option) {
        if (args.size() != 2)
            return usage();
        edition = args[1];
    } else {
        if (args.size() != 1)
            return usage();
        edition = args.first().mid(Option.size() + 1);
    }
    QString loginType;
    if (edition == QLatin1String("network"))
        loginType = QStringLiteral("1");
    else if (edition == QLatin1String("standalone"))
        loginType = QStringLiteral("0");
    else
        return usage();

    UsePrivateFileModes();
    const QString ini = ProgramIniFile();
    // The INI file's folder is made first, so storing can also work on a fresh installation.
    if (!QDir().mkpath(QFileInfo(ini).absolutePath()) || !StoreLoginType(loginType)) {
        std::fprintf(stderr, "bilu: cannot write %s\n", qUtf8Printable(QDir::toNativeSeparators(ini)));
        return 1;
    }
    std::printf("bilu: the %s edition starts from now on (%s)\n", qUtf8Printable(edition),
                qUtf8Printable(QDir::toNativeSeparators(ini)));
    return 0;
}

} // namespace bilu
