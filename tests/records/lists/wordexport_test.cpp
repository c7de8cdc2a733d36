// 导出WORD文件 of the record lists: the list's record into its category's export template,
// with the layout its list reads for the export alone, then opened on the desktop.
#include "list_fixture.h"

#include "records/lists/listwordexport.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "platform/office/docxdocument.h"
#include "platform/office/libreoffice.h"
#include "print/documentexport.h"
#include "services/printlayoutfiles.h"
#include "services/systeminfo.h"

#include "support/docx_fixture.h"
#include "support/held_office.h"
#include "support/recorded_desktop.h"
#include "support/scripted_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

using namespace bilu;
using test::ListSession;

namespace {

const QString Placeholders = QStringLiteral("#DW|#THDX_XM|#THCS|#THDX_GZDW|#THDX_DW|#CSWH|#BLMC");

class ListWordExport : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    ListWordExport()
    {
        RegisterListWordExport();
        QDir().mkpath(s.state.root.file(QStringLiteral("out")));
        SystemInfo().OfficeFlavour = QStringLiteral("Word");
        Session().UnitInfo.UnitName = QStringLiteral("某某局");
        Session().UserParams.longDatetime = QStringLiteral("1");
        Session().UserParams.print_ys = QStringLiteral("1");
        // The session's layout: solid rules, a hanging indent, no label on the first line.
        PrintLayout &layout = Session().PrintLayout;
        layout.thnr_gs = QStringLiteral("带实线");
        layout.thnr_sj = QStringLiteral("悬挂缩进");
        layout.dcthnrqz = QStringLiteral("0");
        layout.dwmc1.clear();
        layout.lb = QStringLiteral("旧类别");
        layout.blmc = QStringLiteral("会话标题");
        layout.leftmargin = 2.8;
        before = layout;
        // The category's own layout: dashed rules, a first-line indent, the first label, a
        // margin that is no number.
        IniFile ini(LayoutFilePath(QStringLiteral("_") + category()));
        ini.setValue(QStringLiteral("笔录内容设置"), QStringLiteral("thnr_gs"), QStringLiteral("带虚线"));
        ini.setValue(QStringLiteral("笔录内容设置"), QStringLiteral("thnr_sj"), QStringLiteral("首行缩进"));
        ini.setValue(QStringLiteral("其他设置"), QStringLiteral("dcthnrqz"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("页面设置"), QStringLiteral("leftmargin"), QStringLiteral("abc"));
        EXPECT_TRUE(ini.save());
        writeTemplate(UserFolderPath(QStringLiteral("导出模板")), category() + QStringLiteral("_x.docx"), QStringLiteral("X "));
        writeTemplate(UserFolderPath(QStringLiteral("导出模板")), category() + QStringLiteral("_s.docx"), QStringLiteral("S "));

        execSql(s.db(),
                QStringLiteral("INSERT INTO %1 (BLBH, BLMC, BLLB, THDX_XM, THCS, THDX_DW, THKSSJ, THJSSJ, YHBH, THNR) "
                               "VALUES ('N1', '张伟笔录', ?, ' 张伟 ', '2', '某公司', '2024-05-06 09:07:00', "
                               "'2024-05-06 10:30:00', 'admin', ?)")
                    .arg(kind().table),
                {QStringLiteral(" ") + category(), QStringLiteral("问：你好？\r\n答：好。")});
        if (statement())
            execSql(s.db(), QStringLiteral("UPDATE BLXX_CSBL SET CSWH = '陈字5号'"));
    }
    ~ListWordExport() override { UnregisterRecordWriter(QStringLiteral("word")); }

