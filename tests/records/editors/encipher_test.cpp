// 加密 / 解密 of the editor engine: the password dialog, the two states, the silent saves
// and what a wrong password leaves alone, for every kind with an editor in both editions.
#include "editor_fixture.h"

#include "records/editors/contentcipher.h"
#include "records/editors/conversationedit.h"
#include "records/editors/recordstore.h"

#include "core/gbk.h"
#include "core/stringcipher.h"
#include "platform/db/sql.h"
#include "print/ui/previewwindow.h"

#include "support/library_messages.h"
#include "support/text_arrival.h"

#include <QPushButton>
#include <QTest>
#include <QTextDocument>

using namespace bilu;
using test::EditorSession;

namespace {

const QString Conversation = QStringLiteral("问：请陈述事情经过。\n答：2024年3月5日，车间发生事故。\t（口述）\n\n问：还有补充吗？\n答：没有.");

// Answers the password dialog for the officer and remembers the prompts.
struct ScriptedPasswords
{
    QStringList answers;
    QStringList prompts;
    ScriptedPasswords()
    {
        setContentPasswordRunner([this](const QString &prompt) {
            prompts << prompt;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~ScriptedPasswords() { setContentPasswordRunner({}); }
};

class Encipherment : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    const KindDescription &kind() const { return GetParam().kind(); }
    EditionKind edition() const { return GetParam().edition; }
    bool onSite() const { return &kind() != &InquiryKind() && &kind() != &StatementKind(); }
    // The content's name in the refusal of empty content, as the kind's officer reads it.
    QString contentWord() const
    {
        if (&kind() == &InspectionKind())
            return QStringLiteral("现场检查内容");
        if (&kind() == &SurveyKind())
            return QStringLiteral("调查勘验内容");
        if (&kind() == &HearingKind())
            return QStringLiteral("谈话内容");
        return QStringLiteral("询问内容");
    }
    // The toolbar's 加密 while the content is enciphered: the on-site kinds' follows the state.
    QString toolbarWhileEnciphered() const { return onSite() ? QStringLiteral("解密") : QStringLiteral("加密"); }

    std::optional<QSqlRecord> stored(EditorSession &session, const QString &number) const
    {
        return selectRow(session.db(), QStringLiteral("SELECT * FROM %1 WHERE BLBH = ?").arg(kind().table), {number});
    }
    // The header of a new record: the kind's required fields filled, and the record's name.
    void fillHeader(RecordEditorWindow *w, const QString &name) const
    {
        for (const RequiredField &field : kind().required)
            w->form()->setText(field.objectName, QStringLiteral("张三"));
        w->form()->setText(QStringLiteral("edtBLMC"), name);
    }
    // A record stored with SFJM 1 and the content as given, its required fields filled.
    void storeEnciphered(EditorSession &session, const QString &number, const QString &content) const
    {
        QStringList columns{QStringLiteral("BLBH"), QStringLiteral("THNR"), QStringLiteral("SFJM"), QStringLiteral("YHBH")};
        QVariantList values{number, content, 1, QStringLiteral("admin")};
        for (const RequiredField &field : kind().required) {
            columns << kind().field(field.objectName)->column;
            values << QStringLiteral("张三");
        }
        execSql(session.db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(kind().table, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                values);
    }
    // The record still stores the content as given, enciphered (SFJM 1).
    void expectStoredEnciphered(EditorSession &session, const QString &number, const QString &content,
                                const char *when) const
    {
        const auto row = stored(session, number);
        ASSERT_TRUE(row) << when;
        EXPECT_EQ(fieldText(*row, QStringLiteral("THNR")), content) << when;
        EXPECT_EQ(fieldText(*row, QStringLiteral("SFJM")), QStringLiteral("1")) << when;
    }
    // A new record of 张三 with the conversation, enciphered under the password (and so stored).
    RecordEditorWindow *newEnciphered(EditorSession &session, ScriptedPasswords &passwords, const QString &password) const
    {
        RecordEditorWindow *w = session.open(kind());
        fillHeader(w, QStringLiteral("张三的笔录"));
        w->conversation()->setPlainText(Conversation);
        passwords.answers << password;
        w->btnjmClick();
        return w;
    }
    QString idOf(EditorSession &session, const QString &number) const
    {
        return selectValue(session.db(), QStringLiteral("SELECT id FROM %1 WHERE BLBH = ?").arg(kind().table), {number})
            .toString();
    }
};

QPushButton *button(RecordEditorWindow *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name));
}

const QString EncipherPrompt = QStringLiteral("请输入6位(英文+数字)加密密码。");
const QString DecipherPrompt = QStringLiteral("请输入6位(英文+数字)解密密码。");
const QString CloseQuestion = QStringLiteral("您确定要退出吗？退出前请确认是否保存数据！");
const QString DecipheredCloseQuestion = QStringLiteral("您确定要退出吗？解密后的内容尚未保存，退出后该笔录仍为加密内容！");
const QString DamagedContent = QStringLiteral("该笔录的加密内容已损坏，无法解密！");

// Records what the print button would show instead of showing it.
struct RecordedPreviews
{
    struct Shown
    {
        PrintRecordReader record;
    };
    RecordedPreviews()
    {
        setRecordPreviewOpener([this](const PreviewProfile &, EditionKind, PrintRecordReader record, QWidget *) {
            shown.append({std::move(record)});
        });
    }
    ~RecordedPreviews() { setRecordPreviewOpener({}); }
    QList<Shown> shown;
};

} // namespace

TEST_P(Encipherment, EncipherSaveReopenDecipherSaveGivesBackTheText)
{
    EditorSession session(edition());
    ScriptedPasswords passwords;
    RecordEditorWindow *w = session.open(kind());
    fillHeader(w, QStringLiteral("张三的笔录"));
    w->conversation()->setPlainText(Conversation);
    ASSERT_TRUE(button(w, "FlatButton7")->isEnabled());

    // A new record: enciphering stores it at once, as cipher text only.
    passwords.answers << QStringLiteral("ab1");
    button(w, "FlatButton7")->click();
    EXPECT_EQ(passwords.prompts, QStringList{EncipherPrompt});
    EXPECT_EQ(w->conversation()->toPlainText(), ContentMaskLine);
    EXPECT_EQ(button(w, "btnjm")->text(), QStringLiteral("解密"));
    EXPECT_EQ(button(w, "FlatButton7")->text(), toolbarWhileEnciphered());
    const QString number = w->shared().EditingBLBH;
    ASSERT_FALSE(number.isEmpty()) << session.state.messages.lastText().toStdString();
    EXPECT_TRUE(session.state.messages.shown().isEmpty()) << "the save is silent";
    auto row = stored(session, number);
    const QString cipher = fieldText(*row, QStringLiteral("THNR"));
    const QString storedPlain = QString(Conversation).replace(u'\n', QStringLiteral("\r\n"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("SFJM")), QStringLiteral("1"));
    // The string cipher's pairs and the check digit of content enciphered here; other
    // installations read the pairs.
    EXPECT_EQ(cipher.size(), 2 * (Gbk::encode(storedPlain).size() + 1) + 1);
    EXPECT_EQ(cipher, cipher.toUpper());
    EXPECT_EQ(DecryptString(cipher, QStringLiteral("ab1")), storedPlain);

    // The preview and a save while enciphered see the mask line and keep the cipher text.
    EXPECT_EQ(w->snapshot().bodyLines(), QStringList{ContentMaskLine});
    w->conversation()->setPlainText(QStringLiteral("乱写的"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(fieldText(*stored(session, number), QStringLiteral("THNR")), cipher);
    closeEditor(session, w);

    // Reopened for editing: enciphered; the same password deciphers it on screen only, and
    // 保存笔录 stores the text in plain.
    w = session.open(kind(), idOf(session, number), QStringLiteral("1"));
    EXPECT_EQ(w->conversation()->toPlainText(), ContentMaskLine);
    EXPECT_EQ(button(w, "btnjm")->text(), QStringLiteral("解密"));
    session.state.messages.clear();
    passwords.answers << QStringLiteral("ab1");
    button(w, "FlatButton7")->click();
    EXPECT_EQ(passwords.prompts.last(), DecipherPrompt);
    EXPECT_EQ(w->conversation()->toPlainText(), Conversation);
    EXPECT_EQ(button(w, "btnjm")->text(), QStringLiteral("加密"));
    EXPECT_EQ(w->shared().ContentEnciphered, 0);
    EXPECT_TRUE(session.state.messages.shown().isEmpty());
    row = stored(session, number);
    EXPECT_EQ(fieldText(*row, QStringLiteral("THNR")), cipher);
    EXPECT_EQ(fieldText(*row, QStringLiteral("SFJM")), QStringLiteral("1"));
    // The deciphered text starts a new history: no undo brings the mask line back to be
    // saved as the content.
    EXPECT_FALSE(w->conversation()->document()->isUndoAvailable());
    button(w, "FlatButton9")->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("保存成功"));
    row = stored(session, number);
    EXPECT_EQ(fieldText(*row, QStringLiteral("THNR")), storedPlain);
    EXPECT_EQ(fieldText(*row, QStringLiteral("SFJM")), QStringLiteral("0"));
    EXPECT_EQ(w->shared().UnsavedDecipherFlag, 0);
    EXPECT_TRUE(w->shared().DecipheredText.isEmpty());
    // Closed now, the question is the usual one.
    closeEditor(session, w);
    EXPECT_EQ(session.state.messages.lastText(), CloseQuestion);
}

// A password off by one character that still deciphers to text (the cipher has no check
// value of its own; content enciphered here has a short one): the officer sees wrong text,
// and the record stays as stored through the silent saves of printing and recording and
// through closing without saving; the right password opens it afterwards.
TEST_P(Encipherment, AMistypedPasswordThatGivesTextChangesNoStoredContent)
{
    EditorSession session(edition());
    ScriptedPasswords passwords;
    RecordedPreviews previews;
    const QString password = QStringLiteral("abc123");
    const QString storedPlain = QString(Conversation).replace(u'\n', QStringLiteral("\r\n"));
    const struct
    {
        const char *where;
        QString (*encipher)(const QString &, const QString &);
        QString number;
    } forms[] = {{"enciphered here", &EncipherText, QStringLiteral("X1")},
                 {"enciphered elsewhere", &EncryptString, QStringLiteral("X2")}};
    for (const auto &form : forms) {
        SCOPED_TRACE(form.where);
        // The first seed and typo that the check takes.
        QString cipher;
        QString typo;
        for (int seed = 0; seed < 256 && typo.isEmpty(); ++seed) {
            setCipherSeedSource([seed] { return seed; });
            cipher = form.encipher(storedPlain, password);
            for (qsizetype at = 0; at < password.size() && typo.isEmpty(); ++at) {
                for (const QChar c : QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789")) {
                    QString candidate = password;
                    candidate[at] = c;
                    const auto taken = DecryptText(cipher, candidate);
                    if (taken && *taken != storedPlain) {
                        typo = candidate;
                        break;
                    }
                }
            }
        }
        setCipherSeedSource({});
        ASSERT_FALSE(typo.isEmpty());
        const QString wrongText = RecordStore::editorText(*DecryptText(cipher, typo));
        const QString &number = form.number;
        storeEnciphered(session, number, cipher);
        const auto unchanged = [&](const char *when) { expectStoredEnciphered(session, number, cipher, when); };

        RecordEditorWindow *w = session.open(kind(), idOf(session, number), QStringLiteral("1"));
        session.state.messages.clear();
        passwords.answers << typo;
        button(w, "btnjm")->click();
        EXPECT_TRUE(session.state.messages.shown().isEmpty()) << session.state.messages.lastText().toStdString();
        EXPECT_EQ(w->conversation()->toPlainText(), wrongText);
        EXPECT_EQ(button(w, "btnjm")->text(), QStringLiteral("加密"));
        unchanged("deciphered");

        // The saves that go with printing and recording store the header, not the content;
        // the preview shows the text as deciphered.
        w->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("李四的笔录"));
        previews.shown.clear();
        button(w, "btnPrint")->click();
        ASSERT_EQ(previews.shown.size(), 1);
        EXPECT_EQ(previews.shown.front().record().bodyLines, w->conversation()->lines());
        unchanged("printed");
        EXPECT_EQ(fieldText(*stored(session, number), QStringLiteral("BLMC")), QStringLiteral("李四的笔录"));
        ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
        unchanged("saved silently");
        EXPECT_EQ(w->conversation()->toPlainText(), wrongText);

        // Closing asks with the deciphered content's own question; the record stays enciphered.
        session.state.messages.clear();
        closeEditor(session, w);
        EXPECT_EQ(session.state.messages.texts(), QStringList{DecipheredCloseQuestion});
        unchanged("closed");
        EXPECT_TRUE(EditorRegistry::shared(kind(), edition()).DecipheredText.isEmpty());

        // Reopened: the mask line, and the right password gives the conversation back.
        w = session.open(kind(), idOf(session, number), QStringLiteral("1"));
        EXPECT_EQ(w->conversation()->toPlainText(), ContentMaskLine);
        passwords.answers << password;
        button(w, "btnjm")->click();
        EXPECT_EQ(w->conversation()->toPlainText(), Conversation);
        unchanged("deciphered rightly");
        closeEditor(session, w);
    }
}

// 加密 after deciphering: the text left as deciphered goes back to its stored encipherment
// without a password (a mistyped password's text is never enciphered anew); an edited text
// is enciphered under the password then typed and saved.
TEST_P(Encipherment, EncipheringDecipheredContentAgain)
{
    EditorSession session(edition());
    ScriptedPasswords passwords;
    RecordEditorWindow *w = newEnciphered(session, passwords, QStringLiteral("abc123"));
    const QString number = w->shared().EditingBLBH;
    const QString cipher = w->shared().CipherText;
    ASSERT_FALSE(number.isEmpty());

    passwords.answers << QStringLiteral("abc123");
    w->btnjmClick();
    ASSERT_EQ(w->conversation()->toPlainText(), Conversation);
    session.state.messages.clear();
    w->btnjmClick();
    EXPECT_EQ(passwords.prompts.size(), 2) << "no password is asked";
    EXPECT_EQ(session.state.messages.texts(), QStringList{QStringLiteral("内容未修改，已恢复为原来的加密内容，密码不变。")});
    EXPECT_EQ(w->conversation()->toPlainText(), ContentMaskLine);
    EXPECT_EQ(w->shared().ContentEnciphered, 1);
    EXPECT_EQ(w->shared().CipherText, cipher);
    EXPECT_EQ(w->shared().UnsavedDecipherFlag, 0);
    EXPECT_EQ(button(w, "btnjm")->text(), QStringLiteral("解密"));
    EXPECT_EQ(fieldText(*stored(session, number), QStringLiteral("THNR")), cipher);

    // Deciphered and edited: the edit is the officer's; 加密 enciphers it under the new
    // password and saves it.
    passwords.answers << QStringLiteral("abc123");
    w->btnjmClick();
    w->conversation()->moveCursor(QTextCursor::End);
    w->conversation()->insertAtCaret(QStringLiteral("\n问：补充？"));
    passwords.answers << QStringLiteral("new456");
    w->btnjmClick();
    EXPECT_EQ(passwords.prompts.last(), EncipherPrompt);
    EXPECT_EQ(w->conversation()->toPlainText(), ContentMaskLine);
    const auto row = stored(session, number);
    EXPECT_EQ(fieldText(*row, QStringLiteral("SFJM")), QStringLiteral("1"));
    const QString edited = Conversation + QStringLiteral("\n问：补充？");
    EXPECT_EQ(DecryptText(fieldText(*row, QStringLiteral("THNR")), QStringLiteral("new456")),
              QString(edited).replace(u'\n', QStringLiteral("\r\n")));
    closeEditor(session, w);
    EXPECT_EQ(session.state.messages.lastText(), CloseQuestion);
}

// Content stored with a control character (before the editors kept them out) is not
// enciphered: other installations could not decipher it. Nothing is asked or saved.
TEST_P(Encipherment, ContentHoldingAControlCharacterIsNotEnciphered)
{
    EditorSession session(edition());
    ScriptedPasswords passwords;
    RecordEditorWindow *w = session.open(kind());
    const QString stored = QStringLiteral("问：经过？\n答：第一行\v第二行");
    w->conversation()->setPlainText(stored);
    passwords.answers << QStringLiteral("ab1");
    button(w, "FlatButton7")->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("笔录内容第2行含有不能加密的控制字符，请重新输入该行后再加密！"));
    EXPECT_TRUE(passwords.prompts.isEmpty());
    EXPECT_EQ(w->conversation()->toPlainText(), stored);
    EXPECT_EQ(w->shared().ContentEnciphered, 0);
    EXPECT_TRUE(w->shared().EditingBLBH.isEmpty());
}

