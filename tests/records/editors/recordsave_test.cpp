/*
 * Runs the record editor's save path for every kind and edition pair: opening an editor through
 * EditorSession, filling its form, calling SaveRecord and then reading the kind's table, the RYXX
 * person register, the user table and the standalone list file to see what was written. The small
 * helpers wrap selectValue and selectRow so that each test reads a single column or count by
 * record number. SaveRecord reports three outcomes: "1" when saved, "0" when the database step
 * fails, and an empty string when a field check refuses. Opening with an id and "1" loads that
 * record for editing, while "2" starts a new record taken from it.
 */
#include "editor_fixture.h"
#include "support/typing.h"

#include "records/editors/conversationedit.h"
#include "records/editors/recordstore.h"

#include "core/inifile.h"
#include "core/textutils.h"
#include "platform/db/sql.h"
#include "services/showmsg.h"

#include <QPushButton>
#include <QTest>

using namespace bilu;
using test::EditorSession;

namespace {

// The engine's loading, checks, saving and person register, for every kind with an
// editor in both editions.
class RecordSave : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    const KindDescription &kind() const { return GetParam().kind(); }
    EditionKind edition() const { return GetParam().edition; }
    bool network() const { return GetParam().network(); }
    // A statement about the kind's table ("%1" stands for it).
    QString sql(const char *statement) const { return QString::fromUtf8(statement).arg(kind().table); }
};

void fill(RecordEditorWindow *w, const QString &name, const QString &conversation = QStringLiteral("问：你好？\n答：好。"))
{
    w->form()->setText(QStringLiteral("edtXM"), name);
    w->conversation()->setPlainText(conversation);
}

// An invalid or NULL result converts to 0 through QVariant::toInt, so a missing row counts as
// none.
int count(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return selectValue(db, sql, values).toInt();
}

// Returns "<no row>" rather than an empty string, so a missing row can't pass for an empty column.
QString column(const QSqlDatabase &db, const QString &table, const QString &blbh, const QString &name)
{
    const auto row = selectRow(db, QStringLiteral("SELECT * FROM %1 WHERE BLBH = ?").arg(table), {blbh});
    return row ? fieldText(*row, name) : QStringLiteral("<no row>");
}

// session.open takes the row id, not the record number, so tests translate through this; an
// unknown number gives an empty string.
QString idOf(const QSqlDatabase &db, const QString &table, const QString &blbh)
{
    return selectValue(db, QStringLiteral("SELECT id FROM %1 WHERE BLBH = ?").arg(table), {blbh}).toString();
}

// The number of a record of the kind saved for 张三, its editor closed.
QString savedRecord(EditorSession &session, const KindDescription &kind)
{
    RecordEditorWindow *w = session.open(kind);
    fill(w, QStringLiteral("张三"));
    // EXPECT rather than ASSERT, because googletest's ASSERT macros only work in functions
    // returning void.
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    // Read before closeEditor, while the window still exists.
    const QString number = w->shared().EditingBLBH;
    closeEditor(session, w);
    return number;
}

} // namespace

