// An officer's first record, as a new user meets the program: log in, open a new record
// of each kind from the main window, fill it in, save, close, open it again as the record list
// does, and find the same record.
#include "editor_fixture.h"
#include "support/typing.h"

#include "records/editors/conversationedit.h"

#include "app/screens.h"
#include "core/password.h"
#include "platform/db/sql.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"

#include <QPushButton>
#include <QTest>

using namespace bilu;

namespace {

// The fixture adds nothing of its own; the macro at the end supplies each kind and edition pair as
// the parameter.
class FirstRecord : public ::testing::TestWithParam<test::KindEdition>
{
};

} // namespace

// Each ASSERT stops the run because every later step uses the object it checks, such as the login,
// the button or the editor.
TEST_P(FirstRecord, LogInWriteSaveCloseAndOpenAgain)
{
    const KindDescription &kind = GetParam().kind();
    const EditionKind edition = GetParam().edition;
    const bool network = GetParam().network();
    // The state is declared first so that it records the messages shown by the login and by the
    // save, which the checks read.
    test::CleanState state;
    std::optional<test::TestDatabase> server;
    QString error;
    ASSERT_TRUE(PrepareDataRoot(&error)) << error.toStdString();
    // Only the network edition gets a server; it is set to be used before the edition's connection
    // is taken, so every insert below lands where the login and the editor read.
    if (network) {
        server.emplace();
        test::UseServer(*server);
    }
    const QSqlDatabase db = Edition(edition).connection();
    ASSERT_TRUE(db.isOpen());
    // The department row exists only on the network database, but both editions expect 340100
    // after the number prefix, from the user's BMBH.
    if (network) {
        execSql(db, QStringLiteral("INSERT INTO BMXX (BMBH, DWMC, SJBMBH, XWDD, XZQH, WSDW, SFYX) "
                                   "VALUES ('340100', 'XX区应急管理局', '100000', 'XX区应急管理局询问室', '340100', 0, 1)"));
    }
    // The password is stored hashed and bound as a parameter; the login compares the typed abc123
    // against it.
    execSql(db, QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, YHMM, SFYX, BMBH) VALUES ('0101', '李明', ?, 1, '340100')"),
            {HashPassword(QStringLiteral("abc123"))});
    // The login type is "1" for network and "0" for standalone, and it is set before the login
    // window is built.
    Session().LoginType = network ? QStringLiteral("1") : QStringLiteral("0");

    LoginWindow login;
    login.edtUserNo->setText(QStringLiteral("0101"));
    login.edtPass->setText(QStringLiteral("abc123"));
    login.btnLogin->click();
    ASSERT_EQ(login.lastResult(), LoginResult::LoggedIn) << state.messages.texts().join(u'\n').toStdString();

    // Screens are registered before the main window is made, so that screenButton finds the
    // editor's entry.
    RegisterProgramScreens();
    std::unique_ptr<MainWindow> main;
    if (network)
        main = std::make_unique<MainWindow>(EditionKind::Network);
    else
        main = std::make_unique<MainWindow>(EditionKind::Standalone);
    // Standalone screens carry the suffix "_bd"; the editor's object name is "frm" followed by the
    // screen name without its first four characters.
    const QString screen = kind.editorScreen() + (network ? QString() : QStringLiteral("_bd"));
    QPushButton *button = main->screenButton(screen);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    RecordEditorWindow *editor = EditorRegistry::window(kind, edition);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->objectName(), QStringLiteral("frm") + screen.mid(4));

    // Fill it in as the officer does.
    QApplication::setActiveWindow(editor);
    auto *name = qobject_cast<QLineEdit *>(editor->widget(QStringLiteral("edtXM")));
    name->setFocus();
    test::typeText(name, QStringLiteral("王五"));
    auto *caseName = qobject_cast<QLineEdit *>(editor->widget(QStringLiteral("edtAJMC")));
    caseName->selectAll();
    test::typeText(caseName, QStringLiteral("某化工厂未按规定培训一案"));
    ConversationEdit *text = editor->conversation();
    text->setFocus();
    // F1 starts a question line and F2 an answer line, which gives "问：…\n答：…" as the final check
    // expects.
    QTest::keyClick(text, Qt::Key_F1);
    test::typeText(text, QStringLiteral("你是否接受过安全培训？"));
    QTest::keyClick(text, Qt::Key_F2);
    test::typeText(text, QStringLiteral("没有。"));
    const QString conversation = text->toPlainText();
    // FlatButton9 is the save here: "保存成功" must follow it.
    qobject_cast<QPushButton *>(editor->widget(QStringLiteral("FlatButton9")))->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("保存成功"));
    const QString number = editor->shared().EditingBLBH;
    EXPECT_TRUE(number.startsWith(kind.numberPrefix[edition] + QStringLiteral("340100"))) << number.toStdString();

    // Closing asks first; queuing OK lets the close go through.
    state.messages.answer(IdOk);
    editor->close();
    // Flushing deferred deletes destroys the closed window, so the registry no longer returns it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(EditorRegistry::window(kind, edition));

    // The list opens it again for editing by its id.
    const QString id =
        selectValue(db, QStringLiteral("SELECT id FROM %1 WHERE BLBH = ?").arg(kind.table), {number}).toString();
    // Open mode "1" loads the stored row by its id for editing.
    editor = EditorRegistry::open(kind, edition, id, QStringLiteral("1"));
    EXPECT_EQ(editor->controlText(QStringLiteral("edtXM")), QStringLiteral("王五"));
    EXPECT_EQ(editor->controlText(QStringLiteral("edtAJMC")), QStringLiteral("某化工厂未按规定培训一案"));
    EXPECT_EQ(editor->conversation()->toPlainText(), conversation);
    EXPECT_EQ(conversation, QStringLiteral("问：你是否接受过安全培训？\n答：没有。"));
    EXPECT_EQ(editor->shared().EditingBLBH, number);

    // The main window's button shows this same editor.
    button->click();
    // A second click reuses the open editor rather than creating a new one.
    EXPECT_EQ(EditorRegistry::window(kind, edition), editor);
    // The editor, registry and main window are torn down before the connections close.
    delete editor;
    EditorRegistry::reset();
    main.reset();
    CloseConnections();
}

BILU_EDITOR_KINDS(FirstRecord);
