/*
 * Lays a page model out as display pages that need no further measuring to be drawn. paginate
 * first asks capacity how many body lines fit on the first and on later pages, by laying the
 * title, header and footer bands once as page 1 of 1. For each page it then lays the title (first
 * page only), the page header, that page's slice of body lines at the flow's pitch, and the footer
 * at the printable area's foot. Band items start relative to their band and are moved by the
 * printable area's origin plus the band's top. layBand turns band objects into items and passes
 * memos through layMemo, which expands, shrinks, sizes and wraps their text.
 */
#include "platform/report/paginator.h"

#include <QRegularExpression>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>

namespace bilu::report {

// Paper less margins, in millimetres, times UnitsPerMm; with the defaults that is 210 − 28 − 22 =
// 160 mm by 297 − 37 − 31 = 229 mm.
QSizeF PageModel::printableSize() const
{
    return {(paperMm.width() - marginsMm.left() - marginsMm.right()) * UnitsPerMm,
            (paperMm.height() - marginsMm.top() - marginsMm.bottom()) * UnitsPerMm};
}

// Each '[' is paired with the first ']' after it, and the text between them is the name, compared
// without case. With page 2 of 5, "p[Page#]/[TotalPages#]" gives "p2/5". A name that holds '[' is
// kept whole: "[a[b]" asks for "a[b".
QString expandVariables(const QString &text, int page, int count, const ValueProvider &values)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'[', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
        // No '[' is left, or one has no ']' after it: the rest is copied unchanged, brackets
        // included.
        if (close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1);
        if (name.compare(u"Page#", Qt::CaseInsensitive) == 0)
            out += QString::number(page);
        else if (name.compare(u"TotalPages#", Qt::CaseInsensitive) == 0)
            out += QString::number(count);
        else if (values)
            out += values(name).value_or(QString());
        i = close + 1;
    }
    return out;
}

namespace {

// Digits and ASCII punctuation count as word characters here too, so "v1.2" moves down whole like
// a word.
bool isLatin(QChar c)
{
    return c.unicode() < 0x80 && !c.isSpace();
}

qreal widestLine(const TextMeasurer &measurer, const FontDescription &font, const QStringList &lines)
{
    qreal w = 0;
    for (const QString &line : lines)
        w = std::max(w, measurer.width(font, line));
    return w;
}

} // namespace

// Measured with the memo's own font, not the smaller one shrinkToFit may choose.
qreal memoTextWidth(const TextMeasurer &measurer, const Memo &memo, const QString &text)
{
    return widestLine(measurer, memo.font, text.split(u'\n')) + 2 * memo.gapX;
}

// Greedy, one character at a time (a surrogate pair is one character): each is measured alone and
// added while the sum stays within width − indent, with 0.001 of slack. Each '\n' starts a
// paragraph, and each paragraph gives at least one line, an empty one when it is empty.
QStringList wrapText(const TextMeasurer &measurer, const FontDescription &font, const QString &text, qreal width, qreal hanging,
                     QList<qreal> *indents)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        // The first line of a paragraph takes the whole width, the lines it wraps into
        // start `hanging` further right.
        qreal indent = 0;
        // Records the finished line's indent, then switches to the hanging indent, so only a
        // paragraph's first line starts at zero.
        const auto newLine = [&](const QString &done) {
            lines.append(done);
            if (indents)
                indents->append(indent);
            indent = hanging;
        };
        QString line;
        qreal lineWidth = 0;
        qsizetype i = 0;
        while (i < paragraph.size()) {
            const qsizetype step = (paragraph[i].isHighSurrogate() && i + 1 < paragraph.size()) ? 2 : 1;
            const QStringView ch = QStringView(paragraph).mid(i, step);
            const qreal w = measurer.width(font, ch);
            // A line always takes its first character even when it is wider than the room, so a
            // single oversized character cannot loop forever.
            if (!line.isEmpty() && lineWidth + w > width - indent + 0.001) {
                if (ch == u" ") {  // the space at the edge is the break
                    newLine(line);
                    line.clear();
                    lineWidth = 0;
                    i += step;
                    continue;
                }
                // A Latin word crossing the edge moves down whole when a space stands before it.
                qsizetype cut = line.size();
                // Walks back over the run of Latin characters that ends the line. With "see the
                // wor" full and "d" overflowing, s stops at 8, a space stands before it, so "see
                // the" goes out and "wor" starts the next line. A run filling the whole line has
                // no space before it and is cut at the character.
                if (isLatin(ch[0])) {
                    qsizetype s = line.size();
                    while (s > 0 && isLatin(line[s - 1]))
                        --s;
                    if (s > 0 && line[s - 1] == u' ')
                        cut = s;
                }
                QString head = line.left(cut);
                if (cut < line.size() && head.endsWith(u' '))
                    head.chop(1);
                newLine(head);
                line = line.mid(cut);
                // The carried word is measured as one string. i is not advanced, so the
                // overflowing character is tried again against the new line and may break it
                // again.
                lineWidth = measurer.width(font, line);
                continue;
            }
            line += ch;
            lineWidth += w;
            i += step;
        }
        newLine(line);
    }
    return lines;
}

