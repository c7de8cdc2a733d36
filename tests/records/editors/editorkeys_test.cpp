// The conversation's editing keys in every kind's editor, pressed as an officer presses
// them while the text has the focus: each key and what it did, and that they leave the
// header fields alone.
#include "editor_fixture.h"
#include "support/docx_fixture.h"
#include "support/scripted_file_dialogs.h"
#include "support/typing.h"

#include "records/editors/conversationcommands.h"
#include "records/editors/conversationedit.h"

#include "core/gbk.h"
#include "widgets/printerchooser.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace bilu;
using test::EditorSession;

namespace {

const QString Base = QStringLiteral("问：甲乙丙alpha beta\n答：丁戊\n问：己庚");

// Answers the input dialogs that open from now on, in order, as an officer does: the text
// typed over what the box shows, then Enter.
class DialogAnswers
{
public:
    // Each timer tick answers at most one dialog, and only when the active modal widget is a
    // QInputDialog with a line edit. Ctrl+A first selects what the box shows, so the typed text
    // replaces it. One queued text is used up per answer.
    explicit DialogAnswers(QStringList texts) : m_texts(std::move(texts))
    {
        // The timer polls every 5 ms for as long as this object lives, which also covers dialogs
        // opened inside a blocking key handler.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog || m_texts.isEmpty())
                return;
            QWidget *field = dialog->findChild<QLineEdit *>();
            if (!field)
                return;
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            test::typeText(field, m_texts.takeFirst());
            QTest::keyClick(field, Qt::Key_Return);
            // The count lets a case check how many dialogs actually opened.
            ++m_answered;
        });
        m_timer.start();
    }
    int answered() const { return m_answered; }

private:
    QStringList m_texts;
    QTimer m_timer;
    int m_answered = 0;
};

// Prints into a PDF file instead of asking for a printer.
class PdfPrinter final : public PrinterChooser
{
public:
    // The chooser is installed for the object's lifetime and removed by the destructor.
    explicit PdfPrinter(QString path) : m_path(std::move(path)) { setPrinterChooser(this); }
    ~PdfPrinter() override { setPrinterChooser(nullptr); }
    // Every print is sent to the PDF file; the page count that was offered is recorded, and true
    // lets printing go ahead.
    bool choose(QPrinter &printer, int pages, QWidget *) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        this->pages = pages;
        return true;
    }
    bool setUpPage(QPrinter &, QWidget *) override { return false; }
    int pages = 0;

private:
    QString m_path;
};

// The parameter is a kind and an edition; BILU_EDITOR_KINDS at the end of the file runs it for the
// inquiry and statement kinds in both editions.
class EditorKeys : public ::testing::TestWithParam<test::KindEdition>
{
};

// What one key case works on.
struct KeyRun
{
    EditorSession &session;
    RecordEditorWindow *w;
    ConversationEdit *edit;
    QTemporaryDir &dir;

