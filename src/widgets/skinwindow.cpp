#include "widgets/skinwindow.h"

#include <QApplication>
#include <QHash>
#include <QImageReader>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <utility>

namespace bilu {
namespace {

const QColor FillColour(50, 150, 190);
const QColor BorderColour(46, 77, 202, 150);
const QColor GlyphColour(208, 216, 235);
const QColor GlyphHalo(0, 0, 0, 50);

// Height of the band at the top that the frame keeps for the caption and its buttons.
int captionBand(SkinWindow::Style style)
{
    return style == SkinWindow::Style::Compact ? 26 : 34;
}

// The window shape: the whole rectangle with its corners cut, as by corner ellipses of 4x4.
QRegion roundedRegion(int w, int h)
{
    QRegion region(0, 0, w, h);
    for (int y : {0, h - 1})
        region -= QRegion(0, y, 2, 1) + QRegion(w - 2, y, 2, 1);
    for (int y : {1, h - 2})
        region -= QRegion(0, y, 1, 1) + QRegion(w - 1, y, 1, 1);
    return region;
}

// Draws the picture over the whole surface in nine pieces cut at the slice rectangle:
// corners at their own size, edges stretched one way, the centre both ways.
void drawNineSlices(QPainter &painter, const QImage &picture, const QRect &slice, int w, int h)
{
    const int pw = picture.width();
    const int ph = picture.height();
    const int right = pw - slice.x() - slice.width();
    const int bottom = ph - slice.y() - slice.height();
    const std::array<int, 4> srcX{0, slice.x(), pw - right, pw};
    const std::array<int, 4> srcY{0, slice.y(), ph - bottom, ph};
    const std::array<int, 4> dstX{0, slice.x(), w - right, w};
    const std::array<int, 4> dstY{0, slice.y(), h - bottom, h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect source(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            const QRect target(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
            // A window too small for the margins has no room for the middle pieces.
            if (source.isEmpty() || target.isEmpty())
                continue;
            painter.drawImage(target, picture, source);
        }
    }
}

// The glyph of a caption button as rectangles on an 11x9 box centred in the button.
QPainterPath glyphPath(const TSkinControl &button, bool maximized)
{
    const double gx = (button.width - 11) / 2.0 + button.left - 1;
    const double gy = (button.height - 9) / 2.0 + button.top - 1;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const auto add = [&path](double ox, double oy, std::initializer_list<QRectF> rects) {
        for (const QRectF &r : rects)
            path.addRect(r.translated(ox, oy));
    };
    switch (button.id) {
    case TSkinControl::Minimize:
        add(std::trunc(gx), std::trunc(gy), {{0, 7, 11, 2}});
        break;
    case TSkinControl::Maximize:
        if (maximized) { // restore: a back window and a front window
            add(gx - 1, gy + 1, {{2, 0, 10, 1}, {2, 0, 1, 2}, {11, 0, 1, 6}, {9, 6, 3, 1},
                                 {0, 2, 10, 2}, {0, 2, 1, 6}, {9, 2, 1, 6}, {0, 7, 10, 1}});
        } else {
            add(std::trunc(gx), std::trunc(gy + 1), {{0, 0, 11, 2}, {0, 7, 11, 1}, {0, 0, 1, 8}, {10, 0, 1, 8}});
        }
        break;
    case TSkinControl::Close:
        for (int i = 0; i <= 8; ++i)
            add(std::trunc(gx), std::trunc(gy), {{double(i), double(i), 3, 1}, {double(8 - i), double(i), 3, 1}});
        break;
    default:
        break;
    }
    return path;
}

void fillVertical(QPainter &painter, const QRect &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(0, rect.top(), 0, rect.top() + rect.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect, gradient);
}

QColor transparent(QColor colour)
{
    colour.setAlpha(0);
    return colour;
}

// The two border lines, drawn in bands of rows. Qt hands a blend of more than about 96
// spans to its thread pool, so one stroke down a window's side would start threads on
// the first drawing; a band clips the stroke to fewer rows, and the pixels stay those of
// the whole stroke.
void drawBorder(QPainter &painter, int w, int h, bool maximized)
{
    constexpr int BandRows = 32;
    const QRect outer(0, 0, w - 1, h - 1);
    const QRect inner(1, 1, w - 3, h - 3);
    painter.setPen(QPen(BorderColour, 1));
    painter.setBrush(Qt::NoBrush);
    for (int top = 0; top < h; top += BandRows) {
        painter.save();
        painter.setClipRect(0, top, w, std::min(BandRows, h - top));
        if (maximized) {
            painter.drawRect(outer);
            painter.drawRect(inner);
        } else {
            painter.drawRoundedRect(outer, 3, 3);
            painter.drawRoundedRect(inner, 3, 3);
        }
        painter.restore();
    }
}

} // namespace

SkinWindow::SkinWindow(Style style, QWidget *parent) : QDialog(parent), m_style(style)
{
    // The login and main windows are the program's own windows, not dialogs of another.
    setWindowFlags((style == Style::Main ? Qt::Window : Qt::Dialog) | Qt::FramelessWindowHint);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent); // the frame image covers every pixel
    setContentsMargins(1, captionBand(style), 1, 1);
}

namespace {

QMutex g_preparedMutex;
// Pictures being decoded ahead of their window, by resource path.
QHash<QString, std::shared_future<QImage>> g_prepared;

QString picturePath(const QString &name, const QString &type)
{
    return QStringLiteral(":/%1/%2").arg(type, name);
}

QImage decodePicture(const QString &path)
{
    // The skin pictures are PNG files. Naming the format and turning detection off spares
    // Qt from loading every image plugin to ask whether it reads the file (the names carry
    // no suffix), which would cost the login window a good part of its start.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (picture.isNull())
        picture = QImage(path);
    // The frame is premultiplied: a picture in that form is copied, not converted, on
    // every draw. The backgrounds are opaque and stored without alpha, so that they need
    // no conversion here either.
    if (picture.format() == QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    return picture;
}

} // namespace

void PrepareSkinPicture(const QString &name, const QString &type)
{
    const QString path = picturePath(name, type);
    QMutexLocker lock(&g_preparedMutex);
    if (!g_prepared.contains(path))
        g_prepared.insert(path, std::async(std::launch::async, decodePicture, path).share());
}

void DropPreparedSkinPictures()
{
    QHash<QString, std::shared_future<QImage>> prepared;
    {
        QMutexLocker lock(&g_preparedMutex);
        prepared.swap(g_prepared);
    }
    for (const std::shared_future<QImage> &picture : std::as_const(prepared))
        picture.wait();
}

void SkinWindow::LoadSkinImage(const QString &name, const QString &type, int sliceX, int sliceY,
                               int sliceWidth, int sliceHeight)
{
    const QString path = picturePath(name, type);
    const QRect slice(sliceX, sliceY, sliceWidth, sliceHeight);
    std::shared_future<QImage> prepared;
    {
        QMutexLocker lock(&g_preparedMutex);
        prepared = g_prepared.take(path);
    }
    if (!prepared.valid()) {
        setSkinPicture(decodePicture(path), slice);
        return;
    }
    // Taken when the frame is first composed, so that the window is built meanwhile.
    m_picture = QImage();
    m_pendingPicture = prepared;
    m_slice = slice;
    RefreshFrame();
}

void SkinWindow::setSkinPicture(const QImage &picture, const QRect &slice)
{
    m_pendingPicture = {};
    m_picture = picture;
    m_slice = slice;
    RefreshFrame();
}

void SkinWindow::ShowCaptionIcon(bool show)
{
    m_showIcon = show;
    RefreshFrame();
}

void SkinWindow::AddSystemButtons(bool minimize, bool maximize, bool close)
{
    const bool compact = m_style == Style::Compact;
    const auto add = [this](int id, int width, int height) {
        TSkinControl button;
        button.id = id;
        button.width = width;
        button.height = height;
        m_buttons.append(button);
    };
    if (minimize)
        add(TSkinControl::Minimize, compact ? 39 : 30, compact ? 26 : 32);
    if (maximize)
        add(TSkinControl::Maximize, compact ? 39 : 30, compact ? 26 : 32);
    if (close)
        add(TSkinControl::Close, 39, compact ? 26 : 32);
    m_systemButtonCount = m_buttons.size();
    layoutButtons(width());
    RefreshFrame();
}

int SkinWindow::buttonAt(const QPoint &point) const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].rect().contains(point))
            return i;
    }
    return -1;
}

