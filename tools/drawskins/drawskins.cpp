// Draws Bilu's own skin pictures and toolbar images.
//
//   bilu_drawskins <resources folder>
//
// writes skin/bkimage18.png (1920x1080), skin/bkimage191.png (662x383), skin/bilu.png
// (the program icon) and toolbar/<index>.png. The sizes of the two skin pictures matter:
// windows smaller than a picture show its top-right part, larger ones stretch it.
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

constexpr int IconSize = 40;

bool save(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Soft waves across the lower part of a picture.
void drawWaves(QPainter &p, const QRectF &area, int count, const QColor &colour)
{
    for (int i = 0; i < count; ++i) {
        const double y0 = area.top() + area.height() * (0.25 + 0.12 * i);
        QPainterPath path(QPointF(area.left(), y0));
        const double step = area.width() / 4;
        for (int k = 0; k < 4; ++k) {
            const double x = area.left() + k * step;
            const double lift = (k % 2 ? 1 : -1) * area.height() * (0.06 + 0.02 * i);
            path.cubicTo(QPointF(x + step / 3, y0 + lift), QPointF(x + 2 * step / 3, y0 + lift),
                         QPointF(x + step, y0));
        }
        path.lineTo(area.bottomRight());
        path.lineTo(area.bottomLeft());
        path.closeSubpath();
        QColor c = colour;
        c.setAlpha(colour.alpha() / (i + 1));
        p.fillPath(path, c);
    }
}

// The common window background: a blue caption band over a pale body.
QImage mainSkin()
{
    const int w = 1920, h = 1080;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient body(0, 0, 0, h);
    body.setColorAt(0.0, QColor(52, 122, 196));
    body.setColorAt(0.030, QColor(70, 146, 214));
    body.setColorAt(0.034, QColor(214, 230, 246));
    body.setColorAt(0.30, QColor(236, 243, 251));
    body.setColorAt(1.0, QColor(246, 249, 253));
    p.fillRect(0, 0, w, h, body);

    // A light sheen along the top edge of the caption band.
    QLinearGradient sheen(0, 0, 0, 18);
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(0, 0, w, 18, sheen);

    // Faint circles on the right, where every cropped window shows the picture.
    for (int i = 0; i < 5; ++i) {
        const QPointF centre(w - 160 - i * 40, 150 + i * 25);
        QRadialGradient glow(centre, 260 - i * 30);
        glow.setColorAt(0, QColor(120, 170, 225, 28));
        glow.setColorAt(1, QColor(120, 170, 225, 0));
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        p.drawEllipse(centre, 260 - i * 30, 260 - i * 30);
    }
    drawWaves(p, QRectF(0, h * 0.55, w, h * 0.45), 3, QColor(140, 185, 230, 60));
    return image;
}

// The login picture: a deeper blue with a lighter lower half for the input fields.
QImage loginSkin()
{
    const int w = 662, h = 383;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient body(0, 0, 0, h);
    body.setColorAt(0.0, QColor(28, 86, 160));
    body.setColorAt(0.42, QColor(56, 132, 206));
    body.setColorAt(0.43, QColor(232, 240, 250));
    body.setColorAt(1.0, QColor(248, 251, 254));
    p.fillRect(0, 0, w, h, body);

    for (int i = 0; i < 6; ++i) {
        QPointF centre(w * 0.78, h * 0.18);
        const double r = 40 + i * 28;
        p.setPen(QPen(QColor(255, 255, 255, 40 - i * 5), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, r, r);
    }
    drawWaves(p, QRectF(0, h * 0.30, w, h * 0.13), 2, QColor(255, 255, 255, 50));
    return image;
}

// The program icon: a pen over a sheet of paper.
QImage programIcon()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 80, 140), 1.5));
    p.setBrush(QColor(250, 252, 255));
    p.drawRoundedRect(QRectF(5, 3, 19, 26), 2, 2);
    p.setPen(QPen(QColor(120, 150, 190), 1.5));
    for (int y = 9; y <= 21; y += 4)
        p.drawLine(QPointF(9, y), QPointF(19, y));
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
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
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
    p.drawArc(QRectF(4, 5, 12, 11), 90 * 16, -250 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 110, 20));
    QPainterPath head;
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bilu_drawskins <resources folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    root.mkpath(QStringLiteral("skin"));
    root.mkpath(QStringLiteral("toolbar"));
    bool ok = save(mainSkin(), root.filePath(QStringLiteral("skin/bkimage18.png")))
        && save(loginSkin(), root.filePath(QStringLiteral("skin/bkimage191.png")))
        && save(programIcon(), root.filePath(QStringLiteral("skin/bilu.png")));
    // Toolbar images by their index in the list forms' image list.
    const struct { int index; QImage (*draw)(); } toolbar[] = {
        {0, addIcon}, {1, saveIcon}, {2, deleteIcon}, {3, editIcon}, {6, printIcon},
        {15, cancelIcon}, {23, exitIcon}, {25, excelIcon},
    };
    for (const auto &t : toolbar)
        ok = save(t.draw(), root.filePath(QStringLiteral("toolbar/%1.png").arg(t.index))) && ok;
    return ok ? 0 : 1;
}