TEST_P(RecordSave, NumbersInsertsUpdatesAndAsksAgain)
{
    EditorSession session(edition());
    const QSqlDatabase db = session.db();
    const test::KindEdition &k = GetParam();

    RecordEditorWindow *w = session.open(kind());
    fill(w, QStringLiteral("张三"));
    // The birth date and start time are set so that the mode-"2" reopen below can show that the
    // first is carried over and the second is not.
    w->form()->setMoment(QStringLiteral("dtCSRQ"), QDateTime(QDate(1980, 5, 3), QTime()));
    w->form()->setMoment(QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("保存成功"));
    const QString first = w->shared().EditingBLBH;
    EXPECT_EQ(first, k.series() + k.serial(1));
    EXPECT_EQ(column(db, kind().table, first, QStringLiteral("BLLB")), kind().kindName);
    EXPECT_EQ(column(db, kind().table, first, QStringLiteral("YHBH")), QStringLiteral("admin"));
    EXPECT_EQ(column(db, kind().table, first, QStringLiteral("BMBH")), Session().CurrentDeptNo);
    EXPECT_EQ(column(db, kind().table, first, QStringLiteral("THNR")), QStringLiteral("问：你好？\r\n答：好。"));
    EXPECT_FALSE(column(db, kind().table, first, QStringLiteral("CJSJ")).isEmpty());
    // SCBJ is only checked for standalone saves into BLXX.
    if (!network() && kind().table == QStringLiteral("BLXX")) {
        EXPECT_EQ(column(db, kind().table, first, QStringLiteral("SCBJ")), QStringLiteral("0"));
    }

    // Saving again updates the same row, from the hidden category list; a blank last
    // line goes, from the editor too.
    w->form()->setText(QStringLiteral("cmbBLLB"), QStringLiteral("现场检查记录"));
    w->conversation()->setPlainText(QStringLiteral("问：你好？\n答：好的。\n  "));
    session.state.messages.clear();
    // A save with "1" shows no message, unlike the "保存成功" that followed "0".
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_TRUE(session.state.messages.shown().isEmpty());
    // Same number and still one row: the second save updated the row instead of inserting.
    EXPECT_EQ(w->shared().EditingBLBH, first);
    EXPECT_EQ(count(db, sql("SELECT COUNT(*) FROM %1")), 1);
    EXPECT_EQ(column(db, kind().table, first, QStringLiteral("BLLB")), QStringLiteral("现场检查记录"));
    EXPECT_EQ(column(db, kind().table, first, QStringLiteral("THNR")), QStringLiteral("问：你好？\r\n答：好的。"));
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("问：你好？\n答：好的。"));
    closeEditor(session, w);

    // A second record of the day takes the next number.
    w = session.open(kind());
    fill(w, QStringLiteral("李四"));
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("1"));
    const QString second = w->shared().EditingBLBH;
    EXPECT_EQ(second, k.series() + k.serial(2));
    closeEditor(session, w);

    // Asking again takes the record's fields, not its number, times or content.
    Session().UserParams.g_thqzkg = QStringLiteral("  ");
    w = session.open(kind(), idOf(db, kind().table, first), QStringLiteral("2"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtXM")), QStringLiteral("张三"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtCSRQ")), QStringLiteral("1980-05-03"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-06 09:30")); // now, not the record's
    EXPECT_TRUE(w->shared().EditingBLBH.isEmpty());
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("  "));
    w->conversation()->setPlainText(QStringLiteral("问：还有补充吗？"));
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(w->shared().EditingBLBH, k.series() + k.serial(3));
    // The original record and the one asked again both name 张三.
    EXPECT_EQ(count(db, sql("SELECT COUNT(*) FROM %1 WHERE thdx_xm = ?"), {QStringLiteral("张三")}), 2);
    closeEditor(session, w);
}

