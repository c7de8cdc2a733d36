#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>

class QFont;

namespace bilu::report {

// Positions and sizes on a page are report units: pixels at 96 per inch.
inline constexpr qreal UnitsPerInch = 96.0;
inline constexpr qreal UnitsPerMm = UnitsPerInch / 25.4;

struct FontDescription
{
    QString name;          // as settings store it: a Chinese name (仿宋) or a family
    qreal pointSize = 12;
    bool bold = false;

    // The font's size in report units.
    qreal emUnits() const { return pointSize * UnitsPerInch / 72.0; }
    bool operator==(const FontDescription &) const = default;
};

size_t qHash(const FontDescription &font, size_t seed = 0);

// The fraction of the em from the top of a character cell down to the baseline: the
// ideographs of the Chinese faces fill the cell from 0.88 em above to 0.12 em below it.
inline constexpr qreal CellAscent = 0.88;

// All text measuring of the report layer and the layouts on top of it goes through this
// interface, so that layout logic can be tested with exact numbers.
//
// The layout settings were tuned with the fixed-pitch Chinese faces, whose text height is
// the font's size in pixels and whose Latin characters take half a cell. Heights and the
// average character width keep those rules whatever the installed family measures.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;

    // Advance width of the text, in report units.
    virtual qreal width(const FontDescription &font, QStringView text) const = 0;

    // Height of one line of text: the font's size in whole pixels.
    virtual int height(const FontDescription &font) const;
    // Average character width: half a cell.
    virtual int averageCharWidth(const FontDescription &font) const;

    // Advance of one character placed in a body line, as in the fixed-pitch faces the
    // layouts count with: a half-width (ASCII) character takes half a cell, whatever the
    // installed face's Latin glyphs measure (a space half an em, so four spaces indent a
    // line as far as "问："); any other character its own width.
    qreal cellAdvance(const FontDescription &font, QStringView character) const;
    // Where a character's glyph starts inside its cellAdvance: centred in a half cell for
    // a half-width character, at the start for any other.
    qreal glyphOffset(const FontDescription &font, QStringView character) const;
};

// Measures with the installed fonts (Chinese names mapped to families) at 96 dots per
// inch, without hinting, so widths scale exactly to any output resolution.
class QtTextMeasurer : public TextMeasurer
{
public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;

    qreal width(const FontDescription &font, QStringView text) const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Measures every character as a fixed-pitch Chinese face would: a cell of the font's size
// in whole pixels for each non-ASCII character, half of it for each ASCII one. Tests use it
// for exact, font-independent numbers.
class FixedWidthMeasurer : public TextMeasurer
{
public:
    qreal width(const FontDescription &font, QStringView text) const override;
};

// The QFont a FontDescription stands for, with its size in points (at 96 dots per inch one point
// is 4/3 report units) and hinting off.
QFont qtFont(const FontDescription &font);

} // namespace bilu::report