// A band laid out for one page, before place moves it onto the page.
struct Paginator::LaidBand
{
    qreal height = 0;
    QList<DisplayItem> items;   // tops relative to the band, lefts relative to the printable area
};

Paginator::Paginator(const TextMeasurer &measurer, ValueProvider values)
    : m_measurer(measurer), m_values(std::move(values))
{
}

// Order matters: expand, flatten breaks, shrink the font, size an auto width with the shrunken
// font, wrap at the final width, stretch the height, then stack. stackRight is read and moved for
// right-aligned memos.
DisplayItem Paginator::layMemo(const Memo &memo, qreal &stackRight, int page, int count) const
{
    QString text = memo.expandVariables ? expandVariables(memo.text, page, count, m_values) : memo.text;
    if (memo.oneLine) {
        // "\r\n" is tried first, so a Windows break gives one space, not two.
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        text.replace(breaks, QStringLiteral(" "));
    }
    DisplayItem item;
    item.kind = DisplayItem::Kind::Text;
    item.name = memo.name;
    item.font = memo.font;
    item.hAlign = memo.hAlign;
    item.vAlign = memo.vAlign;
    item.gapX = memo.gapX;
    item.gapY = memo.gapY;
    item.whiteFill = memo.whiteFill;

    qreal width = memo.width;
    qreal left = memo.left;
    const QStringList parts = text.split(u'\n');
    // Stops at the first size whose widest unwrapped line plus both gaps fits, or at minPointSize
    // even if the text is still too wide. A wrapped memo is measured on its unwrapped lines.
    if (memo.shrinkToFit) {
        while (item.font.pointSize - 1 >= memo.minPointSize
               && widestLine(m_measurer, item.font, parts) + 2 * memo.gapX > width)
            item.font.pointSize -= 1;
    }
    if (memo.autoWidth) {
        // The text keeps its place: a centred memo keeps its centre, a right-aligned one
        // its right edge.
        const qreal needed = widestLine(m_measurer, item.font, parts) + 2 * memo.gapX;
        // With width 100 and needed 60, a centred memo moves right by 20 and a right-aligned one
        // by 40; text wider than the memo moves it left.
        if (memo.hAlign == HAlign::Center)
            left += (width - needed) / 2;
        else if (memo.hAlign == HAlign::Right)
            left += width - needed;
        width = needed;
    }
    // An auto-width memo is never wrapped: its width already holds the widest line.
    if (memo.wordWrap && !memo.autoWidth) {
        QList<qreal> indents;
        item.lines = wrapText(m_measurer, item.font, text, width - 2 * memo.gapX, memo.hangingIndent, &indents);
        // Left empty without a hanging indent; the renderer reads a missing entry as 0.
        if (memo.hangingIndent != 0)
            item.lineIndents = indents;
    } else {
        item.lines = text.split(u'\n');
    }
    item.lineHeight = memo.lineHeight > 0 ? memo.lineHeight : m_measurer.height(item.font);

    qreal height = memo.height;
    // Only grows the height: 3 lines of 14 with gapY 1 make 44. Empty text keeps the designed
    // height.
    if (memo.stretch && !text.isEmpty())
        height = std::max(height, item.lines.size() * item.lineHeight + 2 * memo.gapY);

    // memo.left is ignored. In a band 600 wide, right-aligned memos 100 and 50 wide get lefts 500
    // and 450.
    if (memo.alignRight) {
        left = stackRight - width;
        stackRight = left;
    }
    item.rect = QRectF(left, memo.top, width, height);
    return item;
}

