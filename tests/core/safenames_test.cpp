/*
 * Checks the name guards: IsSafeFileName and SafeChildPath refuse names that are empty, are . or
 * .., hold a path separator or control character, or run too long, and the ini guards refuse keys
 * and sections that would parse back as something else.
 */
#include "core/safenames.h"

#include <QList>

#include <gtest/gtest.h>

using namespace bilu;

TEST(SafeNames, FileNamesThatWouldLeaveTheirFolderAreRefused)
{
    struct Case
    {
        QString name;
        bool safe;
    };
    const QList<Case> cases = {
        {QStringLiteral("中华人民共和国安全生产法.txt"), true}, {QStringLiteral("a..b.doc"), true},
        {QStringLiteral("..."), true},   {QString(), false},
        {QStringLiteral("."), false},    {QStringLiteral(".."), false},
        {QStringLiteral("../x"), false}, {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false}, {QStringLiteral("a\nb"), false},
        {QStringLiteral("a\tb"), false}, {QString(86, QChar(0x6CD5)), false}, // 258 bytes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(IsSafeFileName(c.name), c.safe);
        // SafeChildPath gives empty text exactly when the name is unsafe, so a caller needs no
        // separate check.
        EXPECT_EQ(SafeChildPath(QStringLiteral("/data/法律法规"), c.name).isEmpty(), !c.safe);
    }
    // A trailing slash on the folder is not doubled in the joined path.
    EXPECT_EQ(SafeChildPath(QStringLiteral("/data/法律法规/"), QStringLiteral("x.txt")), QStringLiteral("/data/法律法规/x.txt"));
}

TEST(SafeNames, IniNamesThatWouldReadBackDifferentlyAreRefused)
{
    EXPECT_TRUE(IsSafeIniKey(QStringLiteral("1010001")));
    EXPECT_TRUE(IsSafeIniSection(QStringLiteral("性别代码")));
    for (const char *key : {"", " ", "a=b", "[x", ";x", "a\rb"})
        EXPECT_FALSE(IsSafeIniKey(QString::fromLatin1(key))) << key;
    for (const char *section : {"", "a]b", "a\nb"})
        EXPECT_FALSE(IsSafeIniSection(QString::fromLatin1(section))) << section;
}
