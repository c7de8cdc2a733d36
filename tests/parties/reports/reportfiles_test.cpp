// The report editor with LibreOffice itself: a .doc template filled, and 另存为 writing
// .docx, .doc and .wps files that LibreOffice turns into PDFs showing the filled text; the
// shipped template; the desktop office window's private profile and its end.
#include "reports_fixture.h"

#include "parties/reports/reportstore.h"
#include "templates/questiontemplate.h"

#include "core/paths.h"
#include "platform/office/docxpackage.h"
#include "platform/office/libreoffice.h"
#include "platform/office/reportcontainer.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

using namespace bilu;
using namespace bilu::test;

TEST(ReportFiles, ADocTemplateIsFilledAndSavedAsDocxDocAndWpsThatShowTheText)
{
    // Needs a working LibreOffice and stops at once without one.
    ReportSession session(EditionKind::Standalone);
    office::LibreOffice office;
    ASSERT_TRUE(office.available()) << "LibreOffice is needed";
    session.addEnterprise(QStringLiteral("QY1"), {{QStringLiteral("QYMC"), QStringLiteral("甲矿业有限公司")}});
    // Word 97 made by LibreOffice from "#DWMC" and "检查对象：#QYMC", with "页眉#QYMC" in its header.
    const QByteArray doc = ReadFileBytes(QStringLiteral(QT_TESTCASE_SOURCEDIR "/fixtures/CF01检查.doc"));
    // The fixture is a compound file, not a zip package.
    ASSERT_TRUE(office::IsCompoundFile(doc));
    const QString tmpl = session.addTemplate(QStringLiteral("CF01检查.doc"), doc);

    std::unique_ptr<ReportEditor> editor(makeEditor(EditionKind::Standalone, {QStringLiteral("CF01检查.doc"), QStringLiteral("QY1"), {}, {}}));
    ASSERT_TRUE(editor->FormShow()) << session.state.messages.lastText().toStdString();
    // Only the first two paragraphs are checked: #DWMC filled from the session and #QYMC from the
    // enterprise.
    EXPECT_EQ(ReportSession::paragraphsOf(editor->document()->workingCopy()).mid(0, 2),
              (QStringList{QStringLiteral("XX市应急管理局"), QStringLiteral("检查对象：甲矿业有限公司")}));
    EXPECT_EQ(ReadFileBytes(tmpl), doc);
    QString headers;
    // The working copy parses as a package, so the .doc template is filled as .docx. Its header
    // parts are gathered to check they still hold the placeholder.
    const office::DocxPackage copy = office::DocxPackage::fromBytes(ReadFileBytes(editor->document()->workingCopy()), {});
    for (const office::DocxPackage::Entry &e : copy.entries()) {
        if (e.name.startsWith(QStringLiteral("word/header")))
            headers += QString::fromUtf8(e.bytes);
    }
    EXPECT_TRUE(headers.contains(QStringLiteral("#QYMC"))); // headers are not filled

    // Each choose() queues the answer to one save dialog. The three saves below use them in order.
    ScriptedFileDialogs dialogs;
    const QString folder = ProgramFolder() + QStringLiteral("文书另存文件");
    for (const QString &suffix : {QStringLiteral("docx"), QStringLiteral("doc"), QStringLiteral("wps")})
        dialogs.choose(folder + QStringLiteral("/报告.") + suffix);
    for (int i = 0; i < 3; ++i)
        editor->btnSaveClick();
    ASSERT_EQ(dialogs.requests().size(), 3);
    // The first dialog offers the save folder under the program folder, the reduced name "检查" with
    // the time and .doc appended, and doc as default suffix.
    const FileDialogRequest &asked = dialogs.requests().first();
    EXPECT_EQ(asked.folder, folder);
    EXPECT_EQ(asked.fileName, QStringLiteral("检查20240506093015.doc"));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("doc"));
    EXPECT_TRUE(session.state.messages.shown().isEmpty()) << session.state.messages.lastText().toStdString();

    QTemporaryDir out;
    // Each file must convert to a PDF showing the filled text. The .doc and .wps files are
    // compound files and .docx is not; .wps is handed to LibreOffice as doc.
    for (const QString &suffix : {QStringLiteral("docx"), QStringLiteral("doc"), QStringLiteral("wps")}) {
        const QByteArray saved = ReadFileBytes(folder + QStringLiteral("/报告.") + suffix);
        EXPECT_EQ(office::IsCompoundFile(saved), suffix != u"docx") << suffix.toStdString();
        const QString pdf = out.filePath(suffix + QStringLiteral(".pdf"));
        ASSERT_TRUE(WriteFileBytes(pdf, office.convert(saved, suffix == u"docx" ? suffix : QStringLiteral("doc"),
                                                       QStringLiteral("pdf:writer_pdf_Export"))));
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("检查对象：甲矿业有限公司"))) << suffix.toStdString() << text.toStdString();
    }

    // An existing file: 否 keeps it, 是 replaces it; a file that cannot be written: "保存失败!".
    const QString target = folder + QStringLiteral("/报告.docx");
    WriteFileBytes(target, "old");
    dialogs.choose(target);
    // answer() sets the reply to the replace question that the next save asks.
    session.state.messages.answer(IdNo);
    editor->btnSaveClick();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("文件已存在,是否替换现在的文件?"));
    EXPECT_EQ(ReadFileBytes(target), QByteArray("old"));
    dialogs.choose(target);
    session.state.messages.answer(IdYes);
    editor->btnSaveClick();
    // Replaced by a zip package, which begins with "PK".
    EXPECT_TRUE(ReadFileBytes(target).startsWith("PK"));
    // A folder that does not exist cannot be written.
    dialogs.choose(folder + QStringLiteral("/没有的文件夹/报告.docx"));
    editor->btnSaveClick();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("保存失败!"));
    // Only the three files saved above remain.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary file left

    // Stored, the converted document travels as a .docx and comes back as it was saved.
    answerPrompt(QStringLiteral("检查报告"));
    editor->tbSaveDBClick();
    const StoredReport row = *ReportStore(session.db(), EditionKind::Standalone).loadByNumber(editor->ReportNo);
    // The stored container unwraps to exactly the working copy's bytes.
    EXPECT_EQ(office::UnwrapDocument(row.WJNR).bytes, ReadFileBytes(editor->document()->workingCopy()));
}

