/*
 * Tests the record content viewers. ParticularsSentence turns a row's person fields into one
 * sentence, using only the fields that are present. A viewer opened through EditorRegistry shows
 * the record's name, the kind-specific lines and the conversation, or the mask text. It also
 * copies the row's SFJM value into the kind's shared ViewEnciphered. openViewer returns an already
 * open viewer unchanged, so each test deletes the viewer before it expects a fresh read.
 * SharedContentView instead shows the lines held in the global ShareView. The parameterised tests
 * run once per edition.
 */
#include "editor_fixture.h"

#include "records/editors/contentviewer.h"

#include "platform/db/sql.h"

#include <QPlainTextEdit>
#include <QSqlField>

using namespace bilu;
using test::EditorSession;

namespace {

// Builds a record whose string fields appear in the given order; a column that is not listed is
// simply absent from the record, which is how the cases leave pieces out.
QSqlRecord row(const QList<std::pair<const char *, QString>> &values)
{
    QSqlRecord record;
    for (const auto &[name, value] : values) {
        QSqlField field(QLatin1String(name), QMetaType(QMetaType::QString));
        field.setValue(value);
        record.append(field);
    }
    return record;
}

// The parameter is the edition; BILU_BOTH_EDITIONS at the end of the file instantiates it for
// Network and Standalone.
class ContentViewer : public ::testing::TestWithParam<EditionKind>
{
};

} // namespace

