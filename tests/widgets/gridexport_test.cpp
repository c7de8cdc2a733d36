// The Excel export of a grid over a real SQLite table, with the file chosen by script.
#include "widgets/gridexport.h"

#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/sqlite_file.h"
#include "support/temp_data_root.h"
#include "support/xlsx_cells.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Start of every write-failure message; only this prefix is checked, because the reason that
// follows comes from the failing write.
const QString Failure = QStringLiteral("连接服务器失败，错误原因：");

// Each test gets its own temporary data root, SQLite file, recorders for messages and file
// dialogs, and a grid over a query model of 300 rows.
class GridExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSqlDatabase db = sqlite.db();
        sqlite.exec(QStringLiteral("CREATE TABLE ryxx (rybh TEXT, xm TEXT, nl INTEGER, bz TEXT)"));
        QSqlQuery q(db);
        // One transaction wraps all 300 inserts, so they are committed together.
        ASSERT_TRUE(db.transaction());
        q.prepare(QStringLiteral("INSERT INTO ryxx VALUES (?, ?, ?, ?)"));
        // More rows than a query model fetches at once.
        for (int i = 1; i <= 300; ++i) {
            // Codes are zero-padded to four digits so that text ordering matches numeric ordering:
            // i = 7 gives "R0007", which sorts before "R0010".
            q.addBindValue(QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')));
            q.addBindValue(i % 2 ? QStringLiteral("张三") : QStringLiteral("李四"));
            // Ages cycle through 20 to 59: i = 1 gives 21, and i = 40 gives 20.
            q.addBindValue(20 + i % 40);
            // Row 7 gets a null string in 备注, so the export meets a null cell. This column is the
            // one the first test hides.
            q.addBindValue(i == 7 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("备注%1").arg(i)));
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(db.commit());
        // The column aliases become the header captions, which the export writes as the first
        // sheet row.
        model.setQuery(QStringLiteral("SELECT rybh AS 编号, xm AS 姓名, nl AS 年龄, bz AS 备注 FROM ryxx ORDER BY rybh"), db);
        grid.setModel(&model);
    }

    void TearDown() override
    {
        // The grid is detached before the query is cleared, so it holds no indexes into a cleared
        // model.
        grid.setModel(nullptr);
        model.clear();
    }

    // An empty name yields the Exports folder itself.
    QString exports(const QString &name = QString()) const { return root.file(QStringLiteral("Exports/") + name); }

    QStringList exportedFiles() const
    {
        // Hidden entries are listed too, so a stray leftover file from a failed write would also
        // show up in the comparisons.
        return QDir(exports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    test::TempDataRoot root;
    test::SqliteFile sqlite;
    test::ScriptedMessages messages;
    test::ScriptedFileDialogs dialogs;
    QSqlQueryModel model;
    QTableView grid;
};

TEST_F(GridExport, EveryRowOfTheShownColumnsReadsBack)
{
    // The Exports folder must not exist yet; the export itself creates it.
    ASSERT_FALSE(QDir(exports()).exists()); // made by the first export
    // Hiding 备注 and dragging 年龄 to the front checks that the export follows the visual column
    // order and skips hidden columns.
    grid.setColumnHidden(3, true);
    grid.horizontalHeader()->moveSection(2, 0); // 年龄 shown first
    // The chosen name has no extension, and the file written is 人员.xlsx.
    dialogs.choose(exports(QStringLiteral("人员")));
    ExportGridToExcel(&grid);

    ASSERT_EQ(dialogs.requests().size(), 1);
    const FileDialogRequest &request = dialogs.requests().front();
    EXPECT_EQ(request.folder, exports());
    EXPECT_EQ(request.filter, QStringLiteral("*.xlsx"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("xlsx"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("成功导出到") + exports(QStringLiteral("人员.xlsx"))});

    QList<QStringList> expected{{QStringLiteral("年龄"), QStringLiteral("编号"), QStringLiteral("姓名")}};
    // All 300 rows must have been fetched, and every one must read back, so the export cannot stop
    // at the model's first fetched batch.
    ASSERT_EQ(model.rowCount(), 300);
    // Expected cells are built in visual order: model columns 2, 0, 1.
    for (int row = 0; row < model.rowCount(); ++row)
        expected << QStringList{model.index(row, 2).data().toString(), model.index(row, 0).data().toString(),
                                model.index(row, 1).data().toString()};
    EXPECT_EQ(test::readXlsxCells(exports(QStringLiteral("人员.xlsx"))), expected);
}

TEST_F(GridExport, TheChosenNameDecidesTheFile)
{
    struct Case { const char *what; QString typed; QString written; };
    const Case cases[] = {
        {"no extension", QStringLiteral("a"), QStringLiteral("a.xlsx")},
        {".xls", QStringLiteral("b.xls"), QStringLiteral("b.xlsx")},
        {".XLS", QStringLiteral("c.XLS"), QStringLiteral("c.xlsx")},
        {".xlsx", QStringLiteral("d.xlsx"), QStringLiteral("d.xlsx")},
        {"another extension", QStringLiteral("e.txt"), QString()},
        {"cancelled", QString(), QString()},
    };
    // Each case compares the folder listing before and after. A refused extension or a cancelled
    // dialog must add no file and show no message.
    for (const Case &c : cases) {
        messages.clear();
        const QStringList before = exportedFiles();
        // An empty choice makes the scripted dialog return an empty path, which counts as
        // cancelled.
        dialogs.choose(c.typed.isEmpty() ? QString() : exports(c.typed));
        ExportGridToExcel(&grid);
        if (c.written.isEmpty()) {
            EXPECT_EQ(exportedFiles(), before) << c.what;
            EXPECT_TRUE(messages.texts().isEmpty()) << c.what;
        } else {
            EXPECT_TRUE(QFile::exists(exports(c.written))) << c.what;
            EXPECT_EQ(messages.lastText(), QStringLiteral("成功导出到") + exports(c.written)) << c.what;
        }
    }
}

// With an empty result and with a model that never ran a query, the same message appears. A view
// with no model at all gets no message and no dialog.
TEST_F(GridExport, AnEmptyGridIsNotExported)
{
    sqlite.exec(QStringLiteral("DELETE FROM ryxx"));
    model.setQuery(QStringLiteral("SELECT * FROM ryxx"), sqlite.db());
    ExportGridToExcel(&grid);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("数据为空不能导出！")});

    QSqlQueryModel never; // no query run at all
    grid.setModel(&never);
    ExportGridToExcel(&grid);
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("数据为空不能导出！"));

    QTableView bare; // no data at all: nothing happens
    ExportGridToExcel(&bare);
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(dialogs.requests().isEmpty());
    // The grid is a fixture member that outlives the local model, so it is detached before that
    // model is destroyed.
    grid.setModel(nullptr);
}

TEST_F(GridExport, AWriteFailureShowsMessage26AndLeavesNoFile)
{
    // A folder named taken.xlsx stands where the file would go, so writing it fails.
    ASSERT_TRUE(QDir().mkpath(exports(QStringLiteral("taken.xlsx")))); // a folder in the way
    dialogs.choose(exports(QStringLiteral("taken.xlsx")));
    ExportGridToExcel(&grid);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(Failure)) << messages.lastText().toStdString();
    // The folder stays the only entry, with no partial file next to it.
    EXPECT_EQ(exportedFiles(), QStringList{QStringLiteral("taken.xlsx")});

    messages.clear();
    // The subfolder "gone" does not exist and is not created. The write fails with the same
    // message, and nothing is added.
    dialogs.choose(exports(QStringLiteral("gone/x.xlsx")));
    ExportGridToExcel(&grid);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(Failure));
    EXPECT_EQ(exportedFiles(), QStringList{QStringLiteral("taken.xlsx")});
}

} // namespace
