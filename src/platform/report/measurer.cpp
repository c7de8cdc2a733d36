/*
 * Implements the text measuring that the report layouts count with. The base class derives line
 * height, average width and the per-character cell rules from the font size and from width alone,
 * so each measurer only supplies width. QtTextMeasurer answers from the installed fonts, caching
 * one entry per FontDescription and one advance per code point. FixedWidthMeasurer counts half
 * cells and whole cells.
 */
#include "platform/report/measurer.h"

#include "core/fontnames.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QImage>
#include <QRawFont>

#include <optional>

namespace bilu::report {

size_t qHash(const FontDescription &font, size_t seed)
{
    // Hashes the same three fields that operator== compares, so equal descriptions share a cache
    // slot.
    return qHashMulti(seed, font.name, font.pointSize, font.bold);
}

int TextMeasurer::height(const FontDescription &font) const
{
    // 12 points are 16 units and 10.5 points are 14; 11 points are 14.67, which rounds to 15.
    return qRound(font.emUnits());
}

int TextMeasurer::averageCharWidth(const FontDescription &font) const
{
    // Integer division: 16 gives 8 and 15 gives 7.
    return height(font) / 2;
}

namespace {

bool halfWidth(QStringView character)
{
    // Exactly one UTF-16 unit below 0x80. A surrogate pair has two units, so it is never
    // half-width.
    return character.size() == 1 && character[0].unicode() < 0x80;
}

} // namespace

qreal TextMeasurer::cellAdvance(const FontDescription &font, QStringView character) const
{
    // A space takes half an em, unrounded (8 units at 12 points), rather than half of 中's measured
    // width as other ASCII does.
    if (character == u" ")
        return font.emUnits() / 2;
    if (halfWidth(character))
        return width(font, u"中") / 2;
    return width(font, character);
}

qreal TextMeasurer::glyphOffset(const FontDescription &font, QStringView character) const
{
    if (!halfWidth(character) || character == u" ")
        return 0;
    // Centres the glyph in its half cell. For example, a cell of 8 and a glyph 6.5 wide give an
    // offset of 0.75.
    return (cellAdvance(font, character) - width(font, character)) / 2;
}

QFont qtFont(const FontDescription &description)
{
    QFont font(fontFamilyForName(description.name));
    // Non-positive sizes become 1 point, since a QFont needs a positive size.
    font.setPointSizeF(description.pointSize > 0 ? description.pointSize : 1);
    font.setBold(description.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

struct QtTextMeasurer::Private
{
    // Metrics are taken on a 96-dpi image, whatever the screen says.
    QImage device{1, 1, QImage::Format_RGB32};

    struct Entry
    {
        QRawFont raw;              // design metrics of the face at the exact size
        QFontMetricsF metrics;     // for characters the face lacks (drawn from a fallback font)
        QHash<char32_t, qreal> advances;
    };
    QHash<FontDescription, std::shared_ptr<Entry>> fonts;

    Private()
    {
        // 96 / 0.0254 = 3779.53, stored as 3780 dots per metre on both axes, so metrics taken on
        // this image are at 96 dpi.
        const int dotsPerMeter = qRound(UnitsPerInch / 0.0254);
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
    }

    Entry &entry(const FontDescription &description)
    {
        auto it = fonts.find(description);
        if (it == fonts.end()) {
            const QFont font = qtFont(description);
            QRawFont raw = QRawFont::fromFont(font);
            if (raw.isValid())
                raw.setPixelSize(description.emUnits());
            // Entries are held by shared_ptr so that the returned reference stays valid when a
            // later insert moves the hash's values.
            it = fonts.insert(description, std::make_shared<Entry>(Entry{raw, QFontMetricsF(font, &device), {}}));
        }
        return **it;
    }

    qreal advance(Entry &e, char32_t code)
    {
        auto it = e.advances.constFind(code);
        if (it != e.advances.constEnd())
            return *it;
        // -1 means the raw font gave no advance: it is invalid, lacks the character, or maps it to
        // more than one glyph. The metrics then measure the character instead. Either result is
        // cached.
        qreal w = -1;
        if (e.raw.isValid() && e.raw.supportsCharacter(code)) {
            const QString text = QString::fromUcs4(&code, 1);
            quint32 glyph = 0;
            int n = 1;
            if (e.raw.glyphIndexesForChars(text.constData(), int(text.size()), &glyph, &n) && n == 1) {
                QPointF adv;
                if (e.raw.advancesForGlyphIndexes(&glyph, &adv, 1, QRawFont::UseDesignMetrics))
                    w = adv.x();
            }
        }
        if (w < 0)
            w = e.metrics.horizontalAdvance(QString::fromUcs4(&code, 1));
        e.advances.insert(code, w);
        return w;
    }
};

QtTextMeasurer::QtTextMeasurer() : d(std::make_unique<Private>()) {}
QtTextMeasurer::~QtTextMeasurer() = default;

qreal QtTextMeasurer::width(const FontDescription &font, QStringView text) const
{
    Private::Entry &e = d->entry(font);
    qreal w = 0;
    // Counted per code point, so a character outside the BMP is measured once.
    for (const char32_t code : text.toUcs4())
        w += d->advance(e, code);
    return w;
}

qreal FixedWidthMeasurer::width(const FontDescription &font, QStringView text) const
{
    // The cell is the rounded line height. At 12 points the cell is 16, so "a中" measures 8 + 16 =
    // 24.
    const qreal cell = height(font);
    qreal w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair counts once, as a whole cell, since its high surrogate is not below
        // 0x80.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        w += c.unicode() < 0x80 ? cell / 2 : cell;
    }
    return w;
}

} // namespace bilu::report
