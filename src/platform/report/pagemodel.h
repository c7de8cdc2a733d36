#pragma once

#include "platform/report/measurer.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <variant>

// The page model: what a composition builds and the paginator turns into pages. Every
// position is in report units; a band object's position is relative to its band's top
// and the left edge of the printable area.
namespace bilu::report {

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };
enum class PenStyle { Solid, Dash };

struct Memo
{
    QString name;
    // "[name]" is replaced when the page is made: "[Page#]" and "[TotalPages#]" by the page
    // number and count, any other name by the report's value provider, empty when it has
    // none. Nothing is ever evaluated.
    QString text;
    qreal left = 0;
    qreal top = 0;         // may be negative: printed above its band
    qreal width = 0;
    qreal height = 0;
    FontDescription font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    bool autoWidth = false;     // the width becomes the width the text needs
    bool alignRight = false;    // stacked leftwards from the band's right edge, in creation order
    bool stretch = false;       // the height grows to the wrapped text
    bool shrinkToFit = false;   // the font shrinks a point at a time while the text is too wide,
    qreal minPointSize = 1;     // never below this
    bool whiteFill = false;
    bool expandVariables = true;
    bool oneLine = false;       // line breaks of the text, values included, shown as spaces
    qreal gapX = 2;             // inner margins, as the widths the compositions add expect
    qreal gapY = 1;
    qreal lineHeight = 0;       // distance between lines; 0: the font's text height
    // A wrapped memo: the lines a paragraph wraps into after its first start this much
    // further right (a rich text's paragraph offset).
    qreal hangingIndent = 0;
};

// A horizontal rule from (left, top) over width.
struct Rule
{
    QString name;
    qreal left = 0;
    qreal top = 0;
    qreal width = 0;
    qreal penWidth = 1;
    PenStyle style = PenStyle::Solid;
};

struct Picture
{
    QString name;
    qreal left = 0;
    qreal top = 0;
    qreal width = 0;
    qreal height = 0;
    QImage image;
};

using ReportObject = std::variant<Memo, Rule, Picture>;

struct Band
{
    qreal height = 0;
    bool stretch = false;          // grows to the bottom of its lowest object
    bool whiteFill = false;        // its area is white under its objects, hiding the background
    QList<ReportObject> objects;   // in creation order
};

// One character of a line picture at its place; characters may be drawn again on top of
// others, in list order.
struct PlacedChar
{
    QString character;
    qreal x = 0;
    qreal cellWidth = 0;   // the cell filled white before the character is drawn
};

// Geometry of a line picture inside its line cell, as the line-picture body style draws it.
inline constexpr qreal LinePictureHeight = 40;
inline constexpr qreal LinePictureTextTop = 16;
inline constexpr qreal LinePictureRuleY = 39;

struct BodyLine
{
    enum class Kind { Text, Picture };
    Kind kind = Kind::Text;
    FontDescription font;

    // The line's characters, a picture's too.
    QString text;
    // Text: drawn left to right, starting indent report units right of the flow's left
    // edge (a wrapped line of a plain body under a hanging indent). With fillers (one
    // weight per character, the share of the free width that goes after it) the line is
    // stretched to the flow's width.
    QList<int> fillers;
    qreal indent = 0;

    // Picture: a white line picture pictureWidth wide with its characters at fixed places
    // and a rule under them, except on the last line a page holds.
    QList<PlacedChar> placed;
    qreal pictureWidth = 0;
    bool rule = false;
    PenStyle ruleStyle = PenStyle::Solid;
};

// The body: lines placed one under another at a fixed pitch, flowing over the pages
// between the page header (or the title on the first page) and the page footer.
struct BodyFlow
{
    qreal pitch = 40;
    qreal left = 0;
    qreal width = 0;     // the width stretched lines fill
    QList<BodyLine> lines;
};

struct PageModel
{
    QSizeF paperMm{210, 297};
    QMarginsF marginsMm{28, 37, 22, 31};   // left, top, right, bottom

    // The background picture, at its own size in report units, placed at the top left of
    // the printable area plus the offset.
    QImage background;
    QPointF backgroundOffset;
    bool backgroundVisible = false;     // shown in the preview
    bool backgroundPrintable = false;   // printed and exported

    Band title;                          // first page only
    Band pageHeader;
    bool pageHeaderOnFirstPage = false;
    Band pageFooter;                     // at the foot of every page
    BodyFlow body;

    QSizeF printableSize() const;
};

} // namespace bilu::report