TEST_P(RecordSave, ChecksStopTheSaveWithTheirMessages)
{
    EditorSession session(edition());
    // Each case blanks or sets one field; focused names the control expected to hold focus after
    // the refusal.
    struct Case
    {
        QString field;
        QString value;
        QString sfzh_jc;
        QString message;
        QString focused; // empty: the focus does not move
    };
    const QString dateMismatch = QStringLiteral("身份证号中的出生日期与所选择的出生日期不一致，请确认！");
    const QString sexMismatch = QStringLiteral("身份证号中的性别与所选择的性别不一致，请确认！");
    // 11010519491231002X: born 1949-12-31, a woman; 110105491231002: born 1949-12-31, a woman.
    const QList<Case> cases = {
        {QStringLiteral("edtAJMC"), QStringLiteral("  "), QStringLiteral("0"), QStringLiteral("案件名称不允许为空，请输入!"),
         QStringLiteral("edtAJMC")},
        {QStringLiteral("edtBLMC"), QString(), QStringLiteral("0"), QStringLiteral("笔录名称不允许为空，请输入!"),
         QStringLiteral("edtBLMC")},
        {QStringLiteral("edtXM"), QString(), QStringLiteral("0"), QStringLiteral("姓名不允许为空，请输入!"), QString()},
        {QStringLiteral("edtSFZH"), QStringLiteral("11010519491231002X"), QStringLiteral("1"), dateMismatch, QString()},
        {QStringLiteral("edtSFZH"), QStringLiteral("110105491231002"), QStringLiteral("1"), dateMismatch, QString()},
    };
    for (const Case &c : cases) {
        RecordEditorWindow *w = session.open(kind());
        fill(w, QStringLiteral("张三"));
        // "0" switches the ID check off so blank-field cases meet only the emptiness checks; the
        // ID cases need "1".
        Session().UserParams.sfzh_jc = c.sfzh_jc;
        w->Panel5Click(); // the information panel folded away
        w->form()->setText(c.field, c.value);
        w->conversation()->setFocus();
        session.state.messages.clear();
        EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QString()) << qPrintable(c.field);
        EXPECT_EQ(session.state.messages.texts(), QStringList{c.message}) << qPrintable(c.field);
        if (c.message.contains(QStringLiteral("不允许为空"))) {
            EXPECT_TRUE(w->widget(QStringLiteral("Panel4"))->isVisibleTo(w));
        }
        if (!c.focused.isEmpty()) {
            EXPECT_TRUE(w->widget(c.focused)->hasFocus()) << qPrintable(c.field);
        }
        EXPECT_EQ(count(session.db(), sql("SELECT COUNT(*) FROM %1")), 0);
        closeEditor(session, w);
    }

    // The ID checks against birth date and sex, only with sfzh_jc "1" and a number.
    RecordEditorWindow *w = session.open(kind());
    fill(w, QStringLiteral("张三"));
    Session().UserParams.sfzh_jc = QStringLiteral("1");
    // The birth date agrees with the number, so only the sex can differ; the refusal carries the
    // Stop icon.
    w->form()->setMoment(QStringLiteral("dtCSRQ"), QDateTime(QDate(1949, 12, 31), QTime()));
    w->form()->setText(QStringLiteral("edtSFZH"), QStringLiteral("11010519491231002X"));
    w->form()->setText(QStringLiteral("cmbXB"), QStringLiteral("男"));
    session.state.messages.clear();
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QString());
    EXPECT_EQ(session.state.messages.texts(), QStringList{sexMismatch});
    EXPECT_EQ(session.state.messages.shown().last().icon, MsgIcon::Stop);
    // A 15-character number always names the sex: 007 is a man's.
    w->form()->setText(QStringLiteral("edtSFZH"), QStringLiteral("110105491231007"));
    w->form()->setText(QStringLiteral("cmbXB"), QStringLiteral("女"));
    session.state.messages.clear();
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QString());
    EXPECT_EQ(session.state.messages.texts(), QStringList{sexMismatch});
    // An 18-character number is not compared with an empty sex.
    w->form()->setText(QStringLiteral("edtSFZH"), QStringLiteral("11010519491231002X"));
    // Index -1 leaves the sex empty, and the save goes through.
    w->form()->combo(QStringLiteral("cmbXB"))->setCurrentIndex(-1);
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    // Without a number the inquiry runs no ID check; the statement refuses the save, as
    // the number's birth date cannot match.
    w->form()->setText(QStringLiteral("edtSFZH"), QString());
    w->form()->setMoment(QStringLiteral("dtCSRQ"), EditorSession::now());
    session.state.messages.clear();
    if (kind().idNumberCheck == KindDescription::IdNumberCheck::Always) {
        EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QString());
        EXPECT_EQ(session.state.messages.texts(), QStringList{dateMismatch});
        // With sfzh_jc "0" no ID check runs.
        Session().UserParams.sfzh_jc = QStringLiteral("0");
    }
    // Reached with no number for kinds without IdNumberCheck::Always, and for Always kinds once
    // sfzh_jc is "0".
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    closeEditor(session, w);
}

