// The report editor on both databases with the test office window: the fill for an
// enterprise with every column, blank columns and none; saves of new reports, changes and
// copies; stored documents that cannot be opened; the owner rule; the names it proposes.
#include "reports_fixture.h"

#include "parties/reports/reportfill.h"
#include "parties/reports/reportstore.h"

#include "platform/office/reportcontainer.h"

#include "support/text_arrival.h"

using namespace bilu;
using namespace bilu::test;

namespace {

// Kept in the same order as EnterpriseColumns below: index i of one is filled from index i of the
// other, although the names differ, e.g. #FR_LXDH from QYFR_LXDH.
const QStringList EnterprisePlaceholders = {"#QYMC",  "#DJRQ",  "#CLRQ",    "#SSHY",   "#JJLX",      "#QYDZ",   "#AQJB",
                                            "#QYFR",  "#FR_LXDH", "#FR_ZW",  "#JGDM",   "#ZGRS",      "#TSGZRS", "#AQGLJG",
                                            "#JG_RS", "#JG_LXDH", "#AQJG_FZR", "#JG_FZRDH", "#JG_FZRGZNX"};
const QStringList EnterpriseColumns = {"QYMC",   "DJRQ",      "CLRQ",      "SSHY",     "JJLX",       "QYDZ",   "AQJB",
                                       "QYFR",   "QYFR_LXDH", "QYFR_ZW",   "JGDM",     "ZGRS",       "TSGZRS", "AQGLJG",
                                       "AQGLJG_RS", "AQGLJG_LXDH", "AQJG_FZR", "AQJG_FZRDH", "AQJG_FZRGZNX"};

// A template with every placeholder, one per paragraph after a label, the unit ones in one
// paragraph, one written in lower case, one split over two runs, and "#QYMC" in the header.
QByteArray reportTemplate()
{
    // The unit paragraph puts #DW next to the longer placeholders it begins. The split paragraph
    // holds "#JG_" and "RS" in separate runs with different formatting, so the fill must match
    // across runs.
    QString body = Para(QStringLiteral("日期:#yyyymmdd"))
                   + Para(QStringLiteral("单位:#DWMC|#DWJC|#BADW|#DW1|#DWQC|#DW|"))
                   + Para(QStringLiteral("小写:#qymc"))
                   + QStringLiteral("<w:p><w:r><w:t>分开:#JG_</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>RS</w:t></w:r></w:p>");
    // Each enterprise placeholder then gets its own paragraph, labelled with its name without '#',
    // e.g. "QYMC:#QYMC".
    for (const QString &p : EnterprisePlaceholders)
        body += Para(p.mid(1) + u':' + p);
    // The header also holds #QYMC, which lets the tests check that headers stay unfilled.
    return MakeDocx(body, QStringLiteral("页眉#QYMC"));
}

// The paragraphs the template becomes, given each enterprise placeholder's value.
QStringList expectedParagraphs(const QStringList &values)
{
    // The first lines come from the session, not the enterprise. In the unit line #DWQC becomes
    // empty, and each longer placeholder is filled whole rather than as #DW followed by a rest.
    // The lower-case #qymc takes values[0], the QYMC value, and the split #JG_RS takes values[14].
    QStringList out{QStringLiteral("日期:2024年5月6日"),
                    QStringLiteral("单位:XX市应急管理局|XX应急局|XX应急局|安全生产执法支队||XX市应急管理局|"),
                    QStringLiteral("小写:") + values[0], QStringLiteral("分开:") + values[14]};
    // Then one "label:value" line per placeholder, in template order.
    for (int i = 0; i < EnterprisePlaceholders.size(); ++i)
        out << EnterprisePlaceholders[i].mid(1) + u':' + values[i];
    return out;
}

QString blanks(int n)
{
    // A run of n spaces, the form a blank or missing value takes in the filled document.
    return QString(n, u' ');
}

class ReportEditorScreen : public ::testing::TestWithParam<EditionKind>
{
protected:
    ReportSession session{GetParam()};
    EditionKind edition = GetParam();

