// The inspection, survey and hearing records: what each kind's description gives the one
// editor in both editions, from the main windows' items to numbering, saving, loading,
// the person register and what a save remembers.
#include "editor_fixture.h"
#include "support/recorded_desktop.h"
#include "support/scripted_file_dialogs.h"
#include "support/typing.h"

#include "records/editors/contentviewer.h"
#include "records/editors/conversationedit.h"

#include "app/screens.h"
#include "core/clock.h"
#include "core/gbk.h"
#include "core/inifile.h"
#include "platform/db/sql.h"
#include "platform/office/docxdocument.h"
#include "platform/office/libreoffice.h"
#include "print/previewprofile.h"
#include "print/ui/previewwindow.h"
#include "services/systeminfo.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTimeEdit>

using namespace bilu;
using test::EditorSession;
using test::items;

namespace {

// What a test needs to know of a kind beyond its description: what its Parts say the
// officer sees, so that the description is checked against them rather than itself.
struct KindFacts
{
    const char *name;
    const KindDescription &(*kind)();
    PerEdition<QString> menuItem;
    QList<std::pair<QString, QString>> required; // (field, message word), in order
    QList<std::pair<QString, QString>> newRecord; // (field, text) of a new record
    QString startTime;                            // the start time picker's name
    // A failure forced inside the save after the number is drawn, and its repair.
    QString breakSql;
    QString mendSql;
};

const KindFacts Inspection{
    "Inspection",
    InspectionKind,
    {QStringLiteral("现场检查笔录"), QStringLiteral("现场检查记录")},
    {{QStringLiteral("edtBLMC"), QStringLiteral("记录名称")},
     {QStringLiteral("edtDWMC"), QStringLiteral("被单位名称")},
     {QStringLiteral("edtXM"), QStringLiteral("姓名")}},
    {{QStringLiteral("edtJCWH"), QStringLiteral("（X）应急现记〔X〕号")},
     {QStringLiteral("edtBLMC"), QStringLiteral("关于XXX的现场检查记录")},
     {QStringLiteral("edtDWMC"), QStringLiteral("XXX有限公司（营业执照名称）")},
     {QStringLiteral("edtDWDZ"), QStringLiteral("XXX路XXX号")},
     {QStringLiteral("edtTHDD"), QStringLiteral("XXX生产车间")}},
    QStringLiteral("dtkssjfz"),
    // The register refuses after the record was written.
    QStringLiteral("ALTER TABLE RYXX RENAME TO RYXX_GONE"),
    QStringLiteral("ALTER TABLE RYXX_GONE RENAME TO RYXX")};

const KindFacts Survey{
    "Survey",
    SurveyKind,
    QStringLiteral("勘验笔录"),
    {{QStringLiteral("edtBLMC"), QStringLiteral("笔录名称")}},
    {{QStringLiteral("edtKYWH"), QStringLiteral("〔x〕应急勘〔2023〕x号")},
     {QStringLiteral("edtBLMC"), QStringLiteral("关于XXX的勘验笔录")},
     {QStringLiteral("edtTHDD"), QStringLiteral("×× 市××区 ××大街××工地仓储用房")}},
    QStringLiteral("dtKSSJFZ"),
    QStringLiteral("ALTER TABLE BLXX_KYBL RENAME COLUMN THNR TO THNR_GONE"),
    QStringLiteral("ALTER TABLE BLXX_KYBL RENAME COLUMN THNR_GONE TO THNR")};

const KindFacts Hearing{
    "Hearing",
    HearingKind,
    QStringLiteral("听证笔录"),
    {{QStringLiteral("edtBLMC"), QStringLiteral("笔录名称")}, {QStringLiteral("edtAJMC"), QStringLiteral("案件名称")}},
    {{QStringLiteral("edtBLMC"), QStringLiteral("关于XX情况的听证笔录")}, {QStringLiteral("edtAJMC"), QStringLiteral("XXX案")}},
    QStringLiteral("dtKSSJFZ"),
    QStringLiteral("ALTER TABLE BLXX_TZBL RENAME COLUMN THNR TO THNR_GONE"),
    QStringLiteral("ALTER TABLE BLXX_TZBL RENAME COLUMN THNR_GONE TO THNR")};

// The required fields of a kind filled, and a conversation.
void fillIn(RecordEditorWindow *w, const KindFacts &facts = Inspection)
{
    for (const auto &[field, word] : facts.required)
        w->form()->setText(field, word + QStringLiteral("甲"));
    w->conversation()->setPlainText(QStringLiteral("问：现场有何情况？\n答：正常。"));
}

using Param = std::tuple<const KindFacts *, EditionKind>;

class OtherKinds : public ::testing::TestWithParam<Param>
{
protected:
    const KindFacts &facts() const { return *std::get<0>(GetParam()); }
    const KindDescription &kind() const { return facts().kind(); }
    EditionKind edition() const { return std::get<1>(GetParam()); }
    bool network() const { return edition() == EditionKind::Network; }
    test::KindEdition kindEdition() const { return {facts().kind, edition()}; }
    bool inspection() const { return &facts() == &Inspection; }

