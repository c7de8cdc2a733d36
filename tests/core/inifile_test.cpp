/*
 * Tests IniFile and the ReadIniString, WriteIniString and EraseIniSection helpers on files as
 * Windows programs write them: GBK text, CRLF or LF line ends, names in any case. Reads must
 * ignore case, strip spaces and quotes and fall back to defaults; writes must change only the
 * lines they touch and leave every other byte, comments and blank lines included, as it was. Each
 * test writes its files under a TempDataRoot.
 */
#include "core/gbk.h"
#include "core/inifile.h"

#include "support/temp_data_root.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// A file as a Windows program writes it: GBK bytes, CRLF, mixed-case names, a comment.
const QByteArray windowsIni = "; settings\r\n"
                              "[Login]\r\n"
                              "type=1\r\n"
                              "UserNo = admin \r\n"
                              "\r\n"
                              "[UnitInfo]\r\n"
                              "DWMC=\xB0\xB2\xC8\xAB\xC9\xFA\xB2\xFA\r\n"  // 安全生产
                              "empty=\r\n"
                              "quoted=\"  x  \"\r\n";

} // namespace

TEST(IniFile, ReadsWindowsFilesCaseInsensitively)
{
    test::TempDataRoot root;
    root.writeBytes(QStringLiteral("a.ini"), windowsIni);
    const QString f = root.file(QStringLiteral("a.ini"));

    // Section and key names match whatever their case; the value "admin " loses its surrounding
    // spaces and the GBK bytes of DWMC decode to Chinese text.
    EXPECT_EQ(ReadIniString(f, QStringLiteral("login"), QStringLiteral("TYPE")), QStringLiteral("1"));
    EXPECT_EQ(ReadIniString(f, QStringLiteral("LOGIN"), QStringLiteral("userno")), QStringLiteral("admin"));
    EXPECT_EQ(ReadIniString(f, QStringLiteral("unitinfo"), QStringLiteral("dwmc")), QStringLiteral("安全生产"));
    // Surrounding double quotes are stripped and the spaces they enclose are kept.
    EXPECT_EQ(ReadIniString(f, QStringLiteral("UnitInfo"), QStringLiteral("quoted")), QStringLiteral("  x  "));

    // Missing key: the default; present but empty: empty text.
    EXPECT_EQ(ReadIniStringDef(f, QStringLiteral("UnitInfo"), QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ReadIniStringDef(f, QStringLiteral("UnitInfo"), QStringLiteral("empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ReadIniStringDef(f, QStringLiteral("Nowhere"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    // A file that does not exist reads as empty text, not as an error.
    EXPECT_EQ(ReadIniString(root.file(QStringLiteral("none.ini")), QStringLiteral("a"), QStringLiteral("b")), QString());

    IniFile ini(f);
    // sections() and keys() give the names as written in the file and in file order, whatever case
    // the lookup used.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Login"), QStringLiteral("UnitInfo")}));
    EXPECT_EQ(ini.keys(QStringLiteral("unitinfo")),
              (QStringList{QStringLiteral("DWMC"), QStringLiteral("empty"), QStringLiteral("quoted")}));
}

TEST(IniFile, RewriteKeepsUntouchedLinesByteIdentical)
{
    test::TempDataRoot root;
    root.writeBytes(QStringLiteral("a.ini"), windowsIni);
    const QString f = root.file(QStringLiteral("a.ini"));

    // The key is found whatever case is used, and only the value part of its line changes, so
    // "type" keeps its spelling.
    ASSERT_TRUE(WriteIniString(f, QStringLiteral("LOGIN"), QStringLiteral("TYPE"), QStringLiteral("0")));
    QByteArray expected = windowsIni;
    expected.replace("type=1\r\n", "type=0\r\n");
    EXPECT_EQ(root.readBytes(QStringLiteral("a.ini")), expected);

    // A new key goes after the section's last key, before the blank separator.
    ASSERT_TRUE(WriteIniString(f, QStringLiteral("Login"), QStringLiteral("new"), QStringLiteral("值")));
    // The new value is written as its GBK bytes.
    expected.replace("UserNo = admin \r\n", "UserNo = admin \r\nnew=\xD6\xB5\r\n");
    EXPECT_EQ(root.readBytes(QStringLiteral("a.ini")), expected);

    // A new section goes at the end.
    ASSERT_TRUE(WriteIniString(f, QStringLiteral("Data"), QStringLiteral("flfg"), QStringLiteral("2024-01-01 08:00:00")));
    // A blank line separates the new section from the one before it.
    expected += "\r\n[Data]\r\nflfg=2024-01-01 08:00:00\r\n";
    EXPECT_EQ(root.readBytes(QStringLiteral("a.ini")), expected);
}

TEST(IniFile, CreatesFileAndErasesSections)
{
    test::TempDataRoot root;
    const QString f = root.file(QStringLiteral("sys/new.ini"));
    ASSERT_TRUE(WriteIniString(f, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    ASSERT_TRUE(WriteIniString(f, QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("line1\r\nline2")));
    // The missing file and its sys folder are created; sections are separated by blank lines, and
    // the CRLF inside the value becomes one space so the value stays on one line.
    EXPECT_EQ(root.readBytes(QStringLiteral("sys/new.ini")), QByteArray("[A]\r\nk=v\r\n\r\n[B]\r\nk=line1 line2\r\n"));
    // A file it makes is its owner's alone, whatever the process's mask; one it rewrites
    // keeps its permissions.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The ReadUser and WriteUser bits depend on who runs the test, so only the owner, group and
    // other bits are compared.
    EXPECT_EQ(QFile::permissions(f) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
    QFile::setPermissions(f, owner | QFileDevice::ReadGroup);
    ASSERT_TRUE(WriteIniString(f, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("w")));
    EXPECT_TRUE(QFile::permissions(f) & QFileDevice::ReadGroup);

    // The section name matches without case when erasing, and section B survives.
    ASSERT_TRUE(EraseIniSection(f, QStringLiteral("a")));
    EXPECT_EQ(ReadIniStringDef(f, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_EQ(ReadIniString(f, QStringLiteral("B"), QStringLiteral("k")), QStringLiteral("line1 line2"));
}

TEST(IniFile, LfFilesAndLongValues)
{
    test::TempDataRoot root;
    const QByteArray longValue(3000, 'x');
    root.writeBytes(QStringLiteral("lf.ini"), "[S]\nk=" + longValue + "\nz=1");
    const QString f = root.file(QStringLiteral("lf.ini"));
    // A 3000-byte value is cut to IniFile::MaxValueBytes when read, and the key after it still
    // reads.
    EXPECT_EQ(ReadIniString(f, QStringLiteral("S"), QStringLiteral("k")).size(), IniFile::MaxValueBytes);
    EXPECT_EQ(ReadIniString(f, QStringLiteral("S"), QStringLiteral("z")), QStringLiteral("1"));
    ASSERT_TRUE(WriteIniString(f, QStringLiteral("S"), QStringLiteral("z"), QStringLiteral("2")));
    // The rewrite keeps LF line ends, the long value in full and the missing final line break.
    EXPECT_EQ(root.readBytes(QStringLiteral("lf.ini")), "[S]\nk=" + longValue + "\nz=2");
}

TEST(IniFile, SetValueAfterPlacesOrMovesAKey)
{
    // Each case starts from a fresh file and writes 值 under key, placed after the key named by
    // after.
    struct Case
    {
        const char *after;
        const char *key;
        const char *lines; // the section's keys afterwards
    };
    // Starting from a=1, b=2, c=3.
    const Case cases[] = {
        {"a", "new", "a new b c"}, // inserted right after
        {"c", "new", "a b c new"}, // after the last key
        {"A", "c", "a c b"},       // moved up, names without case
        {"a", "c", "a c b"},
        {"c", "a", "b c a"}, // moved down
        {"a", "b", "a b c"}, // already in place: value only
        {"b", "b", "a b c"}, // itself
        {"zz", "new", "a b c new"}, // no such key: at the end
    };
    for (const Case &c : cases) {
        test::TempDataRoot root;
        root.writeBytes(QStringLiteral("a.ini"), "[S]\r\na=1\r\nb=2\r\nc=3\r\n\r\n[T]\r\nx=9\r\n");
        IniFile ini(root.file(QStringLiteral("a.ini")));
        ini.setValueAfter(QStringLiteral("s"), QString::fromLatin1(c.after), QString::fromLatin1(c.key), QStringLiteral("值"));
        ASSERT_TRUE(ini.save());
        // The file is read back through a new IniFile so the check sees what was saved, not the
        // first object's memory.
        const IniFile read(root.file(QStringLiteral("a.ini")));
        EXPECT_EQ(read.keys(QStringLiteral("S")).join(QLatin1Char(' ')), QLatin1String(c.lines)) << c.after << " " << c.key;
        EXPECT_EQ(read.value(QStringLiteral("S"), QString::fromLatin1(c.key), QString()), QStringLiteral("值"));
        // Section T must stay untouched by any placement in S.
        EXPECT_EQ(read.keys(QStringLiteral("T")), QStringList{QStringLiteral("x")});
    }
}
