#pragma once

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QRect>

#include <future>

namespace bilu {

// One caption button of a skinned window.
struct TSkinControl
{
    enum Id { Minimize = -1, Maximize = -2, Restore = -3, Close = -4 };

    int kind = 1; // 1: a system caption button, the only kind there is
    int id = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool hot = false;
    bool pressed = false;

    // Left and top inside, right (left + width) and bottom (top + height) outside.
    QRect rect() const { return QRect(left, top, width, height); }
};

// A frameless window that draws its own frame: a skin picture over a fill colour, a thin
// rounded border, the caption text and self-drawn minimise, maximise/restore and close
// buttons. Pressing on any bare part of the window's surface moves the window.
//
// A screen derives from TSkinFormmin (or TSkinForm for the login and main windows) and,
// in its constructor, calls LoadSkinImage, ShowCaptionIcon and AddSystemButtons, then
// lays out its own controls. The window's contents margins keep a layout below the
// caption band.
//
// The frame is a QDialog only so that a window can run modally (exec, accept). It has no
// dialog keys: Esc closes nothing and Enter presses no default button, wherever the focus
// is (a docked screen's field included). A screen that gives those keys a meaning handles
// them itself; a focused push button still takes Enter as a click.
class SkinWindow : public QDialog
{
    Q_OBJECT

public:
    // The two frames: Compact for nearly every window, Main for the login and main windows
    // (drawn caption icon, taller buttons).
    enum class Style { Compact, Main };

    // Loads the resource ":/<type>/<name>" as the skin picture. The slice rectangle
    // (picture pixels) splits the picture into nine pieces for windows larger than it.
    // A missing or unreadable resource leaves the window without a picture.
    void LoadSkinImage(const QString &name, const QString &type, int sliceX, int sliceY,
                       int sliceWidth, int sliceHeight);
    void setSkinPicture(const QImage &picture, const QRect &slice);
    // False hides the caption icon; true shows the window icon (or the program's).
    void ShowCaptionIcon(bool show);
    // Appends the asked caption buttons (minimise, maximise, close, in that order).
    void AddSystemButtons(bool minimize, bool maximize, bool close);

    Style skinStyle() const { return m_style; }
    const QList<TSkinControl> &SkinControlArray() const { return m_buttons; }
    // Index of the button under the mouse / held down, -1 for none.
    int hotButton() const { return m_hot; }
    int pressedButton() const { return m_pressed; }
    // The first button whose rectangle holds the point, -1 for none.
    int buttonAt(const QPoint &point) const;
    // The composed frame (background and buttons) at the current size.
    QImage frameImage();

protected:
    SkinWindow(Style style, QWidget *parent);

    // Moves the window after a press on its bare surface: by the window system when it
    // can, otherwise by following the mouse until the button is released.
    virtual void beginWindowMove(QMouseEvent *event);
    // A caption button's command (TSkinControl::Minimize, Maximize, Restore or Close)
    // before the frame carries it out; a window that handles it itself returns true.
    virtual bool captionCommand(int command);

    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void RefreshFrame();
    void dropImages();
    void ensureImages();
    void rebuildImages();
    bool prepareFrame();
    void drawFrame(QPainter &painter) const;
    void drawButtons(QPainter &painter) const;
    QImage backgroundImage(int width, int height) const;
    void drawBackground(QPainter &painter, int width, int height) const;
    void layoutButtons(int width);
    void drawButton(QPainter &painter, const TSkinControl &button) const;
    void redrawButton(int index);
    void setHotButton(int index);
    void setPressedButton(int index);
    void runButtonCommand(int index);
    QIcon captionIcon() const;
    bool validIndex(int index) const { return index >= 0 && index < m_buttons.size(); }

    const Style m_style;
    QImage m_picture;
    std::shared_future<QImage> m_pendingPicture; // being decoded (PrepareSkinPicture)
    QRect m_slice;
    bool m_showIcon = true;
    QList<TSkinControl> m_buttons;
    int m_systemButtonCount = 0;
    int m_hot = -1;
    int m_pressed = -1;

    // The background (fill, picture, border, caption) and the frame (background plus
    // buttons), composed once per size; hovering repaints single buttons from them. The
    // background is kept only once a button has been redrawn. The window's first paint
    // draws the frame straight into the window and leaves the image to the next one.
    QImage m_background;
    QImage m_frame;
    bool m_framedMaximized = false;
    bool m_painted = false;

    bool m_dragging = false;
    QPoint m_dragOffset;
};

class TSkinFormmin : public SkinWindow
{
    Q_OBJECT

public:
    explicit TSkinFormmin(QWidget *parent = nullptr) : SkinWindow(Style::Compact, parent) {}
};

class TSkinForm : public SkinWindow
{
    Q_OBJECT

public:
    explicit TSkinForm(QWidget *parent = nullptr) : SkinWindow(Style::Main, parent) {}
};

// Starts decoding the skin picture ":/<type>/<name>" on a thread of its own, ahead of the
// window that shows it: the next LoadSkinImage of it takes the picture, and the window's
// first paint waits for it if need be. Needs the application object.
void PrepareSkinPicture(const QString &name, const QString &type);
// Waits for the pictures no window has taken and forgets them.
void DropPreparedSkinPictures();

} // namespace bilu
