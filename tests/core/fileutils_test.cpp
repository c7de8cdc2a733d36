/*
 * Tests CopyDirectory, DirectoryExistsAttr and IsFileInUse on real files in a temporary directory.
 * The tree helper flattens a folder into a sorted list where folders end in "/" and files read
 * "name=contents", so one comparison checks the layout and every byte together.
 */
#include "core/fileerror.h"
#include "core/fileutils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first because QFile does not create missing directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as "<missing>", so it cannot pass for an empty one in a tree
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file and folder under root, relative, with the contents of the files.
QStringList tree(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        out << (it.fileInfo().isDir() ? rel + "/" : rel + "=" + QString::fromUtf8(readFile(path)));
    }
    // The iterator's order is not fixed, so the list is sorted before it is compared with the
    // expected lists.
    out.sort();
    return out;
}

} // namespace

TEST(FileUtils, CopyDirectoryCopiesTheTreeAndReplacesFiles)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("local");
    writeFile(src + "/zdxx.ini", "[性别]\r\n1=男\r\n");
    writeFile(src + "/sys/dysz.ini", "[dysz]\r\n");
    writeFile(src + "/提问模板/询问/默认.txt", "问：你好");
    QDir().mkpath(src + "/空目录");
    writeFile(dir.filePath("user/sys/dysz.ini"), "old");
    writeFile(dir.filePath("user/mine.txt"), "kept");

    const QString cwd = QDir::currentPath();
    EXPECT_TRUE(CopyDirectory(src, dir.filePath("user")));
    // Trailing slashes and a target whose parent folders do not exist yet must both work.
    EXPECT_TRUE(CopyDirectory(src + "/", dir.filePath("new/deep/user/")));
    EXPECT_EQ(QDir::currentPath(), cwd);

    const QStringList copied = {"sys/", "sys/dysz.ini=[dysz]\r\n", "提问模板/", "提问模板/询问/",
                                "提问模板/询问/默认.txt=问：你好", "空目录/", "zdxx.ini=[性别]\r\n1=男\r\n"};
    // The existing target keeps its own mine.txt, while sys/dysz.ini is replaced from "old" with
    // the source's contents.
    QStringList expected = copied;
    expected << "mine.txt=kept";
    expected.sort();
    QStringList fresh = copied;
    fresh.sort();
    EXPECT_EQ(tree(dir.filePath("user")), expected);
    EXPECT_EQ(tree(dir.filePath("new/deep/user")), fresh);
    EXPECT_EQ(tree(src), fresh);
}

TEST(FileUtils, CopyDirectoryEdgeCases)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    writeFile(src + "/a.txt", "a");

    // A target inside the source is not copied into itself.
    EXPECT_TRUE(CopyDirectory(src, src + "/backup"));
    // backup holds only a.txt, so the copy did not descend into the folder it was creating.
    EXPECT_EQ(tree(src), QStringList({"a.txt=a", "backup/", "backup/a.txt=a"}));

    // Links to folders are not followed (a loop would never end); links to files copy the file.
    QFile::link(src, src + "/loop");
    QFile::link(src + "/a.txt", src + "/link.txt");
    EXPECT_TRUE(CopyDirectory(src, dir.filePath("copy")));
    // The copy has no loop entry, link.txt arrives as a file with the linked contents, and backup
    // from the step above is copied too.
    EXPECT_EQ(tree(dir.filePath("copy")), QStringList({"a.txt=a", "backup/", "backup/a.txt=a", "link.txt=a"}));

    const struct { QString source; const char *reason; } bad[] = {
        {dir.filePath("missing"), "No such file or directory"},
        {src + "/a.txt", "Not a directory"},
    };
    for (const auto &c : bad) {
        try {
            CopyDirectory(c.source, dir.filePath("out"));
            ADD_FAILURE() << "no error";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot open folder \"%1\". %2").arg(c.source, c.reason));
        }
        // Each bad source throws FileError naming the folder and the system's reason, and leaves
        // no target folder behind.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("out")));
    }
}

TEST(FileUtils, DirectoryExistsAndFileInUse)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("free.ini"), "x");
    writeFile(dir.filePath("readonly.ini"), "x");
    QFile::setPermissions(dir.filePath("readonly.ini"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    writeFile(dir.filePath("groupwrite.ini"), "x");
    QFile::setPermissions(dir.filePath("groupwrite.ini"), QFile::ReadOwner | QFile::WriteGroup);
    QDir().mkpath(dir.filePath("folder"));
    QFile::link(dir.filePath("folder"), dir.filePath("folderlink"));

    // A link to a folder counts as a folder, and only the file nobody may write counts as in use;
    // a missing file or one writable by its group does not.
    const struct { const char *name; bool isDir; bool inUse; } cases[] = {
        {"free.ini", false, false},
        {"readonly.ini", false, true},   // read-only for root too
        {"groupwrite.ini", false, false},
        {"missing.ini", false, false},
        {"folder", true, false},
        {"folderlink", true, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DirectoryExistsAttr(dir.filePath(c.name)), c.isDir) << c.name;
        EXPECT_EQ(IsFileInUse(dir.filePath(c.name)), c.inUse) << c.name;
    }
    // Empty paths give false from both.
    EXPECT_FALSE(DirectoryExistsAttr(QString()));
    EXPECT_FALSE(IsFileInUse(QString()));
}
