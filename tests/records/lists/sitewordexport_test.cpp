// 导出WORD文件 of the inspection, survey and hearing lists: the clicked row's stored record
// into the kind's shipped template, with the kind's proposed name; a missing template keeps
// the list, a failed fill closes it; neither writes a file.
#include "list_fixture.h"

#include "records/editors/conversationedit.h"
#include "records/editors/templatepanel.h"
#include "records/lists/listwordexport.h"

#include "admin/useraccounts.h"
#include "shell/login.h"
#include "templates/templatetable.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "platform/office/docxdocument.h"
#include "platform/office/libreoffice.h"
#include "print/documentexport.h"
#include "print/previewprofile.h"
#include "print/ui/previewwindow.h"
#include "services/printlayoutfiles.h"
#include "services/systeminfo.h"

#include "support/docx_fixture.h"
#include "support/recorded_desktop.h"
#include "support/scripted_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QToolButton>

using namespace bilu;
using test::ListSession;

namespace {

class SiteListWordExport : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    SiteListWordExport()
    {
        RegisterListWordExport();
        SystemInfo().OfficeFlavour = QStringLiteral("Word");
        Session().UserParams.longDatetime = QStringLiteral("1");
        QDir().mkpath(s.state.root.file(QStringLiteral("out")));
        s.add({QStringLiteral("张伟笔录"), QStringLiteral("张伟"), QStringLiteral("2024-05-06 09:07:00"),
               QStringLiteral("2024-05-06 10:30:00")});
        execSql(s.db(), QStringLiteral("UPDATE %1 SET BLLB = ?, THDD = '第三现场'").arg(kind().table), {kind().kindName});
    }
    ~SiteListWordExport() override { UnregisterRecordWriter(QStringLiteral("word")); }

    const KindDescription &kind() const { return GetParam().kind(); }
    QString target(const char *name) const { return s.state.root.file(QStringLiteral("out/") + QString::fromUtf8(name)); }
    QStringList written() const { return QDir(s.state.root.file(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden); }
    RecordListWindow *exportTo(const QString &path)
    {
        RecordListWindow *list = s.list() ? s.list() : s.open();
        s.clickRow(0);
        dialogs.choose(path);
        s.click("btnWORD");
        return list;
    }

    ListSession s{kind(), GetParam().edition};
    test::ScriptedFileDialogs dialogs;
    test::RecordedDesktop desktop;
};
BILU_SITE_KINDS(SiteListWordExport);

} // namespace

TEST_P(SiteListWordExport, TheClickedRecordIntoTheKindsTemplate)
{
    RecordListWindow *list = exportTo(target("导出.docx"));
    ASSERT_TRUE(list->button(QStringLiteral("btnWORD"))->isEnabled());
    EXPECT_TRUE(s.state.messages.texts().isEmpty()) << qPrintable(s.state.messages.texts().join(u'\n'));
    ASSERT_FALSE(dialogs.requests().isEmpty());
    // The inspection's name has no hyphen before the time stamp.
    const QString extension = office::LibreOffice().available() ? QStringLiteral(".doc") : QStringLiteral(".docx");
    const QString hyphen = &kind() == &InspectionKind() ? QString() : QStringLiteral("-");
    EXPECT_EQ(dialogs.requests().last().fileName, QStringLiteral("张伟笔录") + hyphen + QStringLiteral("20240506093015") + extension);
    EXPECT_EQ(desktop.opened, QStringList{target("导出.docx")});

    const QStringList paragraphs = office::DocxDocument::open(target("导出.docx")).paragraphTexts();
    ASSERT_EQ(paragraphs.size(), 3);
    EXPECT_FALSE(paragraphs.join(u'\n').contains(u'#')) << qPrintable(paragraphs.join(u'\n'));
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("时间：2024年5月6日9时7分至2024年5月6日10时30分"))) << qPrintable(paragraphs[0]);
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("地点：第三现场"))) << qPrintable(paragraphs[0]);
    // The user's layout file does not ask for the first question's label, and the template
    // does not write it: the first question keeps its own.
    EXPECT_EQ(paragraphs.mid(1), (QStringList{QStringLiteral("问：你好？"), QStringLiteral("答：好。")}));
}

