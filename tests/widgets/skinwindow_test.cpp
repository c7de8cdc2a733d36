// The skinned window frame, offscreen: background, window shape, caption buttons,
// moving and maximising.
#include "widgets/skinwindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace bilu;

namespace {

// The frame's plain background where no picture covers it; pixels are compared with it exactly.
const QColor Fill(50, 150, 190);
// Colour the caption-button glyphs are drawn in.
const QColor Glyph(208, 216, 235);

// Loads a picture compiled in under :/Skin/ by its alias; an unknown alias gives a null image.
QImage skin(const QString &alias)
{
    return QImage(QStringLiteral(":/Skin/") + alias);
}

// Builds a mouse event with the matching global position and delivers it synchronously, so window
// state can be checked right after the call without running an event loop.
void send(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void press(QWidget *w, QPoint p) { send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
// By the time of the release, the held set is already empty.
void release(QWidget *w, QPoint p) { send(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
void hover(QWidget *w, QPoint p) { send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
// A move with the left button still held, unlike hover, which holds none.
void drag(QWidget *w, QPoint p) { send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }

// Lets the window system apply state and geometry changes.
void settle()
{
    // Several passes, because a state change can post further events such as a resize or a move.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QPoint centre(const TSkinControl &button)
{
    return button.rect().center();
}

// The compact style makes a TSkinFormmin and any other style a TSkinForm. Each is sized, placed at
// (100, 80) and shown, since the painting and geometry checks need a shown window.
std::unique_ptr<SkinWindow> window(SkinWindow::Style style, QSize size)
{
    std::unique_ptr<SkinWindow> w;
    if (style == SkinWindow::Style::Compact)
        w = std::make_unique<TSkinFormmin>();
    else
        w = std::make_unique<TSkinForm>();
    w->resize(size);
    w->move(100, 80);
    w->show();
    return w;
}

TEST(SkinWindow, BackgroundIsCroppedSlicedOrPlain)
{
    const QImage main = skin(QStringLiteral("BkImage18_jpg"));
    const QImage login = skin(QStringLiteral("BkImage191_jpg"));
    // The expected coordinates below depend on these sizes, so a changed resource stops the test
    // here.
    ASSERT_EQ(main.size(), QSize(1920, 1080));
    ASSERT_EQ(login.size(), QSize(662, 383));

    // Nine pieces of one colour each, to see where every piece lands.
    QImage pieces(30, 30, QImage::Format_ARGB32);
    // Each 10x10 block gets its own colour, at row y / 10 and column x / 10; for example, pixel
    // (15, 25) is colours[2][1].
    const QColor colours[3][3] = {{Qt::red, Qt::green, Qt::blue},
                                  {Qt::cyan, Qt::magenta, Qt::yellow},
                                  {Qt::darkRed, Qt::darkGreen, Qt::darkBlue}};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            pieces.setPixelColor(x, y, colours[y / 10][x / 10]);

    struct Check { QPoint at; QColor expected; };
    struct Case
    {
        const char *what;
        QImage picture;
        QRect slice;
        QSize size;
        QList<Check> checks;
    };
    // dialog is smaller than the 1920x1080 picture both ways, and big is larger both ways.
    const QSize dialog(629, 460), big(2000, 1100);
    // Smaller window: pixel (x, y) comes from picture (1920 - 629 + x, y), so the right edges
    // align unscaled; (300, 200) reads (1591, 200). Larger window: corners keep their offsets, so
    // (1990, 1090), 10 pixels in from the bottom-right of 2000x1100, reads (1910, 1070). A slice
    // of zero size, or no picture at all, leaves only the fill. The login picture is smaller than
    // 700x400.
    const Case cases[] = {
        {"smaller than the picture: its top-right part, unscaled", main, QRect(255, 250, 718, 576), dialog,
         {{{300, 200}, main.pixelColor(1920 - 629 + 300, 200)},
          {{600, 440}, main.pixelColor(1920 - 629 + 600, 440)}}},
        {"larger than the picture: nine slices, corners unscaled", main, QRect(255, 250, 871, 567), big,
         {{{100, 120}, main.pixelColor(100, 120)},
          {{1990, 1090}, main.pixelColor(1910, 1070)},
          {{1990, 40}, main.pixelColor(1910, 40)}}},
        {"every piece where it belongs", pieces, QRect(10, 10, 10, 10), QSize(200, 150),
         {{{5, 40}, colours[1][0]}, {{100, 5}, colours[0][1]}, {{194, 40}, colours[1][2]},
          {{100, 75}, colours[1][1]}, {{5, 144}, colours[2][0]}, {{100, 144}, colours[2][1]},
          {{194, 144}, colours[2][2]}, {{194, 5}, colours[0][2]}}},
        {"larger, no slice: the fill colour only", main, QRect(255, 250, 0, 0), big,
         {{{1000, 500}, Fill}, {{100, 120}, Fill}}},
        {"login picture on a larger window", login, QRect(255, 250, 0, 0), QSize(700, 400),
         {{{350, 200}, Fill}}},
        {"no picture", QImage(), QRect(255, 250, 718, 576), dialog, {{{300, 200}, Fill}}},
    };
    for (const Case &c : cases) {
        auto w = window(SkinWindow::Style::Compact, c.size);
        w->setSkinPicture(c.picture, c.slice);
        // grab renders the window offscreen, giving the pixels as drawn.
        const QImage shot = w->grab().toImage();
        for (const Check &check : c.checks)
            EXPECT_EQ(shot.pixelColor(check.at), check.expected) << c.what << " at " << check.at.x() << "," << check.at.y();
    }
}

TEST(SkinWindow, LoadSkinImageReadsTheCompiledInPictures)
{
    auto w = window(SkinWindow::Style::Compact, QSize(629, 460));
    const QImage main = skin(QStringLiteral("BkImage18_jpg"));
    // After the alias and resource type come the slice's x, y, width and height.
    w->LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    EXPECT_EQ(w->grab().toImage().pixelColor(300, 200), main.pixelColor(1920 - 629 + 300, 200));

    // An unknown alias replaces the earlier picture with none, so the frame falls back to the
    // fill.
    w->LoadSkinImage(QStringLiteral("NoSuchPicture"), QStringLiteral("Skin"), 255, 250, 718, 576);
    EXPECT_EQ(w->grab().toImage().pixelColor(300, 200), Fill);
}

// A picture decoded ahead of its window (as the login's is at start-up) draws the same frame
// as one read by the window itself, whether the window is shown before or after the
// decoding ends; one that no window takes is dropped.
TEST(SkinWindow, PreparedPictureDrawsTheSameFrame)
{
    const QString name = QStringLiteral("BkImage191_jpg");
    const QString type = QStringLiteral("Skin");
    // The reference frame comes from a window that decodes the picture itself, with a zero-size
    // slice.
    auto direct = window(SkinWindow::Style::Main, QSize(649, 381));
    direct->LoadSkinImage(name, type, 255, 250, 0, 0);
    const QImage expected = direct->frameImage();

    // With false, the window is made right after decoding starts; with true, 50 ms pass first.
    for (const bool waitFirst : {false, true}) {
        // Starts decoding this name and type ahead of any window.
        PrepareSkinPicture(name, type);
        if (waitFirst)
            QTest::qWait(50);
        auto prepared = window(SkinWindow::Style::Main, QSize(649, 381));
        prepared->LoadSkinImage(name, type, 255, 250, 0, 0);
        EXPECT_EQ(prepared->frameImage(), expected) << (waitFirst ? "decoded before" : "while decoding");
        // Taken: the next window reads the picture itself.
        auto next = window(SkinWindow::Style::Main, QSize(649, 381));
        next->LoadSkinImage(name, type, 255, 250, 0, 0);
        EXPECT_EQ(next->frameImage(), expected);
    }

    // Prepared and then dropped unused: the later window must still draw the reference frame.
    PrepareSkinPicture(name, type);
    DropPreparedSkinPictures();
    auto after = window(SkinWindow::Style::Main, QSize(649, 381));
    after->LoadSkinImage(name, type, 255, 250, 0, 0);
    EXPECT_EQ(after->frameImage(), expected);
}

// The border is drawn in bands of rows (so that Qt does not start threads for it); the
// frame below the caption must hold the pixels of the two lines drawn whole.
TEST(SkinWindow, BorderIsTheSameAsTwoWholeLines)
{
    // A translucent blue outline over the fill; the expected frame is built by drawing the same
    // two outlines with QPainter.
    const QColor border(46, 77, 202, 150);
    // Heights around the band edges.
    for (const int height : {39, 40, 41, 63, 64, 70, 72, 95, 96, 97, 381}) {
        auto w = window(SkinWindow::Style::Compact, QSize(120, height));
        const QImage frame = w->frameImage();
        QImage expected(frame.size(), frame.format());
        expected.fill(Fill);
        {
            QPainter painter(&expected);
            painter.setPen(QPen(border, 1));
            // The outer outline ends one pixel short of the right and bottom edges, and the inner
            // one is inset a further pixel on every side, both with 3-pixel corners; at height 40
            // they span rows 0 to 39 and 1 to 38.
            painter.drawRoundedRect(QRect(0, 0, 119, height - 1), 3, 3);
            painter.drawRoundedRect(QRect(1, 1, 117, height - 3), 3, 3);
        }
        const int below = 24; // under the caption text and buttons
        // Only rows from 24 down are compared; at height 40 that is the last 16 rows.
        EXPECT_EQ(frame.copy(0, below, 120, height - below), expected.copy(0, below, 120, height - below))
            << "height " << height;
    }
}

TEST(SkinWindow, RoundedShapeUnlessMaximized)
{
    auto w = window(SkinWindow::Style::Compact, QSize(300, 200));
    w->AddSystemButtons(true, true, true);
    // frameImage is called before each mask check, here and after maximising; its result is not
    // used.
    w->frameImage();
    // The corner pixel and its neighbours along both edges at the top-left are cut out of the
    // mask, as are three other corners.
    for (QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(299, 0), QPoint(0, 199), QPoint(299, 199)})
        EXPECT_FALSE(w->mask().contains(corner)) << corner.x() << "," << corner.y();
    // Pixels just past the rounding, such as (2, 0) and (1, 1), stay inside the mask.
    for (QPoint inside : {QPoint(2, 0), QPoint(1, 1), QPoint(150, 100), QPoint(297, 199)})
        EXPECT_TRUE(w->mask().contains(inside)) << inside.x() << "," << inside.y();

    w->showMaximized();
    w->frameImage();
    // Maximised, the mask is the whole window rectangle, with no corners cut.
    EXPECT_EQ(w->mask(), QRegion(w->rect()));
}

TEST(SkinWindow, CaptionButtonsSitAtTheRightEdge)
{
    const int W = 400;
    struct Case
    {
        const char *what;
        SkinWindow::Style style;
        bool minimize, maximize, close;
        QList<QRect> rects; // in table order: minimize, maximize, close
    };
    // Compact buttons are 39x26. Main ones are 30x32, apart from a 39x32 close. All start at y 2,
    // and close ends two pixels before the right edge: with W 400 it covers x 359 to 397. Buttons
    // left out close up towards the right.
    const Case cases[] = {
        {"compact, all three", SkinWindow::Style::Compact, true, true, true,
         {QRect(W - 119, 2, 39, 26), QRect(W - 80, 2, 39, 26), QRect(W - 41, 2, 39, 26)}},
        {"compact, close only", SkinWindow::Style::Compact, false, false, true, {QRect(W - 41, 2, 39, 26)}},
        {"compact, no maximize", SkinWindow::Style::Compact, true, false, true,
         {QRect(W - 80, 2, 39, 26), QRect(W - 41, 2, 39, 26)}},
        {"main, all three", SkinWindow::Style::Main, true, true, true,
         {QRect(W - 101, 2, 30, 32), QRect(W - 71, 2, 30, 32), QRect(W - 41, 2, 39, 32)}},
        {"main, close only", SkinWindow::Style::Main, false, false, true, {QRect(W - 41, 2, 39, 32)}},
    };
    for (const Case &c : cases) {
        auto w = window(c.style, QSize(W, 300));
        w->AddSystemButtons(c.minimize, c.maximize, c.close);
        QList<QRect> rects;
        // SkinControlArray holds only the buttons asked for, in minimize, maximize, close order.
        for (const TSkinControl &b : w->SkinControlArray())
            rects << b.rect();
        EXPECT_EQ(rects, c.rects) << c.what;
        // Right and bottom edges are outside.
        const QRect close = c.rects.back();
        // buttonAt gives that array's index, or -1 for no button. The top-left corner counts as
        // inside, while left + width and top + height fall outside.
        EXPECT_EQ(w->buttonAt(QPoint(close.left(), close.top())), int(c.rects.size()) - 1) << c.what;
        EXPECT_EQ(w->buttonAt(QPoint(close.left() + close.width(), close.top())), -1) << c.what;
        EXPECT_EQ(w->buttonAt(QPoint(close.left(), close.top() + close.height())), -1) << c.what;
    }
}

TEST(SkinWindow, HoverLightsAButtonAndLeavingClearsIt)
{
    auto w = window(SkinWindow::Style::Compact, QSize(400, 300));
    w->LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    w->AddSystemButtons(true, true, true);
    const TSkinControl close = w->SkinControlArray()[2];
    const QPoint spot(close.left + 3, close.top + 3); // in the red hover fill, away from the glyph
    // The frame before any hover, kept to prove the hover light is removed completely.
    const QImage before = w->frameImage();
    const QColor plain = before.pixelColor(spot);

    hover(w.get(), centre(close));
    EXPECT_EQ(w->hotButton(), 2);
    const QColor lit = w->frameImage().pixelColor(spot);
    // Hovering the close button raises the red channel at that spot by more than 60.
    EXPECT_GT(lit.red(), plain.red() + 60);

    // Moving onto the bare surface clears the hot button.
    hover(w.get(), QPoint(200, 150));
    EXPECT_EQ(w->hotButton(), -1);
    EXPECT_EQ(w->frameImage(), before); // the picture under the button is back, pixel for pixel

    hover(w.get(), centre(w->SkinControlArray()[0]));
    press(w.get(), centre(w->SkinControlArray()[0]));
    EXPECT_EQ(w->pressedButton(), 0);
    // A Leave event clears both the hot and the pressed button, even while the button is still
    // held.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.get(), &leave);
    EXPECT_EQ(w->hotButton(), -1);
    EXPECT_EQ(w->pressedButton(), -1);
}

TEST(SkinWindow, PressedLookShowsAtTheButtonsNextRedraw)
{
    auto w = window(SkinWindow::Style::Compact, QSize(400, 300));
    w->AddSystemButtons(true, true, true);
    const TSkinControl maximize = w->SkinControlArray()[1];
    const QPoint spot(maximize.left + 4, maximize.top + 3);
    const QColor plain = w->frameImage().pixelColor(spot);

    hover(w.get(), centre(maximize));
    const QColor lit = w->frameImage().pixelColor(spot);
    press(w.get(), centre(maximize));
    EXPECT_EQ(w->frameImage().pixelColor(spot), lit); // no repaint on the press itself

    drag(w.get(), QPoint(200, 150)); // still held, off the button: redrawn pressed
    EXPECT_EQ(w->pressedButton(), 1);
    // Redrawn pressed, the spot is darker than the plain button in HSV value.
    EXPECT_LT(w->frameImage().pixelColor(spot).value(), plain.value());
}

TEST(SkinWindow, TheReleasePointDecides)
{
    struct Case
    {
        const char *what;
        int pressOn;   // button index, -1 for the bare surface
        int releaseOn; // button index, -1 for the bare surface
        bool closed;
        Qt::WindowStates state;
    };
    // Only the release position picks the action. A release on close closes even when the press
    // began on minimize, and a release off any button does nothing. Afterwards the pressed index
    // is always cleared.
    const Case cases[] = {
        {"close", 2, 2, true, Qt::WindowNoState},
        {"press on close, release beside", 2, -1, false, Qt::WindowNoState},
        {"press on minimize, release on close", 0, 2, true, Qt::WindowNoState},
        {"minimize", 0, 0, false, Qt::WindowMinimized},
        {"maximize", 1, 1, false, Qt::WindowMaximized},
    };
    for (const Case &c : cases) {
        auto w = window(SkinWindow::Style::Compact, QSize(400, 300));
        w->AddSystemButtons(true, true, true);
        // An index of -1 maps to (200, 150), on bare surface below the caption buttons.
        const auto at = [&](int index) {
            return index < 0 ? QPoint(200, 150) : centre(w->SkinControlArray()[index]);
        };
        press(w.get(), at(c.pressOn));
        release(w.get(), at(c.releaseOn));
        // Close hides the window; the other cases check the resulting window state instead.
        EXPECT_EQ(w->isVisible(), !c.closed) << c.what;
        if (!c.closed) {
            EXPECT_EQ(w->windowState(), c.state) << c.what;
        }
        EXPECT_EQ(w->pressedButton(), -1) << c.what;
    }
}

TEST(SkinWindow, MaximizeFillsTheAvailableAreaAndTheSameButtonRestores)
{
    auto w = window(SkinWindow::Style::Compact, QSize(400, 300));
    w->AddSystemButtons(true, true, true);
    // The normal geometry is kept, so the restore can be checked against it exactly.
    const QRect normal = w->geometry();
    const auto clickMaximize = [&] {
        const QPoint p = centre(w->SkinControlArray()[1]);
        press(w.get(), p);
        release(w.get(), p);
        settle();
    };
    const auto glyph = [&] {
        return w->frameImage().copy(w->SkinControlArray()[1].rect());
    };
    const QImage maximizeGlyph = glyph();

    clickMaximize();
    ASSERT_TRUE(w->isMaximized());
    // Maximised, the window covers the screen's available area, not the whole screen.
    EXPECT_EQ(w->geometry(), w->screen()->availableGeometry());
    EXPECT_NE(glyph(), maximizeGlyph); // the restore glyph

    clickMaximize();
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(w->geometry(), normal);
    // Restored, the button shows its maximize glyph again.
    EXPECT_EQ(glyph(), maximizeGlyph);
}

TEST(SkinWindow, PressingTheBareSurfaceMovesTheWindow)
{
    auto w = window(SkinWindow::Style::Compact, QSize(400, 300));
    // Close only, so the close button is at index 0.
    w->AddSystemButtons(false, false, true);
    auto *label = new QLabel(QStringLiteral("姓名"), w.get());
    label->setGeometry(50, 100, 80, 30);
    label->show();

    struct Case { const char *what; QWidget *target; QPoint at; bool moves; };
    // Presses on the bare surface or the caption band drag the window by the mouse's offset;
    // presses on a child control or a caption button leave it in place.
    const Case cases[] = {
        {"bare surface", w.get(), QPoint(200, 60), true},
        {"caption band", w.get(), QPoint(100, 10), true},
        {"child control", label, QPoint(10, 10), false},
        {"caption button", w.get(), centre(w->SkinControlArray()[0]), false},
    };
    for (const Case &c : cases) {
        const QPoint start = w->pos();
        press(c.target, c.at);
        // A move with the left button held, 30 pixels right and 20 down from the press.
        QMouseEvent move(QEvent::MouseMove, c.at + QPoint(30, 20), c.target->mapToGlobal(c.at) + QPoint(30, 20),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.target, &move);
        EXPECT_EQ(w->pos(), c.moves ? start + QPoint(30, 20) : start) << c.what;
        // The release lands far from the press point, so the close button pressed in the last case
        // does not close the window.
        QMouseEvent up(QEvent::MouseButtonRelease, c.at + QPoint(300, 300), c.target->mapToGlobal(c.at) + QPoint(300, 300),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c.target, &up);
        ASSERT_TRUE(w->isVisible()) << c.what;
    }
}

TEST(SkinWindow, CaptionIconAndTextPlace)
{
    for (SkinWindow::Style style : {SkinWindow::Style::Compact, SkinWindow::Style::Main}) {
        auto w = window(style, QSize(400, 300));
        w->setWindowTitle(QStringLiteral("调查询问笔录"));
        const QImage withIcon = w->grab().toImage();
        w->ShowCaptionIcon(false);
        const QImage without = w->grab().toImage();
        // Without an icon the text starts 5 pixels from the left edge; the main frame
        // also draws the icon itself at (5, 5).
        const QRect start(4, 4, 5, 18);
        EXPECT_NE(withIcon.copy(start), without.copy(start));
        // The caption strip from x 140 to 300 is identical with and without the icon.
        EXPECT_EQ(withIcon.copy(QRect(140, 0, 160, 30)), without.copy(QRect(140, 0, 160, 30)))
            << "only the start of the caption moves";
    }
}

TEST(SkinWindow, ScreenshotShowsTheFrame)
{
    auto w = window(SkinWindow::Style::Compact, QSize(629, 460));
    w->setWindowTitle(QStringLiteral("部门管理"));
    w->LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    w->ShowCaptionIcon(true);
    w->AddSystemButtons(true, true, true);
    // The window is compact, 629 by 460, so the close button sits at 629 - 41 and starts at y 2.
    const QImage shot = w->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(629, 460));

    // The middle of the close button's cross is the glyph colour.
    const TSkinControl close = w->SkinControlArray()[2];
    EXPECT_EQ(shot.pixelColor(close.left + 18, 13), Glyph);
    // The white caption text is drawn.
    bool white = false;
    // Scans x 10 to 119 and y 7 to 22 and stops at the first pure white pixel.
    for (int x = 10; x < 120 && !white; ++x)
        for (int y = 7; y < 23 && !white; ++y)
            white = shot.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white);

    // The shot is saved under BILU_SCREENSHOTS when that variable is set, otherwise in the
    // temporary folder.
    const QString folder = qEnvironmentVariable("BILU_SCREENSHOTS", QDir::tempPath());
    shot.save(QDir(folder).filePath(QStringLiteral("skinwindow.png")));
}

} // namespace

// The first paint draws the frame straight into the window; later paints copy the frame
// image. Both must show the same pixels.
TEST(SkinWindow, FirstPaintShowsWhatTheFrameImageHolds)
{
    // Made ready before it is first painted, as the login window is.
    auto w = std::make_unique<TSkinForm>();
    w->resize(649, 381);
    w->setWindowTitle(QStringLiteral("用户登录"));
    w->LoadSkinImage(QStringLiteral("BkImage191_jpg"), QStringLiteral("Skin"), 255, 250, 0, 0);
    w->AddSystemButtons(true, false, true);
    // The first grab is the window's first paint, drawn straight into the window; the second
    // copies the frame image.
    const QImage first = w->grab().toImage();
    const QImage later = w->grab().toImage();
    EXPECT_EQ(first, later);
    // frameImage is premultiplied ARGB32, so the grab is converted before the comparison.
    EXPECT_EQ(first.convertToFormat(QImage::Format_ARGB32_Premultiplied), w->frameImage());
}

TEST(SkinWindow, EscAndEnterHaveNoDialogMeaning)
{
    // The frame runs modally as a QDialog, but Esc closes nothing and Enter presses no
    // default button; a focused button still takes Enter.
    for (const SkinWindow::Style style : {SkinWindow::Style::Compact, SkinWindow::Style::Main}) {
        SCOPED_TRACE(int(style));
        // A window that frees itself when closed, as the screens do.
        QPointer<SkinWindow> w = window(style, QSize(420, 300)).release();
        w->setAttribute(Qt::WA_DeleteOnClose);
        auto *field = new QLineEdit(w);
        auto *first = new QPushButton(QStringLiteral("查询"), w);
        auto *second = new QPushButton(QStringLiteral("退出"), w);
        field->setGeometry(20, 60, 200, 24);
        first->setGeometry(20, 100, 80, 28);
        second->setGeometry(120, 100, 80, 28);
        int firstClicks = 0;
        int secondClicks = 0;
        QObject::connect(first, &QPushButton::clicked, [&] { ++firstClicks; });
        QObject::connect(second, &QPushButton::clicked, [&] { ++secondClicks; });
        // Hidden and shown again once the buttons exist.
        w->hide();
        w->show(); // a dialog picks its default button when shown
        w->activateWindow();
        field->setFocus();
        field->setText(QStringLiteral("已输入"));

        // Each key goes first to the focused field, then to the window itself while it still
        // exists.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(field, key);
            if (w)
                QTest::keyClick(w, key);
        }
        // Runs any pending deferred deletions, so a close under delete-on-close would already have
        // freed the window here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
        // result() is still 0, the field keeps its text and the first button has no click, so
        // Enter reached no default button.
        EXPECT_EQ(w->result(), 0);
        EXPECT_EQ(firstClicks, 0);
        EXPECT_EQ(field->text(), QStringLiteral("已输入"));

        second->setFocus();
        // A focused push button still clicks on Return.
        QTest::keyClick(second, Qt::Key_Return);
        EXPECT_EQ(secondClicks, 1);
        EXPECT_EQ(firstClicks, 0);
        // Deleted by hand, since it was released from the smart pointer and never closed.
        delete w;
    }
}
