// The recording window under a window manager: above every other window, its editor
// included, with an entry of its own in the taskbar, and the caption buttons give the
// two layouts, never a minimised or maximised window.
#include "../recording_fixture.h"

#include <QProcess>
#include <QTest>

using namespace bilu;

namespace {

// Runs xprop on one window and returns its printed output, which the checks below search by
// substring. It waits at most five seconds, and whatever was read by then is returned, so a
// failure shows up as an empty or partial string rather than an error.
QString property(WId window, const char *name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QLatin1String(name)});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// Reads a property of the root window in the same way as property(), with the same five-second
// limit. The test uses it for the window manager's list of managed clients.
QString rootProperty(const char *name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QLatin1String(name)});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// Formats a window id as lowercase hex with a 0x prefix and no padding, to be found as a substring
// of the client list output; for example, 58720263 becomes "0x3800007".
QString hex(WId window)
{
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

// Clicks the centre of every skin control whose id matches. If no control matches, nothing
// happens.
void pressCaptionButton(RecordingWindow *w, int id)
{
    for (const TSkinControl &b : w->SkinControlArray()) {
        if (b.id == id)
            QTest::mouseClick(w, Qt::LeftButton, {}, b.rect().center());
    }
}

} // namespace

TEST(RecordingWindowUnderX11, StaysOnTopWithItsOwnTaskbarEntry)
{
    // The editor is made stay-on-top before the recording window opens. This is so the test can
    // check that the recording window takes that place from it, as the check on the editor further
    // down shows.
    test::RecordingSession s(EditionKind::Standalone);
    test::FakeEditor editor;
    editor.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    editor.resize(600, 400);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    RecordingWindow *w = s.show(InquiryRecording(), editor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const WId id = w->winId();
    // The window manager applies the state asynchronously, so the test polls for up to five
    // seconds. If it fails, the message shows the last state it read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return property(id, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_ABOVE")); }, 5000))
        << property(id, "_NET_WM_STATE").toStdString();
    EXPECT_FALSE(property(id, "_NET_WM_STATE").contains(QStringLiteral("SKIP_TASKBAR")));
    EXPECT_TRUE(property(id, "_NET_WM_WINDOW_TYPE").contains(QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL")));
    // A window with no transient-for link shows "not found" here. That means the window is not
    // tied to the editor, so it gets its own taskbar entry.
    EXPECT_TRUE(property(id, "WM_TRANSIENT_FOR").contains(QStringLiteral("not found")));
    EXPECT_TRUE(rootProperty("_NET_CLIENT_LIST").contains(hex(id))) << rootProperty("_NET_CLIENT_LIST").toStdString();
    // The editor no longer stays above the others.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !property(editor.winId(), "_NET_WM_STATE").contains(QStringLiteral("ABOVE")); }, 5000));

    // The screen geometry is read before the layout changes, because both expected rectangles are
    // measured from it.
    const QRect screen = w->screen()->geometry();
    pressCaptionButton(w, TSkinControl::Minimize);
    // The Minimize button must switch to the compact 342x173 layout, one pixel right of the
    // screen's top-left corner, and must not minimise the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->geometry() == QRect(screen.topLeft() + QPoint(1, 0), QSize(342, 173)); }, 5000))
        << w->geometry().x() << "," << w->geometry().y() << " " << w->width() << "x" << w->height();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_FALSE(property(id, "_NET_WM_STATE").contains(QStringLiteral("HIDDEN")));

    pressCaptionButton(w, TSkinControl::Maximize);
    // The Maximize button must switch to the 854x518 layout at the top of the screen. Only the top
    // edge is checked, not the x position.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->size() == QSize(854, 518) && w->y() == screen.top(); }, 5000))
        << w->geometry().x() << "," << w->geometry().y() << " " << w->width() << "x" << w->height();
    EXPECT_FALSE(w->isMaximized());
    EXPECT_FALSE(property(id, "_NET_WM_STATE").contains(QStringLiteral("MAXIMIZED")));
}
