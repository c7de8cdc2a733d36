// A new office prints the inspection, survey and hearing records as themselves: on the data
// root and the server as the first start leaves them, an officer the administrator added
// saves a record of each kind, previews it and exports the pages as PDF; each page carries
// the kind's own items and signature lines, none of the inquiry's.
#include "editor_fixture.h"
#include "support/docx_fixture.h"
#include "support/scripted_file_dialogs.h"

#include "records/editors/conversationedit.h"

#include "admin/useraccounts.h"
#include "core/inifile.h"
#include "platform/report/displaylist.h"
#include "print/previewprofile.h"
#include "print/ui/previewwindow.h"
#include "services/systeminfo.h"
#include "shell/login.h"

#include <QPushButton>
#include <QTemporaryDir>

using namespace bilu;

namespace {

struct KindPage
{
    const KindDescription &(*kind)();
    QList<std::pair<const char *, const char16_t *>> fields;   // what the officer types
    QList<const char16_t *> shown;                             // on the first page or at the end
};

const KindPage Pages[] = {
    {InspectionKind,
     {{"edtBLMC", u"南京某化工有限公司现场检查记录"}, {"edtJCWH", u"（宁）应急现记〔2024〕7号"},
      {"edtDWMC", u"南京某化工有限公司"}, {"edtXM", u"刘建国"}, {"edtQTCYRY", u"车间主任李明"}},
     {u"现场检查记录", u"（宁）应急现记〔2024〕7号", u"被检查单位：", u"南京某化工有限公司", u"检查场所：", u"在场人：",
      u"车间主任李明", u"被检查单位现场负责人（签名）："}},
    {SurveyKind,
     {{"edtBLMC", u"二车间中毒事故勘验笔录"}, {"edtKYR", u"王强"}, {"edtKYR_ZJHM", u"32010001"},
      {"edtDSR", u"刘建国"}, {"edtBYQR", u"孙立"}},
     {u"勘验笔录", u"勘验人：", u"王强", u"执法证号：", u"32010001", u"天气情况：", u"当事人：", u"刘建国", u"被邀请人：",
      u"孙立", u"其他说明：", u"勘验人（签名）："}},
    {HearingKind,
     {{"edtBLMC", u"南京某化工有限公司听证笔录"}, {"edtAJMC", u"未执行有限空间作业审批制度案"}, {"edtZCR", u"吴刚"},
      {"edtTZR", u"刘建国"}},
     {u"听证笔录", u"案件名称：", u"未执行有限空间作业审批制度案", u"听证时间：", u"主持人：", u"吴刚", u"申请人：",
      u"刘建国", u"主持人（签名）："}},
};

// The inquiry's page, which none of the three shows.
const char16_t *const InquiryTexts[] = {u"询问人：", u"被询问人：", u"住址：", u"被询问人（签名）"};

// Every text of every page, lines joined.
QString pageTexts(const QList<report::DisplayPage> &pages)
{
    QStringList texts;
    for (const report::DisplayPage &page : pages) {
        for (const report::DisplayItem &item : page.items)
            texts << item.lines << item.text;
    }
    return texts.join(u'\n');
}

class KindPages : public ::testing::TestWithParam<EditionKind>
{
};

} // namespace

TEST_P(KindPages, ANewOfficerPrintsEachKindWithItsOwnPage)
{
    const EditionKind edition = GetParam();
    const bool network = edition == EditionKind::Network;
    test::EditorSession session(edition);   // the data root and the server as set up, admin logged in
    const test::CleanState &state = session.state;
    const Edition ed(edition);
    QString error;

    // The administrator adds the officer; the officer logs in with the initial password.
    UserAccount officer;
    officer.number = QStringLiteral("0101");
    officer.name = QStringLiteral("李明");
    officer.deptNo = QStringLiteral("100000");
    officer.deptName = QStringLiteral("XX市应急管理局");
    ASSERT_EQ(UserAccounts(ed, QStringLiteral("admin")).insert(officer), AccountWrite::Done);
    if (!network) {
        ASSERT_TRUE(SeedUserFolder(officer.number, &error)) << error.toStdString();
    }
    ASSERT_EQ(LoginUser(ed, officer.number, SystemInfo().InitialPassword), LoginResult::LoggedIn)
        << state.messages.texts().join(u'|').toStdString();
    ASSERT_EQ(Session().UserFolder, officer.number);
    // One layout per category, the shipped ones among them.
    EXPECT_EQ(ReadIniString(UserFolderPath(QStringLiteral("sys/dwsz.ini")), QStringLiteral("UnitInfo"), QStringLiteral("print_ys")),
              QStringLiteral("1"));

    QTemporaryDir dir;
    test::ScriptedFileDialogs dialogs;
    for (const KindPage &page : Pages) {
        const KindDescription &kind = page.kind();
        SCOPED_TRACE(kind.kindName.toStdString());
        PrintRecordReader reader;
        setRecordPreviewOpener([&](const PreviewProfile &, EditionKind, PrintRecordReader record, QWidget *) {
            reader = std::move(record);
        });
        RecordEditorWindow *w = session.open(kind);
        for (const auto &[field, text] : page.fields)
            w->form()->setText(QLatin1String(field), QString::fromUtf16(text));
        w->conversation()->setPlainText(QStringLiteral("问：现场有何情况？\n答：二车间3号反应釜已停用。"));
        qobject_cast<QPushButton *>(w->widget(QStringLiteral("btnPrint")))->click();
        setRecordPreviewOpener({});
        ASSERT_TRUE(reader) << state.messages.texts().join(u'|').toStdString();

        PreviewWindow preview(*kind.preview, edition, reader);
        preview.show();
        const QString shown = pageTexts(preview.document().pages());
        const QString pdf = dir.filePath(kind.key + QStringLiteral(".pdf"));
        dialogs.choose(pdf);
        preview.ToolButton11Click();
        QString exported = test::PdfText(pdf);
        exported.remove(u' ');
        ASSERT_FALSE(exported.isEmpty());
        for (const char16_t *text : page.shown) {
            EXPECT_TRUE(shown.contains(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
            EXPECT_TRUE(exported.contains(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
        }
        for (const char16_t *text : InquiryTexts) {
            EXPECT_FALSE(shown.contains(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
            EXPECT_FALSE(exported.contains(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
        }
        preview.close();
    }
    EXPECT_TRUE(state.messages.shown().isEmpty()) << state.messages.texts().join(u'|').toStdString();
}

BILU_BOTH_EDITIONS(KindPages);