    // Counts stored reports, so each save test can tell a new row from a changed one.
    int reports() const { return session.count(QStringLiteral("SELECT COUNT(*) FROM WSBG")); }
    // Dereferences the lookup, so callers must pass a number that exists.
    StoredReport stored(const QString &xh) { return *ReportStore(session.db(), edition).loadByNumber(xh); }
    QStringList storedParagraphs(const QString &xh)
    {
        // Unwraps the stored WJNR container back to .docx bytes and reads its paragraph texts.
        return office::DocxDocument::fromBytes(office::UnwrapDocument(stored(xh).WJNR).bytes, QStringLiteral("WJNR"))
            .paragraphTexts();
    }
    // The officer edits the working copy and saves it there.
    static void editAndSave(const ReportEditor *editor, const QString &added)
    {
        // ASSERT_TRUE is allowed only in a function returning void. The appended paragraph is how
        // later checks recognise which save reached the database.
        const QString copy = editor->document()->workingCopy();
        office::DocxDocument doc = office::DocxDocument::open(copy);
        doc.append({QString(), added});
        ASSERT_TRUE(WriteFileBytes(copy, doc.toBytes()));
    }
};

TEST_P(ReportEditorScreen, TheTemplateIsFilledForAnEnterpriseWithEveryColumnBlankColumnsOrNone)
{
    const QByteArray tmpl = reportTemplate();
    // addTemplate returns the template's path, used to check the file stays byte for byte the
    // same.
    const QString path = session.addTemplate(QStringLiteral("CF02责令改正指令书.docx"), tmpl);

    QList<std::pair<QString, QVariant>> full, blank;
    QStringList fullValues, blankValues, noneValues;
    // Expected space counts per placeholder for the blank-row and no-row cases, indexed like
    // EnterpriseColumns. noneValues serves both cases that have no enterprise row.
    const int emptyBlanks[] = {4, 7, 7, 3, 3, 0, 3, 7, 7, 3, 3, 3, 3, 3, 7, 3, 3, 7, 7};
    const int noneBlanks[] = {7, 7, 7, 7, 3, 3, 3, 3, 3, 3, 7, 3, 0, 3, 3, 7, 7, 4, 4};
    for (int i = 0; i < EnterpriseColumns.size(); ++i) {
        const QString column = EnterpriseColumns[i];
        // The two date columns hold dates and are expected in year-month-day form with Chinese
        // units. In the blank row they are null.
        if (column == u"DJRQ" || column == u"CLRQ") {
            full.append({column, column == u"DJRQ" ? QDate(2020, 1, 2) : QDate(2019, 11, 30)});
            fullValues << (column == u"DJRQ" ? QStringLiteral("2020年1月2日") : QStringLiteral("2019年11月30日"));
            blank.append({column, QVariant()});
        } else {
            full.append({column, QStringLiteral("  %1值 ").arg(column)}); // trimmed in the document
            fullValues << column + QStringLiteral("值");
            // The other blank columns hold only spaces.
            blank.append({column, QStringLiteral("  ")});
        }
        blankValues << blanks(emptyBlanks[i]);
        noneValues << blanks(noneBlanks[i]);
    }
    // QYNONE is never added, so that case has no row to read.
    session.addEnterprise(QStringLiteral("QYFULL"), full);
    session.addEnterprise(QStringLiteral("QYBLANK"), blank);

    const struct
    {
        const char *what;
        QString qybh;
        QStringList values;
    } cases[] = {{"every column", QStringLiteral("QYFULL"), fullValues},
                 {"blank columns", QStringLiteral("QYBLANK"), blankValues},
                 {"no enterprise row", QStringLiteral("QYNONE"), noneValues},
                 {"no enterprise number", QString(), noneValues}};
    for (const auto &c : cases) {
        std::unique_ptr<ReportEditor> editor(makeEditor(edition, {QStringLiteral("CF02责令改正指令书.docx"), c.qybh, {}, {}}));
        ASSERT_TRUE(editor->FormShow()) << c.what << session.state.messages.lastText().toStdString();
        const QString copy = editor->document()->workingCopy();
        // The office window was handed the working copy, not the template.
        EXPECT_EQ(FakeOfficeWindow::log().opened.last(), copy) << c.what;
        // The working copy must not be readable by group or others.
        EXPECT_EQ(QFileInfo(copy).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0) << c.what;
        EXPECT_EQ(ReportSession::paragraphsOf(copy), expectedParagraphs(c.values)) << c.what;
        // Headers are not searched, and the template stays as it was.
        EXPECT_EQ(DocxPart(ReadFileBytes(copy), QStringLiteral("word/header1.xml")),
                  DocxPart(tmpl, QStringLiteral("word/header1.xml")))
            << c.what;
        EXPECT_EQ(ReadFileBytes(path), tmpl) << c.what;

        // ToolButton2 closes the document, and the working copy is deleted with it.
        editor->ToolButton2->click();
        EXPECT_FALSE(editor->hasDocument()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(copy)) << c.what;
    }
    // One close per case, four in all.
    EXPECT_EQ(FakeOfficeWindow::log().closed, 4);
    EXPECT_TRUE(session.state.messages.shown().isEmpty());
    EXPECT_EQ(reports(), 0); // closing stores nothing
}

TEST_P(ReportEditorScreen, ANewReportSavedTwiceIsOneRowAndACopySavedTwiceIsTwo)
{
    session.addTemplate(QStringLiteral("CF02责令改正指令书.docx"), reportTemplate());
    session.addEnterprise(QStringLiteral("QY1"), {{QStringLiteral("QYMC"), QStringLiteral("甲公司")}});
    session.addEnterprise(QStringLiteral("QY2"), {{QStringLiteral("QYMC"), QStringLiteral("乙公司")}});

    std::unique_ptr<ReportEditor> editor(makeEditor(edition, {QStringLiteral("CF02责令改正指令书.docx"), QStringLiteral("QY1"), {}, {}}));
    ASSERT_TRUE(editor->FormShow());
    // The edit happens before the save, so the stored document must be the edited working copy.
    editAndSave(editor.get(), QStringLiteral("第一次修改"));
    // The prompt proposes the template's name without C, F, S and digits.
    QString proposed;
    // WhenModal answers the next ReportNamePrompt, so it is set before the click that opens the
    // prompt. FlatButton3 accepts.
    WhenModal<ReportNamePrompt>([&](ReportNamePrompt *prompt) {
        proposed = prompt->edtWJMC->text();
        EXPECT_EQ(prompt->edtWH->text(), QString());
        // Entered with blanks around it; the check below shows it stored trimmed.
        prompt->edtWH->setText(QStringLiteral(" 应急字[2024]1号 "));
        prompt->FlatButton3->click();
    });
    editor->tbSaveDBClick();
    // "CF02" is dropped from the template name and the extension is kept.
    EXPECT_EQ(proposed, QStringLiteral("责令改正指令书.docx"));
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("保存成功"));
    // The first save gives the editor its report number, and later saves reuse it.
    const QString number = editor->ReportNo;
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(stored(number).texts.WH, QStringLiteral("应急字[2024]1号"));
    EXPECT_EQ(stored(number).QYBH, QStringLiteral("QY1"));
    EXPECT_TRUE(storedParagraphs(number).contains(QStringLiteral("第一次修改")));