TEST_P(RecordSave, ValuesRoundTripUnchanged)
{
    EditorSession session(edition());
    Session().UserParams.longDatetime = QStringLiteral("1");
    RecordEditorWindow *w = session.open(kind());
    const QString awkward = QStringLiteral("O'Brien\\张'\\");

    // Every text field holds quotes and backslashes, or fills its byte limit.
    QMap<QString, QString> typed;
    int i = 0;
    // Only stored fields present in this edition are typed; date and datetime controls are set
    // separately below.
    for (const FieldDescription *f : kind().fields()) {
        if (!f->isStored() || !f->present[edition()] || f->control[edition()] == FieldDescription::Control::Date
            || f->control[edition()] == FieldDescription::Control::DateTime)
            continue;
        QString value;
        // cmbXB needs a value from its list, and edtTHCS is filled with digits up to its byte
        // limit. The other fields alternate: the quote and backslash string cut to half the byte
        // limit (at least one character), or one non-ASCII character repeated half the byte limit
        // times plus an "x" when the limit is odd. With a limit of 9 that is "O'Br" or four
        // repeats plus "x". i counts only these alternating fields.
        if (f->objectName == QStringLiteral("cmbXB"))
            value = QStringLiteral("女");
        else if (f->objectName == QStringLiteral("edtTHCS"))
            value = QString(f->maxBytes[edition()], u'7');
        else if (i++ % 2 == 0)
            value = awkward.left(qMax(1, f->maxBytes[edition()] / 2));
        else
            value = QString(f->maxBytes[edition()] / 2, QChar(0x6D4B)) + (f->maxBytes[edition()] % 2 ? QStringLiteral("x") : QString());
        w->form()->setText(f->objectName, value);
        typed[f->objectName] = value;
    }
    w->form()->setMoment(QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 5, 1), QTime(8, 5)));
    w->form()->setMoment(QStringLiteral("dtJSSJ"), QDateTime(QDate(2024, 5, 1), QTime(9, 45)));
    w->form()->setMoment(QStringLiteral("dtCSRQ"), QDateTime(QDate(1980, 5, 3), QTime()));
    QString conversation;
    for (int line = 0; conversation.size() < 2000; ++line)
        conversation += (line % 2 ? QStringLiteral("答：") : QStringLiteral("问：")) + awkward + QStringLiteral("的'询问\\内容\n");
    conversation.chop(1);
    w->conversation()->setPlainText(conversation);
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1")) << session.state.messages.lastText().toStdString();
    const QString number = w->shared().EditingBLBH;
    closeEditor(session, w);

    w = session.open(kind(), idOf(session.db(), kind().table, number), QStringLiteral("1"));
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        // The category list shows the kind's name after reloading, not the value typed into it.
        const QString expected = it.key() == QStringLiteral("cmbBLLB") ? kind().kindName : it.value();
        EXPECT_EQ(w->controlText(it.key()), expected) << qPrintable(it.key());
    }
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-01 08:05"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtJSSJ")), QStringLiteral("2024-05-01 09:45"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtCSRQ")), QStringLiteral("1980-05-03"));
    EXPECT_EQ(w->conversation()->toPlainText(), conversation);
    EXPECT_EQ(w->shared().EditingBLBH, number);

    // Saved again unchanged, it stays unchanged; with dates only, the times read 00:00.
    Session().UserParams.longDatetime = QStringLiteral("0");
    // A save of the reloaded, unchanged record under date-only mode, read back below.
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    closeEditor(session, w);
    w = session.open(kind(), idOf(session.db(), kind().table, number), QStringLiteral("1"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-01 00:00"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtXM")), typed[QStringLiteral("edtXM")]);
    EXPECT_EQ(w->conversation()->toPlainText(), conversation);
}