// The document's title is the record's own category whatever a preview left in the session
// (nothing right after login, the inquiry's title after printing one), unless the print
// settings file that holds the category's layout gives a title of its own.
TEST_P(SiteListWordExport, TheTitleIsTheRecordsOwn)
{
    PrintLayout &session = Session().PrintLayout;
    const QString uniform = LayoutFilePath(QString());
    const QString own = LayoutFilePath(QStringLiteral("_") + kind().kindName);
    const struct
    {
        const char *name;
        const char *printYs;
        QString sessionTitle;   // lb and blmc as the last preview left them
        QString uniformTitle;   // typed into the general layout file
        QString ownTitle;       // typed into the category's own file
        QString title;
    } rows[] = {
        {"right after login", "0", QString(), QString(), QString(), kind().kindName},
        {"after printing an inquiry", "0", QStringLiteral("调查询问笔录"), QString(), QString(), kind().kindName},
        {"a typed general title", "0", QStringLiteral("调查询问笔录"), QStringLiteral("执法记录"), QString(),
         QStringLiteral("执法记录")},
        {"per category, its file's title", "1", QStringLiteral("调查询问笔录"), QStringLiteral("执法记录"),
         QStringLiteral("专项") + kind().kindName, QStringLiteral("专项") + kind().kindName},
        {"per category without a title", "1", QStringLiteral("调查询问笔录"), QStringLiteral("执法记录"), QString(),
         kind().kindName},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Session().UserParams.print_ys = QString::fromLatin1(row.printYs);
        session.lb = session.blmc = row.sessionTitle;
        for (const auto &[file, title] : {std::pair{uniform, row.uniformTitle}, std::pair{own, row.ownTitle}}) {
            IniFile ini(file);
            ini.setValue(QStringLiteral("笔录名称设置"), QStringLiteral("blmc"), title);
            ASSERT_TRUE(ini.save());
        }
        QFile::remove(target("导出.docx"));
        exportTo(target("导出.docx"));
        EXPECT_TRUE(s.state.messages.texts().isEmpty()) << qPrintable(s.state.messages.texts().join(u'\n'));
        const QString heading = office::DocxDocument::open(target("导出.docx")).paragraphTexts().value(0);
        EXPECT_TRUE(heading.contains(u'\t' + row.title + u'\n')) << qPrintable(heading);
        EXPECT_EQ(session.blmc, row.sessionTitle);
    }
}

