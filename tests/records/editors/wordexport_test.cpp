#include "editor_fixture.h"

#include "records/editors/conversationedit.h"

#include "core/paths.h"
#include "platform/db/sql.h"
#include "platform/office/docxdocument.h"
#include "platform/office/libreoffice.h"
#include "print/previewprofile.h"
#include "print/ui/previewwindow.h"
#include "services/systeminfo.h"
#include "widgets/desktop.h"

#include "support/held_office.h"
#include "support/recorded_desktop.h"
#include "support/scripted_file_dialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace bilu;
using test::RecordedDesktop;
using test::EditorSession;

namespace {

// A record saved by its editor's print button, and the preview that button opens.
class WordExport : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    WordExport()
    {
        setRecordPreviewOpener([this](const PreviewProfile &, EditionKind, PrintRecordReader record, QWidget *) {
            reader = std::move(record);
        });
        Session().UserParams.longDatetime = QStringLiteral("1");   // as the user's settings file has it
        editor = session.open(kind());
        editor->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张伟"));
        editor->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("张伟笔录"));
        editor->form()->setText(QStringLiteral("edtTHDD"), QStringLiteral("第三询问室"));
        editor->conversation()->setPlainText(QStringLiteral("问：你叫什么名字？\n答：张伟。答：是的。"));
        editor->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
        EXPECT_TRUE(reader);
    }
    ~WordExport() override { setRecordPreviewOpener({}); }

    const KindDescription &kind() const { return GetParam().kind(); }
    bool statement() const { return &kind() == &StatementKind(); }
    // The kind's own word for the talk in its template and its messages.
    QString word() const { return statement() ? QStringLiteral("陈述") : QStringLiteral("询问"); }

    std::unique_ptr<PreviewWindow> preview()
    {
        std::unique_ptr<PreviewWindow> window;
        if (!statement())
            window = std::make_unique<PreviewWindow>(*kind().preview, GetParam().edition, reader);
        else if (GetParam().network())
            window = std::make_unique<PreviewWindow>(StatementPreviewProfile(), EditionKind::Network, reader);
        else
            window = std::make_unique<PreviewWindow>(StatementPreviewProfile(), EditionKind::Standalone, reader);
        window->show();
        return window;
    }
    void exportWord(PreviewWindow &window) { window.findChild<QToolButton *>(QStringLiteral("ToolButton12"))->click(); }
    QString target(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QStringList written() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QStringList shown() const { return session.state.messages.texts(); }

    EditorSession session{GetParam().edition};
    RecordEditorWindow *editor = nullptr;
    PrintRecordReader reader;
    test::ScriptedFileDialogs dialogs;
    RecordedDesktop desktop;
    QTemporaryDir dir;
};

} // namespace

