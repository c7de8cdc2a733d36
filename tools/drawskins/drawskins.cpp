// Draws Bilu's own skin pictures and toolbar images.
//
//   bilu_drawskins <resources folder>
//
// writes skin/bkimage18.png (1920x1080), skin/bkimage191.png (662x383), skin/bilu.png
// (the program icon), the main windows' icon buttons skin/mmxg.png, skin/xtsd.png and
// skin/xtbz.png, toolbar/<index>.png, and the main windows' background pictures
// sys/newbg0.jpg .. sys/newbg3.jpg. The sizes of the two skin pictures matter: windows
// smaller than a picture show its top-right part, larger ones stretch it.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

// Toolbar icons are drawn on a 20-unit grid and scaled to this many pixels, so one grid unit
// becomes 40 / 20 = 2 pixels.
constexpr int IconSize = 40;

// Writes the image as PNG at compression level 9, which is lossless and only trades speed for
// size. On failure it reports the path on stderr and returns false, so main can combine the
// results into its exit code.
bool save(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Fills with transparency because a freshly constructed QImage holds undefined pixels. The icons
// rely on this to leave everything outside their shapes see-through.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Soft waves across the lower part of a picture.
void drawWaves(QPainter &p, const QRectF &area, int count, const QColor &colour)
{
    // Draws count waves, each starting lower than the one before at 25%, 37%, 49%… of the area's
    // height. For mainSkin the area starts at 594 and is 486 high, so wave 0 starts at y 715.5 and
    // wave 1 at 773.8.
    for (int i = 0; i < count; ++i) {
        const double y0 = area.top() + area.height() * (0.25 + 0.12 * i);
        QPainterPath path(QPointF(area.left(), y0));
        // Splits the width into four cubic segments whose control points alternately rise (k even,
        // negative lift, since y grows downward) and fall. The swing is 6% of the height for wave
        // 0 and 8% for wave 1.
        const double step = area.width() / 4;
        for (int k = 0; k < 4; ++k) {
            const double x = area.left() + k * step;
            const double lift = (k % 2 ? 1 : -1) * area.height() * (0.06 + 0.02 * i);
            path.cubicTo(QPointF(x + step / 3, y0 + lift), QPointF(x + 2 * step / 3, y0 + lift),
                         QPointF(x + step, y0));
        }
        // Closes the wave down to the area's bottom corners, so each fill covers everything below
        // its curve and the waves stack where they overlap.
        path.lineTo(area.bottomRight());
        path.lineTo(area.bottomLeft());
        path.closeSubpath();
        QColor c = colour;
        // Later waves get fainter by integer division of the alpha: with mainSkin's alpha 60 the
        // three waves get 60, 30 and 20.
        c.setAlpha(colour.alpha() / (i + 1));
        p.fillPath(path, c);
    }
}

// The common window background: a blue caption band over a pale body.
QImage mainSkin()
{
    // These dimensions are the picture size that windows crop or stretch, so changing them changes
    // what every window shows.
    const int w = 1920, h = 1080;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The stops at 0.030 and 0.034 lie about 4 pixels apart (y 32.4 and 36.7 of 1080). This gives
    // a nearly hard edge between the blue caption band and the pale body.
    QLinearGradient body(0, 0, 0, h);
    body.setColorAt(0.0, QColor(52, 122, 196));
    body.setColorAt(0.030, QColor(70, 146, 214));
    body.setColorAt(0.034, QColor(214, 230, 246));
    body.setColorAt(0.30, QColor(236, 243, 251));
    body.setColorAt(1.0, QColor(246, 249, 253));
    p.fillRect(0, 0, w, h, body);

    // A light sheen along the top edge of the caption band.
    QLinearGradient sheen(0, 0, 0, 18);
    // Fades white from alpha 70 at the top edge to nothing at y 18.
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(0, 0, w, 18, sheen);

    // Faint circles on the right, where every cropped window shows the picture.
    for (int i = 0; i < 5; ++i) {
        // The centres step left by 40 and down by 25 while the radius shrinks by 30 (1760,150 r260
        // down to 1600,250 r140), keeping the glow in the top-right corner.
        const QPointF centre(w - 160 - i * 40, 150 + i * 25);
        QRadialGradient glow(centre, 260 - i * 30);
        glow.setColorAt(0, QColor(120, 170, 225, 28));
        glow.setColorAt(1, QColor(120, 170, 225, 0));
        // Without a pen only the gradient shows, so each circle is a soft glow with no outline;
        // the gradient's radius equals the drawn radius, so it fades to zero exactly at the rim.
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        p.drawEllipse(centre, 260 - i * 30, 260 - i * 30);
    }
    // The waves cover the lower 45% of the picture, from y 594 to the bottom.
    drawWaves(p, QRectF(0, h * 0.55, w, h * 0.45), 3, QColor(140, 185, 230, 60));
    return image;
}

// The login picture: a deeper blue with a lighter lower half for the input fields.
QImage loginSkin()
{
    // These are the login picture's size in pixels; as with the main skin, the size decides how
    // windows crop or stretch it.
    const int w = 662, h = 383;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient body(0, 0, 0, h);
    // The stops at 0.42 and 0.43 fall at y 160.9 and 164.7, a sharp change from the blue upper
    // part to the pale lower part.
    body.setColorAt(0.0, QColor(28, 86, 160));
    body.setColorAt(0.42, QColor(56, 132, 206));
    body.setColorAt(0.43, QColor(232, 240, 250));
    body.setColorAt(1.0, QColor(248, 251, 254));
    p.fillRect(0, 0, w, h, body);

    // Draws six concentric outline rings around (516.4, 68.9), with radii 40 to 180 in steps of 28
    // and alpha dropping from 40 to 15 in steps of 5.
    for (int i = 0; i < 6; ++i) {
        QPointF centre(w * 0.78, h * 0.18);
        const double r = 40 + i * 28;
        p.setPen(QPen(QColor(255, 255, 255, 40 - i * 5), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, r, r);
    }
    // The wave band runs from y 114.9 down to 164.7, ending where the blue turns pale.
    drawWaves(p, QRectF(0, h * 0.30, w, h * 0.13), 2, QColor(255, 255, 255, 50));
    return image;
}

// The program icon: a pen over a sheet of paper.
QImage programIcon()
{
    // The program icon is drawn directly in pixels on a 32 by 32 canvas, without the 20-unit grid
    // scaling the toolbar icons use.
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 80, 140), 1.5));
    p.setBrush(QColor(250, 252, 255));
    p.drawRoundedRect(QRectF(5, 3, 19, 26), 2, 2);
    p.setPen(QPen(QColor(120, 150, 190), 1.5));
    // Draws four ruled lines, at y 9, 13, 17 and 21, on the sheet.
    for (int y = 9; y <= 21; y += 4)
        p.drawLine(QPointF(9, y), QPointF(19, y));
    // A five-point polygon forms the pen, slanting from the top right to a tip near (13, 27) over
    // the sheet.
    QPainterPath pen;
    pen.moveTo(28, 8);
    pen.lineTo(31, 11);
    pen.lineTo(17, 25);
    pen.lineTo(13, 27);
    pen.lineTo(14, 22);
    pen.closeSubpath();
    p.setPen(QPen(QColor(120, 40, 20), 1));
    p.setBrush(QColor(214, 70, 40));
    p.drawPath(pen);
    return image;
}

