/*
 * Builds the report PageModel for a record or a blank sheet from a PrintLayout, the user
 * parameters and the shared PreviewState. It fills the title band (unit names, rules, the record
 * name and the fixed-content items), the page header and footer (headers, page numbers, footer
 * caption and the per-page signature block), the background ruling, and finally the body lines
 * through the bodylayout styles. Compose runs BuildReport directly, or under "自动编排" first runs a
 * measuring walk of the title. SnapToGrid matches that walk's bottom to a print_hg grid line, and
 * the result is stored in PreviewState for the building walk. Many steps write their computed
 * positions back into the layout's keys. Every numeric key is read through number, which throws
 * LayoutValueError naming the key.
 */
#include "print/composition.h"

#include "core/paths.h"
#include "core/textutils.h"
#include "print/bodylayout.h"
#include "print/fontsize.h"
#include "print/items.h"
#include "print/justify.h"
#include "services/printlayoutfiles.h"
#include "services/session.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>
#include <limits>

namespace bilu {

using report::Band;
using report::FontDescription;
using report::HAlign;
using report::Memo;
using report::PageModel;
using report::Rule;
using report::VAlign;

namespace {

// Layout settings are compared as these exact strings; Zero also serves as "unset" for positions
// and rule thicknesses.
const QString Centre = QStringLiteral("居中");
const QString Left = QStringLiteral("居左");
const QString Right = QStringLiteral("居右");
const QString Custom = QStringLiteral("自定义");
const QString AutoArrange = QStringLiteral("自动编排");
const QString EveryPageFoot = QStringLiteral("每页尾部");
const QString Zero = QStringLiteral("0");

// Item memos are this high; their underline lies 3 above their foot.
constexpr int ItemHeight = 26;
// The value fields shrink their font while the text is too wide, down to this size.
constexpr qreal ValueFloorPoints = 6;
// The line-break check measures the next caption in the report's page font, 13 pixels.
const FontDescription PageFont{QStringLiteral("仿宋"), 9.75, false};

// The text form in which computed positions are written back into layout keys.
QString num(double value)
{
    return QString::number(roundEven(value));
}

} // namespace

// The message quotes both the key and its value; the key is kept separately as m_key.
LayoutValueError::LayoutValueError(const QString &key, const QString &value)
    : Error(QStringLiteral("打印样式中“%1”的值“%2”不是整数，无法排版。").arg(key, value)), m_key(key)
{
}

GridSnap SnapToGrid(const QString &grid, double bottom)
{
    GridSnap snap;
    // A blank grid returns the default GridSnap, so no snapping is done.
    if (grid.trimmed().isEmpty())
        return snap;
    const QStringList values = grid.split(u',');
    auto valueAt = [&](qsizetype i) {
        bool ok = false;
        const int g = values[i].trimmed().toInt(&ok);
        if (!ok)
            throw LayoutValueError(QStringLiteral("print_hg"), values[i]);
        return g;
    };
    // Values are parsed only as far as the search reaches, so a non-integer value after the
    // matched line and its successor raises nothing.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const int g = valueAt(i);
        const double distance = std::abs(g - bottom);
        if (distance > 0 && distance < 20) {
            snap.offset = roundEven(g - bottom);
            snap.line = g;
            snap.next = i + 1 < values.size() ? valueAt(i + 1) : 0;
            return snap;
        }
    }
    return snap;
}

