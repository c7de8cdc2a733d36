// What the statement-and-defence record's description gives the engine beyond what every
// kind shares (tested over all kinds in recordsave_test): its window, its new record, and
// how a stored record is read back.
#include "editor_fixture.h"
#include "support/typing.h"
#include "support/unregistered_screens.h"

#include "records/editors/conversationedit.h"

#include "platform/db/sql.h"

#include <QPushButton>
#include <QTest>

using namespace bilu;
using test::EditorSession;

namespace {

class StatementEditor : public ::testing::TestWithParam<EditionKind>
{
protected:
    bool network() const { return GetParam() == EditionKind::Network; }
};

bool shownIn(RecordEditorWindow *w, const char *name)
{
    return w->widget(QLatin1String(name))->isVisibleTo(w);
}

} // namespace

TEST_P(StatementEditor, NewRecordWindowAndDefaults)
{
    // Without the law window and the person picker their buttons are shown but not usable.
    const test::UnregisteredScreens later({QStringLiteral("TfrmFLCXVS"), QStringLiteral("TfrmFLCXVS_bd"),
                                           QStringLiteral("TfrmRYCXS"), QStringLiteral("TfrmRYCXS_bd")});
    EditorSession session(GetParam());
    Session().UnitInfo.AskAddress = QStringLiteral("本局询问室");
    RecordEditorWindow *w = session.open(StatementKind());
    EXPECT_EQ(w->objectName(), network() ? QStringLiteral("frmBLXX_CSBL") : QStringLiteral("frmBLXX_CSBL_bd"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("陈述申辩笔录制作--一回车'问',二回车'答',也可按F1'问',F2'答',F5全屏编辑."));

    EXPECT_EQ(w->controlText(QStringLiteral("edtAJMC")), QStringLiteral("XXX安全生产违法行为一案"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtBLMC")), QStringLiteral("关于XXX安全生产违法行为一案的当事人陈述申辩笔录"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtCSWH")), QStringLiteral("（XXX）应急陈述笔[XXX]号"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-06 09:30"));
    // Category, count and person type are kept but not shown.
    EXPECT_EQ(w->controlText(QStringLiteral("cmbBLLB")), QStringLiteral("陈述申辩笔录"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtTHCS")), QStringLiteral("1"));
    EXPECT_EQ(w->controlText(QStringLiteral("cmbRYLX")), QStringLiteral("当事人"));
    for (const char *hidden : {"cmbBLLB", "edtTHCS", "cmbRYLX"})
        EXPECT_FALSE(shownIn(w, hidden)) << hidden;
    EXPECT_TRUE(shownIn(w, "edtCSWH"));
    EXPECT_TRUE(w->shared().EditingBLBH.isEmpty());
    EXPECT_TRUE(w->conversation()->toPlainText().isEmpty());

    // The place: the network list's first entry; the standalone unit's interview room.
    QComboBox *place = w->form()->combo(QStringLiteral("edtTHDD"));
    if (network()) {
        ASSERT_GT(place->count(), 0);
        EXPECT_EQ(place->currentText(), place->itemText(0));
        EXPECT_EQ(w->widget(QStringLiteral("edtJLR"))->toolTip(), QStringLiteral("请选择人员。"));
        EXPECT_TRUE(w->widget(QStringLiteral("edtJLR_BH")));
    } else {
        EXPECT_EQ(place->currentText(), QStringLiteral("本局询问室"));
        EXPECT_EQ(w->widget(QStringLiteral("edtJLR"))->toolTip(), QStringLiteral("系统会自动记录历史谈话人信息"));
        EXPECT_FALSE(w->widget(QStringLiteral("edtJLR_BH")));
    }
    // Printing and recording are offered; the law window and the person picker are not.
    EXPECT_TRUE(w->widget(QStringLiteral("btnPrint"))->isEnabled());
    EXPECT_TRUE(w->widget(QStringLiteral("btncamcer"))->isEnabled());
    for (const char *later : {"btnfgcx", "btnRY"}) {
        if (QWidget *button = w->widget(QLatin1String(later))) {
            EXPECT_FALSE(button->isEnabled()) << later;
        }
    }

    // The kind keeps its own turn of the Enter rule.
    EditorRegistry::shared(InquiryKind(), GetParam()).LastLinePrefix = QStringLiteral("问");
    ConversationEdit *edit = w->conversation();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    test::typeText(edit, QStringLiteral("你对处罚有何陈述申辩？"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->lines(), (QStringList{QString(), QStringLiteral("问：你对处罚有何陈述申辩？"), QStringLiteral("答：")}));
}

TEST_P(StatementEditor, StoredRecordIsReadBackAsStored)
{
    EditorSession session(GetParam());
    const QSqlDatabase db = session.db();
    // The register knows the ID number under another name: opening never consults it.
    execSql(db, QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_sfzm) VALUES ('P1', '登记名', '11010519491231002X')"));
    execSql(db, QStringLiteral("INSERT INTO BLXX_CSBL (BLBH, AJMC, BLMC, CSWH, BLLB, THKSSJ, THJSSJ, thdx_xm, thdx_xb, "
                               "thdx_sfzm, thdx_zjlx, THNR, SFJM, YHBH) VALUES ('CS1', '某厂一案', '关于某厂一案的陈述申辩笔录', "
                               "'（某）应急陈述笔[1]号', '其他类别', '2024-04-01 08:05:00', '2024-04-01 09:40:00', '张三', "
                               "'未说明', '11010519491231002X', '护照', ?, 0, 'admin')"),
            {QStringLiteral("问：有何申辩？\r\n答：没有。\r\n \r\n")});
    const QString id = selectValue(db, QStringLiteral("SELECT id FROM BLXX_CSBL")).toString();

    // Edit: number, times to the minute, the values as stored, the conversation without
    // its trailing blank lines; a birth date never stored leaves the picker as it was.
    RecordEditorWindow *w = session.open(StatementKind(), id, QStringLiteral("1"));
    EXPECT_EQ(w->shared().EditingBLBH, QStringLiteral("CS1"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-04-01 08:05"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtJSSJ")), QStringLiteral("2024-04-01 09:40"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtCSRQ")), QStringLiteral("2024-05-06"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtCSWH")), QStringLiteral("（某）应急陈述笔[1]号"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtXM")), QStringLiteral("张三"));
    EXPECT_EQ(w->controlText(QStringLiteral("cmbXB")), QStringLiteral("未说明"));
    EXPECT_EQ(w->controlText(QStringLiteral("cmbZJLB")), QStringLiteral("护照"));
    EXPECT_EQ(w->controlText(QStringLiteral("cmbBLLB")), QStringLiteral("陈述申辩笔录")); // never read
    EXPECT_TRUE(w->shared().PersonRYBH.isEmpty());
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("问：有何申辩？\n答：没有。"));
    EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("btnjm"))->text(), QStringLiteral("加密"));
    // Saved unchanged, the stored values stay; the update writes the category shown.
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1")) << session.state.messages.lastText().toStdString();
    const auto row = selectRow(db, QStringLiteral("SELECT * FROM BLXX_CSBL WHERE BLBH = 'CS1'"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("thdx_zjlx")), QStringLiteral("护照"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("thdx_xb")), QStringLiteral("未说明"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("BLLB")), QStringLiteral("陈述申辩笔录"));
    closeEditor(session, w);

    // The main window after a list chose the row, without a mode: asked again.
    Session().UserParams.g_thqzkg = QStringLiteral("　　");
    EditorRegistry::select(StatementKind(), GetParam(), id, QString());
    w = session.open(StatementKind());
    EXPECT_EQ(w->controlText(QStringLiteral("edtXM")), QStringLiteral("张三"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtCSWH")), QStringLiteral("（某）应急陈述笔[1]号"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-06 09:30"));
    EXPECT_TRUE(w->shared().EditingBLBH.isEmpty());
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("　　"));
    closeEditor(session, w);

    // A row that is gone: the window's own texts, not a new record's.
    w = session.open(StatementKind(), QStringLiteral("99999"), QStringLiteral("2"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtBLMC")), QStringLiteral("关于XX案件的陈述申辩笔录"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtCSWH")), QStringLiteral("（XXX）应急陈述笔[XXX]号"));
    EXPECT_TRUE(w->controlText(QStringLiteral("edtAJMC")).isEmpty());
}

BILU_BOTH_EDITIONS(StatementEditor);
