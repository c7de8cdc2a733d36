#pragma once

#include "platform/report/pagemodel.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A page as the paginator leaves it: every object at its final place on the paper, texts
// expanded and wrapped. The renderer draws nothing else, and the text dump of a page is
// the seam tests compare.
namespace bilu::report {

struct DisplayItem
{
    enum class Kind { Text, Rule, Picture, BodyText, BodyPicture };
    Kind kind = Kind::Text;
    QString name;
    QRectF rect;    // in report units from the paper's top left corner
    FontDescription font;

    // Text: one entry per line as wrapped, and where each starts right of the left gap
    // (empty: every line at the gap).
    QStringList lines;
    QList<qreal> lineIndents;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    qreal gapX = 0;
    qreal gapY = 0;
    qreal lineHeight = 0;
    bool whiteFill = false;

    // Rule: from rect's top left over its width.
    qreal penWidth = 1;
    PenStyle penStyle = PenStyle::Solid;

    // Picture.
    QImage image;

    // BodyText and BodyPicture: the line's characters. A text line lies in its cell rect,
    // stretched by its fillers to the rect's width.
    QString text;
    QList<int> fillers;

    // BodyPicture: the picture's rect; characters at x from its left, text top at
    // LinePictureTextTop; the rule (when drawn) at LinePictureRuleY.
    QList<PlacedChar> placed;
    bool rule = false;
};

struct DisplayPage
{
    int number = 1;
    int count = 1;
    QSizeF paperSize;       // report units
    QRectF printableRect;   // report units
    QImage background;
    QPointF backgroundPos;  // report units from the paper's corner
    bool backgroundVisible = false;
    bool backgroundPrintable = false;
    QList<DisplayItem> items;   // in drawing order
};

// Canonical text of a page: one line per item, numbers with two decimals.
QString dumpDisplayPage(const DisplayPage &page);
QString dumpDisplayPages(const QList<DisplayPage> &pages);

} // namespace bilu::report
