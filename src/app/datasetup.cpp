#include "app/datasetup.h"

#include "core/paths.h"
#include "core/privatefile.h"
#include "services/connections.h"
#include "services/shippedfiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bilu {
namespace {

bool copyIfMissing(const QString &from, const QString &to)
{
    return QFileInfo::exists(to) || QFile::copy(from, to);
}

bool setUpNewRoot(const QString &root, QString *error)
{
    const QString local = root + QStringLiteral("local");
    bool ok = InstallShippedFolder(QStringLiteral("sys"), root + QStringLiteral("sys"), false)
              && InstallShippedFolder(QStringLiteral("local"), local, false)
              && InstallShippedFolder(QStringLiteral("导出模板"), root + QStringLiteral("导出模板"), false);
    const QString lists = root + QStringLiteral("sys/zdxx_mr.ini");
    ok = ok && copyIfMissing(lists, root + QStringLiteral("sys/zdxx.ini"))
         && copyIfMissing(lists, local + QStringLiteral("/sys/zdxx.ini"));
    // The administrator's print layout starts as the shipped default layout.
    for (const QString &family : {QStringLiteral("dysz"), QStringLiteral("dysz_gdnr"), QStringLiteral("dysz_thnrqm")})
        ok = ok && copyIfMissing(root + QStringLiteral("sys/") + family + QStringLiteral("_mr.ini"),
                                 local + QStringLiteral("/sys/") + family + QStringLiteral(".ini"));
    for (const QString &folder :
         {QStringLiteral("local/sys"), QStringLiteral("local/呈报模板"), QStringLiteral("local/导出模板"),
          QStringLiteral("local/提问模板"), QStringLiteral("local/导出文件"), QStringLiteral("local/视频照片"),
          QStringLiteral("local/temp"), QStringLiteral("法律法规"), QStringLiteral("类案指导")})
        ok = ok && QDir().mkpath(root + folder);
    // "data" comes last: its existence marks a data root as set up.
    if (!ok || !QDir().mkpath(root + QStringLiteral("data"))) {
        *error = QStringLiteral("无法建立数据目录 %1").arg(root);
        return false;
    }
    if (CreateLocalDatabase(error))
        return true;
    QDir(root).rmdir(QStringLiteral("data"));
    return false;
}

} // namespace

bool IsNewDataRoot()
{
    return !QFileInfo::exists(ProgramFolder() + QStringLiteral("data"));
}

namespace {

// Closes what others could read of the root, with one line on stderr when anything was open.
void makeRootPrivate(const QString &root)
{
    if (const int opened = MakeTreePrivate(root); opened > 0)
        qWarning().noquote() << QStringLiteral("bilu: %1 files and folders of %2 that other accounts could read are now private")
                                    .arg(opened)
                                    .arg(root);
}

void tidyExistingRoot(const QString &root)
{
    makeRootPrivate(root);
    // Files added to "sys" and export templates added by a newer version; a failure here
    // only leaves them missing.
    InstallShippedFolder(QStringLiteral("sys"), root + QStringLiteral("sys"), false);
    InstallShippedFolder(QStringLiteral("local/导出模板"), root + QStringLiteral("local/导出模板"), false);
    InstallShippedFolder(QStringLiteral("导出模板"), root + QStringLiteral("导出模板"), false);
}

} // namespace

bool PrepareDataRoot(QString *error, std::shared_future<void> *tidying)
{
    const QString root = ProgramFolder();
    // The root holds records, ID numbers and statements: no other account may read it.
    // A root made by an earlier version, or by hand, is closed once, and said so.
    QDir().mkpath(root);
    if (IsNewDataRoot()) {
        makeRootPrivate(root);
        return setUpNewRoot(root, error);
    }
    if (tidying)
        *tidying = std::async(std::launch::async, tidyExistingRoot, root).share();
    else
        tidyExistingRoot(root);
    return true;
}

} // namespace bilu