    // The second save changes that row; closing the prompt by its frame keeps the texts.
    editAndSave(editor.get(), QStringLiteral("第二次修改"));
    // The prompt shows the number entered last time. reject() closes it, and the save still goes
    // ahead with the kept texts.
    WhenModal<ReportNamePrompt>([&](ReportNamePrompt *prompt) {
        EXPECT_EQ(prompt->edtWH->text(), QStringLiteral("应急字[2024]1号"));
        prompt->reject();
    });
    editor->tbSaveDBClick();
    EXPECT_EQ(reports(), 1);
    // Same number, still one row.
    EXPECT_EQ(editor->ReportNo, number);
    EXPECT_TRUE(storedParagraphs(number).contains(QStringLiteral("第二次修改")));
    EXPECT_EQ(stored(number).texts.WJM, QStringLiteral("责令改正指令书.docx"));
    editor.reset();

    // Opened from the query to change it: number and enterprise stay, the text is the stored one.
    editor.reset(makeEditor(edition, {{}, QStringLiteral("QY1"), QStringLiteral("2"), number}));
    ASSERT_TRUE(editor->FormShow());
    // ReportFile is taken from the stored WJM.
    EXPECT_EQ(editor->ReportFile, QStringLiteral("责令改正指令书.docx"));
    EXPECT_TRUE(ReportSession::paragraphsOf(editor->document()->workingCopy()).contains(QStringLiteral("第二次修改")));
    EXPECT_EQ(ReportSession::paragraphsOf(editor->document()->workingCopy()),
              storedParagraphs(number)); // no placeholder is filled on load
    // Renaming on this save changes WJM of the same row.
    answerPrompt(QStringLiteral("改名报告"), QStringLiteral("文号"));
    editor->tbSaveDBClick();
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(stored(number).texts.WJM, QStringLiteral("改名报告"));
    EXPECT_EQ(stored(number).QYBH, QStringLiteral("QY1"));
    // Loaded and stored again, the document keeps its text.
    EXPECT_TRUE(storedParagraphs(number).contains(QStringLiteral("第二次修改")));
    editor.reset();

