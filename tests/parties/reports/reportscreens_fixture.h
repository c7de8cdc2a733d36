#pragma once

#include "../parties_fixture.h"

#include "parties/reports/reporteditor.h"

#include "widgets/recordtable.h"

#include <QTableView>
#include <QTest>

namespace bilu::test {

// The launcher's and the query's session: enterprises and stored reports of two officers
// on the edition's database, and a report editor that only notes what it was asked to open.
class ReportScreens : public ::testing::TestWithParam<EditionKind>
{
protected:
    void SetUp() override
    {
        // Q1 and Q2 newest last; Q3 has no reports.
        for (const char *number : {"Q1", "Q2", "Q3"})
            execSql(session.db(), QStringLiteral("INSERT INTO QYXX (QYBH, QYMC, QYFR) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(number), QStringLiteral("企业") + QString::fromLatin1(number), QStringLiteral("法人")});
        // WS4's enterprise is not in the register.
        struct Row { const char *xh, *qybh, *name, *wh, *owner, *created; };
        const Row rows[] = {
            {"WS1", "Q1", "检查报告", "安监[1]号", "0101", "2024-05-01 08:00:00"},
            {"WS2", "Q1", "整改100%通知", "安监[2]号", "admin", "2024-05-06 23:59:00"},
            {"WS3", "Q2", "处罚报告", "安监_3号", "0101", "2024-04-01 12:00:00"},
            {"WS4", "Q9", "检查报告", "安监[4]号", "0101", "2024-05-02 12:00:00"},
        };
        for (const Row &r : rows)
            execSql(session.db(),
                    QStringLiteral("INSERT INTO WSBG (XH, QYBH, WJM, WH, BZ, YHBH, CJSJ, WJNR) VALUES (?, ?, ?, ?, '', ?, ?, ?)"),
                    {QString::fromLatin1(r.xh), QString::fromLatin1(r.qybh), QString::fromUtf8(r.name), QString::fromUtf8(r.wh),
                     QString::fromLatin1(r.owner), QString::fromLatin1(r.created), QByteArray("BDOC")});
        ReportEditorOpener() = [this](const Edition &edition, const ReportRequest &opening, QWidget *) {
            EXPECT_EQ(edition.kind(), GetParam());
            opened.push_back(opening);
            if (whileOpen)
                whileOpen();
        };
    }
    void TearDown() override { ReportEditorOpener() = {}; }

    QStringList messages() const { return session.state.messages.texts(); }
    int reportCount() const { return session.count(QStringLiteral("SELECT COUNT(*) FROM WSBG")); }

    PartySession session{GetParam()};
    std::vector<ReportRequest> opened;
    std::function<void()> whileOpen; // what the officer does while the editor is open
};

// Clicks a grid row as the mouse does.
inline void clickRow(QTableView *grid, int row)
{
    QModelIndex cell;
    for (int c = 0; c < grid->model()->columnCount() && !cell.isValid(); ++c) {
        if (!grid->isColumnHidden(c))
            cell = grid->model()->index(row, c);
    }
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// The values of a column in the grid's rows, top to bottom.
inline QStringList column(QTableView *grid, const QString &field)
{
    QStringList values;
    auto *model = static_cast<RecordTableModel *>(grid->model());
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->text(r, field);
    return values;
}

} // namespace bilu::test

namespace bilu {

inline bool operator==(const ReportRequest &a, const ReportRequest &b)
{
    return a.ReportFile == b.ReportFile && a.ReportQYBH == b.ReportQYBH && a.ReportMode == b.ReportMode
           && a.ReportNo == b.ReportNo;
}

inline void PrintTo(const ReportRequest &o, std::ostream *os)
{
    *os << "{file " << o.ReportFile.toStdString() << ", QYBH " << o.ReportQYBH.toStdString() << ", mode "
        << o.ReportMode.toStdString() << ", XH " << o.ReportNo.toStdString() << "}";
}

} // namespace bilu
