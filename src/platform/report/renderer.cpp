/*
 * Paints display pages with QPainter onto a preview, an image, a PDF or a printer. renderPage
 * draws the background chosen for the target, then every item in list order by kind. Text is
 * placed one character at a time at positions taken from a shared Qt measurer and drawn through
 * cached raw fonts in a single glyph run, with plain QPainter text for characters a raw font
 * cannot give. renderPageImage, writePdf and printPages scale report units to device dots and call
 * renderPage for each page. writePdf renders into memory, rewrites the PDF's ToUnicode maps so
 * radicals read as their ideographs, then saves through QSaveFile.
 */
#include "platform/report/renderer.h"

#include "core/error.h"
#include "core/librarytext.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>

#include <numeric>

namespace bilu::report {
namespace {

// One measurer for all drawing, built on first use, so positions match the measuring done in the
// drawing code.
const TextMeasurer &measurer()
{
    static const QtTextMeasurer m;
    return m;
}

// A font sized in report units on whatever device the painter draws on.
QFont deviceFont(const FontDescription &description, const QPainter &painter)
{
    // Divides by the device's logical dpi and multiplies by UnitsPerInch to undo the painter's
    // scale of dpi / UnitsPerInch. A missing device or a dpi of 0 or less counts as 96, and sizes
    // below 0.1 are raised to 0.1.
    QFont font = qtFont(description);
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    font.setPointSizeF(std::max<qreal>(description.pointSize, 0.1) * UnitsPerInch / (dpi > 0 ? dpi : 96));
    return font;
}

// Raw fonts draw a line's glyphs at computed places in one call. A face without a bold
// style of its own is left to QPainter, which embolden it.
const QRawFont *rawFont(const FontDescription &description)
{
    // Failures are cached too, as invalid raw fonts, so a font is looked up once; callers get
    // nullptr for them. The pixel size is the em in report units, so glyph positions need no
    // further scaling.
    static QHash<FontDescription, QRawFont> fonts;
    auto it = fonts.find(description);
    if (it == fonts.end()) {
        QRawFont raw = QRawFont::fromFont(qtFont(description));
        if (raw.isValid()) {
            raw.setPixelSize(description.emUnits());
            if (description.bold && raw.weight() < QFont::DemiBold)
                raw = QRawFont();
        }
        it = fonts.insert(description, raw);
    }
    return it->isValid() ? &*it : nullptr;
}

struct CharRun
{
    QList<QString> chars;
    QList<qreal> xs;
};

// Keeps a surrogate pair together; a lone high surrogate at the end becomes a character of its
// own.
QList<QString> splitChars(const QString &text)
{
    QList<QString> chars;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype step = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        chars.append(text.mid(i, step));
        i += step;
    }
    return chars;
}

// Draws characters with their cells' top at y, each at its own x.
void drawChars(QPainter &painter, const FontDescription &description, const QList<QString> &chars, const QList<qreal> &xs, qreal top)
{
    // The baseline lies CellAscent ems below the cell's top.
    const qreal baseline = top + CellAscent * description.emUnits();
    const QRawFont *raw = rawFont(description);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QList<qsizetype> fallback;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QString &c = chars[i];
        // Spaces draw nothing; their place only shifts the characters after them, through xs.
        if (c == u" ")
            continue;
        // A surrogate pair gives its whole code point.
        const char32_t code = c.toUcs4().value(0);
        if (raw && raw->supportsCharacter(code)) {
            quint32 glyph = 0;
            int n = 1;
            // Only a character that maps to exactly one glyph joins the run; any other goes to the
            // fallback.
            if (raw->glyphIndexesForChars(c.constData(), int(c.size()), &glyph, &n) && n == 1) {
                glyphs.append(glyph);
                positions.append(QPointF(xs[i], baseline));
                continue;
            }
        }
        fallback.append(i);
    }
    // Positions are absolute baseline points, so the run is drawn from (0, 0). Fallback characters
    // are drawn after it, on top.
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(*raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    if (!fallback.isEmpty()) {
        painter.setFont(deviceFont(description, painter));
        for (qsizetype i : fallback)
            painter.drawText(QPointF(xs[i], baseline), chars[i]);
    }
}

// Lines start at the rect's top plus gapY, or are centred on the rect without counting the gaps,
// or end gapY above its bottom. Each character is measured alone and placed at the running sum of
// widths, so the drawing matches the measuring. Text wider than the room is not clipped.
void drawTextItem(QPainter &painter, const DisplayItem &item)
{
    if (item.whiteFill)
        painter.fillRect(item.rect, Qt::white);
    const qreal em = item.font.emUnits();
    // A zero line height means the font's own height, as in the paginator.
    const qreal lineHeight = item.lineHeight > 0 ? item.lineHeight : measurer().height(item.font);
    const qreal total = item.lines.size() * lineHeight;
    qreal y = item.rect.top() + item.gapY;
    if (item.vAlign == VAlign::Center)
        y = item.rect.center().y() - total / 2;
    else if (item.vAlign == VAlign::Bottom)
        y = item.rect.bottom() - item.gapY - total;
    const qreal left = item.rect.left() + item.gapX;
    const qreal right = item.rect.right() - item.gapX;
    for (qsizetype n = 0; n < item.lines.size(); ++n, y += lineHeight) {
        const QList<QString> chars = splitChars(item.lines[n]);
        QList<qreal> advances;
        for (const QString &c : chars)
            advances.append(measurer().width(item.font, c));
        const qreal natural = std::accumulate(advances.cbegin(), advances.cend(), qreal(0));
        const qreal lineLeft = left + item.lineIndents.value(n);
        qreal x = lineLeft;
        qreal gap = 0;
        // Centring uses the room after the line's indent: with lineLeft 10, right 110 and 60 of
        // text, x is 30.
        if (item.hAlign == HAlign::Center)
            x = (lineLeft + right - natural) / 2;
        else if (item.hAlign == HAlign::Right)
            x = right - natural;
        else if (item.hAlign == HAlign::Justify && n + 1 < item.lines.size() && chars.size() > 1)
            gap = (right - lineLeft - natural) / (chars.size() - 1);
        QList<qreal> xs;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            xs.append(x);
            x += advances[i] + gap;
        }
        // Within a taller line the text sits on the line's foot.
        drawChars(painter, item.font, chars, xs, y + lineHeight - em);
    }
}

