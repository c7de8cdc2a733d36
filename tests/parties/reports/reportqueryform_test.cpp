// The report query 文书查询: both tabs' searches, the choice of a report and of the
// enterprise a copy goes to, view and copy, and deletes under the owner rule.
#include "reportscreens_fixture.h"

#include "parties/enterprisesearch.h"
#include "parties/enterprisefinder.h"
#include "parties/reports/reportqueryform.h"

#include "services/session.h"

#include "support/text_arrival.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace bilu;

namespace {

const QString ChooseFirst = QStringLiteral("请选择记录！");
const QString ChooseReport = QStringLiteral("请选择文书报告文件记录！");

class Query : public test::ReportScreens
{
protected:
    ReportQueryForm *open()
    {
        form.reset(session.network() ? new ReportQueryForm(Edition::network()) : new ReportQueryForm(Edition::standalone()));
        form->resize(1200, 800);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form.get();
    }
    ReportQueryForm *openSecondTab()
    {
        ReportQueryForm *f = open();
        f->tabs->setCurrentIndex(1);
        return f;
    }

    std::unique_ptr<ReportQueryForm> form;
};

TEST_P(Query, OpensOnlyAReportClickedInThisOpeningAndCopiesItToTheEnterpriseClickedNext)
{
    ReportQueryForm *f = open();
    EXPECT_EQ(test::column(f->enterprises->DBGrid, QStringLiteral("QYBH")),
              (QStringList{QStringLiteral("Q3"), QStringLiteral("Q2"), QStringLiteral("Q1")}));
    // The grids never read the stored documents.
    EXPECT_FALSE(f->reports()->fields().contains(QStringLiteral("WJNR")));

    // No report listed, then listed but none clicked: nothing opens.
    f->FlatButton2->click();
    test::clickRow(f->enterprises->DBGrid, 2);
    EXPECT_EQ(test::column(f->DBGridEh1, QStringLiteral("XH")), (QStringList{QStringLiteral("WS2"), QStringLiteral("WS1")}));
    f->FlatButton2->click();
    f->FlatButton6->click();
    EXPECT_EQ(messages(), (QStringList{ChooseFirst, ChooseFirst, ChooseFirst}));
    EXPECT_TRUE(opened.empty());

    test::clickRow(f->DBGridEh1, 1);
    f->FlatButton2->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), (ReportRequest{{}, QStringLiteral("Q1"), QStringLiteral("2"), QStringLiteral("WS1")}));
    // The query does not search again after the editor.
    EXPECT_EQ(f->ChosenXH(), QStringLiteral("WS1"));

    // WS1 copied to Q2: the click on Q2 lists Q2's reports and keeps the report.
    test::clickRow(f->enterprises->DBGrid, 1);
    EXPECT_EQ(test::column(f->DBGridEh1, QStringLiteral("XH")), QStringList{QStringLiteral("WS3")});
    f->FlatButton6->click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back(), (ReportRequest{{}, QStringLiteral("Q2"), QStringLiteral("9"), QStringLiteral("WS1")}));

    // To an enterprise without reports the copy is refused.
    test::clickRow(f->enterprises->DBGrid, 0);
    EXPECT_EQ(f->reports()->rowCount(), 0);
    session.state.messages.clear();
    f->FlatButton6->click();
    EXPECT_EQ(messages(), QStringList{ChooseFirst});
    EXPECT_EQ(opened.size(), 2u);

    // A new opening remembers no report.
    open();
    test::clickRow(form->enterprises->DBGrid, 2);
    form->FlatButton2->click();
    EXPECT_EQ(opened.size(), 2u);
}

TEST_P(Query, SecondTabFindsReportsByNameNumberAndDayOfCreation)
{
    ReportQueryForm *f = openSecondTab();
    EXPECT_EQ(f->found()->rowCount(), 0); // not searched at creation
    EXPECT_EQ(f->dtPk_B->date(), test::OfficerSession::now().date().addDays(-30));
    EXPECT_EQ(f->dtPk_E->date(), test::OfficerSession::now().date());

    struct Case { const char *name, *number; QDate from, to; const char *limit; QStringList found; };
    const QDate may1(2024, 5, 1), may6(2024, 5, 6);
    const Case cases[] = {
        // WS4's enterprise is not registered: never listed.
        {"", "", {}, {}, "30", {"WS3", "WS2", "WS1"}},
        {"", "", {}, {}, "1", {"WS3"}},
        {"", "", {}, {}, "", {"WS3", "WS2", "WS1"}}, // emptied: 20
        {"报告", "", {}, {}, "30", {"WS3", "WS1"}},
        {"100%", "", {}, {}, "30", {"WS2"}},          // % and _ match themselves
        {"", "_", {}, {}, "30", {"WS3"}},
        {"", "'", {}, {}, "30", {}},
        // Days, whatever the hour: from the 6th takes 23:59 of the 6th; up to the 1st
        // takes 08:00 of the 1st.
        {"", "", may6, {}, "30", {"WS2"}},
        {"", "", {}, may1, "30", {"WS3", "WS1"}},
        {"", "", may1, may6, "30", {"WS2", "WS1"}},
        {"", "", may6, may1, "30", {}}, // an end before the start
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.number + "|" + c.limit);
        f->edtWJM->setText(QString::fromUtf8(c.name));
        f->edtWH->setText(QString::fromUtf8(c.number));
        f->dtPk_b_ck->setChecked(c.from.isValid());
        f->dtPk_E_ck->setChecked(c.to.isValid());
        if (c.from.isValid())
            f->dtPk_B->setDate(c.from);
        if (c.to.isValid())
            f->dtPk_E->setDate(c.to);
        f->edttk1->setText(QString::fromLatin1(c.limit));
        f->FlatButton3->click();
        EXPECT_EQ(test::column(f->DBGridEh2, QStringLiteral("XH")), c.found);
        EXPECT_EQ(f->Label8->text(), c.found.isEmpty() ? QStringLiteral(" 0 条匹配记录") : QString());
        if (!*c.limit) {
            EXPECT_EQ(f->edttk1->text(), QStringLiteral("20"));
        }
    }
    EXPECT_EQ(test::column(f->DBGridEh2, QStringLiteral("QYMC")), QStringList{}); // last case found none
    EXPECT_TRUE(messages().isEmpty());
}