    const KindDescription &kind() const { return GetParam().kind(); }
    bool statement() const { return &kind() == &StatementKind(); }
    bool networkInquiry() const { return test::isNetworkInquiry(GetParam()); }
    QString category() const { return statement() ? QStringLiteral("陈述申辩笔录") : QStringLiteral("调查询问笔录"); }
    QString target(const char *name) const { return s.state.root.file(QStringLiteral("out/") + QString::fromUtf8(name)); }
    QStringList written() const { return QDir(s.state.root.file(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden); }

    static void writeTemplate(const QString &folder, const QString &name, const QString &mark)
    {
        QDir().mkpath(folder);
        ASSERT_TRUE(test::WriteFileBytes(folder + u'/' + name,
                                         test::MakeDocx(test::Para(mark + Placeholders) + test::Para(QStringLiteral("第二段")))));
    }
    RecordListWindow *openList()
    {
        RecordListWindow *list = s.open();
        if (networkInquiry())
            s.clickRow(0);
        return list;
    }
    void exportTo(RecordListWindow *list, const QString &path)
    {
        dialogs.choose(path);
        list->button(QStringLiteral("btnWORD"))->click();
    }
    QStringList shown() const { return s.state.messages.texts(); }

    ListSession s{kind(), GetParam().edition};
    PrintLayout before;
    test::ScriptedFileDialogs dialogs;
    test::RecordedDesktop desktop;
};
BILU_EDITOR_KINDS(ListWordExport);

} // namespace

TEST_P(ListWordExport, TheRecordIntoItsTemplateWithTheListsLayout)
{
    RecordListWindow *list = openList();
    ASSERT_TRUE(list->button(QStringLiteral("btnWORD"))->isEnabled());
    const QString out = target("导出.docx");
    exportTo(list, out);
    EXPECT_TRUE(shown().isEmpty()) << qPrintable(shown().join(u'\n'));
    const FileDialogRequest &request = dialogs.requests().last();
    const QString extension = office::LibreOffice().available() ? QStringLiteral("doc") : QStringLiteral("docx");
    EXPECT_EQ(request.fileName, QStringLiteral("张伟笔录-张伟20240506093015.") + extension);
    EXPECT_EQ(request.defaultSuffix, extension);
    EXPECT_EQ(desktop.opened, QStringList{out});
    EXPECT_FALSE(list->closing());

    // The newer lists read the category's layout (dashed rules, first-line indent, the first
    // label); the network inquiry list takes the session's and also fills its older table's
    // name of the person's unit. Either way the title is the record's category (the
    // category's layout file gives none), never the session's, and the first question
    // keeps its label (the template's last paragraph does not end with it).
    const QStringList paragraphs = office::DocxDocument::open(out).paragraphTexts();
    const QString xml = QString::fromUtf8(test::DocxPart(test::ReadFileBytes(out), QStringLiteral("word/document.xml")));
    if (networkInquiry()) {
        EXPECT_EQ(paragraphs, (QStringList{QStringLiteral("S 某某局|张伟|2|某公司|某公司|#CSWH|调查询问笔录"),
                                           QStringLiteral("第二段问：你好？"), QStringLiteral("答：好。")}));
        EXPECT_TRUE(xml.contains(QStringLiteral("w:hangingChars=\"200\"")));
    } else {
        const QString number = statement() ? QStringLiteral("陈字5号") : QStringLiteral("#CSWH");
        EXPECT_EQ(paragraphs, (QStringList{QStringLiteral("X 某某局|张伟|2|某公司|#THDX_DW|") + number + u'|' + category(),
                                           QStringLiteral("第二段问：你好？"), QStringLiteral("答：好。")}));
        EXPECT_TRUE(xml.contains(QStringLiteral("w:firstLineChars=\"200\"")));
    }

    // The session's layout is the same as before, also after a cancelled dialog.
    dialogs.choose(QString());
    list->button(QStringLiteral("btnWORD"))->click();
    const PrintLayout &after = Session().PrintLayout;
    EXPECT_EQ(after.thnr_gs, before.thnr_gs);
    EXPECT_EQ(after.thnr_sj, before.thnr_sj);
    EXPECT_EQ(after.dcthnrqz, before.dcthnrqz);
    EXPECT_EQ(after.lb, before.lb);
    EXPECT_EQ(after.blmc, before.blmc);
    EXPECT_EQ(after.leftmargin, before.leftmargin);
    EXPECT_EQ(written(), QStringList{QStringLiteral("导出.docx")});

    // A .wps target holds the Word 97 document LibreOffice renders with the filled text.
    if (GetParam().network() || !statement())
        return;
    office::LibreOffice office;
    if (!office.available())
        GTEST_SKIP() << "LibreOffice is not installed";
    exportTo(list, target("导出.wps"));
    const QString pdf = target("导出.pdf");
    ASSERT_TRUE(test::WriteFileBytes(pdf, office.convert(test::ReadFileBytes(target("导出.wps")), QStringLiteral("doc"),
                                                         QStringLiteral("pdf:writer_pdf_Export"))));
    QString text = test::PdfText(pdf);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QStringLiteral("X某某局|张伟|2|某公司|#THDX_DW|陈字5号|陈述申辩笔录"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("第二段问：你好？答：好。"))) << qPrintable(text);
}