// Uses cell advances, with each glyph shifted inside its cell by its offset. Filler weights share
// out the free width: width 200, text 180 and fillers 0,1,0,1 put 10 after the second and after
// the fourth character. Without fillers the free width stays on the right, and a line too wide is
// squeezed evenly between its characters.
void drawBodyText(QPainter &painter, const DisplayItem &item)
{
    const QList<QString> chars = splitChars(item.text);
    if (chars.isEmpty())
        return;
    QList<qreal> advances;
    for (const QString &c : chars)
        advances.append(measurer().cellAdvance(item.font, c));
    const qreal natural = std::accumulate(advances.cbegin(), advances.cend(), qreal(0));
    const qreal extra = item.rect.width() - natural;
    const int weights = std::accumulate(item.fillers.cbegin(), item.fillers.cend(), 0);
    QList<qreal> xs;
    qreal x = item.rect.left();
    for (qsizetype i = 0; i < chars.size(); ++i) {
        xs.append(x + measurer().glyphOffset(item.font, chars[i]));
        x += advances[i];
        if (weights > 0 && i < item.fillers.size())
            x += extra * item.fillers[i] / weights;
        else if (weights <= 0 && extra < 0 && chars.size() > 1)
            x += extra / (chars.size() - 1);   // never wider than the line
    }
    // The text top sits where a line picture would put it, at the cell's foot less
    // LinePictureHeight plus LinePictureTextTop, so body text and line pictures share a baseline.
    const qreal top = item.rect.bottom() - LinePictureHeight + LinePictureTextTop;
    drawChars(painter, item.font, chars, xs, top);
}

// The picture is whitened first, hiding the background. Each character's cell is whitened again
// before it is drawn, so a character placed on another replaces it.
void drawBodyPicture(QPainter &painter, const DisplayItem &item)
{
    painter.fillRect(item.rect, Qt::white);
    const qreal top = item.rect.top() + LinePictureTextTop;
    const qreal cellHeight = measurer().height(item.font);
    for (const PlacedChar &c : item.placed) {
        const qreal x = item.rect.left() + c.x;
        painter.fillRect(QRectF(x, top, c.cellWidth, cellHeight), Qt::white);
        drawChars(painter, item.font, {c.character}, {x + measurer().glyphOffset(item.font, c.character)}, top);
    }
    if (item.rule) {
        QPen pen(Qt::black, 1);
        if (item.penStyle == PenStyle::Dash)
            pen.setDashPattern({3, 3});
        painter.setPen(pen);
        // The half unit centres the 1-wide pen on row LinePictureRuleY; the dash pattern is 3 on,
        // 3 off in pen widths.
        const qreal y = item.rect.top() + LinePictureRuleY + 0.5;
        painter.drawLine(QPointF(item.rect.left() + 1, y), QPointF(item.rect.left() + item.rect.width(), y));
    }
}