QImage SkinWindow::frameImage()
{
    ensureImages();
    return m_frame;
}

void SkinWindow::RefreshFrame()
{
    if (isVisible() && !isMinimized()) {
        rebuildImages();
        update();
    }
}

void SkinWindow::dropImages()
{
    m_background = QImage();
    m_frame = QImage();
}

void SkinWindow::ensureImages()
{
    if (m_frame.isNull() || m_frame.deviceIndependentSize().toSize() != size()
        || m_framedMaximized != isMaximized())
        rebuildImages();
}

void SkinWindow::rebuildImages()
{
    if (!prepareFrame())
        return;
    m_frame = backgroundImage(width(), height());
    // The background alone is made again when a button is first redrawn over it.
    m_background = QImage();
    QPainter painter(&m_frame);
    drawButtons(painter);
}

// Takes the picture and places the buttons for the window's size and state, and shapes
// the window; false when it has no size yet.
bool SkinWindow::prepareFrame()
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return false;
    m_framedMaximized = isMaximized();
    if (m_pendingPicture.valid()) {
        m_picture = m_pendingPicture.get();
        m_pendingPicture = {};
    }
    layoutButtons(w);
    const QRegion region = m_framedMaximized ? QRegion(0, 0, w, h) : roundedRegion(w, h);
    if (mask() != region)
        setMask(region);
    return true;
}

