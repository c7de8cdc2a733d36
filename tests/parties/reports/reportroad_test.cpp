// A report's road through the screens with the real editor: an enterprise and a template,
// 文书呈请 starts the report and saves it, 文书查询 finds it and opens it to change it.
#include "reports_fixture.h"
#include "reportscreens_fixture.h"

#include "parties/enterprisefinder.h"
#include "parties/reports/reportlauncher.h"
#include "parties/reports/reportqueryform.h"

#include "templates/questiontemplate.h"

#include <QFile>


using namespace bilu;

namespace {

// ReportSession installs the fake office window but no editor opener, so the real ReportEditor
// runs against the edition's database.
class ReportRoad : public ::testing::TestWithParam<EditionKind>
{
protected:
    test::ReportSession session{GetParam()};
};

TEST_P(ReportRoad, AReportStartedInTheLauncherIsFoundAndChangedInTheQuery)
{
    // The single paragraph holds #QYMC, which the editor fills with the enterprise's QYMC, as
    // checked below.
    session.addTemplate(QStringLiteral("CF02责令改正指令书.docx"), test::MakeDocx(test::Para(QStringLiteral("企业:#QYMC"))));
    QFile::remove(ReportTemplateFolder().indexPath()); // an index of its own in place of the shipped one
    // Key 01 is the only entry, so setItemIndex(0) selects this template.
    ReportTemplateFolder().save(QStringLiteral("01"), QStringLiteral("CF02责令改正指令书.docx"));
    session.addEnterprise(QStringLiteral("QY1"), {{QStringLiteral("QYMC"), QStringLiteral("甲公司")}});
    const Edition edition(GetParam());

    ReportLauncher launcher(edition);
    launcher.resize(1200, 800);
    launcher.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    test::clickRow(launcher.enterprises->DBGrid, 0);
    launcher.setItemIndex(0);
    // Runs once btnok shows the editor modally; the prompt answer is queued before tbSaveDBClick
    // opens the name prompt, and ToolButton2Click closes the editor so btnok returns.
    test::WhenModal<ReportEditor>([](ReportEditor *editor) {
        EXPECT_EQ(editor->ReportQYBH, QStringLiteral("QY1"));
        EXPECT_TRUE(test::ReportSession::paragraphsOf(editor->document()->workingCopy()).contains(QStringLiteral("企业:甲公司")));
        test::answerPrompt(QStringLiteral("检查报告"));
        editor->tbSaveDBClick();
        editor->ToolButton2Click();
    });
    launcher.btnok->click();
    // An empty number means the save stored nothing, and the assert then prints the session's
    // messages.
    const QString number = session.value(QStringLiteral("SELECT XH FROM WSBG WHERE QYBH = 'QY1' AND WJM = '检查报告'"));
    ASSERT_FALSE(number.isEmpty()) << session.state.messages.texts().join(u'|').toStdString();

    ReportQueryForm query(edition);
    query.resize(1200, 800);
    query.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&query));
    test::clickRow(query.enterprises->DBGrid, 0);
    ASSERT_EQ(query.reports()->rowCount(), 1);
    test::clickRow(query.DBGridEh1, 0);
    test::WhenModal<ReportEditor>([&](ReportEditor *editor) {
        EXPECT_EQ(editor->ReportNo, number);
        // The query opens a stored report in mode 2, with its number and without a file.
        EXPECT_EQ(editor->ReportMode, QStringLiteral("2"));
        test::answerPrompt(QStringLiteral("检查报告（改）"));
        editor->tbSaveDBClick();
        editor->ToolButton2Click();
    });
    query.FlatButton2->click();
    // One row in all shows that saving in mode 2 updated the report instead of adding another.
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM WSBG")), 1);
    EXPECT_EQ(session.value(QStringLiteral("SELECT WJM FROM WSBG WHERE XH = ?"), {number}), QStringLiteral("检查报告（改）"));
}

// Runs the road once for each edition.
BILU_PARTIES_BOTH_EDITIONS(ReportRoad);

} // namespace