// Must be called right after the painter begins on an IconSize canvas and before any drawing,
// since every later coordinate is in grid units.
void iconBase(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(IconSize / 20.0, IconSize / 20.0); // drawn on a 20-unit grid
}

QImage addIcon()
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(30, 120, 40), 1));
    p.setBrush(QColor(70, 170, 80));
    // The 1-unit pen is centred on the outline, so a circle inset by 1.5 with diameter 17 stays
    // inside the 20-unit grid.
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Two white bars crossing at the grid centre (10, 10) form the plus sign.
    p.drawRect(QRectF(9, 5, 2, 10));
    p.drawRect(QRectF(5, 9, 10, 2));
    return image;
}

QImage saveIcon()
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(30, 60, 120), 1));
    p.setBrush(QColor(60, 110, 190));
    p.drawRoundedRect(QRectF(2, 2, 16, 16), 1.5, 1.5);
    p.setBrush(QColor(235, 240, 248));
    p.drawRect(QRectF(5, 2.5, 10, 6));
    p.setBrush(QColor(200, 210, 225));
    p.drawRect(QRectF(5, 12, 10, 6));
    p.setBrush(QColor(60, 110, 190));
    p.drawRect(QRectF(11.5, 3.5, 2, 4));
    return image;
}

QImage deleteIcon()
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    // The width is in grid units, so after scaling the strokes are 6.4 pixels wide with rounded
    // ends.
    p.setPen(QPen(QColor(200, 40, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
    return image;
}

QImage editIcon()
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(90, 100, 120), 1));
    p.setBrush(QColor(250, 250, 252));
    p.drawRect(QRectF(2.5, 2.5, 12, 15));
    QPainterPath pen;
    pen.moveTo(16, 4);
    pen.lineTo(18.5, 6.5);
    pen.lineTo(9, 16);
    pen.lineTo(6, 17);
    pen.lineTo(6.5, 13.5);
    pen.closeSubpath();
    p.setPen(QPen(QColor(150, 90, 10), 0.8));
    p.setBrush(QColor(240, 160, 40));
    p.drawPath(pen);
    return image;
}