TEST(ReportFiles, TheShippedTemplateIsIndexedAndHoldsEveryPlaceholder)
{
    ReportSession session(EditionKind::Standalone);
    // Exactly one template file is shipped.
    EXPECT_EQ(ReportTemplateFiles(), QStringList{QStringLiteral("呈请报告书.docx")});
    const QStringList raw = office::DocxDocument::open(ReportTemplatePath(QStringLiteral("呈请报告书.docx"))).paragraphTexts();
    const QString all = raw.join(u'\n');
    // Every placeholder the fill knows, including the date and unit ones.
    for (const char *p : {"#yyyymmdd", "#DWMC", "#DWJC", "#BADW", "#DW1", "#DWQC", "#DW", "#QYMC", "#DJRQ", "#CLRQ", "#SSHY",
                          "#JJLX", "#QYDZ", "#AQJB", "#QYFR", "#FR_LXDH", "#FR_ZW", "#JGDM", "#ZGRS", "#TSGZRS", "#AQGLJG",
                          "#JG_RS", "#JG_LXDH", "#AQJG_FZR", "#JG_FZRDH", "#JG_FZRGZNX"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(p))) << p;

    session.addEnterprise(QStringLiteral("QY1"), {{QStringLiteral("QYMC"), QStringLiteral("乙化工有限公司")}});
    std::unique_ptr<ReportEditor> editor(makeEditor(EditionKind::Standalone, {QStringLiteral("呈请报告书.docx"), QStringLiteral("QY1"), {}, {}}));
    ASSERT_TRUE(editor->FormShow());
    const QString filled = ReportSession::paragraphsOf(editor->document()->workingCopy()).join(u'\n');
    // After the fill no '#' remains anywhere in the body.
    EXPECT_FALSE(filled.contains(u'#')) << filled.toStdString();
    EXPECT_TRUE(filled.contains(QStringLiteral("企业名称：乙化工有限公司")));
}

TEST(ReportFiles, TheDesktopOfficeWindowRunsWithAPrivateProfileWithoutMacrosAndEndsWithTheEditor)
{
    CleanState state;
    QTemporaryDir dir;
    // A stand-in for soffice that notes its process id and its arguments, then waits; the
    // arguments appear at once, so their file is whole when it is there.
    const QString program = dir.filePath(QStringLiteral("soffice"));
    const QString noted = dir.filePath(QStringLiteral("args"));
    // The script records its pid, writes the arguments to a .part file, renames it, then execs
    // sleep. exec keeps the shell's pid, so the recorded pid is the process still running.
    WriteFileBytes(program, QStringLiteral("#!/bin/sh\necho $$ > '%1.pid'\nfor a in \"$@\"; do echo \"$a\"; done > '%1.part'\n"
                                           "mv '%1.part' '%1'\nexec sleep 60\n")
                                .arg(noted)
                                .toUtf8());
    // Owner-only permissions with execute, so the file can be run.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    office::libreOfficeSettings().program = program;

    office::LibreOfficeWindow window;
    window.open(dir.filePath(QStringLiteral("文书报告.docx")));
    // Waits up to 20 seconds, checking every 20 ms, for the arguments file to appear.
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(noted) && !deadline.hasExpired())
        QThread::msleep(20);
    const QStringList args = QString::fromUtf8(ReadFileBytes(noted)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(args.isEmpty());
    // The first argument points LibreOffice at a user profile by file URL; the last is the
    // document.
    EXPECT_TRUE(args.first().startsWith(QStringLiteral("-env:UserInstallation=file://")));
    EXPECT_EQ(args.last(), dir.filePath(QStringLiteral("文书报告.docx")));
    // The profile directory is the local path of the URL after '='.
    const QString profile = QUrl(args.first().section(u'=', 1)).toLocalFile();
    const QByteArray settings = ReadFileBytes(profile + QStringLiteral("/user/registrymodifications.xcu"));
    EXPECT_TRUE(settings.contains("<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value>"));
    // The profile is neither readable nor searchable by others, and not readable by the group.
    EXPECT_EQ(QFileInfo(profile).permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup), 0);

    const pid_t pid = pid_t(QString::fromLatin1(ReadFileBytes(noted + QStringLiteral(".pid"))).trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    // kill with signal 0 sends nothing and only tests that the process exists. After close() it
    // must no longer exist.
    EXPECT_EQ(::kill(pid, 0), 0);
    window.close();
    EXPECT_NE(::kill(pid, 0), 0); // ended with its process group
}