TEST_P(Encipherment, ARecordEncipheredElsewhereDeciphers)
{
    EditorSession session(edition());
    ScriptedPasswords passwords;
    // Made by hand from the cipher's rule (seed 5A, key "ab12cd", GBK bytes, CR LF lines).
    const QString legacy = QStringLiteral(
        "5A487124ECD7A73A9E587D2B89307806815832B23470489FF4F9D6385AEF40642D5114B58E366E23FDD2ECC8CFB66B5635"
        "69473F02DEBDEFC7A05E7A45715621D918DF8DF5320EBFEEF3CCB9417623B40C8E41673CBE1C1810A7FCC11ED0BEF1A629AE");
    storeEnciphered(session, QStringLiteral("X1"), legacy + QStringLiteral(" \r\n"));
    RecordEditorWindow *w = session.open(kind(), idOf(session, QStringLiteral("X1")), QStringLiteral("1"));
    EXPECT_EQ(w->shared().CipherText, legacy);

    passwords.answers << QStringLiteral("ab12cd");
    button(w, "btnjm")->click();
    EXPECT_EQ(w->conversation()->toPlainText(),
              QStringLiteral("问：请陈述事情经过。\n答：2024年3月5日，车间发生一起机械伤害事故。\n\n问：还有补充吗？\n答：没有。"));
    EXPECT_EQ(fieldText(*stored(session, QStringLiteral("X1")), QStringLiteral("SFJM")), QStringLiteral("1"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(fieldText(*stored(session, QStringLiteral("X1")), QStringLiteral("SFJM")), QStringLiteral("0"));
}

TEST_P(Encipherment, AWrongPasswordChangesNothingAndSavesNothing)
{
    EditorSession session(edition());
    ScriptedPasswords passwords;
    RecordEditorWindow *w = newEnciphered(session, passwords, QStringLiteral("right6"));
    const QString number = w->shared().EditingBLBH;
    const QString cipher = w->shared().CipherText;
    // An edit of the header that a save would store.
    w->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("李四的笔录"));

    for (const QString &wrong : {QStringLiteral("wrong6"), QStringLiteral("123456"), QStringLiteral("右边")}) {
        session.state.messages.clear();
        passwords.answers << wrong;
        w->btnjmClick();
        ASSERT_EQ(session.state.messages.shown().size(), 1) << wrong.toStdString();
        EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("密码不正确！"));
        EXPECT_EQ(w->conversation()->toPlainText(), ContentMaskLine);
        EXPECT_EQ(w->shared().ContentEnciphered, 1);
        EXPECT_EQ(w->shared().CipherText, cipher);
        EXPECT_EQ(button(w, "btnjm")->text(), QStringLiteral("解密"));
    }
    const auto row = stored(session, number);
    EXPECT_EQ(fieldText(*row, QStringLiteral("THNR")), cipher);
    EXPECT_EQ(fieldText(*row, QStringLiteral("SFJM")), QStringLiteral("1"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("BLMC")), QStringLiteral("张三的笔录")) << "nothing was saved";

    // Content that is no cipher text at all: it is damaged, no password is asked, nothing changes.
    w->shared().CipherText = QStringLiteral("5A48ZZ");
    session.state.messages.clear();
    const qsizetype asked = passwords.prompts.size();
    w->btnjmClick();
    EXPECT_EQ(session.state.messages.texts(), QStringList{DamagedContent});
    EXPECT_EQ(passwords.prompts.size(), asked);
    EXPECT_EQ(w->conversation()->toPlainText(), ContentMaskLine);
    EXPECT_EQ(fieldText(*stored(session, number), QStringLiteral("THNR")), cipher);
}

