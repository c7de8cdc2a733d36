// Enter in every multi-line box that takes typing starts a new line, with keys that come
// through the X server and its window manager as an officer's keys do.
#include "laws/lawmaintenance.h"
#include "print/ui/previewwindow.h"
#include "records/editors/editorregistry.h"
#include "records/editors/kinddescription.h"
#include "records/editors/recordeditorwindow.h"
#include "templates/templatemaintenance.h"

#include "support/officer_session.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace bilu;

namespace {

// Keys sent to the window that has the focus, as the keyboard sends them.
bool sendKeys(const QStringList &arguments)
{
    // xdotool sends the keys through the X server to the focused window, so they pass the window
    // manager as an officer's keys do.
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForStarted(5000))
        return false;
    // qWaitFor keeps the Qt event loop running while xdotool works, so the box takes each key as
    // it arrives; after 10 seconds done is false.
    const bool done = QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
    QTest::qWait(100); // the keys are in the queue; let them be delivered
    // The send succeeds only when xdotool ended in time with exit code 0.
    return done && xdotool.exitCode() == 0;
}

struct Case
{
    // Passed to SCOPED_TRACE, so a failed expectation names the screen it came from.
    const char *screen;
    EditionKind edition;
    // Makes the window and returns the box, ready for typing.
    std::function<QPlainTextEdit *(std::unique_ptr<QWidget> &window)> open;
};

template <class Form>
QPlainTextEdit *newEntryText(std::unique_ptr<QWidget> &window, Form *form)
{
    // The window owns the form before the add button is clicked, so the form is freed when the
    // case resets the window.
    window.reset(form);
    // Clicking the add button starts a new entry, and the form's text box is what the case types
    // into.
    form->TbtnAdd->click();
    return form->text;
}

} // namespace

TEST(EnterUnderX11, EveryMultiLineBoxTakesEnterAsANewLine)
{
    const QList<Case> cases = {
        {"笔录模板管理", EditionKind::Network,
         [](auto &w) { return newEntryText(w, new QuestionTemplateMaintenance(Edition::network())); }},
        {"谈话模板管理", EditionKind::Standalone,
         [](auto &w) { return newEntryText(w, new QuestionTemplateMaintenance(Edition::standalone())); }},
        {"法律法规管理", EditionKind::Network,
         [](auto &w) { return newEntryText(w, new LawLibraryMaintenance(Edition::network())); }},
        {"法规管理", EditionKind::Standalone,
         [](auto &w) { return newEntryText(w, new LawLibraryMaintenance(Edition::standalone())); }},
        {"类案管理", EditionKind::Standalone, [](auto &w) { return newEntryText(w, new CaseLibraryMaintenance); }},
        {"签名提示（签名）", EditionKind::Standalone,
         [](auto &w) {
             auto *preview = new PreviewWindow(BlankSheet{1, EditionKind::Standalone});
             w.reset(preview);
             preview->ToolButton14Click();
             // findChild looks the box up by object name and returns nullptr when none matches,
             // which the ASSERT_NE on the result then reports.
             return preview->findChild<QPlainTextEdit *>(QStringLiteral("moQM"));
         }},
        {"签名提示（日期）", EditionKind::Standalone,
         [](auto &w) {
             auto *preview = new PreviewWindow(BlankSheet{1, EditionKind::Standalone});
             w.reset(preview);
             preview->ToolButton14Click();
             return preview->findChild<QPlainTextEdit *>(QStringLiteral("moSJ"));
         }},
        {"勘验笔录（其他说明）", EditionKind::Standalone,
         [](auto &w) {
             // The registry is reset before opening, as after each case, so the survey editor
             // opens fresh.
             EditorRegistry::reset();
             RecordEditorWindow *editor = EditorRegistry::open(SurveyKind(), EditionKind::Standalone);
             w.reset(editor);
             return editor->findChild<QPlainTextEdit *>(QStringLiteral("mQT"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        test::OfficerSession officer(c.edition);
        std::unique_ptr<QWidget> window;
        QPlainTextEdit *box = c.open(window);
        ASSERT_NE(box, nullptr);
        window->show();
        window->activateWindow();
        // xdotool types into the window the X server has focused, so the case waits until this
        // window is active before any key is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(box->isVisible() && !box->isReadOnly());
        // Cleared so the box holds exactly what is typed: ab, Return and cd give "ab\ncd".
        box->clear();
        box->setFocus();
        // setFocus may take effect only after events are processed, hence the wait of up to 5
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));

        ASSERT_TRUE(sendKeys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("ab")}));
        ASSERT_TRUE(sendKeys({QStringLiteral("key"), QStringLiteral("Return")}));
        ASSERT_TRUE(sendKeys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("cd")}));
        EXPECT_EQ(box->toPlainText(), QStringLiteral("ab\ncd"));
        // Enter must neither move the focus away nor raise a message box; any shown texts are
        // printed with the failure.
        EXPECT_TRUE(box->hasFocus());
        EXPECT_TRUE(officer.state.messages.texts().isEmpty()) << qPrintable(officer.state.messages.texts().join(u'\n'));
        window.reset();
        EditorRegistry::reset();
    }
}