void SkinWindow::drawFrame(QPainter &painter) const
{
    drawBackground(painter, width(), height());
    drawButtons(painter);
}

void SkinWindow::drawButtons(QPainter &painter) const
{
    for (const TSkinControl &button : std::as_const(m_buttons))
        drawButton(painter, button);
}

QImage SkinWindow::backgroundImage(int w, int h) const
{
    const qreal ratio = devicePixelRatioF();
    QImage image(QSize(w, h) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    drawBackground(painter, w, h);
    return image;
}

void SkinWindow::drawBackground(QPainter &painter, int w, int h) const
{
    painter.fillRect(0, 0, w, h, FillColour);

    if (m_picture.width() > 0 && m_picture.height() > 0) {
        if (m_picture.width() >= w && m_picture.height() >= h) {
            // Large enough: its top-right part, unscaled.
            painter.drawImage(QPoint(0, 0), m_picture, QRect(m_picture.width() - w, 0, w, h));
        } else if (m_slice.width() > 0 && m_slice.height() > 0) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            drawNineSlices(painter, m_picture, m_slice, w, h);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        }
    }

    drawBorder(painter, w, h, m_framedMaximized);

    const QIcon icon = captionIcon();
    const bool hasIcon = !icon.isNull();
    const bool compact = m_style == Style::Compact;
    if (hasIcon && !compact)
        painter.drawPixmap(QRect(5, 5, 16, 16), icon.pixmap(16, 16));

    const int left = hasIcon ? (compact ? 10 : 25) : 5;
    const int top = compact ? 7 : 5;
    const QRect textRect(left, top, w - 100 - left, 16);
    QFont font = QApplication::font();
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // White text with a dark shadow below and to the right.
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(textRect, flags, windowTitle());
    painter.setPen(Qt::white);
    painter.drawText(textRect.translated(-1, -1), flags, windowTitle());
}

void SkinWindow::layoutButtons(int width)
{
    int cursor = width - 2;
    for (int id : {TSkinControl::Close, TSkinControl::Maximize, TSkinControl::Minimize}) {
        for (int i = 0; i < m_systemButtonCount; ++i) {
            TSkinControl &button = m_buttons[i];
            if (button.id != id)
                continue;
            cursor -= button.width;
            button.left = cursor;
            button.top = 2;
            break;
        }
    }
}

void SkinWindow::drawButton(QPainter &painter, const TSkinControl &button) const
{
    if (button.kind != 1)
        return;
    const bool isClose = button.id == TSkinControl::Close;
    if (button.hot || button.pressed) {
        QColor colour;
        if (isClose)
            colour = button.pressed ? QColor(128, 0, 0, 180) : QColor(255, 0, 0, 180);
        else
            colour = button.pressed ? QColor(0, 0, 0, 90) : QColor(255, 255, 255, 60);
        const QColor bottom = isClose ? QColor(0, 0, 0, 0) : transparent(colour);
        const int fillWidth = button.width - (isClose ? 1 : 3);
        for (int x : {button.left + 1, button.left})
            fillVertical(painter, QRect(x, button.top, fillWidth, button.height), colour, bottom);
    }

    const QPainterPath glyph = glyphPath(button, m_framedMaximized);
    QPainterPathStroker stroker;
    stroker.setWidth(1);
    const QPen halo(GlyphHalo, 1);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath once = stroker.createStroke(glyph);
    painter.strokePath(once, halo);
    painter.strokePath(stroker.createStroke(once), halo);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(glyph, GlyphColour);

    if (!isClose) {
        const int right = button.left + button.width;
        fillVertical(painter, QRect(right - 1, button.top, 1, button.height), QColor(255, 255, 255, 120),
                     QColor(255, 255, 255, 0));
        fillVertical(painter, QRect(right - 2, button.top, 1, button.height), QColor(0, 0, 0, 90),
                     QColor(0, 0, 0, 0));
    }
}

