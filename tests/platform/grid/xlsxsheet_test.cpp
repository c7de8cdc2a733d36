// The .xlsx writer, read back with unzip.
#include "platform/grid/xlsxsheet.h"

#include "core/error.h"
#include "support/xlsx_cells.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Cells of mixed types come back as text. 001 keeps its leading zeros. 12, 2.5 and -7 appear as
// plain numbers. The QDate becomes 2024-03-05 and the QDateTime becomes 2024-01-02 08:30:00. All
// 18 digits of the qlonglong are kept. A null QVariant and an empty string read back as empty
// cells. Quotes, &, angle brackets and the line break survive.
TEST(XlsxSheet, CellsReadBackAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("部门.xlsx"));
    XlsxSheet sheet;
    sheet.titles = {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("人数"), QStringLiteral("日期"),
                    QStringLiteral("证件号")};
    sheet.rows = {
        {QStringLiteral("001"), QStringLiteral("执法一科"), 12, QDate(2024, 3, 5), QStringLiteral("11010519491231002X")},
        {QStringLiteral("002"), QVariant(), 2.5, QString(), qlonglong(110105194912310021)},
        {QStringLiteral("\"引号\" & <尖括号>"), QStringLiteral("两行\n文本"), -7, QDateTime(QDate(2024, 1, 2), QTime(8, 30)), QVariant()},
    };
    WriteXlsxSheet(path, sheet);

    const QList<QStringList> expected{
        sheet.titles,
        {QStringLiteral("001"), QStringLiteral("执法一科"), QStringLiteral("12"), QStringLiteral("2024-03-05"),
         QStringLiteral("11010519491231002X")},
        {QStringLiteral("002"), QString(), QStringLiteral("2.5"), QString(), QStringLiteral("110105194912310021")},
        {QStringLiteral("\"引号\" & <尖括号>"), QStringLiteral("两行\n文本"), QStringLiteral("-7"),
         QStringLiteral("2024-01-02 08:30:00"), QString()},
    };
    EXPECT_EQ(test::readXlsxCells(path), expected);
    // Hidden files are listed too, so the writer must leave nothing but the target file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("部门.xlsx")});
}

TEST(XlsxSheet, AFailedWriteLeavesNoFile)
{
    QTemporaryDir dir;
    XlsxSheet sheet;
    sheet.titles = {QStringLiteral("编号")};
    sheet.rows = {{QStringLiteral("001")}};

    // A folder in the way of the file, and a folder that does not exist.
    const QString blocked = dir.filePath(QStringLiteral("blocked.xlsx"));
    // A folder at the target path makes the write fail.
    ASSERT_TRUE(QDir().mkdir(blocked));
    EXPECT_THROW(WriteXlsxSheet(blocked, sheet), Error);
    EXPECT_THROW(WriteXlsxSheet(dir.filePath(QStringLiteral("missing/x.xlsx")), sheet), Error);
    // After both failed writes, the folder holds only the directory made above.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("blocked.xlsx")});
}

TEST(XlsxSheet, ReplacesAnOlderFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.xlsx"));
    {
        // A file that is not a spreadsheet stands at the target path beforehand.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    XlsxSheet sheet;
    sheet.titles = {QStringLiteral("名称")};
    WriteXlsxSheet(path, sheet);
    // A sheet with titles and no rows reads back as the title row alone, and the old bytes are
    // gone.
    EXPECT_EQ(test::readXlsxCells(path), (QList<QStringList>{{QStringLiteral("名称")}}));
}

} // namespace