void drawRule(QPainter &painter, const DisplayItem &item)
{
    // A width of at least 0.5 keeps thin rules visible; flat caps end the line exactly at the
    // rule's ends.
    QPen pen(Qt::black, std::max<qreal>(item.penWidth, 0.5));
    pen.setCapStyle(Qt::FlatCap);
    if (item.penStyle == PenStyle::Dash)
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(item.rect.topLeft(), QPointF(item.rect.right(), item.rect.top()));
}

// A PDF's text is extracted through the ToUnicode map of each embedded font, which Qt
// builds by looking the glyphs up in the font from the lowest code point up. The CJK fonts
// draw a radical and its ideograph with one glyph (⻋ and 车, ⽣ and 生), so copied or searched
// text would come out in radicals. This table gives, per family, the ideograph each such
// radical shares its glyph with.
const QHash<char32_t, char32_t> &radicalIdeographs(const QString &family)
{
    // One table per family, built on first request and cached, empty when the family has no valid
    // raw font.
    static QHash<QString, QHash<char32_t, char32_t>> tables;
    auto it = tables.find(family);
    if (it != tables.end())
        return *it;
    QHash<char32_t, char32_t> table;
    QFont font(family);
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid()) {
        QString ideographs;
        // Each glyph maps to the lowest code point in the range that uses it, the same
        // lowest-first order the existing comment gives for Qt's lookup; glyph 0, a missing glyph,
        // is skipped.
        for (char32_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs += QChar(char16_t(c));
        const QList<quint32> glyphs = raw.glyphIndexesForString(ideographs);
        QHash<quint32, char32_t> byGlyph;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (glyphs[i] != 0 && !byGlyph.contains(glyphs[i]))
                byGlyph.insert(glyphs[i], char32_t(0x4E00 + i));
        }
        QString radicals;
        for (char32_t c = 0x2E80; c <= 0x2FDF; ++c)
            radicals += QChar(char16_t(c));
        const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
        for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
            const auto ideograph = byGlyph.constFind(radicalGlyphs[i]);
            if (radicalGlyphs[i] != 0 && ideograph != byGlyph.constEnd())
                table.insert(char32_t(0x2E80 + i), *ideograph);
        }
    }
    return *tables.insert(family, table);
}

// Rewrites radicals to their ideographs inside the ToUnicode maps of the PDF. Every code
// keeps its four hex digits, so no offset of the file changes.
void mapRadicalsToIdeographs(QByteArray &pdf, const QStringList &families)
{
    // When families disagree on a radical, the first family that maps it wins.
    QHash<char32_t, char32_t> table;
    for (const QString &family : families) {
        const QHash<char32_t, char32_t> &t = radicalIdeographs(family);
        for (auto it = t.cbegin(); it != t.cend(); ++it) {
            if (!table.contains(it.key()))
                table.insert(it.key(), it.value());
        }
    }
    if (table.isEmpty())
        return;
    // Works on each begincmap…endcmap section in turn, continuing after its end.
    for (qsizetype begin = pdf.indexOf("begincmap"); begin >= 0; begin = pdf.indexOf("begincmap", begin)) {
        const qsizetype end = pdf.indexOf("endcmap", begin);
        if (end < 0)
            break;
        // Only a '<' followed by exactly four characters and '>' is read. A replacement keeps four
        // uppercase hex digits, so the section's end index stays right after each change.
        for (qsizetype i = pdf.indexOf('<', begin); i >= 0 && i + 5 < end; i = pdf.indexOf('<', i + 1)) {
            if (pdf[i + 5] != '>')
                continue;
            bool ok = false;
            const uint code = QByteArray::fromRawData(pdf.constData() + i + 1, 4).toUInt(&ok, 16);
            const auto ideograph = ok ? table.constFind(char32_t(code)) : table.constEnd();
            if (ideograph != table.constEnd())
                pdf.replace(i + 1, 4, QByteArray::number(uint(*ideograph), 16).toUpper().rightJustified(4, '0'));
        }
        begin = end;
    }
}