// stackRight restarts at the band's width on each call, so right-aligned memos stack per band and
// per page.
Paginator::LaidBand Paginator::layBand(const Band &band, qreal bandWidth, int page, int count) const
{
    LaidBand laid;
    qreal stackRight = bandWidth;
    qreal bottom = 0;
    for (const ReportObject &object : band.objects) {
        DisplayItem item;
        if (const Memo *memo = std::get_if<Memo>(&object)) {
            item = layMemo(*memo, stackRight, page, count);
        } else if (const Rule *rule = std::get_if<Rule>(&object)) {
            item.kind = DisplayItem::Kind::Rule;
            item.name = rule->name;
            item.rect = QRectF(rule->left, rule->top, rule->width, 0);
            item.penWidth = rule->penWidth;
            item.penStyle = rule->style;
        } else if (const Picture *picture = std::get_if<Picture>(&object)) {
            item.kind = DisplayItem::Kind::Picture;
            item.name = picture->name;
            item.rect = QRectF(picture->left, picture->top, picture->width, picture->height);
            item.image = picture->image;
        }
        // Every object counts toward the bottom, zero-height rules included; the bottom matters
        // only for a stretching band.
        bottom = std::max(bottom, item.rect.bottom());
        laid.items.append(std::move(item));
    }
    laid.height = band.stretch ? std::max(band.height, bottom) : band.height;
    // A Text item with no lines draws only its white rectangle. Prepended so it is painted before
    // the band's objects and under them.
    if (band.whiteFill && laid.height > 0) {
        DisplayItem fill;
        fill.kind = DisplayItem::Kind::Text;
        fill.rect = QRectF(0, 0, bandWidth, laid.height);
        fill.whiteFill = true;
        laid.items.prepend(std::move(fill));
    }
    return laid;
}

namespace {

// Whole lines only. The 1e-6 keeps a space of exactly N pitches from rounding down to N − 1
// through floating-point error; a zero or negative space or pitch fits none.
int linesFitting(qreal space, qreal pitch)
{
    if (pitch <= 0 || space <= 0)
        return 0;
    return int(std::floor(space / pitch + 1e-6));
}

} // namespace

// The bands are laid as page 1 of 1, so memos whose height depends on page variables are measured
// with those values.
BodyCapacity Paginator::capacity(const PageModel &model) const
{
    const QSizeF printable = model.printableSize();
    const qreal title = layBand(model.title, printable.width(), 1, 1).height;
    const qreal header = layBand(model.pageHeader, printable.width(), 1, 1).height;
    const qreal footer = layBand(model.pageFooter, printable.width(), 1, 1).height;
    const qreal footerTop = printable.height() - footer;
    BodyCapacity c;
    // With the footer's top at 1000, a title of 200, no header on the first page and pitch 40, the
    // first page holds 800 / 40 = 20 lines.
    c.firstPage = linesFitting(footerTop - title - (model.pageHeaderOnFirstPage ? header : 0), model.body.pitch);
    // At least 1, so paginate's division is by a non-zero number and every page moves the body
    // forward.
    c.laterPage = std::max(1, linesFitting(footerTop - header, model.body.pitch));
    return c;
}

