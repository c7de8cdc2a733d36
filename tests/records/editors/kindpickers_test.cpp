// The ">" buttons and officer look-ups of the inspection, survey and hearing editors in
// both editions, through the real pickers, and each kind's default template and common
// answers.
#include "editor_fixture.h"
#include "parties/parties_fixture.h"
#include "support/typing.h"

#include "records/editors/conversationedit.h"
#include "records/editors/templatepanel.h"

#include "admin/userpicker.h"
#include "app/screens.h"
#include "core/gbk.h"
#include "core/inifile.h"
#include "parties/enterprisepicker.h"
#include "parties/personpicker.h"
#include "platform/db/sql.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>

using namespace bilu;
using test::EditorSession;

namespace {

// Each test builds its own EditorSession for the edition parameter, as a member initialised before
// SetUp runs, so the rows SetUp inserts land in that session's database. SetUp seeds one
// enterprise, Q1, and one person, P1, for the pickers and the register fills to find.
class KindPicks : public ::testing::TestWithParam<EditionKind>
{
protected:
    void SetUp() override
    {
        RegisterProgramScreens();
        // Q1's name carries blanks on both sides, and the enterprise fill is expected to show
        // "甲化工" without them. Q1 has no contact column, which is why a typed contact number
        // survives the choice.
        execSql(session.db(), QStringLiteral("INSERT INTO QYXX (QYBH, QYMC, QYDZ, QYFR, QYFR_ZW) "
                                             "VALUES ('Q1', ' 甲化工 ', '某路1号', '王法人', '厂长')"));
        // The household address keeps its two leading blanks through the person fill ("  老家路1号").
        // After a save and reload it comes back trimmed, which is why the reload check compares
        // against text.trimmed().
        execSql(session.db(), QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_xb, thdx_nl, thdx_dw, thdx_zw, thdx_sfzm, "
                                             "thdx_hjdz, RYLX) VALUES ('P1', '张三', '男', '40', '甲公司', '经理', "
                                             "'320102198001010011', '  老家路1号', '当事人')"));
    }

    bool network() const { return GetParam() == EditionKind::Network; }

    // Built from GetParam() when the fixture is constructed, so every test in the suite gets a
    // fresh data root and server for its edition.
    EditorSession session{GetParam()};
};

// Finds a saved record's row id from its number BLBH, which session.open needs to reopen the
// record. The table name is formatted into the SQL; the number is bound as a parameter.
QString idOf(const QSqlDatabase &db, const KindDescription &kind, const QString &number)
{
    return selectValue(db, QStringLiteral("SELECT id FROM %1 WHERE BLBH = ?").arg(kind.table), {number}).toString();
}

// Leaves a picker the ways an officer leaves it without a choice, then chooses its first
// row of a search.
void leaveThenChoose(QPushButton *button, bool enterprise)
{
    // Each act registers a handler for the next modal picker of the right class before clicking,
    // because the click is what opens that picker.
    const auto act = [&](std::function<void(PartyPicker *)> what) {
        if (enterprise)
            test::WhenModal<EnterprisePicker>([what](EnterprisePicker *p) { what(p); });
        else
            test::WhenModal<PersonPicker>([what](PersonPicker *p) { what(p); });
        button->click();
    };
    // The three acts run in order on the same button: two ways of leaving, then a choice. The
    // fields are checked only after all three, so a leave that wrote anything would show up in the
    // expected values.
    act([](PartyPicker *p) { p->FlatButton1->click(); }); // 退出
    act([](PartyPicker *p) { p->close(); });
    act([](PartyPicker *p) {
        // Double-clicking row 0 is the choice, and it needs a row, hence the search first when the
        // result grid is empty.
        if (p->result()->rowCount() == 0)
            p->FlatButton3->click(); // the network person picker opens empty
        test::doubleClickRow(p->DBGrid, 0);
    });
}

} // namespace