    void fillIn(RecordEditorWindow *w) const { ::fillIn(w, facts()); }
    // The first officer's name field.
    QString firstOfficer() const
    {
        return inspection() ? QStringLiteral("edtTHR") : &facts() == &Survey ? QStringLiteral("edtKYR") : QStringLiteral("edtDCRY");
    }
    int records(const QSqlDatabase &db) const
    {
        return selectValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(kind().table)).toInt();
    }
    QString column(const QSqlDatabase &db, const QString &number, const QString &name) const
    {
        const auto row = selectRow(db, QStringLiteral("SELECT * FROM %1 WHERE BLBH = ?").arg(kind().table), {number});
        return row ? fieldText(*row, name) : QStringLiteral("<no row>");
    }
    QString idOf(const QSqlDatabase &db, const QString &number) const
    {
        return selectValue(db, QStringLiteral("SELECT id FROM %1 WHERE BLBH = ?").arg(kind().table), {number}).toString();
    }
};

class InspectionPerson : public ::testing::TestWithParam<EditionKind>
{
};

class SharedEngine : public ::testing::TestWithParam<EditionKind>
{
};

std::string caseName(const ::testing::TestParamInfo<Param> &info)
{
    return std::string(std::get<0>(info.param)->name) + test::editionName(std::get<1>(info.param)).toStdString();
}

} // namespace

// The main windows' 笔录制作 items open the editor with its caption, texts and lists; a
// second click brings the same one forward; closing asks, and OK clears what the list set
// and what the editor published.
TEST_P(OtherKinds, OpensFromTheMainWindowWithItsTextsAndLists)
{
    EditorSession session(edition());
    Session().UnitInfo.AskAddress = QStringLiteral("本局询问室");
    RegisterProgramScreens();
    auto main = std::make_unique<MainWindow>(edition());
    const QString screen = kind().editorScreen() + (network() ? QString() : QStringLiteral("_bd"));
    QPushButton *item = main->screenButton(screen);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->text().endsWith(facts().menuItem[edition()])) << item->text().toStdString();
    item->click();
    QPointer<RecordEditorWindow> w = EditorRegistry::window(kind(), edition());
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->objectName(), QStringLiteral("frm") + screen.mid(4));
    EXPECT_EQ(w->windowTitle(), kind().kindName + QStringLiteral("制作--一回车'问',二回车'答',也可按F1'问',F2'答',F5全屏编辑."));

    // No clock and no exit button; the kind prints through its own preview.
    EXPECT_FALSE(w->findChild<QLabel *>(QStringLiteral("lblXS"))->isVisibleTo(w));
    EXPECT_FALSE(w->findChild<QWidget *>(QStringLiteral("btnEXIT")));
    EXPECT_TRUE(w->widget(QStringLiteral("btnPrint"))->isEnabled());
    EXPECT_TRUE(w->widget(QStringLiteral("btncamcer"))->isEnabled());
    EXPECT_TRUE(qobject_cast<QTimeEdit *>(w->widget(facts().startTime)));

    for (const auto &[field, text] : facts().newRecord)
        EXPECT_EQ(w->controlText(field), text) << field.toStdString();
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-06 09:30"));
    EXPECT_EQ(w->form()->combo(QStringLiteral("cmbBLLB"))->currentText(), kind().kindName);
    EXPECT_FALSE(w->widget(QStringLiteral("cmbBLLB"))->isVisibleTo(w));
    EXPECT_TRUE(w->conversation()->toPlainText().isEmpty());

    // The lists of the kind and edition.
    const auto combo = [&](const char *name) { return w->form()->combo(QLatin1String(name)); };
    const QStringList sexes{QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("其他")};
    if (inspection()) {
        EXPECT_EQ(items(combo("edtTHDD")).first(), network() ? QStringLiteral("XX市应急管理局询问室") : QStringLiteral("生产车间"));
        EXPECT_EQ(combo("cmbGJ")->currentText(), network() ? QStringLiteral("中国") : QString());
        EXPECT_EQ(combo("cmbRYLX")->currentText(), network() ? QStringLiteral("当事人") : QString());
        EXPECT_EQ(combo("cmbRYLX")->count() == 0, !network());
        EXPECT_EQ(combo("cmbXL")->currentText(), network() ? combo("cmbXL")->itemText(0) : QStringLiteral("专科"));
        if (!network()) {
            EXPECT_EQ(items(combo("cmbXB")), sexes);
            EXPECT_EQ(combo("cmbMZ")->currentText(), QStringLiteral("汉族"));
            EXPECT_EQ(combo("cmbZZMM")->currentText(), QStringLiteral("中共党员"));
        }
        EXPECT_EQ(w->widget(QStringLiteral("edtTHR"))->toolTip(),
                  network() ? QStringLiteral("请选择人员。") : QStringLiteral("系统会自动记录历史检查人信息"));
        EXPECT_TRUE(w->widget(QStringLiteral("mGZDW")));
    } else if (&facts() == &Survey) {
        EXPECT_TRUE(qobject_cast<QLineEdit *>(w->widget(QStringLiteral("edtTHDD"))));
        EXPECT_EQ(items(combo("cmbTQQK")).size(), 6);
        EXPECT_TRUE(qobject_cast<QPlainTextEdit *>(w->widget(QStringLiteral("mQT"))));
        EXPECT_EQ(w->widget(QStringLiteral("edtKYR"))->toolTip(),
                  network() ? QStringLiteral("请选择人员。") : QStringLiteral("系统会自动记录历史谈话人信息"));
    } else {
        for (const char *sex : {"cmbTZR_XB", "cmbTZR1_XB", "cmbDLR_XB", "CMBDLR1_XB"}) {
            EXPECT_EQ(items(combo(sex)), sexes) << sex;
            EXPECT_EQ(combo(sex)->currentIndex(), -1) << sex;
        }
        EXPECT_TRUE(w->widget(QStringLiteral("EDTDLR_NL")));
        EXPECT_EQ(combo("edtTZJG")->currentText(), network() ? combo("edtTZJG")->itemText(0) : QString());
        EXPECT_EQ(combo("edtTHDD")->currentText(), network() ? QStringLiteral("XX市应急管理局询问室") : QString());
    }
    // Standalone officers are the names typed before; network ones come from the user
    // picker.
    EXPECT_EQ(qobject_cast<QComboBox *>(w->widget(firstOfficer())) != nullptr, !network());

    // The item again: the same window, unchanged.
    w->form()->setText(facts().required.first().first, QStringLiteral("改过的名称"));
    item->click();
    EXPECT_EQ(EditorRegistry::window(kind(), edition()), w);
    EXPECT_EQ(w->controlText(facts().required.first().first), QStringLiteral("改过的名称"));

    // Closing: Cancel keeps everything; OK clears the shared values, the person binding too.
    EditorShared &shared = w->shared();
    shared.SelectedId = QStringLiteral("7");
    shared.OpenMode = QStringLiteral("1");
    shared.EditingBLBH = QStringLiteral("x");
    shared.PersonRYBH = QStringLiteral("p");
    session.state.messages.answer(IdCancel);
    QTest::keyClick(w->widget(facts().required.first().first), Qt::Key_Escape);
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("您确定要退出吗？退出前请确认是否保存数据！"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(shared.EditingBLBH, QStringLiteral("x"));
    closeEditor(session, w);
    EXPECT_FALSE(w);
    EXPECT_TRUE(shared.SelectedId.isEmpty());
    EXPECT_TRUE(shared.OpenMode.isEmpty());
    EXPECT_TRUE(shared.EditingBLBH.isEmpty());
    EXPECT_TRUE(shared.PersonRYBH.isEmpty());
}