TEST_P(Encipherment, EmptyContentIsRefusedAndACancelChangesNothing)
{
    EditorSession session(edition());
    ScriptedPasswords passwords;
    RecordEditorWindow *w = session.open(kind());
    fillHeader(w, QStringLiteral("张三的笔录"));
    const QString refusal = contentWord() + QStringLiteral("不允许为空，请输入!");

    // Only line breaks: refused before any password is asked; blanks are content.
    for (const QString &empty : {QString(), QStringLiteral("\n\n\n")}) {
        w->conversation()->setPlainText(empty);
        session.state.messages.clear();
        w->btnjmClick();
        EXPECT_EQ(session.state.messages.texts(), QStringList{refusal});
    }
    EXPECT_TRUE(passwords.prompts.isEmpty());

    // The dialog left without a password: nothing changes, nothing is stored.
    w->conversation()->setPlainText(QStringLiteral("  "));
    w->btnjmClick();
    EXPECT_EQ(passwords.prompts.size(), 1);
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("  "));
    EXPECT_EQ(button(w, "btnjm")->text(), QStringLiteral("加密"));
    EXPECT_TRUE(w->shared().EditingBLBH.isEmpty());

    // Enciphered, a shown text emptied by the officer refuses to decipher.
    passwords.answers << QStringLiteral("pw");
    w->btnjmClick();
    ASSERT_EQ(w->shared().ContentEnciphered, 1);
    w->conversation()->clear();
    session.state.messages.clear();
    w->btnjmClick();
    EXPECT_EQ(session.state.messages.texts(), QStringList{refusal});
    EXPECT_EQ(passwords.prompts.size(), 2);
}

