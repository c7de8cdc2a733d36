/*
 * Turns display pages into their canonical text. Each page gets a header line with its number,
 * count, paper size and printable area, then a background line when it has one, then one line per
 * item in drawing order. Each item kind has its own fixed order of fields, and every number goes
 * through num, so the same pages always give the same text.
 */
#include "platform/report/displaylist.h"

#include <QStringBuilder>

namespace bilu::report {
namespace {

QString num(qreal v)
{
    // Values within 0.005 of zero print as 0.00, so a tiny negative such as -0.004 does not show
    // as -0.00.
    if (qAbs(v) < 0.005)
        v = 0;
    return QString::number(v, 'f', 2);
}

QString rectText(const QRectF &r)
{
    return num(r.left()) % u',' % num(r.top()) % u' ' % num(r.width()) % u'x' % num(r.height());
}

QString quoted(const QString &s)
{
    QString out = s;
    // Backslashes are doubled before quotes are escaped; otherwise the backslash added before each
    // quote would be doubled as well. For example, a"b becomes "a\"b". Newlines are escaped so
    // that an item stays on one line.
    out.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    out.replace(u'\n', QStringLiteral("\\n"));
    return u'"' % out % u'"';
}

QString fontText(const FontDescription &f)
{
    return QStringLiteral("font=") % f.name % u'/' % num(f.pointSize) % (f.bold ? QStringLiteral("/bold") : QString());
}

QString alignText(HAlign h, VAlign v)
{
    // These arrays are indexed by the enums' values, so the names must stay in the enums' declared
    // order.
    static const char *const hs[] = {"left", "center", "right", "justify"};
    static const char *const vs[] = {"top", "center", "bottom"};
    return QStringLiteral("align=") % QLatin1String(hs[int(h)]) % u'/' % QLatin1String(vs[int(v)]);
}

QString penText(qreal width, PenStyle style)
{
    return QStringLiteral("pen=") % num(width) % (style == PenStyle::Dash ? QStringLiteral("/dash") : QStringLiteral("/solid"));
}

// Fillers as runs: "0,1x25,2x3" reads one 0, twenty-five 1s, three 2s.
QString fillerText(const QList<int> &fillers)
{
    QStringList runs;
    // Each pass takes the run of equal values that starts at i and jumps past it. For example,
    // 2,2,0 gives 2x2,0. An empty list gives an empty string.
    for (qsizetype i = 0; i < fillers.size();) {
        qsizetype j = i;
        while (j < fillers.size() && fillers[j] == fillers[i])
            ++j;
        const qsizetype n = j - i;
        runs.append(n == 1 ? QString::number(fillers[i]) : QString::number(fillers[i]) % u'x' % QString::number(n));
        i = j;
    }
    return runs.join(u',');
}

// The lines' starts, written only where a text has them.
QString indentText(const QList<qreal> &indents)
{
    if (indents.isEmpty())
        return QString();
    // The leading space is part of the result, so a text without indents adds nothing.
    QStringList values;
    for (qreal v : indents)
        values.append(num(v));
    return QStringLiteral(" indent=") % values.join(u',');
}

QString itemText(const DisplayItem &item)
{
    // Named items get their quoted name followed by a space. Body lines and picture lines print no
    // name.
    const QString name = item.name.isEmpty() ? QString() : quoted(item.name) % u' ';
    switch (item.kind) {
    case DisplayItem::Kind::Text:
        return QStringLiteral("text ") % name % rectText(item.rect) % u' ' % fontText(item.font) % u' '
               % alignText(item.hAlign, item.vAlign) % (item.whiteFill ? QStringLiteral(" fill") : QString())
               % indentText(item.lineIndents) % u' ' % quoted(item.lines.join(u'\n'));
    case DisplayItem::Kind::Rule:
        // A rule prints only its left, top and width; the rect's height is left out.
        return QStringLiteral("rule ") % name % num(item.rect.left()) % u',' % num(item.rect.top()) % u' '
               % num(item.rect.width()) % u' ' % penText(item.penWidth, item.penStyle);
    case DisplayItem::Kind::Picture:
        return QStringLiteral("picture ") % name % rectText(item.rect) % u' ' % QString::number(item.image.width()) % u'x'
               % QString::number(item.image.height());
    case DisplayItem::Kind::BodyText:
        return QStringLiteral("line ") % rectText(item.rect) % u' ' % fontText(item.font) % u' ' % quoted(item.text)
               % (item.fillers.isEmpty() ? QString() : QStringLiteral(" fill=") % fillerText(item.fillers));
    case DisplayItem::Kind::BodyPicture: {
        // One x per placed character. A drawn rule is printed with pen width 1, whatever penWidth
        // holds.
        QStringList xs;
        for (const PlacedChar &c : item.placed)
            xs.append(num(c.x));
        return QStringLiteral("picline ") % rectText(item.rect) % u' ' % fontText(item.font) % u' ' % quoted(item.text)
               % QStringLiteral(" x=") % xs.join(u',')
               % (item.rule ? QStringLiteral(" rule ") % penText(1, item.penStyle) : QString());
    }
    }
    // Reached only for a kind the switch does not list.
    return {};
}

} // namespace

QString dumpDisplayPage(const DisplayPage &page)
{
    // For A4 paper, 210 × 297 mm at 96 per inch, the line reads "page 1/1 paper 793.70x1122.52
    // printable …".
    QString out = QStringLiteral("page ") % QString::number(page.number) % u'/' % QString::number(page.count)
                  % QStringLiteral(" paper ") % num(page.paperSize.width()) % u'x' % num(page.paperSize.height())
                  % QStringLiteral(" printable ") % rectText(page.printableRect) % u'\n';
    // The background line appears only for a non-null image, and its size is the image's pixel
    // size.
    if (!page.background.isNull()) {
        out += QStringLiteral("background ") % num(page.backgroundPos.x()) % u',' % num(page.backgroundPos.y()) % u' '
               % QString::number(page.background.width()) % u'x' % QString::number(page.background.height())
               % (page.backgroundVisible ? QStringLiteral(" visible") : QString())
               % (page.backgroundPrintable ? QStringLiteral(" printable") : QString()) % u'\n';
    }
    for (const DisplayItem &item : page.items)
        out += itemText(item) % u'\n';
    return out;
}

QString dumpDisplayPages(const QList<DisplayPage> &pages)
{
    QString out;
    // Each page's text already ends with a newline, so the pages are simply joined.
    for (const DisplayPage &page : pages)
        out += dumpDisplayPage(page);
    return out;
}

} // namespace bilu::report