TEST_P(SiteListWordExport, AMissingTemplateKeepsTheListAFailedFillClosesIt)
{
    // The inspection looks in the user's folder only; the others in local too.
    for (const QString &folder : {UserFolderPath(QStringLiteral("导出模板")), ProgramFolder() + QStringLiteral("local/导出模板")}) {
        for (const QString &file : QDir(folder).entryList({kind().kindName + QStringLiteral("*")}, QDir::Files))
            QFile::remove(folder + u'/' + file);
    }
    RecordListWindow *list = exportTo(target("导出.docx"));
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("文件不存在，程序退出！")});
    EXPECT_FALSE(list->closing());
    s.state.messages.clear();

    // With a template, an end time missing under long date-times: message 26, and the list closes.
    // (under whatever ruling the user's layout file gives)
    for (const char *suffix : {"", "_x", "_s", "_w"}) {
        test::WriteFileBytes(UserFolderPath(QStringLiteral("导出模板/")) + kind().kindName + QLatin1String(suffix) + QStringLiteral(".docx"),
                             test::MakeDocx(test::Para(QStringLiteral("#THSJ")) + test::Para(QString())));
    }
    execSql(s.db(), QStringLiteral("UPDATE %1 SET THJSSJ = NULL").arg(kind().table));
    exportTo(target("导出.docx"));
    const QString word = &kind() == &InspectionKind() ? QStringLiteral("检查") : &kind() == &SurveyKind() ? QStringLiteral("勘验")
                                                                                                          : QStringLiteral("听证");
    EXPECT_EQ(s.state.messages.texts(),
              QStringList{QStringLiteral("连接服务器失败，错误原因：") + word + QStringLiteral("结束时间为空，无法导出:wst:3")});
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// An officer of a fresh installation, made by user management (not the administrator, who
// works in the shipped folder "local"): his login gives his own folder the shipped export
// templates (the network edition through the settings synchronisation of the server's
// installation rows), so the record he makes exports to Word from its preview and from its
// list, the inspection's list looking in his folder alone: the record's values, the kind's
// title, the first question's label, and no "#" left.
TEST_P(SiteListWordExport, AnOfficerOfAFreshInstallationExportsFromThePreviewAndTheList)
{
    const EditionKind edition = GetParam().edition;
    UserAccount officer;
    officer.number = QStringLiteral("0101");
    officer.name = QStringLiteral("李明");
    officer.deptNo = selectValue(s.db(), QStringLiteral("SELECT BMBH FROM YHXX WHERE YHBH = 'admin'")).toString();
    ASSERT_EQ(UserAccounts(Edition(edition), QStringLiteral("admin")).insert(officer), AccountWrite::Done);
    QString error;
    if (edition == EditionKind::Standalone) {
        ASSERT_TRUE(SeedUserFolder(officer.number, &error)) << error.toStdString();
    }
    ASSERT_EQ(LoginUser(Edition(edition), officer.number, SystemInfo().InitialPassword), LoginResult::LoggedIn);
    ASSERT_EQ(Session().UserFolder, officer.number);
    ASSERT_TRUE(s.state.messages.texts().isEmpty()) << qPrintable(s.state.messages.texts().join(u'\n'));

    // His record, printed from its editor.
    PrintRecordReader reader;
    setRecordPreviewOpener([&](const PreviewProfile &, EditionKind, PrintRecordReader record, QWidget *) { reader = std::move(record); });
    RecordEditorWindow *editor = s.EditorSession::open(kind());
    // The shipped template of the kind is his default one, and 选择模板 offers it (network:
    // the server's picker).
    ASSERT_TRUE(editor->templates());
    EXPECT_FALSE(editor->templates()->questions().isEmpty());
    if (edition == EditionKind::Network) {
        QStringList offered;
        for (const QuestionTemplate &t : TemplateTable(s.db(), officer.number).pick({}, TemplateTable::PickerScope::OwnAndPublic))
            offered << t.name;
        EXPECT_TRUE(offered.contains(kind().kindName + QStringLiteral("模板"))) << qPrintable(offered.join(u' '));
    }
    if (&kind() == &InspectionKind())
        editor->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张伟"));
    editor->form()->setText(QStringLiteral("edtTHDD"), QStringLiteral("第三现场"));
    editor->conversation()->setPlainText(QStringLiteral("问：现场有何情况？\n答：正常。"));
    editor->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
    setRecordPreviewOpener({});
    ASSERT_TRUE(reader);
    ASSERT_TRUE(s.state.messages.texts().isEmpty()) << qPrintable(s.state.messages.texts().join(u'\n'));

    const auto expectRecord = [&](const QString &path) {
        const QStringList paragraphs = office::DocxDocument::open(path).paragraphTexts();
        ASSERT_EQ(paragraphs.size(), 3);
        EXPECT_FALSE(paragraphs.join(u'\n').contains(u'#')) << qPrintable(paragraphs.join(u'\n'));
        EXPECT_TRUE(paragraphs[0].contains(u'\t' + kind().kindName + u'\n')) << qPrintable(paragraphs[0]);
        EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("第三现场"))) << qPrintable(paragraphs[0]);
        EXPECT_EQ(paragraphs.mid(1), (QStringList{QStringLiteral("问：现场有何情况？"), QStringLiteral("答：正常。")}));
    };
    {
        PreviewWindow preview(*kind().preview, edition, reader);
        preview.show();
        dialogs.choose(target("预览.docx"));
        preview.findChild<QToolButton *>(QStringLiteral("ToolButton12"))->click();
        EXPECT_TRUE(s.state.messages.texts().isEmpty()) << qPrintable(s.state.messages.texts().join(u'\n'));
        expectRecord(target("预览.docx"));
    }
    delete editor;

    exportTo(target("列表.docx"));
    EXPECT_TRUE(s.state.messages.texts().isEmpty()) << qPrintable(s.state.messages.texts().join(u'\n'));
    EXPECT_EQ(s.list()->rows()->rowCount(), 1);
    expectRecord(target("列表.docx"));
    EXPECT_TRUE(FindUserExportTemplate(kind().kindName, QStringLiteral("_s")).startsWith(ProgramFolder() + officer.number + u'/'));
}