// Paints pages first..last (0-based) onto a printer or PDF writer, one sheet each.
bool paintPages(QPagedPaintDevice &device, int dotsPerInch, const QList<DisplayPage> &pages, int first, int last)
{
    // Each page is painted under its own save and restore, scaled by dpi / UnitsPerInch so report
    // units become device dots; pages after the first begin with newPage. first..last must lie
    // within pages.
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const qreal scale = dotsPerInch / UnitsPerInch;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        renderPage(painter, pages[i], RenderTarget::Print);
        painter.restore();
    }
    return painter.end();
}

} // namespace

// The background is drawn at its own pixel size taken as report units. Items are painted in list
// order, so later ones cover earlier ones. The pen is reset before each item because drawing rules
// and pictures changes it. The painter's state is restored at the end.
void renderPage(QPainter &painter, const DisplayPage &page, RenderTarget target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    const bool background = target == RenderTarget::Preview ? page.backgroundVisible : page.backgroundPrintable;
    if (background && !page.background.isNull())
        painter.drawImage(QRectF(page.backgroundPos, QSizeF(page.background.size())), page.background);
    for (const DisplayItem &item : page.items) {
        painter.setPen(Qt::black);
        switch (item.kind) {
        case DisplayItem::Kind::Text:
            drawTextItem(painter, item);
            break;
        case DisplayItem::Kind::Rule:
            drawRule(painter, item);
            break;
        case DisplayItem::Kind::Picture:
            painter.drawImage(item.rect, item.image);
            break;
        case DisplayItem::Kind::BodyText:
            drawBodyText(painter, item);
            break;
        case DisplayItem::Kind::BodyPicture:
            drawBodyPicture(painter, item);
            break;
        }
    }
    painter.restore();
}

QImage renderPageImage(const DisplayPage &page, qreal dotsPerInch, RenderTarget target)
{
    // At 96 dpi the dots per metre are round(96 / 0.0254) = 3780, so the image reports the dpi
    // that deviceFont reads. RGB32 pixels start undefined, hence the white fill.
    const qreal scale = dotsPerInch / UnitsPerInch;
    QImage image((page.paperSize * scale).toSize(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    renderPage(painter, page, target);
    return image;
}

// Renders into memory at 1200 dpi with the first page's paper size, or 210 × 297 mm when there are
// none, and no margins, so report coordinates start at the paper's edge. The writer's scope ends
// before the buffer is read. Families are gathered from every item, rules and pictures included,
// to build the radical table. Failures throw Error.
void writePdf(const QString &path, const QList<DisplayPage> &pages, const QString &title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QStringList families;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Bilu"));
        writer.setTitle(title);
        writer.setResolution(1200);
        const QSizeF paper = pages.isEmpty() ? QSizeF(210, 297) : pages.first().paperSize / UnitsPerMm;
        writer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        if (!paintPages(writer, writer.resolution(), pages, 0, int(pages.size()) - 1))
            throw Error(QStringLiteral("无法写入文件%1").arg(path));
        for (const DisplayPage &page : pages) {
            for (const DisplayItem &item : page.items) {
                const QString family = qtFont(item.font).family();
                if (!families.contains(family))
                    families.append(family);
            }
        }
    }
    QByteArray pdf = buffer.data();
    mapRadicalsToIdeographs(pdf, families);

    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file in
    // place.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw WithLibraryText(Error(QStringLiteral("无法写入文件%1").arg(path)), file.errorString());
}

void printPages(QPrinter &printer, const QList<DisplayPage> &pages, int from, int to)
{
    if (pages.isEmpty())
        return;
    // from and to are 1-based and inclusive: with 10 pages, 0 and 0 print 1 to 10, and 3 and 20
    // print 3 to 10.
    from = from <= 0 ? 1 : from;
    to = (to <= 0 || to > pages.size()) ? int(pages.size()) : to;
    // Full-page mode puts the origin at the paper's edge, matching the page's coordinates; the
    // paper size comes from the first page.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(pages.first().paperSize / UnitsPerMm, QPageSize::Millimeter));
    if (!paintPages(printer, printer.logicalDpiX(), pages, from - 1, to - 1))
        throw Error(QStringLiteral("打印机无法开始打印"));
}

} // namespace bilu::report