// An edited record's conversation loses only its trailing blanks and control characters:
// full-width spaces are text, also on a line of their own, and a save keeps them.
TEST_P(RecordSave, TheConversationKeepsItsFullWidthSpaces)
{
    EditorSession session(edition());
    const QString number = savedRecord(session, kind());
    ASSERT_FALSE(number.isEmpty());
    const struct
    {
        // stored is written straight into THNR, shown is what the editor must display, and saved
        // is what a save writes back.
        QString stored, shown, saved;
    } rows[] = {
        {QStringLiteral("问：甲\r\n答：乙\u3000\u3000"), QStringLiteral("问：甲\n答：乙\u3000\u3000"),
         QStringLiteral("问：甲\r\n答：乙\u3000\u3000")},
        {QStringLiteral("问：甲\r\n答：乙\r\n\u3000\u3000 \t\r\n\r\n"), QStringLiteral("问：甲\n答：乙\n\u3000\u3000"),
         QStringLiteral("问：甲\r\n答：乙\r\n\u3000\u3000")},
        {QStringLiteral("问：甲\r\n答：乙 \x01\r\n"), QStringLiteral("问：甲\n答：乙"), QStringLiteral("问：甲\r\n答：乙")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.shown.toStdString());
        // Writing THNR directly bypasses the editor, so the load path has to cope with the raw
        // stored form. In the second row, the trailing spaces, tab and empty CRLF lines go, while
        // the full-width spaces stay as a line.
        execSql(session.db(), sql("UPDATE %1 SET THNR = ? WHERE BLBH = ?"), {row.stored, number});
        RecordEditorWindow *w = session.open(kind(), idOf(session.db(), kind().table, number), QStringLiteral("1"));
        EXPECT_EQ(w->conversation()->toPlainText(), row.shown);
        ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
        EXPECT_EQ(w->conversation()->toPlainText(), row.shown);
        EXPECT_EQ(column(session.db(), kind().table, number, QStringLiteral("THNR")), row.saved);
        closeEditor(session, w);
    }
}

// Enciphered content (SFJM 1, or another non-zero value written elsewhere) shows the mask
// line and is saved back byte for byte under the value it was stored with.
TEST_P(RecordSave, EncipheredContentIsKeptByteForByte)
{
    EditorSession session(edition());
    const QString number = savedRecord(session, kind());
    ASSERT_FALSE(number.isEmpty());
    // Used only as opaque bytes whose survival is compared.
    const QString cipher = QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9");
    RecordEditorWindow *w = nullptr;
    for (const int flag : {1, 2, 7}) {
        SCOPED_TRACE(flag);
        execSql(session.db(), sql("UPDATE %1 SET THNR = ?, SFJM = ? WHERE BLBH = ?"),
                {cipher + QStringLiteral("  "), flag, number});

        w = session.open(kind(), idOf(session.db(), kind().table, number), QStringLiteral("1"));
        EXPECT_EQ(w->conversation()->toPlainText(),
                  QStringLiteral("********************************内容已加密**********************************************"));
        EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("btnjm"))->text(), QStringLiteral("解密"));
        // ContentEnciphered holds the stored SFJM value itself, so 2 and 7 are kept as they are,
        // not turned into 1.
        EXPECT_EQ(w->shared().ContentEnciphered, flag);
        EXPECT_EQ(w->shared().CipherText, cipher);
        EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
        EXPECT_EQ(column(session.db(), kind().table, number, QStringLiteral("THNR")), cipher);
        // The flag is written back unchanged.
        EXPECT_EQ(column(session.db(), kind().table, number, QStringLiteral("SFJM")), QString::number(flag));
        closeEditor(session, w);
    }

    // Asked again, the new record is plain and holds only the line prefix.
    w = session.open(kind(), idOf(session.db(), kind().table, number), QStringLiteral("2"));
    EXPECT_EQ(w->shared().ContentEnciphered, 0);
    EXPECT_EQ(w->conversation()->toPlainText(), QString());
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(column(session.db(), kind().table, w->shared().EditingBLBH, QStringLiteral("SFJM")), QStringLiteral("0"));
}

