// Where message boxes and dialogs stand under a window manager: wholly inside the screen's
// available area, whether the window they belong to was shown a moment ago (and the window
// system has not placed it yet) or stands partly off the screen.
#include "services/messages.h"
#include "support/modal_frame.h"
#include "widgets/skinwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace bilu;

namespace {

// A bound reached only on a fault, long enough for a loaded machine.
constexpr int Wait = 20000;

// A window of the program's own frame.
struct Window : TSkinFormmin
{
    explicit Window(QWidget *parent = nullptr) : TSkinFormmin(parent)
    {
        LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
        AddSystemButtons(false, false, true);
        setWindowTitle(QStringLiteral("现场检查记录制作"));
    }
};

void showBox(QWidget *over)
{
    showMessage({QStringLiteral("提示"), QStringLiteral("姓名不允许为空，请输入!"), MsgButtons::Ok, MsgIcon::Information, over});
}

void showDialog(QWidget *over)
{
    Window dialog(over);
    dialog.resize(420, 300);
    dialog.exec();
}

} // namespace

// The window a box or dialog belongs to: not placed yet (shown a moment before the box), or
// partly off the screen at a corner.
TEST(PlacementUnderX11, BoxesAndDialogsStandInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct { const char *what; QRect geometry; bool moved; } owners[] = {
        {"just shown", QRect(QPoint(), QSize(160, 60)), false},
        {"off the top left", QRect(area.topLeft() - QPoint(300, 200), QSize(600, 400)), true},
        {"off the bottom right", QRect(area.bottomRight() - QPoint(200, 100), QSize(600, 400)), true},
    };
    const struct { const char *what; std::function<void(QWidget *)> open; } modals[] = {
        {"message box", showBox},
        {"dialog", showDialog},
    };
    for (const auto &owner : owners) {
        for (const auto &modal : modals) {
            SCOPED_TRACE(std::string(owner.what) + ", " + modal.what);
            Window window;
            if (owner.moved) {
                // Moved there once shown, as the officer drags it: a window manager brings a
                // window the program maps off the screen back onto it.
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, Wait));
                window.setGeometry(owner.geometry);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !area.contains(window.windowHandle()->frameGeometry()); }, Wait))
                    << "the case needs a window partly off the screen";
            } else {
                window.resize(owner.geometry.size());
                window.show();
            }
            const QRect frame = test::FrameOfModal([&] { modal.open(&window); }, area, Wait);
            ASSERT_TRUE(frame.isValid());
            EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                              << frame.height();
        }
    }
}