void SkinWindow::redrawButton(int index)
{
    if (m_frame.isNull() || !validIndex(index))
        return;
    if (m_background.isNull())
        m_background = backgroundImage(width(), height());
    const QRect rect = m_buttons[index].rect();
    QPainter painter(&m_frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(rect), m_background, QRectF(QRectF(rect).topLeft() * m_background.devicePixelRatio(),
                                                         QSizeF(rect.size()) * m_background.devicePixelRatio()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawButton(painter, m_buttons[index]);
    update(rect);
}

void SkinWindow::setHotButton(int index)
{
    if (index == m_hot)
        return;
    if (validIndex(m_hot)) {
        m_buttons[m_hot].hot = false;
        redrawButton(m_hot);
    }
    m_hot = validIndex(index) ? index : -1;
    if (m_hot >= 0) {
        m_buttons[m_hot].hot = true;
        redrawButton(m_hot);
    }
}

// Only the states change: the pressed look shows at the button's next redraw.
void SkinWindow::setPressedButton(int index)
{
    if (validIndex(m_pressed))
        m_buttons[m_pressed].pressed = false;
    m_pressed = validIndex(index) ? index : -1;
    if (m_pressed >= 0)
        m_buttons[m_pressed].pressed = true;
}

void SkinWindow::runButtonCommand(int index)
{
    if (!validIndex(index) || m_buttons[index].kind != 1)
        return;
    int id = m_buttons[index].id;
    if (id == TSkinControl::Maximize && isMaximized())
        id = TSkinControl::Restore;
    if (captionCommand(id))
        return;
    switch (id) {
    case TSkinControl::Minimize: showMinimized(); break;
    case TSkinControl::Maximize: showMaximized(); break;
    case TSkinControl::Restore: showNormal(); break;
    case TSkinControl::Close: close(); break;
    default: break;
    }
}

bool SkinWindow::captionCommand(int)
{
    return false;
}

QIcon SkinWindow::captionIcon() const
{
    if (!m_showIcon)
        return QIcon();
    const QIcon icon = windowIcon(); // falls back to the application's icon
    return icon.isNull() ? QIcon(QStringLiteral(":/Skin/ProgramIcon")) : icon;
}

void SkinWindow::beginWindowMove(QMouseEvent *event)
{
    if (QWindow *window = windowHandle(); window && window->startSystemMove())
        return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void SkinWindow::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Esc (closing, and so freeing, a screen with its typed record,
    // or ending the program at the login) and press a default button on Enter.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SkinWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    switch (event->type()) {
    case QEvent::WindowStateChange:
        dropImages();
        update();
        break;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
        RefreshFrame();
        break;
    default:
        break;
    }
}

void SkinWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Composing the frame image first would give the window's first appearance a
    // megabyte of fresh memory to fill and then copy; the same pixels are drawn directly.
    const bool first = !std::exchange(m_painted, true);
    if (first && m_frame.isNull()) {
        if (prepareFrame())
            drawFrame(painter);
        return;
    }
    ensureImages();
    painter.drawImage(QPoint(0, 0), m_frame);
}

void SkinWindow::resizeEvent(QResizeEvent *event)
{
    dropImages();
    layoutButtons(width());
    QDialog::resizeEvent(event);
}

void SkinWindow::mouseMoveEvent(QMouseEvent *event)
{
    QDialog::mouseMoveEvent(event);
    if (m_dragging) {
        if (event->buttons() & Qt::LeftButton)
            move(event->globalPosition().toPoint() - m_dragOffset);
        else
            m_dragging = false;
        return;
    }
    setHotButton(buttonAt(event->position().toPoint()));
}

void SkinWindow::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    const QPoint point = event->position().toPoint();
    const int index = buttonAt(point);
    setPressedButton(index);
    // A press that a child control passed on is not a press on the bare surface.
    if (index < 0 && !childAt(point))
        beginWindowMove(event);
}

void SkinWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QDialog::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    const int index = buttonAt(event->position().toPoint());
    setPressedButton(-1);
    // The release point alone decides which button acts.
    if (index >= 0)
        runButtonCommand(index);
}

void SkinWindow::leaveEvent(QEvent *event)
{
    QDialog::leaveEvent(event);
    setPressedButton(-1);
    setHotButton(-1);
}

} // namespace bilu