TEST_P(RecordSave, AFailedSaveKeepsNothingAndTheNextOneWorks)
{
    EditorSession session(edition());
    const QSqlDatabase db = session.db();
    RecordEditorWindow *w = session.open(kind());
    fill(w, QStringLiteral("张三"));

    // The person register refuses the last step: no record, no success.
    execSql(db, QStringLiteral("ALTER TABLE RYXX RENAME TO RYXX_GONE"));
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_TRUE(session.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_FALSE(session.state.messages.texts().contains(QStringLiteral("保存成功")));
    EXPECT_EQ(count(db, sql("SELECT COUNT(*) FROM %1")), 0);
    EXPECT_TRUE(w->shared().EditingBLBH.isEmpty());
    EXPECT_TRUE(w->shared().PersonRYBH.isEmpty());

    execSql(db, QStringLiteral("ALTER TABLE RYXX_GONE RENAME TO RYXX"));
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(count(db, sql("SELECT COUNT(*) FROM %1")), 1);
    // The retry writes both the record and its person.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM RYXX")), 1);

    // Another officer's row is never updated: the save fails.
    execSql(db, sql("UPDATE %1 SET YHBH = 'other'"));
    session.state.messages.clear();
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(session.state.messages.texts().size(), 1);
    EXPECT_EQ(column(db, kind().table, w->shared().EditingBLBH, QStringLiteral("thdx_xm")), QStringLiteral("张三"));
    closeEditor(session, w);

    // Edit mode without a record (its row is gone) saves nothing.
    w = session.open(kind(), QStringLiteral("99999"), QStringLiteral("1"));
    // No new-record texts either: the name the window is made with.
    EXPECT_EQ(w->controlText(QStringLiteral("edtBLMC")), kind().field(QStringLiteral("edtBLMC"))->initialText);
    fill(w, QStringLiteral("王五"));
    w->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("笔录"));
    w->form()->setText(QStringLiteral("edtAJMC"), QStringLiteral("某案"));
    session.state.messages.clear();
    // Nothing is inserted even though every required field is filled: the count stays 1.
    EXPECT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(count(db, sql("SELECT COUNT(*) FROM %1")), 1);
    EXPECT_FALSE(session.state.messages.texts().contains(QStringLiteral("保存成功")));
}