TEST_P(Query, SecondTabTakesANameTypedPastedOrCommitted)
{
    ReportQueryForm *f = openSecondTab();
    for (const test::Arrival how : {test::Arrival::Typed, test::Arrival::Pasted, test::Arrival::InputMethod}) {
        test::retype(f->edtWJM, QStringLiteral("整改100%"), how);
        f->FlatButton3->click();
        EXPECT_EQ(test::column(f->DBGridEh2, QStringLiteral("XH")), QStringList{QStringLiteral("WS2")});
        EXPECT_EQ(test::column(f->DBGridEh2, QStringLiteral("QYMC")), QStringList{QStringLiteral("企业Q1")});
    }
}

TEST_P(Query, SecondTabViewsAndCopiesItsOwnChoice)
{
    ReportQueryForm *f = openSecondTab();
    f->FlatButton5->click();
    f->FlatButton7->click();
    f->FlatButton3->click();
    f->FlatButton7->click(); // listed, none clicked
    EXPECT_EQ(messages(), (QStringList{ChooseFirst, ChooseFirst, ChooseFirst}));
    test::clickRow(f->DBGridEh2, 0);
    f->FlatButton7->click();
    f->FlatButton5->click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (ReportRequest{{}, QStringLiteral("Q2"), QStringLiteral("9"), QStringLiteral("WS3")}));
    EXPECT_EQ(opened[1], (ReportRequest{{}, QStringLiteral("Q2"), QStringLiteral("2"), QStringLiteral("WS3")}));
}

TEST_P(Query, DeletesTheCurrentRowAndRefreshesOnlyTheFirstTab)
{
    ReportQueryForm *f = open();
    // Nothing listed, then listed without a current row.
    f->FlatButton1->click();
    test::clickRow(f->enterprises->DBGrid, 2);
    f->FlatButton1->click();
    EXPECT_EQ(messages(), (QStringList{ChooseReport, ChooseReport}));

    test::clickRow(f->DBGridEh1, 0);
    session.state.messages.clear();
    session.state.messages.answer(IdCancel);
    f->FlatButton1->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("真的要删除吗？")});
    EXPECT_EQ(reportCount(), 4);

    f->FlatButton1->click(); // OK
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM WSBG WHERE XH = 'WS2'")), 0);
    EXPECT_EQ(test::column(f->DBGridEh1, QStringLiteral("XH")), QStringList{QStringLiteral("WS1")});
    // The deleted report is no longer the chosen one.
    EXPECT_TRUE(f->ChosenXH().isEmpty());

    f->tabs->setCurrentIndex(1);
    session.state.messages.clear();
    f->FlatButton4->click();
    f->FlatButton3->click();
    test::clickRow(f->DBGridEh2, 0);
    f->FlatButton4->click();
    EXPECT_EQ(messages(), (QStringList{ChooseReport, QStringLiteral("真的要删除吗？")}));
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM WSBG WHERE XH = 'WS3'")), 0);
    // The second tab keeps showing it until the next search.
    EXPECT_EQ(test::column(f->DBGridEh2, QStringLiteral("XH")), (QStringList{QStringLiteral("WS3"), QStringLiteral("WS1")}));
    f->FlatButton3->click();
    EXPECT_EQ(test::column(f->DBGridEh2, QStringLiteral("XH")), QStringList{QStringLiteral("WS1")});
}

TEST_P(Query, AnOfficerDeletesOnlyHisOwnReports)
{
    session.logInAs(QStringLiteral("0101"));
    ReportQueryForm *f = open();
    test::clickRow(f->enterprises->DBGrid, 2);
    test::clickRow(f->DBGridEh1, 0); // WS2, admin's
    f->FlatButton1->click();
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM WSBG WHERE XH = 'WS2'")), 1);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().back().startsWith(QStringLiteral("连接服务器失败，错误原因："))) << messages().back().toStdString();
    EXPECT_TRUE(f->isVisible()); // a refusal leaves the query open
    EXPECT_EQ(test::column(f->DBGridEh1, QStringLiteral("XH")), (QStringList{QStringLiteral("WS2"), QStringLiteral("WS1")}));

    test::clickRow(f->DBGridEh1, 1); // WS1, his own
    f->FlatButton1->click();
    EXPECT_EQ(test::column(f->DBGridEh1, QStringLiteral("XH")), QStringList{QStringLiteral("WS2")});
    EXPECT_EQ(reportCount(), 3);
}

TEST_P(Query, AFailingSearchClosesTheQuery)
{
    ReportQueryForm *f = openSecondTab();
    f->edttk1->setText(QStringLiteral("99999999999"));
    f->FlatButton3->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("连接服务器失败，错误原因：'99999999999' is not a valid integer value")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f->isVisible(); }));
}

BILU_PARTIES_BOTH_EDITIONS(Query);

} // namespace