    // Copied to another enterprise: every save is a new report of that enterprise.
    editor.reset(makeEditor(edition, {{}, QStringLiteral("QY2"), QStringLiteral("9"), number}));
    ASSERT_TRUE(editor->FormShow());
    QString copyProposed;
    WhenModal<ReportNamePrompt>([&](ReportNamePrompt *prompt) {
        // A copy proposes the stored name as it stands, with nothing dropped.
        copyProposed = prompt->edtWJMC->text();
        prompt->FlatButton3->click();
    });
    editor->tbSaveDBClick();
    // The second save of the copy is again a new row: three in total, two of them for QY2.
    answerPrompt(QStringLiteral("第二份"));
    editor->tbSaveDBClick();
    EXPECT_EQ(copyProposed, QStringLiteral("改名报告"));
    EXPECT_EQ(reports(), 3);
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM WSBG WHERE QYBH = 'QY2'")), 2);
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(DISTINCT XH) FROM WSBG")), 3);
    EXPECT_EQ(stored(number).texts.WJM, QStringLiteral("改名报告"));
    EXPECT_TRUE(storedParagraphs(editor->ReportNo).contains(QStringLiteral("第二次修改")));
}

TEST_P(ReportEditorScreen, AStoredBlobThatIsNoDocumentIsReportedAndTheEditorStaysOpen)
{
    ReportStore store(session.db(), edition);
    const ReportUser admin{QStringLiteral("admin"), Session().CurrentDeptNo};
    // A blob that begins like a zip signature but holds no container.
    const StoredReport bad = store.insert(QStringLiteral("QY1"), {QStringLiteral("坏文书"), {}, {}}, "PK\3\4 not a container", admin);
    // A correctly wrapped document with its last ten bytes cut off.
    const QByteArray truncated = office::WrapDocument({office::DocumentFormat::Docx, MakeDocx(Para(QStringLiteral("x")))}).chopped(10);
    const StoredReport cut = store.insert(QStringLiteral("QY1"), {QStringLiteral("截断"), {}, {}}, truncated, admin);

    for (const StoredReport &r : {bad, cut}) {
        session.state.messages.clear();
        std::unique_ptr<ReportEditor> editor(makeEditor(edition, {{}, QStringLiteral("QY1"), QStringLiteral("2"), r.XH}));
        // Loading fails, yet FormShow still returns true.
        EXPECT_TRUE(editor->FormShow()); // the editor stays open
        EXPECT_FALSE(editor->hasDocument());
        EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("连接服务器失败，错误原因：Invalid stream format"));
        // A save without a document fails and keeps number and enterprise.
        answerPrompt(QStringLiteral("名"));
        editor->tbSaveDBClick();
        EXPECT_TRUE(session.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
        EXPECT_EQ(editor->ReportNo, r.XH);
        EXPECT_EQ(editor->ReportQYBH, QStringLiteral("QY1"));
    }
    // The failed saves neither added nor overwrote anything.
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(store.loadById(bad.id)->texts.WJM, QStringLiteral("坏文书"));
    // No office window opens for a document that could not be read.
    EXPECT_TRUE(FakeOfficeWindow::log().opened.isEmpty());
}