// Two new records of a day end in 1 and 2; a second save updates, keeps the inserted
// category and drops one trailing blank line; asking again and editing load as stored.
TEST_P(OtherKinds, NumbersSavesUpdatesAndLoads)
{
    EditorSession session(edition());
    const QSqlDatabase db = session.db();
    const test::KindEdition k = kindEdition();

    RecordEditorWindow *w = session.open(kind());
    fillIn(w);
    w->form()->setMoment(QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 4, 1), QTime(8, 5)));
    // A name the standalone officer list lacks, as another officer's record holds it.
    w->form()->setText(firstOfficer(), QStringLiteral("外单位的人"));
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(session.state.messages.texts(), QStringList{QStringLiteral("保存成功")});
    const QString first = w->shared().EditingBLBH;
    EXPECT_EQ(first, k.series() + k.serial(1));
    EXPECT_EQ(column(db, first, QStringLiteral("BLLB")), kind().kindName);
    EXPECT_EQ(column(db, first, QStringLiteral("YHBH")), QStringLiteral("admin"));
    EXPECT_EQ(column(db, first, QStringLiteral("BMBH")), Session().CurrentDeptNo);
    EXPECT_EQ(column(db, first, QStringLiteral("SFJM")), QStringLiteral("0"));
    EXPECT_EQ(column(db, first, QStringLiteral("THNR")), QStringLiteral("问：现场有何情况？\r\n答：正常。"));
    EXPECT_FALSE(column(db, first, QStringLiteral("CJSJ")).isEmpty());
    if (&facts() == &Hearing) {
        EXPECT_EQ(column(db, first, QStringLiteral("TZR_XB")), QString()); // none chosen
    }
    // The content viewer shows it.
    RecordContentView *viewer = EditorRegistry::openViewer(kind(), edition(), idOf(db, first));
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->myMemo()->toPlainText(), column(db, first, QStringLiteral("BLMC"))
                                                   + QString(kind().viewerBlankLines + 1, u'\n')
                                                   + QStringLiteral("问：现场有何情况？\n答：正常。"));
    delete viewer;

    // The update writes the fields, never the category the hidden list shows.
    w->form()->setText(QStringLiteral("cmbBLLB"), QStringLiteral("调查询问笔录"));
    w->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("关于甲厂的记录"));
    w->conversation()->setPlainText(QStringLiteral("问：还有吗？\n答：没有。\n \n  "));
    session.state.messages.clear();
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_TRUE(session.state.messages.shown().isEmpty());
    EXPECT_EQ(w->shared().EditingBLBH, first);
    EXPECT_EQ(records(db), 1);
    EXPECT_EQ(column(db, first, QStringLiteral("BLLB")), kind().kindName);
    EXPECT_EQ(column(db, first, QStringLiteral("BLMC")), QStringLiteral("关于甲厂的记录"));
    EXPECT_EQ(column(db, first, QStringLiteral("THNR")), QStringLiteral("问：还有吗？\r\n答：没有。\r\n "));
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("问：还有吗？\n答：没有。\n "));
    closeEditor(session, w);

    w = session.open(kind());
    fillIn(w);
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(w->shared().EditingBLBH, k.series() + k.serial(2));
    closeEditor(session, w);

    // Edit: the number, the times to the minute, the fields and the content as stored.
    Session().UserParams.longDatetime = QStringLiteral("1");
    w = session.open(kind(), idOf(db, first), QStringLiteral("1"));
    EXPECT_EQ(w->shared().EditingBLBH, first);
    EXPECT_EQ(w->controlText(QStringLiteral("edtBLMC")), QStringLiteral("关于甲厂的记录"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-04-01 00:00")); // stored as a date
    EXPECT_EQ(w->controlText(firstOfficer()), QStringLiteral("外单位的人"));
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("问：还有吗？\n答：没有。"));
    w->form()->setMoment(QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 4, 2), QTime(14, 20)));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    closeEditor(session, w);

    // Ask again: the fields, not the number, times or content.
    Session().UserParams.g_thqzkg = QStringLiteral("　　");
    w = session.open(kind(), idOf(db, first), QStringLiteral("2"));
    EXPECT_TRUE(w->shared().EditingBLBH.isEmpty());
    EXPECT_EQ(w->controlText(QStringLiteral("edtBLMC")), QStringLiteral("关于甲厂的记录"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-06 09:30"));
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("　　"));
    closeEditor(session, w);
    w = session.open(kind(), idOf(db, first), QStringLiteral("1"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-04-02 14:20"));
    closeEditor(session, w);

    // Enciphered: edit shows the mask line and keeps the cipher text; asking again starts
    // plain and stores plain.
    const QString cipher = QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9");
    execSql(db, QStringLiteral("UPDATE %1 SET THNR = ?, SFJM = 1 WHERE BLBH = ?").arg(kind().table), {cipher, first});
    w = session.open(kind(), idOf(db, first), QStringLiteral("1"));
    EXPECT_EQ(w->conversation()->toPlainText(),
              QStringLiteral("********************************内容已加密**********************************************"));
    EXPECT_EQ(qobject_cast<QPushButton *>(w->widget(QStringLiteral("FlatButton7")))->text(), QStringLiteral("解密"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(column(db, first, QStringLiteral("THNR")), cipher);
    EXPECT_EQ(column(db, first, QStringLiteral("SFJM")), QStringLiteral("1"));
    closeEditor(session, w);
    w = session.open(kind(), idOf(db, first), QStringLiteral("2"));
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("　　"));
    EXPECT_EQ(qobject_cast<QPushButton *>(w->widget(QStringLiteral("FlatButton7")))->text(), QStringLiteral("加密"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(column(db, w->shared().EditingBLBH, QStringLiteral("SFJM")), QStringLiteral("0"));
    EXPECT_EQ(w->shared().EditingBLBH, k.series() + k.serial(3));
}

// Each required field in order: message 1 with the kind's word, the panel shown, the field
// focused, nothing written.
TEST_P(OtherKinds, RequiredFieldsStopTheSaveInOrder)
{
    EditorSession session(edition());
    RecordEditorWindow *w = session.open(kind());
    fillIn(w);
    // Every required field empty: the first is reported.
    for (const auto &[field, word] : facts().required)
        w->form()->setText(field, QStringLiteral("  "));
    for (const auto &[field, word] : facts().required) {
        SCOPED_TRACE(field.toStdString());
        w->Panel5Click();
        w->conversation()->setFocus();
        session.state.messages.clear();
        EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QString());
        EXPECT_EQ(session.state.messages.texts(), QStringList{word + QStringLiteral("不允许为空，请输入!")});
        EXPECT_TRUE(w->widget(QStringLiteral("Panel4"))->isVisibleTo(w));
        EXPECT_TRUE(w->widget(field)->hasFocus());
        EXPECT_EQ(records(session.db()), 0);
        w->form()->setText(field, word);
    }
    // No ID number check, whatever the setting.
    Session().UserParams.sfzh_jc = QStringLiteral("1");
    if (inspection())
        w->form()->setText(QStringLiteral("edtSFZH"), QStringLiteral("123"));
    session.state.messages.clear();
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_TRUE(session.state.messages.shown().isEmpty()) << session.state.messages.lastText().toStdString();
}

// Every field at its limit, with quotes, backslashes and a character GBK lacks, comes back
// as typed; the hidden values a record never reads back are still stored.
TEST_P(OtherKinds, ValuesRoundTripAsTyped)
{
    EditorSession session(edition());
    Session().UserParams.longDatetime = QStringLiteral("1");
    RecordEditorWindow *w = session.open(kind());
    const QString awkward = QStringLiteral("O'Brien\\张'\"𠀀");
    // The awkward text cut to the limit, then filled up to it.
    const auto atLimit = [&](int limit) {
        QString text = Gbk::truncateToBytes(awkward, limit).toString();
        while (Gbk::byteLength(text) + 2 <= limit)
            text += QChar(0x6D4B);
        if (Gbk::byteLength(text) < limit)
            text += u'x';
        return text;
    };
    QMap<QString, QString> typed;
    for (const FieldDescription *f : kind().fields()) {
        const FieldDescription::Control control = f->control[edition()];
        if (!f->isStored() || !f->present[edition()] || control == FieldDescription::Control::Date
            || control == FieldDescription::Control::DateTime || f->objectName == QStringLiteral("cmbBLLB"))
            continue;
        QString value;
        if (control == FieldDescription::Control::FixedList)
            value = QStringLiteral("女");
        else if (control == FieldDescription::Control::Memo)
            value = awkward + QStringLiteral("\n第二行");
        else
            value = atLimit(f->maxBytes[edition()]);
        w->form()->setText(f->objectName, value);
        ASSERT_EQ(w->controlText(f->objectName), value) << f->objectName.toStdString();
        typed[f->objectName] = value;
    }
    w->form()->setMoment(QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 5, 1), QTime(8, 5)));
    w->form()->setMoment(QStringLiteral("dtJSSJ"), QDateTime(QDate(2024, 5, 1), QTime(9, 45)));
    const QString conversation = QStringLiteral("问：") + awkward + QStringLiteral("？\n答：'是'\\𠀀");
    w->conversation()->setPlainText(conversation);
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1")) << session.state.messages.lastText().toStdString();
    const QString number = w->shared().EditingBLBH;
    closeEditor(session, w);

    w = session.open(kind(), idOf(session.db(), number), QStringLiteral("1"));
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        const FieldDescription *f = kind().field(it.key());
        EXPECT_EQ(column(session.db(), number, f->column), it.value()) << it.key().toStdString();
        if (f->load != FieldDescription::Load::Never) {
            EXPECT_EQ(w->controlText(it.key()), it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-01 08:05"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtJSSJ")), QStringLiteral("2024-05-01 09:45"));
    EXPECT_EQ(w->conversation()->toPlainText(), conversation);
}

// A failure inside the save keeps nothing (not even the number it drew), says so and
// leaves every typed value; another owner's row is never updated; a row that is gone
// loads nothing and an edit of it saves nothing.
TEST_P(OtherKinds, AFailedSaveKeepsNothingAndTheTypedValues)
{
    EditorSession session(edition());
    const QSqlDatabase db = session.db();
    const test::KindEdition k = kindEdition();
    RecordEditorWindow *w = session.open(kind());
    fillIn(w);
    if (inspection())
        w->form()->setText(QStringLiteral("edtSFZH"), QStringLiteral("320102198001010011"));
    const RecordSnapshot before = w->snapshot();

    execSql(db, facts().breakSql);
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("0"));
    ASSERT_EQ(session.state.messages.texts().size(), 1);
    EXPECT_TRUE(session.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_EQ(records(db), 0);
    EXPECT_TRUE(w->shared().EditingBLBH.isEmpty());
    const RecordSnapshot after = w->snapshot();
    for (const RecordSnapshot::Field &f : before.fields)
        EXPECT_EQ(after.text(f.objectName), f.text) << f.objectName.toStdString();
    EXPECT_EQ(after.content, before.content);

    execSql(db, facts().mendSql);
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(w->shared().EditingBLBH, k.series() + k.serial(1));

    // Another owner's row: the save fails and the row stays.
    execSql(db, QStringLiteral("UPDATE %1 SET YHBH = 'other'").arg(kind().table));
    w->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("别人的"));
    session.state.messages.clear();
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(session.state.messages.texts().size(), 1);
    EXPECT_NE(column(db, w->shared().EditingBLBH, QStringLiteral("BLMC")), QStringLiteral("别人的"));
    closeEditor(session, w);

    // A row that is gone: the window's designed texts, and no save.
    w = session.open(kind(), QStringLiteral("99999"), QStringLiteral("1"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtBLMC")), QString());
    fillIn(w);
    session.state.messages.clear();
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_FALSE(session.state.messages.texts().contains(QStringLiteral("保存成功")));
    EXPECT_EQ(records(db), 1);
}

// What a save remembers, after the record is stored, and what the next editor offers.
TEST_P(OtherKinds, RememberedValuesLandAndAreOffered)
{
    EditorSession session(edition());
    const QString lists = Edition::standalone().listFile();
    WriteIniString(lists, QStringLiteral("人员"), QStringLiteral("k9"), QStringLiteral("老熟人"));
    RecordEditorWindow *w = session.open(kind());
    fillIn(w);
    struct Landing
    {
        QString field;
        QString value;
        QString section; // of the list file; empty: the dictionary list `key`
        QString key;
    };
    QList<Landing> landings;
    const bool standalone = !network();
    if (inspection()) {
        if (standalone)
            landings = {{"edtTHR", "张检查", "人员", "张检查01"}, {"edtTHR_ZJHM", "Z01", "执法证号", "张检查"},
                        {"edtTHR_DW", "一队", "单位", "张检查"}, {"edtTHR_ZW", "科员", "职务", "张检查"},
                        {"edtTHDD", "二号车间", "检查场所", "二号车间"}};
        else
            landings = {{"edtTHDD", "二号车间", QString(), "FB THDD-2020"}};
    } else if (&facts() == &Survey) {
        if (standalone)
            landings = {{"edtKYR", "李勘验", "人员", "李勘验01"}, {"edtKYR_ZJHM", "K01", "执法证号", "李勘验"},
                        {"edtKYR_DWZW", "二队 队长", "单位及职务", "李勘验"}};
        else // every save, as a key of its own
            landings = {{"edtTHDD", "某工地", "谈话地点", "某工地"}};
    } else {
        if (standalone)
            landings = {{"edtZCR", "王主持", "主持人", "王主持01"}, {"edtTZY", "赵听证", "听证员", "赵听证01"},
                        {"edtSJY", "钱书记", "书记员", "钱书记01"}, {"edtTZJG", "某应急管理局", "听证机关", "某应急管理局01"},
                        {"edtTHDD", "听证室", "听证地点", "听证室01"}, {"edtDCRY", "孙调查", "人员", "孙调查01"},
                        {"edtDCRY_ZJHM", "D01", "执法证号", "孙调查"}, {"edtDCRY_DWZW", "三队队长", "单位及职务", "孙调查"}};
        else
            landings = {{"edtTHDD", "听证室", QString(), "FB THDD-2020"}, {"edtTZJG", "某应急管理局", QString(), "FB TZJG-2020"}};
    }
    for (const Landing &l : landings)
        w->form()->setText(l.field, l.value);
    // An officer's name already in the list: the hearing keeps its investigators' names at
    // every save, the others only names not yet listed.
    const QString secondOfficer = inspection() ? QStringLiteral("edtTHR1")
                                  : &facts() == &Survey ? QStringLiteral("edtKYR1") : QStringLiteral("edtDCRY1");
    if (standalone) {
        QComboBox *officer = w->form()->combo(secondOfficer);
        ASSERT_GE(officer->findText(QStringLiteral("老熟人")), 0);
        officer->setCurrentIndex(officer->findText(QStringLiteral("老熟人")));
    }
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    if (standalone) {
        EXPECT_EQ(ReadIniString(lists, QStringLiteral("人员"), QStringLiteral("老熟人01")),
                  &facts() == &Hearing ? QStringLiteral("老熟人") : QString());
    }
    EXPECT_TRUE(session.state.messages.shown().isEmpty()) << session.state.messages.lastText().toStdString();
    for (const Landing &l : landings) {
        SCOPED_TRACE(l.field.toStdString());
        if (l.section.isEmpty()) {
            EXPECT_EQ(selectValue(session.db(), QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE zdbh = ? AND lbmc = ?"), {l.key, l.value})
                          .toInt(),
                      1);
        } else {
            EXPECT_EQ(ReadIniString(lists, l.section, l.key), l.value);
        }
    }
    closeEditor(session, w);

    // The next editor offers the names and places in its lists.
    w = session.open(kind());
    for (const Landing &l : landings) {
        if (QComboBox *list = w->form()->combo(l.field)) {
            EXPECT_GE(list->findText(l.value), 0) << l.field.toStdString();
        }
    }
    closeEditor(session, w);

    // A list file that cannot be written: message 26 after the record is stored.
    if (!landings.first().section.isEmpty()) {
        ASSERT_TRUE(QFile::remove(lists));
        ASSERT_TRUE(QDir().mkpath(lists)); // a folder in its place
        w = session.open(kind());
        fillIn(w);
        for (const Landing &l : landings)
            w->form()->setText(l.field, l.value + QStringLiteral("新"));
        session.state.messages.clear();
        EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("1"));
        EXPECT_EQ(session.state.messages.texts(),
                  (QStringList{QStringLiteral("保存成功"), QStringLiteral("连接服务器失败，错误原因：无法写入文件") + lists}));
        EXPECT_EQ(records(session.db()), 2);
    }
}

// The representative's register row: the person of the ID number, or a new one; no ID
// number touches nobody.
TEST_P(InspectionPerson, TheRepresentativeInThePersonRegister)
{
    EditorSession session(GetParam());
    const bool network = GetParam() == EditionKind::Network;
    const QSqlDatabase db = session.db();
    const auto persons = [&] { return selectValue(db, QStringLiteral("SELECT COUNT(*) FROM RYXX")).toInt(); };
    execSql(db, QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_sfzm, thdx_zw) VALUES ('P1', '登记名', '32010219800101001X', '旧职务')"));
    execSql(db, QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_sfzm) VALUES ('P2', '无证人', '')"));

    // No ID number: the record is saved, the register untouched.
    RecordEditorWindow *w = session.open(InspectionKind());
    fillIn(w);
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(persons(), 2);
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT thdx_xm FROM RYXX WHERE RYBH = 'P2'")).toString(), QStringLiteral("无证人"));

    // A known ID number (typed in another case) updates that person.
    auto *id = qobject_cast<QLineEdit *>(w->widget(QStringLiteral("edtSFZH")));
    id->setFocus();
    test::typeText(id, QStringLiteral("32010219800101001x"));
    EXPECT_EQ(w->shared().PersonRYBH, QStringLiteral("P1"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtXM")), QStringLiteral("登记名"));
    w->form()->setText(QStringLiteral("mZW"), QStringLiteral("厂长"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(persons(), 2);
    const auto p1 = selectRow(db, QStringLiteral("SELECT * FROM RYXX WHERE RYBH = 'P1'"));
    EXPECT_EQ(fieldText(*p1, QStringLiteral("thdx_zw")), QStringLiteral("厂长"));
    EXPECT_FALSE(fieldText(*p1, QStringLiteral("GXSJ")).isEmpty());
    closeEditor(session, w);

    // A new ID number: a new person, which the next save of the editor updates.
    w = session.open(InspectionKind());
    fillIn(w);
    w->form()->setText(QStringLiteral("edtSFZH"), QStringLiteral("320102199001010022"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    const QString prefix = network ? QStringLiteral("3201") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                     : QStringLiteral("320100");
    EXPECT_EQ(w->shared().PersonRYBH, prefix + QStringLiteral("000001"));
    w->form()->setText(QStringLiteral("edtXM"), QStringLiteral("新代表"));
    // The employer, post, addresses and telephone never hold a line break.
    w->form()->setText(QStringLiteral("mGZDW"), QStringLiteral("某\r\n公司"));
    w->form()->setText(QStringLiteral("mJTZZ"), QStringLiteral("某路\n1号"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(persons(), 3);
    const auto person =
        selectRow(db, QStringLiteral("SELECT * FROM RYXX WHERE thdx_sfzm = '320102199001010022'"));
    ASSERT_TRUE(person);
    EXPECT_EQ(fieldText(*person, QStringLiteral("thdx_xm")), QStringLiteral("新代表"));
    EXPECT_EQ(fieldText(*person, QStringLiteral("thdx_dw")), QStringLiteral("某公司"));
    EXPECT_EQ(fieldText(*person, QStringLiteral("thdx_jtzz")), QStringLiteral("某路1号"));
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT thdx_dw FROM BLXX_JCBL WHERE BLBH = ?"), {w->shared().EditingBLBH})
                  .toString(),
              QStringLiteral("某公司"));
}

// 打印笔录 sets the kind's print category after a silent save and hands the editor to the
// kind's own preview.
TEST_P(OtherKinds, PrintCategoryOfTheKind)
{
    EditorSession session(edition());
    const KindDescription &printable = kind();
    ASSERT_TRUE(printable.preview);
    QList<QString> categories;
    setRecordPreviewOpener([&](const PreviewProfile &profile, EditionKind, PrintRecordReader record, QWidget *) {
        EXPECT_EQ(&profile, printable.preview);
        categories << Session().PrintLayout.lb;
        EXPECT_EQ(record().number, EditorRegistry::shared(printable, edition()).EditingBLBH);
    });
    RecordEditorWindow *w = session.open(printable);
    auto *print = qobject_cast<QPushButton *>(w->widget(QStringLiteral("btnPrint")));
    ASSERT_TRUE(print->isEnabled());

    // A refused save opens nothing.
    w->form()->setText(facts().required.first().first, QString());
    print->click();
    EXPECT_TRUE(categories.isEmpty());
    fillIn(w);
    print->click();
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories.first(), kind().kindName);
    EXPECT_EQ(records(session.db()), 1);

    // The hearing prints the category its hidden list shows; the others their own.
    w->form()->setText(QStringLiteral("cmbBLLB"), QStringLiteral(" 陈述申辩笔录 "));
    print->click();
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories.last(), &facts() == &Hearing ? QStringLiteral("陈述申辩笔录") : kind().kindName);
    setRecordPreviewOpener({});
    delete w;
}

// The preview 打印笔录 opens exports the stored record into the kind's shipped template: the
// Word button is on, the proposed name is the stored record name, "-" and the second, and
// the document holds the record's values and conversation, and none of its placeholders.
TEST_P(OtherKinds, WordExportFromThePreview)
{
    EditorSession session(edition());
    Session().UserParams.longDatetime = QStringLiteral("1");
    SystemInfo().OfficeFlavour = QStringLiteral("Word");
    PrintRecordReader reader;
    setRecordPreviewOpener([&](const PreviewProfile &, EditionKind, PrintRecordReader record, QWidget *) { reader = std::move(record); });
    RecordEditorWindow *w = session.open(kind());
    fillIn(w);
    w->form()->setText(firstOfficer(), QStringLiteral("王强"));
    qobject_cast<QPushButton *>(w->widget(QStringLiteral("btnPrint")))->click();
    setRecordPreviewOpener({});
    ASSERT_TRUE(reader);

    test::ScriptedFileDialogs dialogs;
    test::RecordedDesktop desktop;
    QTemporaryDir dir;
    PreviewWindow preview(*kind().preview, edition(), reader);
    preview.show();
    auto *button = preview.findChild<QToolButton *>(QStringLiteral("ToolButton12"));
    ASSERT_TRUE(button->isEnabled());
    EXPECT_TRUE(preview.findChild<QAction *>(QStringLiteral("WORD1"))->isEnabled());
    const QString target = dir.filePath(QStringLiteral("导出.docx"));
    dialogs.choose(target);
    button->click();
    ASSERT_EQ(dialogs.requests().size(), 1);
    const QString extension = office::LibreOffice().available() ? QStringLiteral(".doc") : QStringLiteral(".docx");
    EXPECT_EQ(dialogs.requests().first().fileName, facts().required.first().second + QStringLiteral("甲-")
                                                       + currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + extension);
    EXPECT_TRUE(session.state.messages.texts().isEmpty()) << qPrintable(session.state.messages.texts().join(u'\n'));
    EXPECT_EQ(desktop.opened, QStringList{target});
    EXPECT_TRUE(preview.isVisible());
    // The busy note stays for a moment after the export, shown whole.
    const QLabel *note = preview.findChild<QLabel *>(QStringLiteral("statusNote"));
    EXPECT_EQ(note->text(), QStringLiteral("正在导出，请稍后..."));
    QApplication::processEvents();
    EXPECT_GE(note->contentsRect().width(), note->fontMetrics().horizontalAdvance(note->text()));

    const QStringList paragraphs = office::DocxDocument::open(target).paragraphTexts();
    ASSERT_EQ(paragraphs.size(), 3);
    EXPECT_FALSE(paragraphs.join(u'\n').contains(u'#')) << qPrintable(paragraphs.join(u'\n'));
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("王强"))) << qPrintable(paragraphs[0]);
    // The kind's title, and the first question with its label (the user's layout does not
    // ask for it, but the template does not write it).
    EXPECT_TRUE(paragraphs[0].contains(u'\t' + kind().kindName + u'\n')) << qPrintable(paragraphs[0]);
    EXPECT_EQ(paragraphs.mid(1), (QStringList{QStringLiteral("问：现场有何情况？"), QStringLiteral("答：正常。")}));
    delete w;
}

// What the engine gives every kind, as the survey editor has it: the kind's own turn of the
// Enter rule, the display switches stored where every kind of the edition stores them, and
// (network) an editor that still opens when its dictionary lists cannot be read.
TEST_P(SharedEngine, ConversationDisplaySwitchesAndAFailingList)
{
    EditorSession session(GetParam());
    const bool network = GetParam() == EditionKind::Network;
    if (network)
        execSql(session.db(), QStringLiteral("ALTER TABLE zdxx RENAME TO zdxx_gone"));
    RecordEditorWindow *w = session.open(SurveyKind());
    ASSERT_TRUE(w->isVisible());
    if (network) {
        ASSERT_FALSE(session.state.messages.texts().isEmpty());
        for (const QString &text : session.state.messages.texts())
            EXPECT_TRUE(text.startsWith(QStringLiteral("连接服务器失败，错误原因："))) << text.toStdString();
        EXPECT_EQ(w->form()->combo(QStringLiteral("cmbTQQK"))->count(), 6);
        execSql(session.db(), QStringLiteral("ALTER TABLE zdxx_gone RENAME TO zdxx"));
    }

    EditorRegistry::shared(InquiryKind(), GetParam()).LastLinePrefix = QStringLiteral("问");
    ConversationEdit *edit = w->conversation();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    test::typeText(edit, QStringLiteral("现场有无异常？"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->lines(), (QStringList{QString(), QStringLiteral("问：现场有无异常？"), QStringLiteral("答：")}));

    auto *fontName = w->findChild<QComboBox *>(QStringLiteral("FontName"));
    fontName->setCurrentIndex(fontName->findText(QStringLiteral("黑体")));
    w->FontNameChange();
    auto *dividers = w->findChild<QCheckBox *>(QStringLiteral("chkXHX"));
    QTest::mouseClick(dividers, Qt::LeftButton);
    const QString underline = dividers->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    QString storedFont, storedUnderline;
    if (network) {
        const auto row = selectRow(session.db(), QStringLiteral("SELECT * FROM xtyhcs WHERE yhbh = 'admin'"));
        ASSERT_TRUE(row);
        storedFont = fieldText(*row, QStringLiteral("fontName"));
        storedUnderline = fieldText(*row, QStringLiteral("underline"));
    } else {
        const QString file = UserFolderPath(QStringLiteral("sys/dwsz.ini"));
        storedFont = ReadIniString(file, QStringLiteral("docInfo"), QStringLiteral("fontName"));
        storedUnderline = ReadIniString(file, QStringLiteral("docInfo"), QStringLiteral("underline"));
    }
    EXPECT_EQ(storedFont, QStringLiteral("黑体"));
    EXPECT_EQ(storedUnderline, underline);
}

BILU_BOTH_EDITIONS(InspectionPerson);
BILU_BOTH_EDITIONS(SharedEngine);

INSTANTIATE_TEST_SUITE_P(Kinds, OtherKinds,
                         ::testing::Combine(::testing::Values(&Inspection, &Survey, &Hearing),
                                            ::testing::Values(EditionKind::Network, EditionKind::Standalone)),
                         caseName);