QList<DisplayPage> Paginator::paginate(const PageModel &model) const
{
    const QSizeF printable = model.printableSize();
    const QPointF origin(model.marginsMm.left() * UnitsPerMm, model.marginsMm.top() * UnitsPerMm);
    const BodyCapacity cap = capacity(model);
    const BodyFlow &body = model.body;
    const int lineCount = int(body.lines.size());
    // Rounds up over the later pages: 50 lines with 20 and 22 per page give 1 + (30 + 21) / 22 = 3
    // pages. No lines still makes one page.
    const int count = lineCount <= cap.firstPage ? 1 : 1 + (lineCount - cap.firstPage + cap.laterPage - 1) / cap.laterPage;

    QList<DisplayPage> pages;
    for (int number = 1; number <= count; ++number) {
        DisplayPage page;
        page.number = number;
        page.count = count;
        page.paperSize = model.paperMm * UnitsPerMm;
        page.printableRect = QRectF(origin, printable);
        page.background = model.background;
        page.backgroundPos = origin + model.backgroundOffset;
        page.backgroundVisible = model.backgroundVisible;
        page.backgroundPrintable = model.backgroundPrintable;

        // Moves a band's items from band-relative to page coordinates: the printable origin plus
        // the band's top within the printable area.
        auto place = [&](LaidBand &&band, qreal top) {
            for (DisplayItem &item : band.items) {
                item.rect.translate(origin.x(), origin.y() + top);
                page.items.append(std::move(item));
            }
        };

        // The top of the next band or of the body, measured from the top of the printable area.
        qreal y = 0;
        if (number == 1) {
            LaidBand title = layBand(model.title, printable.width(), number, count);
            const qreal h = title.height;
            place(std::move(title), y);
            y += h;
        }
        if (number > 1 || model.pageHeaderOnFirstPage) {
            LaidBand header = layBand(model.pageHeader, printable.width(), number, count);
            const qreal h = header.height;
            place(std::move(header), y);
            y += h;
        }

        const int first = number == 1 ? 0 : cap.firstPage + (number - 2) * cap.laterPage;
        const int capacity = number == 1 ? cap.firstPage : cap.laterPage;
        const int last = std::min(lineCount, first + capacity);
        for (int index = first; index < last; ++index) {
            const BodyLine &line = body.lines[index];
            const int row = index - first;
            // Absolute page coordinates: body items do not go through place.
            const qreal cellTop = origin.y() + y + row * body.pitch;
            DisplayItem item;
            item.font = line.font;
            item.text = line.text;
            if (line.kind == BodyLine::Kind::Text) {
                item.kind = DisplayItem::Kind::BodyText;
                // The cell starts indent further right and is that much narrower, so a stretched
                // line still ends at the flow's right edge.
                item.rect = QRectF(origin.x() + body.left + line.indent, cellTop, body.width - line.indent, body.pitch);
                item.fillers = line.fillers;
            } else {
                item.kind = DisplayItem::Kind::BodyPicture;
                // The picture's foot sits on the cell's foot; with a pitch under LinePictureHeight
                // it rises above the cell.
                item.rect = QRectF(origin.x() + body.left, cellTop + body.pitch - LinePictureHeight, line.pictureWidth,
                                   LinePictureHeight);
                item.placed = line.placed;
                item.penStyle = line.ruleStyle;
                // The last line a page holds carries no rule: the page ends there.
                item.rule = line.rule && row != capacity - 1;
            }
            page.items.append(std::move(item));
        }

        // Laid for this page so its variables see this page's number; its bottom rests on the
        // printable area's bottom.
        LaidBand footer = layBand(model.pageFooter, printable.width(), number, count);
        const qreal footerTop = printable.height() - footer.height;
        place(std::move(footer), footerTop);
        pages.append(std::move(page));
    }
    return pages;
}

} // namespace bilu::report