QImage BuiltInRuling(report::PenStyle style)
{
    QImage image(596, 928, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 43; y <= 843; y += 40) {
        for (int x = 2; x < 2 + 591; ++x) {
            if (style == report::PenStyle::Solid || (x - 2) % 6 < 3)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

QString CategoryWord(const QString &category)
{
    // Example: "廉政谈话笔录" loses "笔录", and its last two characters "谈话" are returned. A word shorter
    // than two characters is returned whole.
    QString word = category;
    word.remove(u' ');
    word.remove(QStringLiteral("笔录"));
    // The last two characters, a surrogate pair counting as one.
    qsizetype start = word.size();
    for (int n = 0; n < 2 && start > 0; ++n) {
        --start;
        if (start > 0 && word[start].isLowSurrogate() && word[start - 1].isHighSurrogate())
            --start;
    }
    return word.mid(start);
}

int BlankBodyLineCount(int pages, int lineCount, int fixedLines, int signatureLines)
{
    // Clamping pages and lines first, with 64-bit arithmetic, keeps the sum from overflowing for
    // any input.
    const qint64 sheets = std::clamp(pages, 0, BlankSheet::MostPages);
    const qint64 lines = std::clamp(lineCount, 0, BlankSheet::MostPageLines);
    // The first page is reckoned as 22 lines less the fixed-content lines, each further sheet as
    // lineCount lines, and every sheet gives up its signature lines. Example: 2 pages, 22 lines, 5
    // fixed and 3 signature lines give 22-5+22-6=33.
    const qint64 n = 22 - qint64(fixedLines) + (sheets - 1) * lines - qint64(signatureLines) * sheets;
    // Zero pages give an upper bound of 0, so the result is 0 lines.
    return int(std::clamp<qint64>(n, 0, sheets * std::max<qint64>(lines, 22)));
}

QStringList PrintedItems(const QStringList &items, const PreviewProfile &profile)
{
    QStringList printed;
    for (const QString &item : items) {
        // The first character of an item line is its flag; the line is kept, in its order, only
        // when the profile lists that flag, and empty lines are skipped.
        if (!item.isEmpty() && profile.printedFlags.contains(item.front()))
            printed.append(item);
    }
    return printed;
}

// Member pointers that lead one title-like element to its text, font, size, bold, align, left and
// top keys; keyPrefix forms names such as "dwmc_top" in LayoutValueError.
struct ReportComposer::TitleKeys
{
    QString name;
    QString keyPrefix;   // of the left and top keys
    QString PrintLayout::*text;
    QString PrintLayout::*fontName;
    QString PrintLayout::*size;
    QString PrintLayout::*bold;
    QString PrintLayout::*align;
    QString PrintLayout::*left;
    QString PrintLayout::*top;
};

namespace {

using P = PrintLayout;
const ReportComposer::TitleKeys *titleKeys(int which);

} // namespace

// Only references are held; the layout and the state are written during composing, so all five
// objects must outlive the composer.
ReportComposer::ReportComposer(const PreviewProfile &profile, const report::TextMeasurer &measurer, PrintLayout &layout,
                               const UserParams &params, PreviewState &state)
    : m_profile(profile), m_measurer(measurer), m_layout(layout), m_params(params), m_state(state)
{
}

int ReportComposer::number(const QString &key, const QString &value) const
{
    bool ok = false;
    // Trimmed before parsing; any non-integer throws with the key, so one bad value stops the
    // whole composition.
    const int n = value.trimmed().toInt(&ok);
    if (!ok)
        throw LayoutValueError(key, value);
    return n;
}

FontDescription ReportComposer::font(const QString &name, const QString &size, const QString &bold) const
{
    // Only "1" means bold; an empty or other value gives a regular face.
    return FontDescription{name, qreal(pointSizeOfName(size)), bold == u"1"};
}

qreal ReportComposer::textWidth(const FontDescription &font, const QString &text) const
{
    return m_measurer.width(font, text);
}

// The title-memo procedure of the unit names, the record name, the headers and the
// footer caption: placed by the align key, the computed place written back.
Memo ReportComposer::titleMemo(const TitleKeys &k, int extraHeight, double top, bool writeBack)
{
    // The memo always spans the page width and is as high as its font plus extraHeight. Under the
    // automatic aligns it stays at left 0 and is aligned inside that width.
    PrintLayout &L = m_layout;
    const int pageWidth = number(QStringLiteral("pagewidth"), L.pagewidth);
    Memo m;
    m.name = k.name;
    m.text = L.*k.text;
    m.width = pageWidth;
    m.font = font(L.*k.fontName, L.*k.size, L.*k.bold);
    m.whiteFill = true;
    m.height = m_measurer.height(m.font) + extraHeight;
    m.left = 0;
    m.top = top;
    const QString align = TrimBlanks(L.*k.align);
    if (align == Centre) {
        m.hAlign = HAlign::Center;
        if (writeBack)
            L.*k.left = QString::number(RoundToDigits(0, pageWidth / 2.0) - RoundToDigits(0, textWidth(m.font, m.text) / 2.0));
    } else if (align == Left) {
        m.hAlign = HAlign::Left;
        if (writeBack)
            L.*k.left = Zero;
    } else if (align == Right) {
        m.hAlign = HAlign::Right;
        if (writeBack)
            L.*k.left = num(pageWidth - m.width);
    } else if (align == Custom) {
        // Only "自定义" reads the stored top and left. Any unknown align leaves a centred-vertically
        // memo at left 0 with no left written back.
        m.top = number(k.keyPrefix + QStringLiteral("_top"), L.*k.top);
        m.left = number(k.keyPrefix + QStringLiteral("_left"), L.*k.left);
        if (writeBack)
            L.*k.left = num(m.left);
    }
    m.vAlign = VAlign::Center;
    m.autoWidth = true;
    m.wordWrap = true;
    // The top is written back whatever the align, so the layout records where the memo was placed.
    if (writeBack)
        L.*k.top = num(m.top);
    return m;
}

// Unit names, rules, record name and the fixed-content block. The measuring pass makes
// the same walk without a snap and returns the block's bottom.
double ReportComposer::composeTitle(Band &title, const QStringList &allItems, Pass pass)
{
    // The measuring pass skips the custom block position, the spacer, the snap spread, the second
    // record-name rule and the grid settling, so its bottom reflects the automatic flow alone.
    const bool measuring = pass == Pass::Measure;
    PrintLayout &L = m_layout;
    PreviewState &S = m_state;
    const int pageWidth = number(QStringLiteral("pagewidth"), L.pagewidth);
    const int pageHeight = number(QStringLiteral("pageheight"), L.pageheight);
    double y = 0;
    // Counts the title memos actually placed, and BuildReport adds this count to the page line
    // count.
    m_titleLines = 0;

    auto titleLine = [&](int which) {
        const TitleKeys &k = *titleKeys(which);
        // An element with empty text takes no room, and later elements move up into its place.
        if ((L.*k.text).isEmpty())
            return;
        const Memo m = titleMemo(k, 0, y, true);
        y = m.top + m.height;
        ++m_titleLines;
        title.objects.append(m);
    };
    titleLine(0);
    titleLine(1);
    // "0" means no rule; any other value is the rule's thickness. The rule sits 8 below the title
    // so far unless blmc_topline_top places it.
    if (L.blmc_topline != Zero) {
        const int thickness = number(QStringLiteral("blmc_topline"), L.blmc_topline);
        const bool placed = L.blmc_topline_top != Zero;
        const int left = number(QStringLiteral("gdnr_left"), L.gdnr_left);
        const double top = placed ? number(QStringLiteral("blmc_topline_top"), L.blmc_topline_top) : y + 8;
        title.objects.append(Rule{QStringLiteral("blmc_line"), qreal(left), top, qreal(pageWidth), qreal(thickness)});
        // A blank sheet has one rule only.
        if (!measuring && !m_blank && L.blmc_topline_top_d != Zero) {
            // With an explicit top, the second rule is drawn at the same top as the first;
            // otherwise it is drawn 10 below the title rather than 8.
            const double second = placed ? top : y + 10;
            title.objects.append(Rule{QStringLiteral("blmc_line1"), qreal(left), second, qreal(pageWidth), qreal(thickness)});
        }
        // The 16 units of room are taken whether the rule was placed explicitly or not.
        y += 16;
    }
    titleLine(2);
    if (L.gdnr_topline != Zero) {
        const int thickness = number(QStringLiteral("gdnr_topline"), L.gdnr_topline);
        const int left = number(QStringLiteral("gdnr_left"), L.gdnr_left);
        // This rule sits 3 below the record name unless gdnr_topline_top places it, and the block
        // below moves down 8 in either case.
        const double top = L.gdnr_topline_top != Zero ? number(QStringLiteral("gdnr_topline_top"), L.gdnr_topline_top) : y + 3;
        title.objects.append(Rule{QStringLiteral("gdnr_line"), qreal(left), top, qreal(pageWidth), qreal(thickness)});
        y += 8;
    }

    // The fixed-content block.
    const QStringList items = PrintedItems(allItems, m_profile);
    double x = 0;
    // A custom block position is read only when building, and a "0" key keeps the flowed value on
    // that axis.
    if (!measuring && L.gdnr_align == Custom) {
        if (L.gdnr_left != Zero)
            x = number(QStringLiteral("gdnr_left"), L.gdnr_left);
        if (L.gdnr_top != Zero)
            y = number(QStringLiteral("gdnr_top"), L.gdnr_top);
    }
    // Written back before y is rounded, so the layout holds the unrounded flow position.
    L.gdnr_top = num(y);
    L.gdnr_left = num(x);
    y = roundEven(y);
    double bottom = y;

    // With no items to print, the spacer alone fills the space to NextSnapLine. SnapOffset is then
    // zeroed, so no spreading follows.
    if (!measuring && items.isEmpty() && y > 0) {
        // A spacer carries the title down to the chosen grid line.
        Memo spacer;
        spacer.name = QStringLiteral("kbgdnr");
        spacer.width = pageWidth;
        spacer.font = font(L.dwmc_font, L.dwmc_size);
        spacer.top = y;
        // Its height is the snap offset plus 2 when that offset is not negative; otherwise it
        // reaches from y to the next grid line, plus 2.
        spacer.height = (S.SnapOffset >= 0 ? S.SnapOffset : S.NextSnapLine - y) + 2;
        spacer.whiteFill = true;
        title.objects.append(spacer);
        y = S.NextSnapLine;
        S.SnapOffset = 0;
    }

    // The snap offset spread over the lines: p on each, one more (or less) on the first.
    int p = 0;
    int v = 0;
    int w = 0;
    // S.FixedLineCount still holds what the measuring pass counted, the number of fixed-content
    // lines, until it is reset to 1 just below. p is the even share per line, v the remainder, and
    // w the unit step (signed like the offset) given to a line while v lasts.
    if (!measuring && S.SnapOffset != 0) {
        const int n = std::max(1, S.FixedLineCount);
        v = S.SnapOffset % n;
        p = S.SnapOffset / n;
        w = (v > 0 && S.SnapOffset > 0) ? 1 : (v < 0 && S.SnapOffset < 0) ? -1 : 0;
    }
    // A zero snap line turns off the settling of the last item.
    const int snapLine = measuring ? 0 : S.SnapLine;
    S.FixedLineCount = 1;
    const int lineSpace = number(QStringLiteral("gdnr_linespace"), L.gdnr_linespace);
    // Items sit half a line space below the running y.
    const int half = roundEven(lineSpace / 2.0);
    const FontDescription captionFont = font(L.gdnr_font, L.gdnr_size, L.gdnr_bold);
    // Captions take the layout's bold setting; values are never bold.
    const FontDescription valueFont = font(L.gdnr_font, L.gdnr_size);

    for (qsizetype i = 0; i < items.size(); ++i) {
        // An item is parsed without its flag, so that a "WS" item's caption has no "W".
        const QString item = items[i].mid(1);
        const bool last = i + 1 == items.size();
        const QString vars = ItemVarNames(item);
        QString braced = ItemBracedText(item);
        braced.remove(u'{');
        braced.remove(u'}');
        // The value text is the item's braced part with its braces removed.
        const QString caption = worded(ItemCaption(item));
        const double t = half + y + p + w;

        Memo value;
        // Labels end in "_0" and values in "_1", each prefixed by the item's variable names and
        // numbered by the item's index.
        value.name = vars + QStringLiteral("a%1_1").arg(i);
        value.text = m_blank ? QString() : braced;
        value.autoWidth = true;
        value.wordWrap = true;
        // A bad width throws with the whole item line, flag included, as the key.
        value.width = number(items[i], ItemWidth(item));
        value.height = ItemHeight;
        value.top = t;
        value.font = valueFont;
        value.whiteFill = true;
        // Only non-empty values shrink toward ValueFloorPoints; a blank sheet's empty fields keep
        // their font.
        value.shrinkToFit = !braced.isEmpty();
        value.minPointSize = ValueFloorPoints;
        // A field is one line: a value typed in several (remarks, an address) stays on it
        // rather than running over the rows below.
        value.oneLine = true;
        switch (ItemAlignment(item)) {
        case ItemAlign::Justify: value.hAlign = HAlign::Justify; break;
        case ItemAlign::Left: value.hAlign = HAlign::Left; break;
        case ItemAlign::Right: value.hAlign = HAlign::Right; break;
        case ItemAlign::Center: value.hAlign = HAlign::Center; break;
        }

        Memo label;   // the caption, or the suffix when there is no caption
        label.name = vars + QStringLiteral("a%1_0").arg(i);
        label.autoWidth = true;
        label.wordWrap = true;
        label.height = ItemHeight;
        label.top = t;
        label.font = captionFont;
        label.whiteFill = true;

        // Moves to the next line when the next item does not fit after x.
        auto breakBefore = [&](bool widen) {
            const QString next = items[i + 1].mid(1);
            QString nextText = worded(ItemCaption(next));
            if (nextText.isEmpty())
                nextText = worded(ItemSuffix(next));
            Memo probe;
            probe.font = PageFont;
            // The next item needs its caption, or its suffix when it has no caption, measured in
            // PageFont, plus its width. Example: with a page width of 604, x at 500 and a need of
            // 120, it does not fit the 104 left, so the line breaks.
            const double need = report::memoTextWidth(m_measurer, probe, nextText) + number(items[i + 1], ItemWidth(next));
            if (need <= pageWidth - x)
                return;
            // Only caption-first items widen their value to the page edge before the break; suffix
            // items leave it as it is.
            if (widen)
                value.width += pageWidth - x;
            x = number(QStringLiteral("gdnr_left"), L.gdnr_left);
            // The new line's y adds the line space and this line's snap share. w is then set for
            // the next line while any of the remainder v is left.
            y = roundEven(lineSpace) + y + p + w;
            ++S.FixedLineCount;
            if (v > 0 && S.SnapOffset > 0) {
                w = 1;
                --v;
            } else if (v < 0 && S.SnapOffset < 0) {
                w = -1;
                ++v;
            } else {
                w = 0;
            }
        };

        double u = 0;
        if (!caption.isEmpty()) {
            label.text = caption;
            label.left = x;
            // x advances past the caption's drawn width, so the value starts right after the
            // caption.
            x = report::memoTextWidth(m_measurer, label, label.text) + label.left;
            value.left = x;
            x = value.left + value.width;
            if (!last) {
                breakBefore(true);
            } else {
                // The last item's value stretches to the right page edge.
                if (pageWidth - x > 0)
                    value.width += pageWidth - x;
                if (snapLine != 0) {
                    // The last line settles on the grid line.
                    const double q = snapLine - (value.top + value.height);
                    // Example with the snap line at 300 and a value 26 high: a top of 270 gives
                    // q=4 and a new top of 276, while a top of 280 gives q=-6 and a new top of
                    // 286.
                    value.top = q >= 0 ? value.top + q + 2 : value.top - q;
                    label.top = value.top;
                }
            }
            // The underline lies 3 above the label's foot, so for a 26-high item it is 23 below
            // the top.
            u = label.top + label.height - 3;
            // Trims any overrun past the page edge off the value.
            if (pageWidth < x)
                value.width -= x - pageWidth;
            title.objects.append(label);
            title.objects.append(value);
        } else {
            // Without a caption, the value comes first and its suffix follows it as the label.
            value.left = x;
            x = value.left + value.width;
            if (last && pageWidth - x > 0)
                value.width += pageWidth - x;
            label.text = worded(ItemSuffix(item));
            label.left = x;
            u = label.top + label.height - 3;
            x = report::memoTextWidth(m_measurer, label, label.text) + label.left;
            if (!last)
                breakBefore(false);
            title.objects.append(value);
            title.objects.append(label);
        }
        const bool underlined = !m_profile.plainFlags.contains(items[i].front());
        // An underline needs three things: a flag not listed in plainFlags, a '[' in the item, and
        // more than a line space between the underline and the page height.
        if (underlined && pageHeight - u > lineSpace && item.contains(u'['))
            title.objects.append(Rule{vars + QStringLiteral("l_l%1").arg(i), value.left, u, value.width, 1});
        // The bottom follows the last item placed, and the measuring pass returns it to
        // SnapToGrid.
        bottom = u + 3;
    }
    return bottom;
}

void ReportComposer::composePageNumbers(Band &footer)
{
    PrintLayout &L = m_layout;
    const QString style = L.footer_ym_gs;
    // Only styles "1", "2" and "3" draw page numbers; any other value leaves the footer without
    // them.
    if (style != u"1" && style != u"2" && style != u"3")
        return;
    const int pageWidth = number(QStringLiteral("pagewidth"), L.pagewidth);
    const QString place = L.footer_ym_wz;
    // With signatures at every page foot, both corner choices are ignored and the numbers are
    // placed by the footer_ym keys.
    const bool perPage = L.thnr_qm_wz == EveryPageFoot;
    const bool bottomRight = place == u"右下角" && !perPage;
    const bool topRight = place == u"右上角" && !perPage;
    const bool placed = place == Custom || perPage;
    const FontDescription f = font(L.footer_ym_font, L.footer_ym_size, L.footer_ym_bold);
    const int h = m_measurer.height(f);
    const qreal di = textWidth(f, QStringLiteral("第"));
    const qreal spaceDi = textWidth(f, QStringLiteral(" 第"));
    // The room kept for the two "第"-wide words when a corner left edge is worked out.
    const qreal d = 2 * di;
    qreal s = 0;

    auto part = [&](const QString &text, qreal width) {
        Memo m;
        m.text = text;
        m.font = f;
        m.whiteFill = true;
        m.alignRight = true;
        m.height = h + 2;
        m.width = width;
        m.wordWrap = true;
        return m;
    };
    auto ymTop = [&] { return number(QStringLiteral("footer_ym_top"), L.footer_ym_top); };
    // A number 32 wide with its underline, then a word, at footer_ym_top.
    auto numberAndWord = [&](const QString &variable, const QString &lineName, int lineGap, const QString &word,
                             qreal wordWidth) {
        Memo n = part(variable, 32);
        n.hAlign = HAlign::Center;
        n.top = ymTop();
        s += n.width;
        const Rule line{lineName, pageWidth - s - lineGap, ymTop() + n.height + 2, n.width, 1};
        Memo w = part(word, wordWidth);
        w.autoWidth = true;
        w.vAlign = VAlign::Center;
        w.top = ymTop();
        footer.objects << n << line << w;
        return w.width;
    };

    // Style 2 draws "共 m 页" and style 3 draws both parts; read right to left, the pieces spell "第
    // n 页 共 m 页".
    if (style == u"2" || style == u"3") {
        Memo ye = part(QStringLiteral("页"), di + 2);
        ye.autoWidth = true;
        if (bottomRight || topRight) {
            ye.top = bottomRight ? 15 : -915;
            // Writes back the left edge of "共 m 页", a "页" width plus two "第" widths, 4 and the 32
            // of the number short of the page edge.
            L.footer_ym_left = num(pageWidth - ye.width - d - 4 - 32);
        } else if (placed) {
            // A non-zero footer_ym_top moves the word; a non-zero footer_ym_left sets its left as
            // well and writes the left back.
            if (ymTop() != 0)
                ye.top = ymTop();
            const int left = number(QStringLiteral("footer_ym_left"), L.footer_ym_left);
            if (left != 0) {
                ye.left = left;
                ye.top = ymTop();
                L.footer_ym_left = num(ye.left);
            }
        }
        L.footer_ym_top = num(ye.top);
        ye.vAlign = VAlign::Center;
        // Style 2 and 3 start s from this "页". Style 1 starts from zero and adds its "页" further
        // down.
        s = ye.width;
        footer.objects << ye;
        // A blank sheet prints no page count, only the underline and the words.
        s += numberAndWord(m_blank ? QString() : QStringLiteral("[TotalPages#]"), QStringLiteral("footer_ym_l"), 4, QStringLiteral(" 共"), spaceDi + 2);
    }
    if (style == u"3" || style == u"1") {
        Memo ye = part(QStringLiteral("页"), textWidth(f, QStringLiteral("页")) + 2);
        ye.autoWidth = true;
        if (bottomRight || topRight) {
            ye.top = bottomRight ? 15 : -915;
            // Both corners write back the left edge of the whole "第 n 页 共 m 页".
            if (style == u"1")
                L.footer_ym_left = num(pageWidth - ye.width - d - 4 - 32);
            else
                L.footer_ym_left = num(pageWidth - 2 * ye.width - d - 2 * spaceDi - 8 - 64);
        } else if (placed && ymTop() != 0) {
            ye.top = ymTop();
        }
        L.footer_ym_top = num(ye.top);
        ye.vAlign = VAlign::Center;
        s += ye.width;
        footer.objects << ye;
        // The width this call returns is not added to s, because nothing is placed after "第".
        numberAndWord(m_blank ? QString() : QStringLiteral("[Page#]"), QStringLiteral("footer_ym_2"), 7, QStringLiteral("第"), di + 2);
    }
}

void ReportComposer::composeBackground(PageModel &model)
{
    const QString ruling = m_layout.thnr_gs;
    QImage picture;
    // Only these two rulings draw a picture. The file under the program folder is preferred, and
    // the built-in ruling is used when it is missing or does not load.
    if (ruling == u"带虚线" || ruling == u"带实线") {
        const bool dashed = ruling == u"带虚线";
        const QString file = ProgramFolder() + (dashed ? QStringLiteral("sys/xx.jpg") : QStringLiteral("sys/sx.jpg"));
        if (QFileInfo::exists(file))
            picture.load(file);
        if (picture.isNull())
            picture = BuiltInRuling(dashed ? report::PenStyle::Dash : report::PenStyle::Solid);
        // Stretched to the page width; it keeps its own height.
        const int pageWidth = number(QStringLiteral("pagewidth"), m_layout.pagewidth);
        QImage stretched(std::max(1, pageWidth), picture.height(), QImage::Format_RGB32);
        stretched.fill(Qt::white);
        QPainter painter(&stretched);
        painter.drawImage(QRect(0, 0, stretched.width(), stretched.height()), picture);
        painter.end();
        model.background = stretched;
        // The ruling is shifted up by RulingRise relative to the page.
        model.backgroundOffset = QPointF(0, -RulingRise);
    }
    // Any ruling setting other than "空白" is shown and printed, even one that drew no picture.
    model.backgroundVisible = model.backgroundPrintable = ruling != u"空白";
}

double ReportComposer::MeasureTitleBlock()
{
    m_state.FixedLineCount = 1;
    const QString suffix = CategorySuffix(m_params.print_ys, m_layout.lb);
    // Besides returning the bottom, this leaves SignatureLines and FixedLineCount in the state for
    // the building pass; the scratch band is thrown away.
    m_state.SignatureLines = signatureLines(suffix);
    Band scratch;
    return composeTitle(scratch, itemLines(suffix), Pass::Measure);
}

PageModel ReportComposer::AutoArrangeReport(const CompositionSources &sources)
{
    // The order is required: the measure must finish before the snap is stored, and BuildReport
    // then reads the snap and the measured fixed line count from the state.
    const double bottom = MeasureTitleBlock();
    const GridSnap snap = SnapToGrid(m_layout.print_hg, bottom);
    m_state.SnapOffset = snap.offset;
    m_state.SnapLine = snap.line;
    // With no matching grid line there is no next line either, so the spacer has nowhere to carry
    // the title.
    m_state.NextSnapLine = snap.line != 0 ? snap.next : 0;
    return BuildReport(sources);
}

PageModel ReportComposer::Compose(const CompositionSources &sources)
{
    // Outside "自动编排", BuildReport uses whatever snap values the state already holds.
    return m_layout.gdnr_align == AutoArrange ? AutoArrangeReport(sources) : BuildReport(sources);
}

PageModel ReportComposer::BuildReport(const CompositionSources &sources)
{
    PrintLayout &L = m_layout;
    PreviewState &S = m_state;
    PageModel model;
    // A failure left from an earlier build must not survive into this one.
    m_bodyFailure.reset();

    const QString suffix = CategorySuffix(m_params.print_ys, L.lb);
    S.SignatureLines = signatureLines(suffix);
    // The layout margins are multiplied by ten to give the model's millimetre margins.
    model.marginsMm = QMarginsF(L.leftmargin * 10, L.topmargin * 10, L.rightmargin * 10, L.bottommargin * 10);

    composeTitle(model.title, itemLines(suffix), Pass::Build);
    // The title band is as high as the snap line, which is 0 when there is no snap.
    model.title.height = S.SnapLine;
    model.title.stretch = true;
    model.title.whiteFill = true;
    model.pageFooter.whiteFill = true;
    model.pageHeader.stretch = true;

    composeBackground(model);

    // The first page's line count as the settings show it; the body itself fills the
    // lines the pages really hold.
    const int pageWidth = number(QStringLiteral("pagewidth"), L.pagewidth);
    const int pageHeight = number(QStringLiteral("pageheight"), L.pageheight);
    const int lineSpace = number(QStringLiteral("gdnr_linespace"), L.gdnr_linespace);
    const int pitch = bodyPitch();
    const int avail = pageHeight - roundEven(model.title.height) - lineSpace;
    // Example: a page height of 1000, a title of 300 and a line space of 30 leave 670; at a pitch
    // of 40 that is 16.75, rounded to a whole line count. A pitch of at least avail gives 0 lines.
    int lines = pitch < avail ? roundEven(RoundToDigits(0, double(avail) / pitch)) : 0;
    lines = std::max(0, lines);
    m_firstPageLines = lines;
    // The page line count adds the fixed-content lines and the title memos; gdnr_blsy_hs is
    // written back with the fixed lines only.
    S.PageLineCount = lines + S.FixedLineCount + m_titleLines;
    L.gdnr_blsy_hs = QString::number(lines + S.FixedLineCount);

    // The signature block at every page's foot.
    const bool perPage = L.thnr_qm_wz == EveryPageFoot;
    // The signature block is the first footer object placed, and this index finds it again once
    // the body text is known.
    const qsizetype signatureIndex = model.pageFooter.objects.size();
    if (perPage) {
        const int n = int(S.SignatureLines.size());
        // Each signature line takes 38 units. The footer grows by footer_height beyond that.
        model.pageFooter.height = 38 * n + number(QStringLiteral("footer_height"), L.footer_height);
        Memo block;
        block.name = QStringLiteral("Rich2");
        block.width = pageWidth;
        block.height = 38 * n + 2;
        block.lineHeight = 38;
        block.wordWrap = true;
        block.hangingIndent = signatureOffset();
        block.font = font(L.thnr_font, L.thnr_size, L.thnr_bold);
        block.expandVariables = false;
        model.pageFooter.objects.append(block);
        // Set before composePageNumbers and the footer caption read these tops, so both sit below
        // the signature block.
        L.footer_blqm_top = L.footer_ym_top = QString::number(38 * n + 20);
    } else {
        model.pageFooter.height = 0;
    }

    if (!L.header.isEmpty()) {
        const TitleKeys &k = *titleKeys(3);
        const int height = m_measurer.height(font(L.header_font, L.header_size, L.header_bold)) + 2;
        // "1" also puts a copy of the header, with a rule 3 thick below it, into the title band.
        // The copy writes nothing back; only the page-header memo does.
        if (L.header_syxs == u"1") {
            TitleKeys first = k;
            first.name = QStringLiteral("title_header1");
            const Memo m = titleMemo(first, 2, -height - 8, false);
            model.title.objects.append(m);
            model.title.objects.append(Rule{QStringLiteral("title_header1_line"), 0, m.top + m.height + 2, m.width, 3});
        }
        model.pageHeader.objects.append(titleMemo(k, 2, -height - 5, true));
    }

    composePageNumbers(model.pageFooter);

    if (!L.footer_blqmmc.isEmpty())
        model.pageFooter.objects.append(titleMemo(*titleKeys(4), 2, 15, true));

    if (perPage) {
        // The footer rule goes 5 below the signature block, so the block must have been appended
        // first.
        const qreal top = std::get<Memo>(model.pageFooter.objects[signatureIndex]).height + 5;
        model.pageFooter.objects.append(
            Rule{QStringLiteral("footer_line"), qreal(number(QStringLiteral("gdnr_left"), L.gdnr_left)), top, qreal(pageWidth), 2});
    }

    // The body, on the lines the pages hold.
    model.body.pitch = pitch;
    if (m_blank) {
        // A blank sheet fills its body with empty lines and returns; -1 tells composeBlankBody
        // that there is no footer signature block.
        composeBlankBody(model, perPage ? signatureIndex : -1);
        return model;
    }
    const QString style = m_params.print_zwhyys;
    // Any other style value leaves the body with no lines.
    if (style == u"0" || style == u"1" || style == u"2") {
        BodySettings settings = BodySettings::fromLayout(L);
        settings.charsPerLine = S.CharsPerLine;
        settings.signatureLines = S.SignatureLines;
        // The capacity is measured from the model as built so far, which is why the title, the
        // footer and the pitch are all set before the body is laid out.
        const report::BodyCapacity capacity = report::Paginator(m_measurer, sources.values).capacity(model);
        settings.firstPageLines = capacity.firstPage;
        settings.laterPageLines = capacity.laterPage;
        BodyLayout body;
        if (style == u"0")
            body = LayoutBodyPlain(sources.paragraphs, settings, m_measurer, sources.errorLog);
        else if (style == u"1")
            body = LayoutBodyAsPictures(sources.paragraphs, settings, m_measurer, sources.errorLog);
        else
            body = LayoutBodyJustified(sources.paragraphs, settings, m_measurer, sources.errorLog);
        m_bodyFailure = body.failure;
        model.body.lines = body.lines;
        model.body.width = body.lineWidth;
        // With signatures at every page foot, the block shows the body's footer signature lines,
        // one per line.
        if (perPage)
            std::get<Memo>(model.pageFooter.objects[signatureIndex]).text = body.footerSignatureLines.join(u'\n');
    }
    return model;
}

// The fixed-content items: the layout row's list for a network blank sheet, else the
// item file of the layout in use.
QStringList ReportComposer::itemLines(const QString &suffix) const
{
    // A network blank sheet takes its items from the layout row; a standalone blank sheet or a
    // record reads the item file for its category suffix.
    if (m_blank && m_blank->edition == EditionKind::Network)
        return m_layout.gdnr;
    return ReadItemLines(suffix);
}

// The signature lines; where the profile says so, an investigation category's lines
// speak of "调查" in place of "谈话".
QStringList ReportComposer::signatureLines(const QString &suffix) const
{
    QStringList lines = m_blank && m_blank->edition == EditionKind::Network ? m_layout.thnr_qm_nr : ReadSignatureLines(suffix);
    if (m_profile.investigationSignatures && m_layout.lb.contains(QStringLiteral("调查"))) {
        for (QString &line : lines)
            line.replace(QStringLiteral("谈话"), QStringLiteral("调查"));
    }
    return lines;
}

// Where the profile says so, labels speak of the category: "谈话" becomes its word.
QString ReportComposer::worded(const QString &caption) const
{
    // A caption is left as it is unless the profile asks for category wording and the caption
    // holds "谈话".
    if (!m_profile.categoryWordInLabels || !caption.contains(QStringLiteral("谈话")))
        return caption;
    QString text = caption;
    return text.replace(QStringLiteral("谈话"), CategoryWord(m_layout.lb));
}

// The body's line pitch: the layout's spacing (in points) and 11; the standalone blank
// sheet keeps 30 points whatever the layout says.
int ReportComposer::bodyPitch() const
{
    if (m_blank && m_blank->edition == EditionKind::Standalone)
        return 30 + 11;
    // Example: a thnr_linespace of 29 gives a pitch of 40.
    return number(QStringLiteral("thnr_linespace"), m_layout.thnr_linespace) + 11;
}

// How far the lines a long signature line wraps into start right of it, as the rich text
// at the page foot offsets them (in points): the plain body style under a hanging indent
// offsets them by its line spacing, the standalone blank sheet by 30 when the indent
// setting reads "有".
qreal ReportComposer::signatureOffset() const
{
    int points = 0;
    if (m_blank) {
        if (m_blank->edition == EditionKind::Standalone && m_layout.thnr_sj == u"有")
            points = 30;
    } else if (m_params.print_zwhyys == u"0" && m_layout.thnr_sj == u"悬挂缩进") {
        points = number(QStringLiteral("thnr_linespace"), m_layout.thnr_linespace);
    }
    // At 96 units per inch, 30 points become 40 units.
    return points * report::UnitsPerInch / 72.0;
}

// The empty lines of a blank sheet, and its signature lines at every page's foot.
void ReportComposer::composeBlankBody(PageModel &model, qsizetype signatureIndex)
{
    const PrintLayout &L = m_layout;
    const int lineCount = number(QStringLiteral("thnr_hs"), L.thnr_hs);
    // The count comes from BlankBodyLineCount using the sheet's pages, thnr_hs, the measured fixed
    // lines and the signature lines.
    const int n = BlankBodyLineCount(m_blank->pages, lineCount, m_state.FixedLineCount, int(m_state.SignatureLines.size()));
    report::BodyLine empty;
    empty.font = font(L.thnr_font, L.thnr_size, L.thnr_bold);
    // Each blank line holds a single space in the body font, and the lines span the page width.
    empty.text = QStringLiteral(" ");
    model.body.lines = QList<report::BodyLine>(n, empty);
    model.body.width = number(QStringLiteral("pagewidth"), L.pagewidth);
    if (signatureIndex < 0)
        return;
    std::get<Memo>(model.pageFooter.objects[signatureIndex]).text = m_state.SignatureLines.join(u'\n');
}

namespace {

const ReportComposer::TitleKeys *titleKeys(int which)
{
    // Indexed 0 to 4 by the callers: the unit names dwmc and dwmc1, the record name, the header,
    // and the footer caption.
    static const ReportComposer::TitleKeys keys[] = {
        {QStringLiteral("dwmc"), QStringLiteral("dwmc"), &P::dwmc, &P::dwmc_font, &P::dwmc_size, &P::dwmc_bold, &P::dwmc_align, &P::dwmc_left, &P::dwmc_top},
        {QStringLiteral("dwmc1"), QStringLiteral("dwmc1"), &P::dwmc1, &P::dwmc1_font, &P::dwmc1_size, &P::dwmc1_bold, &P::dwmc1_align, &P::dwmc1_left,
         &P::dwmc1_top},
        {QStringLiteral("blmc"), QStringLiteral("blmc"), &P::blmc, &P::blmc_font, &P::blmc_size, &P::blmc_bold, &P::blmc_align, &P::blmc_left, &P::blmc_top},
        {QStringLiteral("header1"), QStringLiteral("header"), &P::header, &P::header_font, &P::header_size, &P::header_bold, &P::header_align,
         &P::header_left, &P::header_top},
        {QStringLiteral("footer_qm1"), QStringLiteral("footer_blqm"), &P::footer_blqmmc, &P::footer_blqm_font, &P::footer_blqm_size, &P::footer_blqm_bold,
         &P::footer_blqm_align, &P::footer_blqm_left, &P::footer_blqm_top},
    };
    return &keys[which];
}

} // namespace

} // namespace bilu