// While LibreOffice converts, the list keeps painting under its busy label, refuses a second
// export and stays open; the failed conversion writes nothing.
TEST_P(ListWordExport, TheListPaintsWhileLibreOfficeConvertsOneExportAtATime)
{
    test::HeldOffice office;
    RecordListWindow *list = openList();
    auto *busy = list->findChild<QLabel *>(QStringLiteral("lblts"));
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    list->installEventFilter(&counter);

    int paintsAtStart = -1;
    bool checked = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!office.running())
            return;
        if (paintsAtStart < 0) {
            EXPECT_TRUE(busy->isVisible());
            list->button(QStringLiteral("btnWORD"))->click();
            list->close();
            paintsAtStart = counter.paints;
            list->update();
            return;
        }
        EXPECT_GT(counter.paints, paintsAtStart);
        EXPECT_TRUE(list->isVisible());
        checked = true;
        office.release();
    });
    during.start(20);
    exportTo(list, target("导出.doc"));
    during.stop();

    EXPECT_TRUE(checked);
    test::ExpectRefusalThenFailure(shown());
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_TRUE(written().isEmpty()) << qPrintable(written().join(u' '));
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(list->closing());
}

TEST_P(ListWordExport, MissingTemplateFailedFillAndNoOffice)
{
    // No template in the user's folder nor in local: the box, nothing written, the list stays.
    const QString local = ProgramFolder() + QStringLiteral("local/导出模板");
    for (const QString &folder : {UserFolderPath(QStringLiteral("导出模板")), local}) {
        for (const QString &file : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + u'/' + file);
    }
    RecordListWindow *list = openList();
    exportTo(list, target("导出.docx"));
    ASSERT_EQ(s.state.messages.shown().size(), 1);
    EXPECT_EQ(s.state.messages.shown().first().text, QStringLiteral("文件不存在，程序退出！"));
    EXPECT_EQ(s.state.messages.shown().first().icon, MsgIcon::Stop);
    EXPECT_FALSE(list->closing());
    s.state.messages.clear();

    // The network inquiry list's last resort: the general template of the month's talks.
    if (networkInquiry()) {
        writeTemplate(local, QStringLiteral("月谈话笔录_s.docx"), QStringLiteral("M "));
        exportTo(list, target("导出.docx"));
        EXPECT_TRUE(shown().isEmpty()) << qPrintable(shown().join(u'\n'));
        EXPECT_TRUE(office::DocxDocument::open(target("导出.docx")).paragraphTexts().first().startsWith(QStringLiteral("M 某某局")));
        QFile::remove(target("导出.docx"));
        desktop.opened.clear();
    }
    writeTemplate(local, category() + QStringLiteral("_x.docx"), QStringLiteral("X "));
    writeTemplate(local, category() + QStringLiteral("_s.docx"), QStringLiteral("S "));

    // A value the long date-times cannot do without: message 26 in the Word flavour's words,
    // no file, and the list closes.
    execSql(s.db(), QStringLiteral("UPDATE %1 SET THJSSJ = NULL").arg(kind().table));
    exportTo(list, target("导出.docx"));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().startsWith(QStringLiteral("连接服务器失败，错误原因："))) << qPrintable(shown().first());
    EXPECT_TRUE(shown().first().endsWith(QStringLiteral(":wst:3"))) << qPrintable(shown().first());
    EXPECT_TRUE(list->closing());
    s.state.messages.clear();

    // Without LibreOffice a .doc template cannot be read: the Word flavour's request to
    // install an office program, and the list closes; .docx is proposed.
    execSql(s.db(), QStringLiteral("UPDATE %1 SET THJSSJ = THKSSJ").arg(kind().table));
    const QString suffix = networkInquiry() ? QStringLiteral("_s") : QStringLiteral("_x");
    QFile::remove(UserFolderPath(QStringLiteral("导出模板/")) + category() + suffix + QStringLiteral(".docx"));
    QFile::remove(local + u'/' + category() + suffix + QStringLiteral(".docx"));
    writeTemplate(local, category() + suffix + QStringLiteral(".doc"), QStringLiteral("D "));
    office::libreOfficeSettings().program = target("no-soffice");
    list = openList();
    exportTo(list, target("导出.docx"));
    EXPECT_EQ(dialogs.requests().last().defaultSuffix, QStringLiteral("docx"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("连接服务器失败，错误原因：请先安装Microsoft office 2010 或者 WPS 2013 软件!")});
    EXPECT_TRUE(list->closing());
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// What each list fills where their tables differ; the rules shared with the previews are
// the document export's own tests.
TEST(ListDocumentExports, EachListsOwnPlaceholders)
{
    const ExportValues record = {{QStringLiteral("thcs"), QString()},
                                 {QStringLiteral("thdx_dw"), QStringLiteral("某公司")},
                                 {QStringLiteral("thdx_zjlx"), QStringLiteral("居民身份证")},
                                 {QStringLiteral("thdx_yb"), QStringLiteral("100000")},
                                 {QStringLiteral("cswh"), QString()},
                                 {QStringLiteral("today"), QStringLiteral("2024-05-06 09:30:15")}};
    const QString none = QStringLiteral("(none)");
    const QStringList placeholders = {QStringLiteral("#THCS"), QStringLiteral("#THDX_ZJLX"), QStringLiteral("#THDX_YB"),
                                      QStringLiteral("#THDX_GZDW"), QStringLiteral("#THDX_DW"), QStringLiteral("#CSWH")};
    const struct
    {
        const char *list;
        const DocumentExportDescription &description;
        QStringList values; // in the order of `placeholders`
    } rows[] = {
        {"standalone inquiry", InquiryListDocumentExport(EditionKind::Standalone),
         {QStringLiteral("    "), QStringLiteral("居民身份证"), QStringLiteral("100000"), QStringLiteral("某公司"), none, none}},
        {"network inquiry", InquiryListDocumentExport(EditionKind::Network),
         {QStringLiteral("    "), QStringLiteral("居民身份证"), QStringLiteral("100000"), QStringLiteral("某公司"),
          QStringLiteral("某公司"), none}},
        {"statement", StatementListDocumentExport(),
         {QStringLiteral("    "), QStringLiteral("居民身份证"), QStringLiteral("100000"), QStringLiteral("某公司"), none,
          QStringLiteral("       ")}},
    };
    for (const auto &row : rows) {
        const office::FillPlan plan = BuildExportPlan(row.description, record, ExportSettings(), ExportFlavour::Word);
        for (qsizetype i = 0; i < placeholders.size(); ++i) {
            const QString *value = plan.replacements.valueOf(placeholders[i]);
            EXPECT_EQ(value ? *value : none, row.values[i]) << row.list << " " << qPrintable(placeholders[i]);
        }
        EXPECT_TRUE(row.description.keepsWps) << row.list;
    }
    EXPECT_EQ(InquiryListDocumentExport(EditionKind::Network).fallbackTemplate, QStringLiteral("月谈话笔录"));
}