// Stored content that no encipherment can have written (damaged: cut short, emptied, a
// character that is no hexadecimal digit) says so in Chinese before any password is asked;
// the record, its flag and the mask line stay, and a save keeps the content as stored. The
// cipher's own words go to the log.
TEST_P(Encipherment, DamagedContentSaysSoAndChangesNothing)
{
    EditorSession session(edition());
    ScriptedPasswords passwords;
    test::LogCapture log;
    const struct
    {
        const char *what;
        QString content;
    } damaged[] = {
        {"not hexadecimal first", QStringLiteral("G1234")},
        {"not hexadecimal inside", QStringLiteral("5A48ZZ0C")},
        {"a check digit that is none", QStringLiteral("5A4871G")},
        {"the seed and one digit", QStringLiteral("5A4")},
        {"one digit", QStringLiteral("5")},
        {"empty", QStringLiteral("")},
    };
    int n = 0;
    for (const auto &c : damaged) {
        SCOPED_TRACE(c.what);
        const QString number = QStringLiteral("D%1").arg(++n);
        storeEnciphered(session, number, c.content);
        const auto unchanged = [&](const char *when) { expectStoredEnciphered(session, number, c.content, when); };
        RecordEditorWindow *w = session.open(kind(), idOf(session, number), QStringLiteral("1"));
        ASSERT_EQ(w->conversation()->toPlainText(), ContentMaskLine);
        session.state.messages.clear();
        passwords.prompts.clear();
        passwords.answers = {QStringLiteral("abc123")};
        button(w, "btnjm")->click();
        EXPECT_EQ(session.state.messages.texts(), QStringList{DamagedContent});
        EXPECT_EQ(session.state.messages.shown().back().icon, MsgIcon::Stop);
        EXPECT_TRUE(passwords.prompts.isEmpty()) << "no password is asked";
        EXPECT_EQ(w->conversation()->toPlainText(), ContentMaskLine);
        EXPECT_EQ(button(w, "btnjm")->text(), QStringLiteral("解密"));
        EXPECT_EQ(w->shared().ContentEnciphered, 1);
        unchanged("deciphered");

        ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
        unchanged("saved");
        session.state.messages.clear();
        closeEditor(session, w);
        EXPECT_EQ(session.state.messages.texts(), QStringList{CloseQuestion});
        unchanged("closed");
    }
    EXPECT_TRUE(log.text().contains(QStringLiteral("'$G1' is not a valid integer value"))) << log.text().toStdString();
}