// Every party ">" of the three kinds opens its picker; leaving it changes nothing, a
// choice fills the kind's controls (each column only when it is not null), and the
// filled fields save and load again.
TEST_P(KindPicks, EveryPartyButtonFillsItsFieldsAndTheyAreSaved)
{
    using Values = QList<std::pair<QString, QString>>;
    // Each kind is reached through its accessor function, and the accessor's returned address
    // identifies the kind later. Before-values are typed first so the test can show which of them
    // the choice keeps and which it replaces.
    struct Pick
    {
        const KindDescription &(*kind)();
        const char *button;
        bool enterprise;
        Values before;   // typed first
        Values expected; // after the choice
    };
    // The hearing applicant's "旧单位" is replaced by "甲公司  经理", unit and post joined by two blanks.
    // An enterprise fill of the hearing's second party leaves the typed sex and age, since the
    // enterprise register has neither.
    const Pick picks[] = {
        {InspectionKind, "Button1", true, {{"mLXFS", "010-1"}},
         {{"edtDWMC", "甲化工"}, {"mGZDW", "甲化工"}, {"edtDWDZ", "某路1号"}, {"edtXM", "王法人"}, {"mZW", "厂长"},
          {"mLXFS", "010-1"}}},
        {InspectionKind, "Button2", false, {},
         {{"edtXM", "张三"}, {"cmbXB", "男"}, {"edtNL", "40"}, {"mGZDW", "甲公司"}, {"mZW", "经理"},
          {"edtSFZH", "320102198001010011"}, {"mHJDZ", "  老家路1号"}}},
        {HearingKind, "Button1", false, {{"edtTZR_DWZW", "旧单位"}},
         {{"edtTZR", "张三"}, {"cmbTZR_XB", "男"}, {"edtTZR_NL", "40"}, {"edtTZR_DWZW", "甲公司  经理"}}},
        {HearingKind, "Button2", true, {{"cmbTZR1_XB", "女"}, {"edtTZR1_NL", "50"}},
         {{"edtTZR1_DW", "甲化工"}, {"edtTZR1", "王法人"}, {"edtTZR1_ZW", "厂长"}, {"cmbTZR1_XB", "女"}, {"edtTZR1_NL", "50"}}},
    };
    for (const Pick &pick : picks) {
        const KindDescription &kind = pick.kind();
        SCOPED_TRACE(kind.kindName.toStdString() + " " + pick.button);
        RecordEditorWindow *w = session.open(kind);
        for (const auto &[field, text] : pick.before)
            w->form()->setText(field, text);
        auto *button = qobject_cast<QPushButton *>(w->widget(QLatin1String(pick.button)));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
        // Captured before the pick, so that the inspection's person choice can be shown to leave
        // the unit name as it was.
        const QString unit = w->controlText(QStringLiteral("edtDWMC"));
        leaveThenChoose(button, pick.enterprise);
        for (const auto &[field, text] : pick.expected)
            EXPECT_EQ(w->controlText(field), text) << field.toStdString();
        // Only the inspection's person pick binds the editor to a register person (PersonRYBH). It
        // must not overwrite the unit taken from the enterprise.
        if (&kind == &InspectionKind() && !pick.enterprise) {
            EXPECT_EQ(w->shared().PersonRYBH, QStringLiteral("P1"));
            EXPECT_EQ(w->controlText(QStringLiteral("edtDWMC")), unit);
        }

        // A successful save is expected to hand back the same "1" it is given.
        ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
        const QString id = idOf(session.db(), kind, w->shared().EditingBLBH);
        closeEditor(session, w);
        // Reopens the saved row by id, so the checks below read what the load puts into the
        // controls, not what the fill left there.
        w = session.open(kind, id, QStringLiteral("1"));
        for (const auto &[field, text] : pick.expected)
            EXPECT_EQ(w->controlText(field), text.trimmed()) << "loaded " << field.toStdString();
        closeEditor(session, w);
    }
}