QImage printIcon()
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(70, 70, 80), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 9, 6));
    p.setBrush(QColor(150, 155, 165));
    p.drawRoundedRect(QRectF(2, 7.5, 16, 7), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 12, 9, 6));
    return image;
}

QImage cancelIcon()
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(200, 110, 20), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps 250°
    // clockwise, which the negative span gives.
    p.drawArc(QRectF(4, 5, 12, 11), 90 * 16, -250 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 110, 20));
    QPainterPath head;
    // A filled triangle on the arc's start near the top left serves as its arrowhead.
    head.moveTo(2, 5.5);
    head.lineTo(9, 1.5);
    head.lineTo(9, 9.5);
    head.closeSubpath();
    p.drawPath(head);
    return image;
}

QImage exitIcon()
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(60, 80, 120), 1));
    p.setBrush(QColor(120, 150, 200));
    p.drawRect(QRectF(2.5, 2.5, 9, 15));
    p.setPen(QPen(QColor(200, 50, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 10), QPointF(17, 10));
    p.drawLine(QPointF(14, 7), QPointF(17, 10));
    p.drawLine(QPointF(14, 13), QPointF(17, 10));
    return image;
}

QImage excelIcon()
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(20, 100, 50), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 3.5, 11, 13));
    p.setPen(QPen(QColor(120, 170, 130), 0.6));
    // Grid lines fall at y 6.5, 9.5, 12.5 and 15.5, and one vertical line at x 12 splits the sheet
    // into columns.
    for (double y = 6.5; y < 16; y += 3)
        p.drawLine(QPointF(7, y), QPointF(17, y));
    p.drawLine(QPointF(12, 4), QPointF(12, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 130, 70));
    p.drawRoundedRect(QRectF(1.5, 5.5, 9, 9), 1, 1);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 8), QPointF(8, 12));
    p.drawLine(QPointF(8, 8), QPointF(4, 12));
    return image;
}

// A sheet with a coloured badge carrying a short word: the preview's export buttons.
QImage documentIcon(const QString &word, const QColor &badge)
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(90, 100, 120), 1));
    p.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(4.5, 1.5);
    sheet.lineTo(12.5, 1.5);
    sheet.lineTo(16.5, 5.5);
    sheet.lineTo(16.5, 18.5);
    sheet.lineTo(4.5, 18.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(badge);
    p.drawRoundedRect(QRectF(1, 9, 18, 8), 1.2, 1.2);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Pixel sizes are in the painter's scaled grid units. A word of more than one letter, such as
    // "PDF", gets 5 units (10 pixels) to fit the 18-unit badge, while a single letter such as "W"
    // gets 7.
    font.setPixelSize(word.size() > 1 ? 5 : 7);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 9, 18, 8), Qt::AlignCenter, word);
    return image;
}

QImage pdfIcon() { return documentIcon(QStringLiteral("PDF"), QColor(200, 40, 40)); }
QImage jpgIcon() { return documentIcon(QStringLiteral("JPG"), QColor(20, 140, 120)); }
QImage wordIcon() { return documentIcon(QStringLiteral("W"), QColor(40, 90, 180)); }