TEST_P(ReportEditorScreen, MissingFilesAndOfficeCloseOnlyTheEditor)
{
    session.addTemplate(QStringLiteral("模板.docx"), reportTemplate());
    // A file outside the template folder named by a relative path, or missing anywhere.
    WriteFileBytes(session.templateFolder() + QStringLiteral("/../外面.docx"), reportTemplate());
    for (const QString &name : {QStringLiteral("没有.docx"), QStringLiteral("../外面.docx"), QStringLiteral("/nowhere/x.docx")}) {
        session.state.messages.clear();
        ReportRequest request{name, QString(), {}, {}};
        // ShowReportEditor reports the failure itself, and each of the three names gives exactly
        // one message.
        ShowReportEditor(Edition(edition), request);
        EXPECT_EQ(session.state.messages.texts(), QStringList{QStringLiteral("连接服务器失败，错误原因：文件不存在!")})
            << name.toStdString();
    }
    // A chosen document by its full path opens; one that is no Word document is reported.
    std::unique_ptr<ReportEditor> editor(makeEditor(edition, {session.templateFolder() + QStringLiteral("/模板.docx"), {}, {}, {}}));
    EXPECT_TRUE(editor->FormShow());
    const QString fake = session.templateFolder() + QStringLiteral("/假的.doc");
    WriteFileBytes(fake, "plain text");
    // A file named .doc that holds plain text makes FormShow return false.
    editor.reset(makeEditor(edition, {fake, {}, {}, {}}));
    session.state.messages.clear();
    EXPECT_FALSE(editor->FormShow());
    EXPECT_TRUE(session.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));

    // No office application at all.
    office::officeWindowFactory() = {};
    office::libreOfficeSettings().program = QStringLiteral("/nonexistent/soffice");
    session.state.messages.clear();
    ShowReportEditor(Edition(edition), {QStringLiteral("模板.docx"), {}, {}, {}});
    EXPECT_EQ(session.state.messages.texts(), QStringList{QStringLiteral("连接服务器失败，错误原因：请先安装最新 WPS 软件!")});
    // The only opening is the full-path one above.
    EXPECT_EQ(FakeOfficeWindow::log().opened.size(), 1);
}

TEST_P(ReportEditorScreen, AnOfficerNeitherChangesNorDeletesAnotherOfficersReport)
{
    ReportStore store(session.db(), edition);
    const QByteArray doc = office::WrapDocument({office::DocumentFormat::Docx, MakeDocx(Para(QStringLiteral("原文")))});
    // Added by u2 before the session switches to u1.
    const StoredReport theirs = store.insert(QStringLiteral("QY1"), {QStringLiteral("别人的"), {}, {}}, doc, {QStringLiteral("u2"), {}});
    session.logInAs(QStringLiteral("u1"));

    std::unique_ptr<ReportEditor> editor(makeEditor(edition, {{}, QStringLiteral("QY1"), QStringLiteral("2"), theirs.XH}));
    ASSERT_TRUE(editor->FormShow());
    // Saving over another officer's report with "2" gives the owner message and leaves WJM
    // unchanged.
    answerPrompt(QStringLiteral("我改的"));
    editor->tbSaveDBClick();
    EXPECT_TRUE(session.state.messages.lastText().contains(QStringLiteral("不属于当前用户")));
    EXPECT_EQ(store.loadById(theirs.id)->texts.WJM, QStringLiteral("别人的"));
    // Deleting it as u1 throws.
    EXPECT_THROW(store.remove(theirs.id, {QStringLiteral("u1"), {}}), Error);
    EXPECT_EQ(reports(), 1);
    // He may copy it as a report of his own.
    editor.reset(makeEditor(edition, {{}, QStringLiteral("QY1"), QStringLiteral("9"), theirs.XH}));
    ASSERT_TRUE(editor->FormShow());
    answerPrompt(QStringLiteral("我的副本"));
    editor->tbSaveDBClick();
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(stored(editor->ReportNo).YHBH, QStringLiteral("u1"));
}

