// The launcher 文书呈请: its refusals, the template list from the index, the documents it
// takes from disk, and what it hands the report editor.
#include "reportscreens_fixture.h"

#include "parties/enterpriseregisterform.h"
#include "parties/enterprisesearch.h"
#include "parties/enterprisefinder.h"
#include "parties/reports/reportlauncher.h"

#include "services/session.h"
#include "shell/mainwindow.h"
#include "templates/documenttemplateforms.h"
#include "templates/questiontemplate.h"

#include "support/scripted_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace bilu;

namespace {

const QString EnterpriseFirst = QStringLiteral("请先选择企业，然后选择文书模板！");

// Fixture that adds a three-entry template index to the ReportScreens data and opens a launcher of
// the parameter's edition; opened and whileOpen come from the base fixture's editor opener.
class Launcher : public test::ReportScreens
{
protected:
    void SetUp() override
    {
        test::ReportScreens::SetUp();
        // An index of the test's own in place of the shipped one; keys out of order: the
        // list keeps the file's order.
        const IndexedFolder index = ReportTemplateFolder();
        // Deleting the file before the saves leaves exactly these three entries, which the
        // exact-list checks rely on.
        QFile::remove(index.indexPath());
        index.save(QStringLiteral("C2"), QStringLiteral("CF02责令改正指令书.doc"));
        index.save(QStringLiteral("A1"), QStringLiteral("现场处理措施决定书.docx"));
        index.save(QStringLiteral("B3"), QStringLiteral("询问通知书.wps"));
    }

    ReportLauncher *open()
    {
        // The edition follows the session's mode, and the base fixture's opener checks that the
        // editor request arrives with the same kind.
        form.reset(session.network() ? new ReportLauncher(Edition::network()) : new ReportLauncher(Edition::standalone()));
        // The launcher hides its notice lblts this many milliseconds after the editor returns, so
        // a short value lets the wait at the end of the first test finish quickly.
        form->noticeHideMs = 20;
        form->resize(1200, 800);
        form->show();
        // clickRow clicks on visual rectangles, which only exist once the window is shown and
        // exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form.get();
    }

