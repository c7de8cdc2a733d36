#include "core/textfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bilu;

// A file the officer chooses is read whole only up to the limit; a larger one is refused
// by its size, before it is read.
TEST(ChosenFile, ReadUpToTheLimitAndRefusedBeyondIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto sized = [&](const QString &name, qint64 size) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size)); // sparse: nothing written
        return path;
    };

    const QString atLimit = sized(QStringLiteral("at.bin"), 10);
    EXPECT_EQ(ReadChosenFile(atLimit, 10), QByteArray(10, '\0'));
    EXPECT_EQ(ReadChosenFile(sized(QStringLiteral("empty.doc"), 0)), QByteArray());

    const struct
    {
        QString path;
        qint64 limit;
    } tooLarge[] = {{atLimit, 9}, {sized(QStringLiteral("附件.doc"), MostChosenFileBytes + 1), MostChosenFileBytes}};
    for (const auto &c : tooLarge) {
        try {
            ReadChosenFile(c.path, c.limit);
            ADD_FAILURE() << "read " << c.path.toStdString();
        } catch (const FileTooLargeError &e) {
            if (c.limit == MostChosenFileBytes) {
                EXPECT_EQ(e.message(), QStringLiteral("文件“附件.doc”大于64MB，不能使用！"));
            }
        }
    }

    // Missing, a folder: a failure to read, named.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.doc")), dir.path()}) {
        try {
            ReadChosenFile(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const FileTooLargeError &) {
            ADD_FAILURE() << "too large: " << path.toStdString();
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("无法读取文件%1").arg(path));
        }
    }
}