    void caret(int block, int column = 0) const
    {
        // Moves to the block's start and then right by column characters, so column 0 is the start
        // of the line.
        QTextCursor c(edit->document()->findBlockByNumber(block));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        edit->setTextCursor(c);
    }
    // A key pressed in the text, its window active again after a dialog, as the window
    // manager makes it.
    void press(QKeyCombination key) const
    {
        if (QApplication::activeWindow() != w) {
            w->activateWindow();
            // A window that does not become active fails the case here, not at a later check.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        edit->setFocus();
        QTest::keyClick(edit, key.key(), key.keyboardModifiers());
    }
    QString text() const { return edit->toPlainText(); }
    QString selected() const { return edit->textCursor().selectedText(); }
    int line() const { return edit->textCursor().blockNumber(); }
    int column() const { return edit->textCursor().positionInBlock(); }
};

struct KeyCase
{
    const char *name;
    std::function<void(KeyRun &)> run; // presses its key and checks what it did
};

const KeyCase Cases[] = {
    {"Ctrl+Z and Ctrl+Y",
     [](KeyRun &r) {
         // Column 4 is the end of "答：丁戊"; the undo removes the typed X and the redo puts it back.
         r.caret(1, 4);
         test::typeText(r.edit, QStringLiteral("X"));
         r.press(Qt::CTRL | Qt::Key_Z);
         EXPECT_EQ(r.text(), Base);
         r.press(Qt::CTRL | Qt::Key_Y);
         EXPECT_EQ(r.text(), QStringLiteral("问：甲乙丙alpha beta\n答：丁戊X\n问：己庚"));
     }},
    {"Ctrl+A",
     [](KeyRun &r) {
         r.press(Qt::CTRL | Qt::Key_A);
         // selectedText gives each line break as a single character, so the whole selection has
         // Base's length.
         EXPECT_EQ(r.selected().size(), Base.size());
     }},
    {"Shift+Alt+Right, Shift+Alt+Left",
     [](KeyRun &r) {
         // Column 5 is the start of "alpha". The trim allows a word selection that takes the
         // trailing space too.
         r.caret(0, 5);
         r.press(Qt::SHIFT | Qt::ALT | Qt::Key_Right);
         EXPECT_EQ(r.selected().trimmed(), QStringLiteral("alpha"));
         r.caret(0, 15);
         r.press(Qt::SHIFT | Qt::ALT | Qt::Key_Left);
         EXPECT_EQ(r.selected(), QStringLiteral("beta"));
     }},
    {"Ctrl+F, F3",
     [](KeyRun &r) {
         DialogAnswers answers({QStringLiteral("问：")});
         r.caret(0);
         r.press(Qt::CTRL | Qt::Key_F);
         EXPECT_EQ(answers.answered(), 1);
         EXPECT_EQ(r.selected(), QStringLiteral("问："));
         EXPECT_EQ(r.line(), 0);
         r.press(Qt::Key_F3);
         EXPECT_EQ(r.line(), 2);
         r.press(Qt::Key_F3); // from the top again
         EXPECT_EQ(r.line(), 0);
         EXPECT_EQ(r.text(), Base);
     }},
    {"Ctrl+R",
     [](KeyRun &r) {
         // The first answer is the text searched for and the second is its replacement; both "问："
         // labels change, while "答：" stays.
         DialogAnswers answers({QStringLiteral("问："), QStringLiteral("Q:")});
         r.press(Qt::CTRL | Qt::Key_R);
         EXPECT_EQ(answers.answered(), 2);
         EXPECT_EQ(r.text(), QStringLiteral("Q:甲乙丙alpha beta\n答：丁戊\nQ:己庚"));
         // The whole replace is undone in one step.
         r.press(Qt::CTRL | Qt::Key_Z); // one step
         EXPECT_EQ(r.text(), Base);
     }},
    {"F4",
     [](KeyRun &r) {
         // After a replace, each press replaces the next place only.
         DialogAnswers answers({QStringLiteral("丙"), QStringLiteral("Z")});
         r.edit->setPlainText(QStringLiteral("丙1丙2\n丙3"));
         // This Ctrl+R only fixes the search and replacement pair that F4 reuses.
         r.press(Qt::CTRL | Qt::Key_R);
         EXPECT_EQ(r.text(), QStringLiteral("Z1Z2\nZ3"));
         r.edit->setPlainText(QStringLiteral("丙1丙2\n丙3"));
         r.caret(0, 1);
         r.press(Qt::Key_F4);
         EXPECT_EQ(r.text(), QStringLiteral("丙1Z2\n丙3"));
         r.press(Qt::Key_F4);
         EXPECT_EQ(r.text(), QStringLiteral("丙1Z2\nZ3"));
         r.press(Qt::Key_F4); // from the top again
         EXPECT_EQ(r.text(), QStringLiteral("Z1Z2\nZ3"));
         r.press(Qt::Key_F4); // nothing left
         EXPECT_EQ(r.text(), QStringLiteral("Z1Z2\nZ3"));
     }},
    {"Ctrl+Shift+digit, Ctrl+digit",
     [](KeyRun &r) {
         r.caret(1, 3);
         r.press(Qt::CTRL | Qt::SHIFT | Qt::Key_3);
         r.caret(2, 1);
         r.press(Qt::CTRL | Qt::SHIFT | Qt::Key_7);
         r.caret(0);
         r.press(Qt::CTRL | Qt::Key_3);
         EXPECT_EQ(r.line(), 1);
         EXPECT_EQ(r.column(), 3);
         // A bookmark follows its text; set again on its line it goes.
         r.caret(0);
         test::typeText(r.edit, QStringLiteral("新"));
         r.press(Qt::Key_Return);
         r.press(Qt::CTRL | Qt::Key_7);
         EXPECT_EQ(r.line(), 3);
         EXPECT_EQ(r.column(), 1);
         r.press(Qt::CTRL | Qt::SHIFT | Qt::Key_7);
         r.caret(0);
         r.press(Qt::CTRL | Qt::Key_7);
         EXPECT_EQ(r.line(), 0);
         // -1 means that the bookmark is not set.
         EXPECT_EQ(r.edit->bookmarkLine(7), -1);
         // Replacing the whole text takes the bookmarks with it.
         r.edit->setPlainText(Base);
         EXPECT_EQ(r.edit->bookmarkLine(3), -1);
     }},
    {"Ctrl+Alt+G",
     [](KeyRun &r) {
         r.caret(1, 2);
         test::typeText(r.edit, QStringLiteral("改"));
         r.caret(2, 3);
         r.press(Qt::CTRL | Qt::ALT | Qt::Key_G);
         EXPECT_EQ(r.line(), 1);
         EXPECT_EQ(r.column(), 3);
     }},
    {"Ctrl+G",
     [](KeyRun &r) {
         // The line number typed is one-based: "3" goes to block 2, at column 0.
         DialogAnswers answers({QStringLiteral("3")});
         r.press(Qt::CTRL | Qt::Key_G);
         EXPECT_EQ(answers.answered(), 1);
         EXPECT_EQ(r.line(), 2);
         EXPECT_EQ(r.column(), 0);
     }},
    {"Ctrl+T",
     [](KeyRun &r) {
         // Ctrl+T toggles the chkYS box and stores the new state in the colorsplit user parameter
         // as "1" or "0"; a second press restores the box.
         auto *colours = r.w->findChild<QCheckBox *>(QStringLiteral("chkYS"));
         const bool before = colours->isChecked();
         r.press(Qt::CTRL | Qt::Key_T);
         EXPECT_EQ(colours->isChecked(), !before);
         EXPECT_EQ(Session().UserParams.colorsplit, before ? QStringLiteral("0") : QStringLiteral("1"));
         r.press(Qt::CTRL | Qt::Key_T);
         EXPECT_EQ(colours->isChecked(), before);
     }},
    {"Ctrl+N",
     [](KeyRun &r) {
         // Cancel leaves the text alone, OK clears it, and the clearing can be undone.
         r.session.state.messages.answer(IdCancel);
         r.press(Qt::CTRL | Qt::Key_N);
         EXPECT_EQ(r.session.state.messages.lastText(), QStringLiteral("真的要新建吗？新建后，当前输入的询问内容将会被清除！"));
         EXPECT_EQ(r.text(), Base);
         r.session.state.messages.answer(IdOk);
         r.press(Qt::CTRL | Qt::Key_N);
         EXPECT_EQ(r.text(), QString());
         r.press(Qt::CTRL | Qt::Key_Z);
         EXPECT_EQ(r.text(), Base);
     }},
    {"Ctrl+O",
     [](KeyRun &r) {
         test::ScriptedFileDialogs dialogs;
         const QString gbk = r.dir.filePath(QStringLiteral("旧笔录.txt"));
         const QString utf8 = r.dir.filePath(QStringLiteral("utf8.txt"));
         {
             QFile f(gbk);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The GBK file holds CRLF breaks, a \x01 control character and a \v.
             f.write(Gbk::encode(QStringLiteral("问：打开的？\r\n答：是\x01的。\v对。\r\n")));
             QFile g(utf8);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly));
             g.write(QStringLiteral("\ufeff问：UTF-8的？\n答：是。").toUtf8());
         }
         dialogs.choose(gbk);
         // An OK answer is queued for any question that the open asks before it replaces the text.
         r.session.state.messages.answer(IdOk);
         r.press(Qt::CTRL | Qt::Key_O);
         // A word processor's manual line break becomes a line, as when pasted.
         EXPECT_EQ(r.text(), QStringLiteral("问：打开的？\n答：是的。\n对。\n"));
         // This file starts with a byte-order mark and is read as UTF-8; the mark does not appear
         // in the text.
         dialogs.choose(utf8);
         r.press(Qt::CTRL | Qt::Key_O);
         EXPECT_EQ(r.text(), QStringLiteral("问：UTF-8的？\n答：是。"));
         // A file that is not there changes nothing and says so.
         dialogs.choose(r.dir.filePath(QStringLiteral("没有.txt")));
         r.press(Qt::CTRL | Qt::Key_O);
         EXPECT_EQ(r.text(), QStringLiteral("问：UTF-8的？\n答：是。"));
         // The missing file's name appears in the message shown.
         EXPECT_TRUE(r.session.state.messages.lastText().contains(QStringLiteral("没有.txt")));
     }},
    {"Ctrl+S",
     [](KeyRun &r) {
         test::ScriptedFileDialogs dialogs;
         const QString path = r.dir.filePath(QStringLiteral("存.txt"));
         dialogs.choose(path);
         r.press(Qt::CTRL | Qt::Key_S);
         EXPECT_EQ(r.session.state.messages.lastText(), QStringLiteral("保存成功"));
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::ReadOnly));
         // The file is written in GBK, with CRLF after every line, including the last.
         EXPECT_EQ(f.readAll(), Gbk::encode(QStringLiteral("问：甲乙丙alpha beta\r\n答：丁戊\r\n问：己庚\r\n")));
         ASSERT_EQ(dialogs.requests().size(), 1);
         // One save dialog is asked for, and its default suffix is "txt".
         EXPECT_EQ(dialogs.requests()[0].defaultSuffix, QStringLiteral("txt"));
         EXPECT_EQ(r.text(), Base);
     }},
    {"Ctrl+P",
     [](KeyRun &r) {
         const QString pdf = r.dir.filePath(QStringLiteral("text.pdf"));
         PdfPrinter printer(pdf);
         r.press(Qt::CTRL | Qt::Key_P);
         EXPECT_EQ(printer.pages, 1);
         QString printed = test::PdfText(pdf);
         // Whitespace is removed so that the check does not depend on how the extracted PDF text
         // is spaced.
         printed.remove(QRegularExpression(QStringLiteral("\\s")));
         EXPECT_TRUE(printed.contains(QStringLiteral("答：丁戊"))) << printed.toStdString();
     }},
};

} // namespace