TEST(ContentViewer, ParticularsSentenceHasOnlyThePiecesPresent)
{
    // The cases show the rules: the name is trimmed (" 张三 " becomes "张三"); a date with a time,
    // "1980-05-03 00:00:00", still gives "1980年05月03日出生"; an unparsable date drops its whole
    // piece; pieces are joined with "，".
    struct Case { QList<std::pair<const char *, QString>> values; QString sentence; };
    const QList<Case> cases = {
        {{{"thdx_xm", QStringLiteral("张三")}}, QStringLiteral("张三")},
        {{{"thdx_xm", QStringLiteral("张三")}, {"thdx_csrq", QStringLiteral("1980-05-03")}},
         QStringLiteral("张三，1980年05月03日出生")},
        {{{"thdx_xm", QStringLiteral(" 张三 ")}, {"thdx_cym", QStringLiteral("张小三")}, {"thdx_xb", QStringLiteral("男")},
          {"thdx_csrq", QStringLiteral("1980-05-03 00:00:00")}, {"thdx_mz", QStringLiteral("汉族")},
          {"thdx_zzmm", QStringLiteral("群众")}, {"thdx_xl", QStringLiteral("大学本科")}, {"thdx_jg", QStringLiteral("江苏南京")},
          {"thdx_zw", QStringLiteral("安全员")}, {"thdx_jtzz", QStringLiteral("南京市某路1号")},
          {"thdx_lxfs", QStringLiteral("13800000000")}},
         QStringLiteral("张三，曾用名张小三，男，1980年05月03日出生，汉族，群众，大学本科文化程度，籍贯江苏南京，"
                        "职务安全员，家住南京市某路1号，联系方式13800000000")},
        {{{"thdx_xm", QStringLiteral("李四")}, {"thdx_csrq", QStringLiteral("不是日期")}, {"thdx_xb", QStringLiteral("女")}},
         QStringLiteral("李四，女")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParticularsSentence(row(c.values)), c.sentence);
}

TEST_P(ContentViewer, ShowsTheRecordOrItsMaskAndPublishesTheFlag)
{
    EditorSession session(GetParam());
    const QSqlDatabase db = session.db();
    // Row 1 is plain (SFJM 0), carries particulars and a CRLF conversation, and has its single ?
    // bound to that conversation.
    execSql(db, QStringLiteral("INSERT INTO BLXX (BLBH, BLMC, BLLB, thdx_xm, thdx_xb, thdx_csrq, THNR, SFJM, YHBH) "
                               "VALUES ('1', '关于核实情况的笔录', '调查询问笔录', '张三', '男', '1980-05-03', ?, 0, 'admin')"),
            {QStringLiteral("问：你好？\r\n答：好。")});
    // Row 2 is enciphered (SFJM 1); its content must never be shown.
    execSql(db, QStringLiteral("INSERT INTO BLXX (BLBH, BLMC, THNR, SFJM, YHBH) VALUES ('2', '密', 'ABCDEF', 1, 'admin')"));
    // The id column is assigned by the database, so rows are found again by their BLBH.
    const auto id = [&](const char *blbh) {
        return selectValue(db, QStringLiteral("SELECT id FROM BLXX WHERE BLBH = ?"), {QLatin1String(blbh)}).toString();
    };
    // This is held by reference so that later checks see the flag each viewer writes.
    EditorShared &shared = EditorRegistry::shared(InquiryKind(), GetParam());

    RecordContentView *view = EditorRegistry::openViewer(InquiryKind(), GetParam(), id("2"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("笔录内容查看"));
    EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
    // An enciphered row shows only the mask line, in place of every other part.
    EXPECT_EQ(view->myMemo()->toPlainText(), QStringLiteral("****************内容已加密*******************"));
    EXPECT_EQ(shared.ViewEnciphered, 1);
    // The inquiry viewer's font is 16 px in the Network edition and 15 px in Standalone.
    EXPECT_EQ(view->myMemo()->font().pixelSize(), GetParam() == EditionKind::Network ? 16 : 15);

    // An open viewer keeps its record; a new one reads the row then chosen.
    EXPECT_EQ(EditorRegistry::openViewer(InquiryKind(), GetParam(), id("1")), view);
    EXPECT_EQ(view->myMemo()->toPlainText(), QStringLiteral("****************内容已加密*******************"));
    delete view;
    view = EditorRegistry::openViewer(InquiryKind(), GetParam(), id("1"));
    // The layout is BLMC, a blank line, the name, ":" and BLLB, a blank line, the particulars
    // sentence, a blank line, then the conversation with CRLF turned into \n.
    EXPECT_EQ(view->myMemo()->toPlainText(), QStringLiteral("关于核实情况的笔录\n\n张三:调查询问笔录\n\n"
                                                            "张三，男，1980年05月03日出生\n\n问：你好？\n答：好。"));
    EXPECT_EQ(shared.ViewEnciphered, 0);
    delete view;

    // A row that is gone leaves the viewer empty.
    view = EditorRegistry::openViewer(InquiryKind(), GetParam(), QStringLiteral("999"));
    EXPECT_TRUE(view->myMemo()->toPlainText().isEmpty());
    delete view;
}

TEST_P(ContentViewer, EveryOtherKindShowsNameBlankLinesAndConversation)
{
    EditorSession session(GetParam());
    const QSqlDatabase db = session.db();
    const QString mask = QStringLiteral("****************内容已加密*******************");
    struct Case
    {
        const KindDescription &kind;
        QString viewer;
        QString blank; // the line breaks between the name and the conversation
    };
    // In the Standalone edition the viewers' object names carry the "_bd" suffix.
    const QString suffix = GetParam() == EditionKind::Network ? QString() : QStringLiteral("_bd");
    const QList<Case> cases = {
        {StatementKind(), QStringLiteral("frmBLXX_NRCK_CSBL"), QStringLiteral("\n\n\n\n\n")},
        {InspectionKind(), QStringLiteral("frmBLXX_NRCK_JCBL"), QStringLiteral("\n\n\n\n")},
        {SurveyKind(), QStringLiteral("frmBLXX_NRCK_KYBL"), QStringLiteral("\n\n\n\n\n")},
        {HearingKind(), QStringLiteral("frmBLXX_NRCK_TZBL"), QStringLiteral("\n\n\n\n\n")},
    };
    for (const Case &c : cases) {
        const QString table = c.kind.table;
        // The name is padded with spaces so that the checks show it is trimmed. The conversation
        // ends with CRLF, and the expected text at the end has no trailing break.
        const auto insert = [&](const char *blbh, const QVariant &flag) {
            execSql(db, QStringLiteral("INSERT INTO %1 (BLBH, BLMC, THNR, SFJM, YHBH) VALUES (?, ?, ?, ?, 'admin')").arg(table),
                    {QLatin1String(blbh), QStringLiteral(" 某某笔录 "), QStringLiteral("问：甲？\r\n答：乙。\r\n"), flag});
            return selectValue(db, QStringLiteral("SELECT id FROM %1 WHERE BLBH = ?").arg(table), {QLatin1String(blbh)})
                .toString();
        };
        // SFJM is NULL, 1 and 2 for the three rows, so all three flag cases are covered.
        const QString plain = insert("1", QVariant());
        const QString enciphered = insert("2", 1);
        const QString marked = insert("3", 2);
        EditorShared &shared = EditorRegistry::shared(c.kind, GetParam());

        // Without a flag: the name, the kind's empty lines, the conversation.
        RecordContentView *view = EditorRegistry::openViewer(c.kind, GetParam(), plain);
        EXPECT_EQ(view->objectName(), c.viewer + suffix);
        // These kinds use 15 px in both editions, unlike the inquiry viewer in Network.
        EXPECT_EQ(view->myMemo()->font().pixelSize(), 15);
        EXPECT_EQ(view->myMemo()->toPlainText(), QStringLiteral("某某笔录") + c.blank + QStringLiteral("问：甲？\n答：乙。"))
            << qPrintable(table);
        // A NULL flag is published as 0.
        EXPECT_EQ(shared.ViewEnciphered, 0);
        delete view;
        // Enciphered: the mask line alone; another flag masks only the conversation.
        view = EditorRegistry::openViewer(c.kind, GetParam(), enciphered);
        EXPECT_EQ(view->myMemo()->toPlainText(), mask) << qPrintable(table);
        EXPECT_EQ(shared.ViewEnciphered, 1);
        delete view;
        view = EditorRegistry::openViewer(c.kind, GetParam(), marked);
        EXPECT_EQ(view->myMemo()->toPlainText(), QStringLiteral("某某笔录") + c.blank + mask) << qPrintable(table);
        // Flag 2 is copied through as-is and masks only the conversation, keeping the name and the
        // blank lines.
        EXPECT_EQ(shared.ViewEnciphered, 2);
        delete view;
    }
}

TEST(ContentViewer, SharedContentIsShownAsHandedOver)
{
    // ShareView holds an identifier and the lines; the viewer joins the lines with \n.
    ShareView() = {QStringLiteral("3201202405060000001"), {QStringLiteral("问：甲"), QStringLiteral("答：乙")}};
    SharedContentView *view = SharedContentView::openShared();
    EXPECT_EQ(view->myMemo()->toPlainText(), QStringLiteral("问：甲\n答：乙"));
    // A second openShared call returns the open window instead of making another.
    EXPECT_EQ(SharedContentView::openShared(), view);
    delete view;
    // The global is cleared so that later tests start without shared content.
    ShareView() = {};
}

BILU_BOTH_EDITIONS(ContentViewer);