QImage magnifierIcon(bool plus)
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(60, 70, 90), 1.6));
    p.setBrush(QColor(235, 244, 252));
    p.drawEllipse(QRectF(2, 2, 11, 11));
    p.setPen(QPen(QColor(60, 70, 90), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(17.5, 17.5));
    p.setPen(QPen(QColor(30, 100, 190), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
    // The vertical bar turns the minus into a plus, so one function draws both zoom icons.
    if (plus)
        p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    return image;
}

QImage zoomInIcon() { return magnifierIcon(true); }
QImage zoomOutIcon() { return magnifierIcon(false); }

// A pen signing on a line: the signature prompt.
QImage signIcon()
{
    QImage image = canvas(IconSize, IconSize);
    QPainter p(&image);
    iconBase(p);
    p.setPen(QPen(QColor(90, 100, 120), 1));
    p.drawLine(QPointF(2, 17.5), QPointF(18, 17.5));
    p.setPen(QPen(QColor(40, 60, 110), 1, Qt::SolidLine, Qt::RoundCap));
    // Two cubic segments make a squiggle standing for a signature above the baseline at y 17.5.
    QPainterPath stroke(QPointF(2.5, 15));
    stroke.cubicTo(QPointF(4, 11), QPointF(5.5, 16), QPointF(7, 13));
    stroke.cubicTo(QPointF(8, 11), QPointF(9, 15), QPointF(10, 14));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
    QPainterPath pen;
    pen.moveTo(16, 2);
    pen.lineTo(18.5, 4.5);
    pen.lineTo(11, 12);
    pen.lineTo(8.5, 13);
    pen.lineTo(9.5, 10.5);
    pen.closeSubpath();
    p.setPen(QPen(QColor(150, 90, 10), 0.8));
    p.setBrush(QColor(240, 160, 40));
    p.drawPath(pen);
    return image;
}


// The icon buttons under the main windows' menu, drawn on a 20-unit grid at 48 pixels.
constexpr int ButtonIconSize = 48;

// Replaces the caller's image with a fresh 48-pixel transparent canvas and begins the caller's
// painter on it, scaled 2.4 pixels per grid unit. The caller draws on top and must call end before
// returning the image.
void buttonCanvas(QPainter &p, QImage &image)
{
    image = canvas(ButtonIconSize, ButtonIconSize);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(ButtonIconSize / 20.0, ButtonIconSize / 20.0);
    // A round blue plate under every sign.
    QRadialGradient plate(QPointF(8, 7), 12);
    // The gradient's centre sits at (8, 7), up and left of the plate's centre, so the plate looks
    // lit from the top left.
    plate.setColorAt(0, QColor(110, 170, 235));
    plate.setColorAt(1, QColor(34, 100, 180));
    p.setPen(QPen(QColor(24, 70, 130), 0.6));
    p.setBrush(plate);
    p.drawEllipse(QRectF(0.8, 0.8, 18.4, 18.4));
}

// Draws a white key outline: a ring, a shaft running down to the right and two short teeth.
QImage passwordIcon()
{
    QImage image;
    QPainter p;
    buttonCanvas(p, image);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4.5, 5, 5.5, 5.5));
    p.drawLine(QPointF(9.2, 9.6), QPointF(15, 15.4));
    p.drawLine(QPointF(12.6, 13), QPointF(14.2, 11.4));
    p.drawLine(QPointF(14.2, 14.6), QPointF(15.6, 13.2));
    // Ends the painting that buttonCanvas began before the image is handed back.
    p.end();
    return image;
}