TEST_P(EditorKeys, EachKeyDoesItsCommandInTheText)
{
    EditorSession session(GetParam().edition);
    RecordEditorWindow *w = session.open(GetParam().kind());
    ConversationEdit *edit = w->conversation();
    QTemporaryDir dir;
    for (const KeyCase &c : Cases) {
        SCOPED_TRACE(c.name);
        edit->setPlainText(Base);
        // Clearing the stacks keeps each case's Ctrl+Z from undoing past Base.
        edit->document()->clearUndoRedoStacks();
        edit->setFocus();
        KeyRun run{session, w, edit, dir};
        run.caret(0);
        c.run(run);
    }

    // The keys are the text's: in a header field they do nothing.
    edit->setPlainText(Base);
    auto *field = qobject_cast<QLineEdit *>(w->widget(QStringLiteral("edtAJMC")));
    field->setFocus();
    const QString typed = field->text();
    // The messages are cleared so that the check afterwards sees only what these keys produce.
    session.state.messages.clear();
    // These keys would clear the text, set bookmark 1, toggle colours, replace and open a dialog,
    // if the header field passed them on.
    for (QKeyCombination key : {Qt::CTRL | Qt::Key_N, Qt::CTRL | Qt::SHIFT | Qt::Key_1, Qt::CTRL | Qt::Key_T,
                                QKeyCombination(Qt::Key_F4), Qt::CTRL | Qt::Key_G})
        QTest::keyClick(field, key.key(), key.keyboardModifiers());
    EXPECT_EQ(edit->toPlainText(), Base);
    EXPECT_EQ(edit->bookmarkLine(1), -1);
    EXPECT_TRUE(session.state.messages.shown().isEmpty());
    EXPECT_EQ(field->text(), typed);
}