BILU_PARTIES_BOTH_EDITIONS(ReportEditorScreen);

} // namespace

TEST(ReportNames, TheNamesProposedForSavesFollowTheTemplatesName)
{
    // Upper-case C, F and S and all digits are removed, while lower-case c, f and s stay. In
    // "cfs小写Scf.DOCX" only the S and the C of "DOCX" go.
    EXPECT_EQ(ReducedReportName(QStringLiteral("CF02责令改正指令书.doc")), QStringLiteral("责令改正指令书.doc"));
    EXPECT_EQ(ReducedReportName(QStringLiteral("2023年检查报告")), QStringLiteral("年检查报告"));
    EXPECT_EQ(ReducedReportName(QStringLiteral("cfs小写Scf.DOCX")), QStringLiteral("cfs小写cf.DOX"));
    const QDateTime at(QDate(2024, 3, 1), QTime(9, 5, 7));
    // The name is reduced and ".doc" removed. The time is appended as year, month, day, hour,
    // minute and second without separators, then ".doc" is added back. A name without the
    // extension gets none.
    EXPECT_EQ(SaveAsFileName(QStringLiteral("责令改正指令书.doc"), at), QStringLiteral("责令改正指令书20240301090507.doc"));
    EXPECT_EQ(SaveAsFileName(QStringLiteral("CF02报告"), at), QStringLiteral("报告20240301090507"));
    // Every occurrence of the extension goes.
    EXPECT_EQ(SaveAsFileName(QStringLiteral("a.doc.doc"), at), QStringLiteral("a20240301090507.doc"));
}

TEST(ReportNamePrompt, TextArrivesTypedPastedOrByInputMethodAndIsStoredTrimmed)
{
    CleanState state;
    // The same checks run for each way text can reach a field.
    for (const Arrival how : {Arrival::Typed, Arrival::Pasted, Arrival::InputMethod}) {
        ReportTexts texts{QStringLiteral("旧名"), QStringLiteral("旧号"), QString()};
        ReportNamePrompt prompt(Edition::network(), texts);
        EXPECT_EQ(prompt.edtWJMC->text(), QStringLiteral("旧名"));
        // Blanks around the name are trimmed on accept. edtWH is untouched and keeps its old text.
        retype(prompt.edtWJMC, QStringLiteral(" 检查报告 "), how);
        retype(prompt.edtBZ, QStringLiteral("备注一"), how);
        prompt.FlatButton3->click();
        EXPECT_EQ(texts.WJM, QStringLiteral("检查报告"));
        EXPECT_EQ(texts.WH, QStringLiteral("旧号"));
        EXPECT_EQ(texts.BZ, QStringLiteral("备注一"));
    }
    ReportTexts empty;
    // With empty texts the prompt shows default name and number texts, and reject() leaves the
    // texts empty.
    ReportNamePrompt prompt(Edition::standalone(), empty);
    EXPECT_EQ(prompt.edtWJMC->text(), QStringLiteral("XXX-文书报告"));
    EXPECT_EQ(prompt.edtWH->text(), QStringLiteral("XX字[202300XX]号"));
    prompt.reject();
    EXPECT_TRUE(empty.WJM.isEmpty());
}