BILU_ALL_EDITOR_KINDS(Encipherment);

// What the engine takes from a kind's description: the content's word in the refusal and
// whether the visible button follows the state.
TEST(EncipherDescription, TheKindSaysTheContentsWordAndTheVisibleCaption)
{
    EditorSession session(EditionKind::Standalone);
    ScriptedPasswords passwords;
    static KindDescription hearingLike = [] {
        KindDescription k = StatementKind();
        k.emptyContentWord = HearingKind().emptyContentWord;
        k.encipherButtonShowsState = HearingKind().encipherButtonShowsState;
        return k;
    }();
    auto *w = new RecordEditorWindow(hearingLike, EditionKind::Standalone);
    w->btnjmClick();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("谈话内容不允许为空，请输入!"));

    w->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张三"));
    w->conversation()->setPlainText(Conversation);
    passwords.answers << QStringLiteral("pw") << QStringLiteral("pw");
    w->btnjmClick();
    EXPECT_EQ(button(w, "FlatButton7")->text(), QStringLiteral("解密"));
    w->btnjmClick();
    EXPECT_EQ(button(w, "FlatButton7")->text(), QStringLiteral("加密"));
    EXPECT_EQ(w->conversation()->toPlainText(), Conversation);
    delete w;
}

// The password dialog itself.