// The fills as the buttons run them: a key without a row and a failing register change
// nothing; another representative's name ends the person binding; the applicant's post
// follows whatever unit the field holds; a sex that is no entry leaves the list alone.
TEST_P(KindPicks, RegisterFillsAndTheirFailures)
{
    RecordEditorWindow *w = session.open(InspectionKind());
    // The inspection's first register fill, looked up here by enterprise numbers (Q1, Q2, Q9).
    const RegisterFill &enterprise = InspectionKind().registerFills.first();
    w->LoadPersonByNumber(QStringLiteral("P1"));
    ASSERT_EQ(w->shared().PersonRYBH, QStringLiteral("P1"));
    // Q9 has no row: the name and the person binding from P1 must both stay.
    w->fillFromRegister(enterprise, QStringLiteral("Q9"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtXM")), QStringLiteral("张三"));
    EXPECT_EQ(w->shared().PersonRYBH, QStringLiteral("P1"));
    // The same representative keeps the binding; another one ends it.
    execSql(session.db(), QStringLiteral("INSERT INTO QYXX (QYBH, QYMC, QYFR) VALUES ('Q2', '乙公司', ' 张三 ')"));
    // Q2's representative is " 张三 ". After trimming it matches the bound person's name, so the
    // binding and the ID number stay.
    w->fillFromRegister(enterprise, QStringLiteral("Q2"));
    EXPECT_EQ(w->shared().PersonRYBH, QStringLiteral("P1"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtSFZH")), QStringLiteral("320102198001010011"));
    // 王法人 is another person: the fill ends the binding and empties the bound person's ID number.
    w->fillFromRegister(enterprise, QStringLiteral("Q1"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtXM")), QStringLiteral("王法人"));
    EXPECT_TRUE(w->shared().PersonRYBH.isEmpty());
    EXPECT_TRUE(w->controlText(QStringLiteral("edtSFZH")).isEmpty());
    // A save now registers nobody under the earlier person's number.
    w->form()->setText(QStringLiteral("edtSFZH"), QString());
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    // P1's register row still holds 张三, so the save did not write the new representative under
    // P1's number.
    EXPECT_EQ(selectValue(session.db(), QStringLiteral("SELECT thdx_xm FROM RYXX WHERE RYBH = 'P1'")).toString(),
              QStringLiteral("张三"));

    // A failing register: message 26, and the fields keep what they hold.
    w->form()->setText(QStringLiteral("edtDWMC"), QStringLiteral("手填单位"));
    execSql(session.db(), QStringLiteral("ALTER TABLE QYXX RENAME TO QYXX_GONE"));
    w->fillFromRegister(enterprise, QStringLiteral("Q1"));
    EXPECT_TRUE(session.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_EQ(w->controlText(QStringLiteral("edtDWMC")), QStringLiteral("手填单位"));
    execSql(session.db(), QStringLiteral("ALTER TABLE QYXX_GONE RENAME TO QYXX"));

    // A second editor, opened while the inspection editor is still open, for the hearing
    // applicant's person fill.
    RecordEditorWindow *hearing = session.open(HearingKind());
    const RegisterFill &person = HearingKind().registerFills.first();
    // P2's sex '未知' is no entry of the hearing's sex list, so the 女 chosen below must stay
    // selected. P2 has no unit, only a post.
    execSql(session.db(), QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_xb, thdx_zw) VALUES ('P2', '李四', '未知', '会计')"));
    hearing->form()->setText(QStringLiteral("edtTZR_DWZW"), QStringLiteral("手填"));
    hearing->form()->selectText(QStringLiteral("cmbTZR_XB"), QStringLiteral("女"));
    hearing->fillFromRegister(person, QStringLiteral("P2"));
    EXPECT_EQ(hearing->controlText(QStringLiteral("edtTZR")), QStringLiteral("李四"));
    EXPECT_EQ(hearing->controlText(QStringLiteral("cmbTZR_XB")), QStringLiteral("女"));
    // With no register unit, the post follows the unit text already in the field: "手填" plus two
    // blanks plus "会计".
    EXPECT_EQ(hearing->controlText(QStringLiteral("edtTZR_DWZW")), QStringLiteral("手填  会计"));
    // With the unit set, picking the same person twice writes the post once.
    hearing->fillFromRegister(person, QStringLiteral("P1"));
    // The first P1 pick gives "甲公司  经理". The second must not append the post again, as in "甲公司  经理
    // 经理".
    hearing->fillFromRegister(person, QStringLiteral("P1"));
    EXPECT_EQ(hearing->controlText(QStringLiteral("edtTZR_DWZW")), QStringLiteral("甲公司  经理"));
}

BILU_BOTH_EDITIONS(KindPicks);

// The network officers' ">": a user's certificate number and unit and post in one field
// (the survey with a blank between, the hearing without), the hearing's presiding
// officer, hearing officer and clerk by name alone.
TEST(KindOfficers, NetworkPicksFillTheirRows)
{
    EditorSession session(EditionKind::Network);
    // 0102 has a NULL certificate and an empty post. So the survey shows "执法二科 " (unit, blank,
    // empty post) and the hearing shows "执法二科".
    execSql(session.db(), QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, BMMC, ZJHM, ZW, SFYX, BMBH) VALUES "
                                         "('0101', '李明', '执法一科', 'Z-0101', '科员', 1, '3201'), "
                                         "('0102', '王强', '执法二科', NULL, '', 1, '3201')"));
    QString answer;
    // Stands in for the user picker: each click returns whatever answer holds, a list of bracketed
    // user numbers. An empty answer means no choice.
    setUserPickerRunner([&](QWidget *, const QString &) { return answer; });
    struct Row
    {
        const KindDescription &(*kind)();
        const char *button;
        const char *users;
        QList<std::pair<QString, QString>> expected;
    };
    // With two users chosen, the survey's recorder keeps its typed name but loses the typed
    // particulars, while the hearing's clerk is emptied. Button3 fills only the presiding officer
    // and leaves the investigator's "手填" particulars as they were.
    const Row rows[] = {
        {InspectionKind, "btnCXYH1", "[0101]",
         {{"edtTHR1", "李明"}, {"edtTHR1_ZJHM", "Z-0101"}, {"edtTHR1_DW", "执法一科"}, {"edtTHR1_ZW", "科员"}}},
        {SurveyKind, "btnCXYH", "[0101]", {{"edtKYR", "李明"}, {"edtKYR_ZJHM", "Z-0101"}, {"edtKYR_DWZW", "执法一科 科员"}}},
        {SurveyKind, "btnCXYH1", "[0102]", {{"edtKYR1", "王强"}, {"edtKYR1_ZJHM", ""}, {"edtKYR1_DWZW", "执法二科 "}}},
        {SurveyKind, "btnCXYH2", "[0101],[0102]", {{"edtJLR", "手填"}, {"edtJLR_ZJHM", ""}, {"edtJLR_DWZW", ""}}},
        {HearingKind, "btnCXYH", "[0101]", {{"edtDCRY", "李明"}, {"edtDCRY_ZJHM", "Z-0101"}, {"edtDCRY_DWZW", "执法一科科员"}}},
        {HearingKind, "btnCXYH1", "[0102]", {{"edtDCRY1", "王强"}, {"edtDCRY1_DWZW", "执法二科"}}},
        {HearingKind, "Button3", "[0101]", {{"edtZCR", "李明"}, {"edtDCRY_ZJHM", "手填"}, {"edtDCRY_DWZW", "手填"}}},
        {HearingKind, "Button4", "[0102]", {{"edtTZY", "王强"}}},
        {HearingKind, "Button5", "[0101],[0102]", {{"edtSJY", ""}}},
    };
    for (const Row &row : rows) {
        const KindDescription &kind = row.kind();
        SCOPED_TRACE(kind.kindName.toStdString() + " " + row.button);
        RecordEditorWindow *w = session.open(kind);
        for (const auto &[field, text] : row.expected)
            w->form()->setText(field, QStringLiteral("手填"));
        // The hearing's investigator particulars are filled in by hand so the Button3 row can show
        // that the presiding officer's pick leaves them alone.
        if (&kind == &HearingKind()) {
            w->form()->setText(QStringLiteral("edtDCRY_ZJHM"), QStringLiteral("手填"));
            w->form()->setText(QStringLiteral("edtDCRY_DWZW"), QStringLiteral("手填"));
        }
        auto *button = qobject_cast<QPushButton *>(w->widget(QLatin1String(row.button)));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
        // Set before the click, since the stub reads it while the click runs.
        answer = QString::fromLatin1(row.users);
        button->click();
        for (const auto &[field, text] : row.expected)
            EXPECT_EQ(w->controlText(field), text) << field.toStdString();
        // No choice leaves the row as it is.
        const QString name = w->controlText(row.expected.first().first);
        answer.clear();
        button->click();
        EXPECT_EQ(w->controlText(row.expected.first().first), name);
        delete w;
    }

    // A failing look-up says so; the particulars it emptied stay empty.
    RecordEditorWindow *w = session.open(SurveyKind());
    w->form()->setText(QStringLiteral("edtKYR_DWZW"), QStringLiteral("手填"));
    execSql(session.db(), QStringLiteral("ALTER TABLE YHXX RENAME TO YHXX_GONE"));
    answer = QStringLiteral("[0101]");
    qobject_cast<QPushButton *>(w->widget(QStringLiteral("btnCXYH")))->click();
    EXPECT_TRUE(session.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_TRUE(w->controlText(QStringLiteral("edtKYR_DWZW")).isEmpty());
    execSql(session.db(), QStringLiteral("ALTER TABLE YHXX_GONE RENAME TO YHXX"));
    // The stub is reset to an empty runner at the end of the test.
    setUserPickerRunner({});
}

// Standalone: the survey's and the hearing investigators' names look up "执法证号" and
// "单位及职务" by the whole name, however it arrives; the presiding officer looks up
// nothing.
TEST(KindOfficers, StandaloneNamesLookUpTheirHistory)
{
    EditorSession session(EditionKind::Standalone);
    // The standalone list file keeps, per section, a value under each officer name.
    IniFile lists(Edition(EditionKind::Standalone).listFile());
    lists.setValue(QStringLiteral("执法证号"), QStringLiteral("AB"), QStringLiteral("1234"));
    // "XAB" also contains "AB". Typing "AB" must still give 1234, not 5678, which shows the
    // look-up matches the whole name.
    lists.setValue(QStringLiteral("执法证号"), QStringLiteral("XAB"), QStringLiteral("5678"));
    lists.setValue(QStringLiteral("单位及职务"), QStringLiteral("AB"), QStringLiteral("一科 科员"));
    // 张三 has a unit and post but no certificate number, so the hearing's certificate field stays
    // empty after the look-up.
    lists.setValue(QStringLiteral("单位及职务"), QStringLiteral("张三"), QStringLiteral("二科科长"));
    ASSERT_TRUE(lists.save());

    struct Arrival
    {
        const char *how;
        void (*put)(QWidget *, const QString &);
    };
    // The same name arrives by keystrokes, by paste and by a committed input, and each must
    // trigger the look-up.
    const Arrival arrivals[] = {{"typed", test::typeText}, {"pasted", test::pasteText}, {"committed", test::commitText}};
    for (const Arrival &a : arrivals) {
        SCOPED_TRACE(a.how);
        RecordEditorWindow *survey = session.open(SurveyKind());
        QComboBox *name = survey->form()->combo(QStringLiteral("edtKYR1"));
        ASSERT_TRUE(name);
        // Focus goes to the line edit first, so the typed, pasted or committed text reaches it.
        name->lineEdit()->setFocus();
        a.put(name->lineEdit(), QStringLiteral("AB"));
        EXPECT_EQ(survey->controlText(QStringLiteral("edtKYR1_ZJHM")), QStringLiteral("1234"));
        EXPECT_EQ(survey->controlText(QStringLiteral("edtKYR1_DWZW")), QStringLiteral("一科 科员"));
        delete survey;
    }

    RecordEditorWindow *hearing = session.open(HearingKind());
    QComboBox *investigator = hearing->form()->combo(QStringLiteral("edtDCRY"));
    investigator->lineEdit()->setFocus();
    test::typeText(investigator->lineEdit(), QStringLiteral("张三"));
    EXPECT_EQ(hearing->controlText(QStringLiteral("edtDCRY_DWZW")), QStringLiteral("二科科长"));
    EXPECT_TRUE(hearing->controlText(QStringLiteral("edtDCRY_ZJHM")).isEmpty());
    // A name with no history leaves what is shown.
    investigator->lineEdit()->clear();
    // "无名" has no history, so the unit and post field keeps "二科科长" from the previous name.
    test::typeText(investigator->lineEdit(), QStringLiteral("无名"));
    EXPECT_EQ(hearing->controlText(QStringLiteral("edtDCRY_DWZW")), QStringLiteral("二科科长"));
    // The standalone hearing has neither the presiding officer's ">" nor the investigator's user
    // look-up.
    EXPECT_FALSE(hearing->widget(QStringLiteral("Button3")));
    EXPECT_FALSE(hearing->widget(QStringLiteral("btnCXYH")));
}

// Each kind's default template and common answers in both editions; the whole shipped
// template goes in with every placeholder filled, and a question with its answers.
TEST_P(KindPicks, DefaultTemplatesGoInFilled)
{
    // The unit name the placeholders are filled from, as the expected first questions show
    // ("XX市应急管理局").
    Session().UnitInfo.UnitName = QStringLiteral("XX市应急管理局");
    // Each conversation line is expected to start with this prefix, for both the question and the
    // "答：" line after it.
    const QString prefix = Session().UserParams.g_thqzkg;
    // The server's dictionary holds other answers, which the survey and hearing never show.
    if (network())
        execSql(session.db(), QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx) VALUES ('FB CJHD-2020', '01', '服务器的回答', 'admin', 1)"));
    const QString shipped = QStringLiteral("local/提问模板/现场检查记录模板.txt");
    if (network()) {
        // The network inspection's default is the server's template of its category.
        const QString code = selectValue(session.db(), QStringLiteral("SELECT lbbh FROM zdxx WHERE zdbh = 'FB BLLB-2020' AND lbmc = '现场检查记录'")).toString();
        // The shipped template is read from the data root, GBK-decoded and stored as the server
        // template of the inspection category, with number code + "0001".
        QFile file(session.state.root.file(shipped));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        execSql(session.db(), QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH, SFYX, MRBJ, SFGK) VALUES (?, ?, '现场', ?, 'admin', 1, 1, 0)"),
                {code, code + QStringLiteral("0001"), Gbk::decode(file.readAll())});
    }
    struct KindFill
    {
        const KindDescription &(*kind)();
        QList<std::pair<QString, QString>> fields;
        const char *firstQuestion; // filled
        QStringList firstAnswers;
    };
    const KindFill kinds[] = {
        {InspectionKind,
         {{"edtTHR", "张三"}, {"edtTHR1", "李四"}, {"edtDWMC", "甲化工"}, {"edtXM", "王五"}, {"mZW", "厂长"}},
         "问：我们是XX市应急管理局的执法人员张三、李四，依法对甲化工进行现场检查，请你单位配合。你听清楚了吗？",
         {QStringLiteral("听清楚了。")}},
        {SurveyKind, {{"edtKYR", "张三"}, {"edtTHDD", "仓库"}},
         "问：我们是XX市应急管理局的执法人员张三，现依法对仓库进行勘验，请你在场见证。你听清楚了吗？", {QStringLiteral("听清楚了。")}},
        {HearingKind,
         {{"edtTZJG", "XX市应急管理局"}, {"edtAJMC", "甲案"}, {"edtZCR", "赵"}, {"edtTZY", "钱"}, {"edtSJY", "孙"}, {"edtDCRY", "张三"}},
         "问：XX市应急管理局现在开始甲案的听证，主持人赵，听证员钱，书记员孙。你听清楚了吗？", {QStringLiteral("听清楚了。")}},
    };
    for (const KindFill &k : kinds) {
        const KindDescription &kind = k.kind();
        SCOPED_TRACE(kind.kindName.toStdString());
        RecordEditorWindow *w = session.open(kind);
        TemplatePanel *panel = w->templates();
        ASSERT_FALSE(panel->questions().isEmpty());
        // The answers grid is assumed to use a QStringListModel; a null cast here would crash the
        // test.
        const QStringList answers = qobject_cast<QStringListModel *>(panel->dbgridans->model())->stringList();
        // The server dictionary's answer shows only in the network inspection. The survey and
        // hearing keep their own common answers.
        const bool fromServer = network() && &kind == &InspectionKind();
        EXPECT_EQ(answers.contains(QStringLiteral("服务器的回答")), fromServer);
        if (!fromServer) {
            // In the shipped answers the third entry is "听清楚了。".
            EXPECT_EQ(answers.value(2), QStringLiteral("听清楚了。"));
        }
        for (const auto &[field, text] : k.fields)
            w->form()->setText(field, text);

        // Double-clicking the first question writes it with its placeholders filled, then a new
        // line with the prefix and "答：", ready for the answer.
        panel->dbgrid->setCurrentIndex(panel->dbgrid->model()->index(0, 0));
        panel->dbgridDblClick();
        EXPECT_EQ(w->conversation()->toPlainText(), prefix + QString::fromUtf8(k.firstQuestion) + u'\n' + prefix + QStringLiteral("答："));
        EXPECT_EQ(panel->suggestions(), k.firstAnswers);
        // Closes the answer popup for this edition before the whole template is applied.
        EditorRegistry::closeAnswerPopup(GetParam());

        w->conversation()->clear();
        // With the conversation cleared, the whole template goes in. No '#' may remain, so every
        // placeholder must have been filled.
        panel->ApplyTemplate();
        const QString text = w->conversation()->toPlainText();
        EXPECT_FALSE(text.contains(u'#')) << text.toStdString();
        EXPECT_TRUE(text.startsWith(prefix + QString::fromUtf8(k.firstQuestion))) << text.toStdString();
        delete w;
    }
}