    // Owned by the fixture, so each open() destroys the previous launcher before the new one
    // exists.
    std::unique_ptr<ReportLauncher> form;
};

TEST_P(Launcher, StartsAReportOnlyForAClickedEnterpriseAndAChosenTemplate)
{
    ReportLauncher *f = open();
    // The list is in save order (C2, A1, B3), not sorted by key, and no template starts out
    // chosen.
    EXPECT_EQ(f->templateItems(), (QStringList{QStringLiteral("CF02责令改正指令书.doc"), QStringLiteral("现场处理措施决定书.docx"),
                                               QStringLiteral("询问通知书.wps")}));
    EXPECT_EQ(f->ItemIndex(), -1);
    // The grid lists the enterprises newest first, so row 0 is Q3, row 1 is Q2 and row 2 is Q1.
    EXPECT_EQ(test::column(f->enterprises->DBGrid, QStringLiteral("QYBH")),
              (QStringList{QStringLiteral("Q3"), QStringLiteral("Q2"), QStringLiteral("Q1")}));

    // Nothing clicked yet, a template chosen or not: the enterprise comes first.
    f->setItemIndex(1);
    // btnok and the disk button FlatButton1 give the same refusal, one message each.
    f->btnok->click();
    f->FlatButton1->click();
    EXPECT_EQ(messages(), (QStringList{EnterpriseFirst, EnterpriseFirst}));

    // A search empties the choice, also while a row still looks selected.
    test::clickRow(f->enterprises->DBGrid, 2);
    // Row 2 of Q3, Q2, Q1 is Q1.
    EXPECT_EQ(f->ChosenQYBH(), QStringLiteral("Q1"));
    f->enterprises->btnSearch->click();
    EXPECT_TRUE(f->ChosenQYBH().isEmpty());
    session.state.messages.clear();
    f->btnok->click();
    EXPECT_EQ(messages(), QStringList{EnterpriseFirst});

    // A search that finds nothing.
    f->enterprises->searchBox->edtQYMC->setText(QStringLiteral("无此企业"));
    f->enterprises->btnSearch->click();
    // The count label has a leading space and reads 0 when the search finds nothing.
    EXPECT_EQ(f->enterprises->lblResult->text(), QStringLiteral(" 0 条匹配记录"));
    session.state.messages.clear();
    f->btnok->click();
    f->FlatButton1->click();
    EXPECT_EQ(messages(), (QStringList{EnterpriseFirst, EnterpriseFirst}));

    // An enterprise without a template.
    f->enterprises->searchBox->edtQYMC->clear();
    f->enterprises->btnSearch->click();
    // Reloading the templates drops the earlier setItemIndex(1): the press below asks for a
    // template although one was chosen before.
    f->loadTemplates();
    // Row 1 is Q2, which the request below carries.
    test::clickRow(f->enterprises->DBGrid, 1);
    session.state.messages.clear();
    f->btnok->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("请选择文书模板！")});
    EXPECT_TRUE(opened.empty());

    // Both chosen: the template's name as listed. The notice is up while the
    // editor is open and goes a moment after it closed, without holding the screen.
    bool noticeWhileOpen = false;
    // whileOpen runs inside the fake opener, so it samples lblts at the moment the editor would be
    // open.
    whileOpen = [&] { noticeWhileOpen = f->lblts->isVisible(); };
    f->setItemIndex(1);
    f->btnok->click();
    ASSERT_EQ(opened.size(), 1u);
    // The request holds the listed file name, not a path, and the clicked enterprise, with empty
    // mode and number.
    EXPECT_EQ(opened.back(), (ReportRequest{QStringLiteral("现场处理措施决定书.docx"), QStringLiteral("Q2"), {}, {}}));
    EXPECT_TRUE(noticeWhileOpen);
    EXPECT_TRUE(f->lblts->isVisible());
    // Visible right after the editor returns, then hidden after noticeHideMs within qWaitFor's
    // default timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f->lblts->isVisible(); }));
}

TEST_P(Launcher, TakesOnlyWordAndWpsDocumentsFromDisk)
{
    QTemporaryDir dir;
    const auto file = [&](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest of a compound file", 33);
    const QByteArray package("PK\x03\x04 rest of a zip", 19);
    const QString refused = QStringLiteral("请选择Word或WPS文书文件(*.doc,*.docx,*.wps)！");
    struct Case { QString path; bool opens; };
    // Acceptance depends on both content and extension: an upper-case .DOC is taken, a text file
    // named .doc and a .png with package bytes are refused.
    const Case cases[] = {
        {file(QStringLiteral("报告.docx"), package), true},
        {file(QStringLiteral("报告.DOC"), compound), true},
        {file(QStringLiteral("报告.wps"), compound), true},
        {file(QStringLiteral("文本.doc"), "just text, named .doc"), false},
        {file(QStringLiteral("图片.png"), package), false},
        {dir.filePath(QStringLiteral("不存在.doc")), false},
        {QString(), false}, // cancelled
    };
    ReportLauncher *f = open();
    // Row 2 is Q1, so every accepted file goes out with Q1.
    test::clickRow(f->enterprises->DBGrid, 2);
    // Answers each file dialog that FlatButton1 opens with the path given to choose, and records
    // the requests that the caption check reads.
    test::ScriptedFileDialogs dialogs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Cleared per case so each check sees only that case's request and messages.
        opened.clear();
        session.state.messages.clear();
        dialogs.choose(c.path);
        f->FlatButton1->click();
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            // Unlike 呈请, the request carries the full chosen path.
            EXPECT_EQ(opened.back(), (ReportRequest{c.path, QStringLiteral("Q1"), {}, {}}));
        } else {
            EXPECT_TRUE(opened.empty());
        }
        // Only an existing file that is refused gets the message: 不存在.doc is not a file and the
        // empty path is no file, so both expect silence.
        const bool wrongContent = !c.opens && QFileInfo(c.path).isFile();
        EXPECT_EQ(messages(), wrongContent ? QStringList{refused} : QStringList{});
    }
    EXPECT_EQ(dialogs.requests().back().caption, QStringLiteral("选择文件"));
    // No template is needed, even with an empty list.
    EXPECT_EQ(f->ItemIndex(), -1);
}