QImage lockIcon()
{
    QImage image;
    QPainter p;
    buttonCanvas(p, image);
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    // A 0 to 180 degree arc draws only the upper half of the shackle; the two short lines extend
    // it down into the body.
    p.drawArc(QRectF(6.5, 4, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(6.5, 8), QPointF(6.5, 9.5));
    p.drawLine(QPointF(13.5, 8), QPointF(13.5, 9.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5, 9, 10, 7), 1.2, 1.2);
    // The keyhole uses the plate's darker blue so it reads as a hole in the white body.
    p.setBrush(QColor(34, 100, 180));
    p.drawEllipse(QRectF(9, 11, 2, 2));
    p.drawRect(QRectF(9.6, 12.4, 0.8, 2));
    p.end();
    return image;
}

QImage helpIcon()
{
    QImage image;
    QPainter p;
    buttonCanvas(p, image);
    p.setPen(QPen(Qt::white, 1.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(7, 7.5);
    mark.cubicTo(QPointF(7, 4), QPointF(13, 4), QPointF(13, 7.5));
    mark.cubicTo(QPointF(13, 9.5), QPointF(10, 9.8), QPointF(10, 12));
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(9, 14, 2, 2));
    p.end();
    return image;
}

// The backgrounds of the main windows' work area: quiet pictures in the program's blues,
// one motif each (a shield, ruled record sheets, a balance, a city skyline).
void backgroundBase(QPainter &p, QImage &image, const QColor &top, const QColor &bottom)
{
    // Backgrounds are opaque RGB32 at 1280 by 760. The gradient runs diagonally from the top-left
    // corner to (384, 760).
    const int w = 1280, h = 760;
    image = QImage(w, h, QImage::Format_RGB32);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, w * 0.3, h);
    ground.setColorAt(0, top);
    ground.setColorAt(1, bottom);
    p.fillRect(0, 0, w, h, ground);
    // The waves fill the lower 38%, from y 471.2 down.
    drawWaves(p, QRectF(0, h * 0.62, w, h * 0.38), 3, QColor(120, 170, 225, 55));
}

QImage shieldBackground()
{
    QImage image;
    QPainter p;
    backgroundBase(p, image, QColor(243, 248, 253), QColor(214, 230, 247));
    // Every shield point is an offset from this centre; the outline spans y 140 to 530 and x 470
    // to 815.
    const QPointF c(640, 330);
    QPainterPath shield;
    shield.moveTo(c + QPointF(0, -190));
    shield.cubicTo(c + QPointF(90, -150), c + QPointF(150, -150), c + QPointF(170, -160));
    shield.cubicTo(c + QPointF(175, 20), c + QPointF(110, 140), c + QPointF(0, 200));
    shield.cubicTo(c + QPointF(-110, 140), c + QPointF(-175, 20), c + QPointF(-170, -160));
    shield.cubicTo(c + QPointF(-150, -150), c + QPointF(-90, -150), c + QPointF(0, -190));
    QLinearGradient fill(c + QPointF(0, -190), c + QPointF(0, 200));
    fill.setColorAt(0, QColor(70, 140, 215, 70));
    fill.setColorAt(1, QColor(30, 90, 170, 40));
    p.setBrush(fill);
    p.setPen(QPen(QColor(40, 100, 180, 90), 6));
    p.drawPath(shield);
    // A thick white polyline with round joins draws a check mark across the shield.
    p.setPen(QPen(QColor(255, 255, 255, 170), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({c + QPointF(-70, 0), c + QPointF(-15, 60), c + QPointF(85, -60)}));
    p.end();
    return image;
}

QImage recordsBackground()
{
    QImage image;
    QPainter p;
    backgroundBase(p, image, QColor(246, 249, 253), QColor(220, 233, 246));
    for (int i = 0; i < 3; ++i) {
        // Saving and restoring keeps each sheet's translation and rotation to itself. The three
        // sheets sit at x 560, 630 and 700, turned −8°, −1° and 6°.
        p.save();
        p.translate(560 + i * 70, 170 + i * 20);
        p.rotate(-8 + i * 7);
        p.setPen(QPen(QColor(90, 130, 180, 110), 2));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRect(QRectF(-130, -20, 260, 340));
        p.setPen(QPen(QColor(120, 160, 210, 120), 2));
        // Rules fall every 26 units from 30 up to 290, giving eleven lines per sheet in the
        // sheet's own rotated coordinates.
        for (int y = 30; y < 300; y += 26)
            p.drawLine(QPointF(-105, y), QPointF(105, y));
        p.restore();
    }
    QPainterPath pen;
    pen.moveTo(880, 190);
    pen.lineTo(910, 220);
    pen.lineTo(760, 370);
    pen.lineTo(720, 385);
    pen.lineTo(735, 345);
    pen.closeSubpath();
    p.setPen(QPen(QColor(120, 50, 30, 160), 2));
    p.setBrush(QColor(210, 80, 50, 150));
    p.drawPath(pen);
    p.end();
    return image;
}

QImage balanceBackground()
{
    QImage image;
    QPainter p;
    backgroundBase(p, image, QColor(242, 247, 252), QColor(210, 226, 244));
    const QColor metal(50, 105, 175, 120);
    p.setPen(QPen(metal, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(640, 150), QPointF(640, 520));
    p.drawLine(QPointF(470, 210), QPointF(810, 210));
    p.drawLine(QPointF(560, 530), QPointF(720, 530));
    p.setPen(QPen(metal, 3));
    // The same code hangs one pan from each end of the beam, at x 470 and 810.
    for (double x : {470.0, 810.0}) {
        p.drawLine(QPointF(x, 210), QPointF(x - 60, 360));
        p.drawLine(QPointF(x, 210), QPointF(x + 60, 360));
        p.setBrush(QColor(70, 130, 200, 70));
        // Starting at 180° with a 180° span, the chord is the lower half of the ellipse, a bowl
        // between y 360 and 400.
        p.drawChord(QRectF(x - 75, 320, 150, 80), 180 * 16, 180 * 16);
    }
    p.setBrush(metal);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(640, 145), 18, 18);
    p.end();
    return image;
}

QImage skylineBackground()
{
    QImage image;
    QPainter p;
    backgroundBase(p, image, QColor(236, 244, 252), QColor(204, 222, 243));
    QRadialGradient sun(QPointF(900, 200), 120);
    sun.setColorAt(0, QColor(255, 255, 255, 230));
    sun.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(900, 200), 120, 120);
    // All towers stand on the line y 560; each gives its left edge, width and height.
    const struct { int x, w, h; } towers[] = {{300, 70, 180}, {380, 90, 260}, {480, 60, 200}, {550, 110, 320},
                                               {670, 80, 230}, {760, 100, 290}, {870, 70, 170}, {950, 90, 240}};
    for (const auto &t : towers) {
        p.setBrush(QColor(60, 110, 175, 90));
        p.drawRect(QRectF(t.x, 560 - t.h, t.w, t.h));
        p.setBrush(QColor(255, 255, 255, 90));
        // Windows are 8 by 10 cells in rows every 22 and columns every 18, inset from the tower's
        // edges. For {300, 70, 180} rows run at y 396 to 528 (7 rows) and columns at x 310, 328
        // and 346.
        for (int y = 560 - t.h + 16; y < 545; y += 22)
            for (int x = t.x + 10; x < t.x + t.w - 12; x += 18)
                p.drawRect(QRectF(x, y, 8, 10));
    }
    p.end();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is constructed, so the offscreen platform is chosen and
    // no display is needed to draw.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A wrong argument count prints the usage and exits with 2, distinct from 1 for a failed
    // write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bilu_drawskins <resources folder>\n");
        return 2;
    }
    // The argument is decoded with the local 8-bit encoding, so a non-ASCII folder name from the
    // shell arrives intact.
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // mkpath creates any missing parents too, including the given folder itself; its results are
    // not checked, so a folder that cannot be made shows up as a failed write.
    root.mkpath(QStringLiteral("skin"));
    root.mkpath(QStringLiteral("toolbar"));
    root.mkpath(QStringLiteral("sys"));
    // The two skin pictures are opaque: stored without alpha they decode faster and are
    // drawn without conversion.
    bool ok = save(mainSkin().convertToFormat(QImage::Format_RGB32), root.filePath(QStringLiteral("skin/bkimage18.png")))
        && save(loginSkin().convertToFormat(QImage::Format_RGB32), root.filePath(QStringLiteral("skin/bkimage191.png")))
        && save(programIcon(), root.filePath(QStringLiteral("skin/bilu.png")))
        && save(passwordIcon(), root.filePath(QStringLiteral("skin/mmxg.png")))
        && save(lockIcon(), root.filePath(QStringLiteral("skin/xtsd.png")))
        && save(helpIcon(), root.filePath(QStringLiteral("skin/xtbz.png")));
    // Index n of this array becomes newbg<n>.jpg, so the order fixes which motif each file holds.
    QImage (*const backgrounds[])() = {shieldBackground, recordsBackground, balanceBackground, skylineBackground};
    for (int n = 0; n < 4; ++n) {
        const QString path = root.filePath(QStringLiteral("sys/newbg%1.jpg").arg(n));
        // Backgrounds are written as JPEG at quality 85 directly, not through save, which writes
        // only PNG.
        if (!backgrounds[n]().save(path, "JPG", 85)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    // Toolbar images by their index in the list forms' image list.
    const struct { int index; QImage (*draw)(); } toolbar[] = {
        {0, addIcon}, {1, saveIcon}, {2, deleteIcon}, {3, editIcon}, {6, printIcon},
        {15, cancelIcon}, {23, exitIcon}, {25, excelIcon},
        // The print preview's own buttons.
        {40, pdfIcon}, {41, jpgIcon}, {42, wordIcon}, {43, zoomInIcon}, {44, zoomOutIcon}, {45, signIcon},
    };
    // Calling save before testing ok writes every toolbar image even after an earlier failure,
    // while ok still records that failure.
    for (const auto &t : toolbar)
        ok = save(t.draw(), root.filePath(QStringLiteral("toolbar/%1.png").arg(t.index))) && ok;
    // Exits with 0 only when ok is still true, and with 1 otherwise.
    return ok ? 0 : 1;
}