TEST_P(WordExport, TheStoredRecordIntoTheTemplateThenOpened)
{
    SystemInfo().OfficeFlavour = QStringLiteral("Word");
    auto window = preview();
    auto *button = window->findChild<QToolButton *>(QStringLiteral("ToolButton12"));
    ASSERT_TRUE(button->isEnabled());
    EXPECT_TRUE(window->findChild<QAction *>(QStringLiteral("WORD1"))->isEnabled());

    // The editor shows another name now; the export takes the stored record, and only the
    // suggested name takes the editor's.
    editor->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张大伟"));
    dialogs.choose(target("导出.docx"));
    exportWord(*window);
    ASSERT_EQ(dialogs.requests().size(), 1);
    const FileDialogRequest &request = dialogs.requests().first();
    EXPECT_EQ(request.folder, UserFolderPath(QStringLiteral("导出文件")));
    const QString extension = office::LibreOffice().available() ? QStringLiteral(".doc") : QStringLiteral(".docx");
    EXPECT_EQ(request.fileName, QStringLiteral("张伟笔录-张大伟20240506093015") + extension);
    EXPECT_EQ(request.filter, QStringLiteral("文件 (*.doc *.docx *.wps)"));
    EXPECT_TRUE(shown().isEmpty()) << qPrintable(shown().join(u'\n'));
    EXPECT_EQ(desktop.opened, QStringList{target("导出.docx")});
    EXPECT_TRUE(window->isVisible());

    // The template of the record's own category, filled from the stored row.
    const QStringList paragraphs = office::DocxDocument::open(target("导出.docx")).paragraphTexts();
    ASSERT_EQ(paragraphs.size(), 3);
    const QString person = statement() ? QStringLiteral("陈述申辩人：") : QStringLiteral("被询问人：");
    const QString talk = statement() ? QStringLiteral("陈述申辩") : QStringLiteral("询问");
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("\t") + kind().kindName + u'\n')) << qPrintable(paragraphs[0]);
    EXPECT_TRUE(paragraphs[0].contains(person + QStringLiteral("张伟　"))) << qPrintable(paragraphs[0]);
    EXPECT_TRUE(paragraphs[0].contains(talk + QStringLiteral("地点：第三询问室")));
    EXPECT_TRUE(paragraphs[0].contains(talk + QStringLiteral("时间：2024年5月6日9时30分至2024年5月6日9时30分"))) << qPrintable(paragraphs[0]);
    // The first question keeps its label (the user's layout does not ask for it, but the
    // template does not write it); the Word flavour drops the repeated answer marker.
    EXPECT_EQ(paragraphs.mid(1), (QStringList{QStringLiteral("问：你叫什么名字？"), QStringLiteral("答：张伟。是的。")}));

    // The WPS flavour keeps it; a cancelled dialog writes nothing.
    SystemInfo().OfficeFlavour = QStringLiteral("WPS");
    dialogs.choose(target("导出2.docx"));
    exportWord(*window);
    EXPECT_EQ(office::DocxDocument::open(target("导出2.docx")).paragraphTexts().last(), QStringLiteral("答：张伟。答：是的。"));
    dialogs.choose(QString());
    exportWord(*window);
    EXPECT_EQ(written(), (QStringList{QStringLiteral("导出.docx"), QStringLiteral("导出2.docx")}));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_P(WordExport, FailuresOfBothFlavours)
{
    const QSqlDatabase db = session.db();
    // An end time the long date-times need is missing: nothing is written, message 26 in the
    // flavour's words, and the preview closes.
    execSql(db, QStringLiteral("UPDATE %1 SET THJSSJ = NULL").arg(kind().table));
    const QString missingEnd = QStringLiteral("连接服务器失败，错误原因：") + word() + QStringLiteral("结束时间为空，无法导出");
    for (const auto &[flavour, text] :
         {std::pair{QStringLiteral("Word"), missingEnd + QStringLiteral(":wst:3")}, std::pair{QStringLiteral("WPS"), missingEnd}}) {
        SystemInfo().OfficeFlavour = flavour;
        auto window = preview();
        dialogs.choose(target("导出.docx"));
        exportWord(*window);
        EXPECT_EQ(shown(), QStringList{text});
        EXPECT_FALSE(window->isVisible());
        session.state.messages.clear();
    }

    // No template in the user's folder nor in local: the box, and the preview stays.
    for (const QString &file : QDir(ProgramFolder() + QStringLiteral("local/导出模板")).entryList(QDir::Files))
        QFile::remove(ProgramFolder() + QStringLiteral("local/导出模板/") + file);
    {
        auto window = preview();
        dialogs.choose(target("导出.docx"));
        exportWord(*window);
        ASSERT_EQ(session.state.messages.shown().size(), 1);
        EXPECT_EQ(session.state.messages.shown().first().text, QStringLiteral("文件不存在，程序退出！"));
        EXPECT_EQ(session.state.messages.shown().first().icon, MsgIcon::Stop);
        EXPECT_TRUE(window->isVisible());
        session.state.messages.clear();
    }

    // A record the database does not have: nothing at all.
    {
        const PrintRecordReader stored = reader;
        reader = [stored] {
            PrintRecord r = stored();
            r.number = QStringLiteral("不存在");
            return r;
        };
        auto window = preview();
        exportWord(*window);
        EXPECT_TRUE(dialogs.requests().size() == 3);
        EXPECT_TRUE(shown().isEmpty());
        reader = stored;
    }

    // The record query fails: message 26 with the database's text, and the preview closes.
    execSql(db, QStringLiteral("ALTER TABLE %1 RENAME TO %1_OLD").arg(kind().table));
    auto window = preview();
    exportWord(*window);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().startsWith(QStringLiteral("连接服务器失败，错误原因："))) << qPrintable(shown().first());
    EXPECT_FALSE(window->isVisible());
    execSql(db, QStringLiteral("ALTER TABLE %1_OLD RENAME TO %1").arg(kind().table));

    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// While LibreOffice converts, the preview shows its busy note, paints, stays open and
// refuses another export; the failed conversion writes nothing and closes it.
TEST_P(WordExport, ThePreviewWaitsForLibreOfficeWithoutFreezing)
{
    SystemInfo().OfficeFlavour = QStringLiteral("Word");
    test::HeldOffice office;
    auto window = preview();
    auto *note = window->findChild<QLabel *>(QStringLiteral("statusNote"));
    bool checked = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!office.running() || checked)
            return;
        checked = true;
        EXPECT_EQ(note->text(), QStringLiteral("正在导出，请稍后..."));
        window->findChild<QToolButton *>(QStringLiteral("ToolButton11"))->click();   // PDF
        QTest::keyClick(window.get(), Qt::Key_Escape);
        window->close();
        EXPECT_TRUE(window->isVisible());
        office.release();
    });
    during.start(20);
    dialogs.choose(target("导出.doc"));
    exportWord(*window);
    during.stop();

    EXPECT_TRUE(checked);
    test::ExpectRefusalThenFailure(shown());
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_TRUE(written().isEmpty()) << qPrintable(written().join(u' '));
    EXPECT_FALSE(window->isVisible());
}

// The statement's export keeps the WPS flavour once it took it: with LibreOffice gone
// afterwards, its next export still keeps the repeated answer marker.
TEST_P(WordExport, TheWpsFlavourKeptForTheRun)
{
    if (!office::LibreOffice().available())
        GTEST_SKIP() << "LibreOffice is not installed";
    SystemInfo().OfficeFlavour.clear();
    auto window = preview();
    dialogs.choose(target("导出.docx"));
    exportWord(*window);
    EXPECT_EQ(office::DocxDocument::open(target("导出.docx")).paragraphTexts().last(), QStringLiteral("答：张伟。答：是的。"));

    office::libreOfficeSettings().program = target("no-soffice");
    dialogs.choose(target("导出2.docx"));
    exportWord(*window);
    EXPECT_EQ(office::DocxDocument::open(target("导出2.docx")).paragraphTexts().last(),
              statement() ? QStringLiteral("答：张伟。答：是的。") : QStringLiteral("答：张伟。是的。"));
    EXPECT_TRUE(shown().isEmpty()) << qPrintable(shown().join(u'\n'));
}

BILU_EDITOR_KINDS(WordExport);