// The tool bar's 剪切并附加 adds each cut piece to what the clipboard holds, in order; its
// 删除 takes the character after the caret.
TEST_P(EditorKeys, CutAndAppendCollectsPiecesOnTheClipboard)
{
    EditorSession session(GetParam().edition);
    RecordEditorWindow *w = session.open(GetParam().kind());
    ConversationEdit *edit = w->conversation();
    edit->setPlainText(Base);
    auto *bar = w->findChild<QToolBar *>(QStringLiteral("StandardToolBar"));
    // Finds the tool button by the text shown on its action, and fails the test if there is none.
    const auto click = [bar](const QString &shown) {
        for (QAction *a : bar->actions()) {
            if (a->iconText() == shown) {
                qobject_cast<QToolButton *>(bar->widgetForAction(a))->click();
                return;
            }
        }
        ADD_FAILURE() << "no tool button " << shown.toStdString();
    };
    // The clipboard starts with "前", so the test can show that pieces are appended to it rather
    // than replacing it.
    QApplication::clipboard()->setText(QStringLiteral("前"));
    const auto select = [edit](int from, int count) {
        QTextCursor c(edit->document());
        c.setPosition(from);
        c.setPosition(from + count, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    };
    // Positions 2 to 4 are 甲乙丙. After the cut, "问：" is at positions 0 and 1, and it is cut next.
    select(2, 3); // 甲乙丙
    click(QStringLiteral("剪切并附加"));
    select(0, 2); // 问：
    click(QStringLiteral("剪切并附加"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("前甲乙丙问："));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("alpha beta\n答：丁戊\n问：己庚"));
    // Across lines the piece keeps its line break.
    select(6, 8); // beta, the break, 答：丁
    click(QStringLiteral("剪切并附加"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("前甲乙丙问：beta\n答：丁"));

    // With the caret at 0, 删除 removes the "a" after it and leaves "lpha …".
    select(0, 0);
    click(QStringLiteral("删除"));
    EXPECT_TRUE(edit->toPlainText().startsWith(QStringLiteral("lpha ")));
}

BILU_EDITOR_KINDS(EditorKeys);