TEST_P(Launcher, ReadsTheIndexAgainAfterTemplateManagement)
{
    ReportLauncher *f = open();
    // A choice made before management; the re-read after the dialog clears it.
    f->setItemIndex(0);
    // The lambda runs once the maintenance dialog is modal, so the index changes while btncpbmb is
    // still waiting and are read after the dialog closes.
    test::WhenModal<SubmissionTemplateMaintenance>([](SubmissionTemplateMaintenance *administration) {
        ReportTemplateFolder().remove(QStringLiteral("C2"), QStringLiteral("CF02责令改正指令书.doc"));
        ReportTemplateFolder().save(QStringLiteral("D4"), QStringLiteral("新模板.docx"));
        administration->close();
    });
    f->btncpbmb->click();
    // C2 is gone and D4 is appended after the remaining entries, in file order.
    EXPECT_EQ(f->templateItems(), (QStringList{QStringLiteral("现场处理措施决定书.docx"), QStringLiteral("询问通知书.wps"),
                                               QStringLiteral("新模板.docx")}));
    EXPECT_EQ(f->ItemIndex(), -1);

    // An index without the section lists nothing: 呈请文书 then always asks for a template.
    QFile::remove(ReportTemplateFolder().indexPath());
    f->loadTemplates();
    EXPECT_TRUE(f->templateItems().isEmpty());
    // Row 0 is Q3, the enterprise without reports.
    test::clickRow(f->enterprises->DBGrid, 0);
    f->btnok->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("请选择文书模板！"));

    // 管理企业 opens the register; the result stays as it was.
    test::WhenModal<EnterpriseRegisterForm>([](EnterpriseRegisterForm *reg) { reg->close(); });
    f->FlatButton2->click();
    // The click on row 0 chose Q3, and closing the register keeps that choice.
    EXPECT_EQ(f->ChosenQYBH(), QStringLiteral("Q3"));
}

BILU_PARTIES_BOTH_EDITIONS(Launcher);

TEST(ReportMenus, TheMainWindowsDockTheLauncherAndTheQuery)
{
    for (const EditionKind edition : {EditionKind::Network, EditionKind::Standalone}) {
        test::PartySession session(edition);
        std::unique_ptr<MainWindow> main;
        if (edition == EditionKind::Network)
            main = std::make_unique<MainWindow>(EditionKind::Network);
        else
            main = std::make_unique<MainWindow>(EditionKind::Standalone);
        // Standalone screens carry the _bd suffix on their names.
        const QString suffix = edition == EditionKind::Network ? QString() : QStringLiteral("_bd");
        for (const auto &[screen, page] : {std::pair{QStringLiteral("TfrmCQBG"), QStringLiteral("文书呈请")},
                                           std::pair{QStringLiteral("TfrmCQBG_WSCX"), QStringLiteral("文书报告查询")}}) {
            QPushButton *item = main->screenButton(screen + suffix);
            ASSERT_TRUE(item) << screen.toStdString();
            ASSERT_TRUE(item->isEnabled()) << screen.toStdString();
            item->click();
            // The clicked screen becomes RzPanel7's current page, named like the button, and the
            // first tab of RzPageControl1 shows its caption.
            ASSERT_TRUE(main->RzPanel7->currentWidget());
            EXPECT_EQ(main->RzPanel7->currentWidget()->objectName(), screen + suffix);
            EXPECT_EQ(main->RzPageControl1->tabText(0), page);
        }
    }
}

} // namespace