TEST_P(RecordSave, PersonRegisterBindingAndNumbering)
{
    EditorSession session(edition());
    const QSqlDatabase db = session.db();
    const QString prefix = network() ? QStringLiteral("3201") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                     : QStringLiteral("320100");

    // A new ID number: a new person; the same editor then updates that person.
    RecordEditorWindow *w = session.open(kind());
    fill(w, QStringLiteral("张三"));
    w->form()->setText(QStringLiteral("edtSFZH"), QStringLiteral("11010519491231002x"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(w->shared().PersonRYBH, prefix + QStringLiteral("000001"));
    w->form()->setText(QStringLiteral("mZW"), QStringLiteral("经理"));
    // The second save from the same editor updates the bound person: one row, with GXSJ set.
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM RYXX")), 1);
    const auto person = selectRow(db, QStringLiteral("SELECT * FROM RYXX"));
    EXPECT_EQ(fieldText(*person, QStringLiteral("thdx_zw")), QStringLiteral("经理"));
    EXPECT_FALSE(fieldText(*person, QStringLiteral("GXSJ")).isEmpty());
    closeEditor(session, w);

    // Typing a known ID number (letter case aside) fills the person fields and binds the
    // row; the record's nationality is never taken from the register.
    w = session.open(kind());
    w->form()->setText(QStringLiteral("cmbGJ"), QStringLiteral("法国"));
    auto *id = qobject_cast<QLineEdit *>(w->widget(QStringLiteral("edtSFZH")));
    id->setFocus();
    test::typeText(id, QStringLiteral("11010519491231002X"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtXM")), QStringLiteral("张三"));
    EXPECT_EQ(w->controlText(QStringLiteral("mZW")), QStringLiteral("经理"));
    EXPECT_EQ(w->controlText(QStringLiteral("cmbGJ")), QStringLiteral("法国"));
    EXPECT_EQ(w->shared().PersonRYBH, prefix + QStringLiteral("000001"));
    // A partial number binds nobody.
    QTest::keyClick(id, Qt::Key_Backspace);
    EXPECT_TRUE(w->shared().PersonRYBH.isEmpty());
    closeEditor(session, w);

    // Without an ID number a fresh editor adds a new person each time; never one
    // matched by an empty number.
    execSql(db, QStringLiteral("UPDATE RYXX SET thdx_sfzm = ''"));
    for (const QString &name : {QStringLiteral("李四"), QStringLiteral("王五")}) {
        w = session.open(kind());
        fill(w, name);
        ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
        closeEditor(session, w);
    }
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM RYXX")), 3);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM RYXX WHERE thdx_xm = ?"), {QStringLiteral("张三")}), 1);
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT MAX(RYBH) FROM RYXX")).toString(), prefix + QStringLiteral("000003"));
}

// The person register is shared: an editor binds and updates a person another officer
// added, and the row keeps who added it.
TEST_P(RecordSave, AnOfficerUpdatesAPersonAnotherOfficerAdded)
{
    EditorSession session(edition());
    const QSqlDatabase db = session.db();
    execSql(db, QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_sfzm, thdx_zw, YHBH) "
                               "VALUES ('P1', '张三', '11010519491231002X', '科员', 'u1')"));
    Session().CurrentUserNo = QStringLiteral("u2");
    RecordEditorWindow *w = session.open(kind());
    fill(w, QStringLiteral("张三"));
    auto *id = qobject_cast<QLineEdit *>(w->widget(QStringLiteral("edtSFZH")));
    // Cleared so the typed characters make exactly the 18-character number that the lookup needs.
    w->form()->setText(QStringLiteral("edtSFZH"), QString());
    id->setFocus();
    test::typeText(id, QStringLiteral("11010519491231002X"));
    ASSERT_EQ(w->shared().PersonRYBH, QStringLiteral("P1"));
    w->form()->setText(QStringLiteral("mZW"), QStringLiteral("经理"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    const auto person = selectRow(db, QStringLiteral("SELECT * FROM RYXX"));
    EXPECT_EQ(fieldText(*person, QStringLiteral("thdx_zw")), QStringLiteral("经理"));
    EXPECT_EQ(fieldText(*person, QStringLiteral("YHBH")), QStringLiteral("u1"));
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM RYXX")), 1);
}

TEST_P(RecordSave, OfficersAgeAndRememberedValues)
{
    EditorSession session(edition());
    RecordEditorWindow *w = session.open(kind());
    fill(w, QStringLiteral("张三"));

    // Age from the birth date, as the user changes it.
    w->form()->datePicker(QStringLiteral("dtCSRQ"))->setDate(QDate(1980, 5, 3));
    EXPECT_EQ(w->controlText(QStringLiteral("edtNL")),
              AgeOrDurationText(QStringLiteral("1"), QDate(1980, 5, 3).startOfDay(), EditorSession::now()));
    EXPECT_FALSE(w->controlText(QStringLiteral("edtNL")).isEmpty());

    // The network branch checks the user-table lookup and the place dictionary, then returns; the
    // standalone checks follow.
    if (network()) {
        // An officer's particulars come from the user table by his number.
        execSql(session.db(), QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, BMMC, ZJHM, ZW, SFYX) VALUES (?, ?, ?, ?, ?, 1)"),
                {QStringLiteral("u7"), QStringLiteral("赵六"), QStringLiteral("执法一队"), QStringLiteral("Z001"), QStringLiteral("科长")});
        w->form()->setText(QStringLiteral("edtTHR_ZJHM"), QStringLiteral("手填"));
        // Setting the number fills the four edtJLR fields from YHXX; edtTHR_ZJHM keeps its
        // hand-typed value.
        w->form()->setText(QStringLiteral("edtJLR_BH"), QStringLiteral("u7"));
        EXPECT_EQ(w->controlText(QStringLiteral("edtJLR")), QStringLiteral("赵六"));
        EXPECT_EQ(w->controlText(QStringLiteral("edtJLR_ZJHM")), QStringLiteral("Z001"));
        EXPECT_EQ(w->controlText(QStringLiteral("edtJLR_DW")), QStringLiteral("执法一队"));
        EXPECT_EQ(w->controlText(QStringLiteral("edtJLR_ZW")), QStringLiteral("科长"));
        EXPECT_EQ(w->controlText(QStringLiteral("edtTHR_ZJHM")), QStringLiteral("手填"));

        // A typed place is remembered in the dictionary.
        w->form()->setText(QStringLiteral("edtTHDD"), QStringLiteral("某某车间"));
        ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
        // The place is kept as one row under zdbh 'FB THDD-2020'.
        EXPECT_EQ(count(session.db(), QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE zdbh = 'FB THDD-2020' AND lbmc = ?"),
                        {QStringLiteral("某某车间")}),
                  1);
        return;
    }

    // Standalone: the officers typed, with their particulars, and a new place are kept.
    w->form()->setText(QStringLiteral("edtTHR"), QStringLiteral("张三丰"));
    w->form()->setText(QStringLiteral("edtTHR_ZJHM"), QStringLiteral("Z100"));
    w->form()->setText(QStringLiteral("edtTHR_DW"), QStringLiteral("一队"));
    w->form()->setText(QStringLiteral("edtJLR"), QStringLiteral("a=b"));
    w->form()->setText(QStringLiteral("edtJLR_ZW"), QStringLiteral("书记员"));
    w->form()->setText(QStringLiteral("edtTHDD"), QStringLiteral("某某车间"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    const QString lists = Edition::standalone().listFile();
    // Names are stored under the name plus "01" in 人员; the particulars are keyed by the bare name.
    EXPECT_EQ(ReadIniString(lists, QStringLiteral("人员"), QStringLiteral("张三丰01")), QStringLiteral("张三丰"));
    EXPECT_EQ(ReadIniString(lists, QStringLiteral("执法证号"), QStringLiteral("张三丰")), QStringLiteral("Z100"));
    EXPECT_EQ(ReadIniString(lists, QStringLiteral("单位"), QStringLiteral("张三丰")), QStringLiteral("一队"));
    EXPECT_EQ(ReadIniString(lists, QStringLiteral("谈话地点"), QStringLiteral("某某车间")), QStringLiteral("某某车间"));
    EXPECT_FALSE(IniFile(lists).keys(QStringLiteral("职务")).contains(QStringLiteral("a")));
    closeEditor(session, w);

    // The history is matched by the whole name.
    WriteIniString(lists, QStringLiteral("执法证号"), QStringLiteral("李张三丰"), QStringLiteral("Z999"));
    w = session.open(kind());
    QComboBox *officer = w->form()->combo(QStringLiteral("edtTHR1"));
    officer->setCurrentIndex(officer->findText(QStringLiteral("张三丰")));
    EXPECT_EQ(w->controlText(QStringLiteral("edtTHR1_ZJHM")), QStringLiteral("Z100"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtTHR1_DW")), QStringLiteral("一队"));
    w->form()->setText(QStringLiteral("edtTHR1_ZW"), QStringLiteral("原样"));
    // An unknown name leaves the typed 职务 untouched.
    officer->setEditText(QStringLiteral("无此人"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtTHR1_ZW")), QStringLiteral("原样"));
}

// Instantiates RecordSave once for each kind and edition pair.
BILU_EDITOR_KINDS(RecordSave);