TEST(ContentPasswordDialog, ChecksBothEntriesAndKeepsTheDialogOpen)
{
    test::CleanState state;
    struct Case
    {
        const char *first;
        const char *second;
        const char *message;
        const char *focus;
    };
    const Case cases[] = {
        {"", "", "密码不允许为空，请输入!", "edtPass1"},
        {"  ", "abc", "密码不允许为空，请输入!", "edtPass1"},
        {"abc", " ", "确认密码不允许为空，请输入!", "edtPass"},
        {"abc12", "abc13", "两个密码不一样，请重新输入", "edtPass1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ContentPasswordDialog dialog(EditionKind::Network);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.edtPass1->setText(QString::fromUtf8(c.first));
        dialog.edtPass->setText(QString::fromUtf8(c.second));
        state.messages.clear();
        dialog.btnLogin->click();
        ASSERT_EQ(state.messages.shown().size(), 1);
        EXPECT_EQ(state.messages.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(state.messages.shown().back().caption, QStringLiteral("提示"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.Password.isEmpty());
        EXPECT_EQ(dialog.focusWidget()->objectName(), QLatin1String(c.focus));
    }
    EXPECT_EQ(state.messages.shown().back().icon, MsgIcon::Stop);
}

TEST(ContentPasswordDialog, TakesThePasswordHoweverItArrivesAndClosingIsACancel)
{
    test::CleanState state;
    const struct
    {
        test::Arrival arrival;
        QString text;
        QString password;
    } cases[] = {
        {test::Arrival::Typed, QStringLiteral("ab12cd"), QStringLiteral("ab12cd")},
        {test::Arrival::Pasted, QStringLiteral(" ab12cd\n"), QStringLiteral("ab12cd")},
        {test::Arrival::InputMethod, QStringLiteral("口令12"), QStringLiteral("口令12")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ContentPasswordDialog dialog(EditionKind::Standalone);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmJMJM_bd"));
        dialog.show();
        test::enterText(dialog.edtPass1, c.text, c.arrival);
        test::enterText(dialog.edtPass, c.text, c.arrival);
        dialog.btnLogin->click();
        EXPECT_TRUE(state.messages.shown().isEmpty()) << state.messages.lastText().toStdString();
        EXPECT_EQ(dialog.Password, c.password);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }

    // Closed by its frame with both entries agreeing: no password.
    {
        ContentPasswordDialog dialog(EditionKind::Network);
        dialog.show();
        dialog.edtPass1->setText(QStringLiteral("abc"));
        dialog.edtPass->setText(QStringLiteral("abc"));
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.Password.isEmpty());
    }
}
