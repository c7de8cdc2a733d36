/*
 * Tests for the report layout and output code: `Paginator` turns a `PageModel` of bands (title,
 * page header, page footer) and flowing body lines into `DisplayPage`s, and the renderer draws
 * those pages to images, PDF files and a printer. Layout tests use `FixedWidthMeasurer`, so every
 * expected position can be worked out by hand from glyph widths, with positions given in absolute
 * report units from the paper's corner. An optional `ValueProvider` supplies memo variables.
 * Renderer tests build `DisplayPage`s directly and check pixels, or the text `pdftotext` reads
 * back from the PDF.
 */
#include "core/error.h"
#include "platform/report/paginator.h"
#include "platform/report/renderer.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace bilu::report;

namespace {

// A4 with margins of 28, 37, 22 and 31 mm: 604.72 x 865.51 report units of printable area.
const FixedWidthMeasurer measurer;   // 16 points: 21 units a Chinese character, 10.5 an ASCII one
// Top-left corner of the printable area: the left margin of 28 mm and the top margin of 37 mm in
// report units. Band objects are offset from here.
const QPointF origin(28 * UnitsPerMm, 37 * UnitsPerMm);

// Every test memo starts in 宋体 at 16 points, not bold, with each layout flag left at its default;
// tests set flags on the returned copy.
Memo memo(const QString &text, qreal left, qreal top, qreal width, qreal height)
{
    Memo m;
    m.text = text;
    m.left = left;
    m.top = top;
    m.width = width;
    m.height = height;
    m.font = FontDescription{QStringLiteral("宋体"), 16, false};
    return m;
}

// Body lines use 仿宋 at 16 points, so one Chinese character takes 21 units with the fixed measurer.
BodyLine textLine(const QString &text)
{
    BodyLine line;
    line.text = text;
    line.font = FontDescription{QStringLiteral("仿宋"), 16, false};
    return line;
}

// Returns the first item with a matching name, or nullptr when the page has none.
const DisplayItem *find(const DisplayPage &page, const QString &name)
{
    for (const DisplayItem &item : page.items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

} // namespace

// The memos are listed right to left: each right-aligned memo is placed against the left edge of
// the one made before it. The first made therefore lands at the band's right edge.
TEST(Report, RightAlignedObjectsStackFromTheBandsRightEdge)
{
    // Made in this order, the page-number memos read "第 1 页 共 3 页" from left to right.
    PageModel model;
    const struct
    {
        const char *text;
        bool autoWidth;
    } parts[] = {{"页", true}, {"[TotalPages#]", false}, {" 共", true}, {"页", true}, {"[Page#]", false}, {"第", true}};
    for (const auto &part : parts) {
        Memo m = memo(QString::fromUtf8(part.text), 0, 15, 32, 23);
        m.name = QString::fromUtf8(part.text);
        m.alignRight = true;
        m.autoWidth = part.autoWidth;
        model.pageFooter.objects.append(m);
    }
    model.pageFooter.objects.append(memo(QStringLiteral("签名"), 7, 15, 50, 23));   // not aligned: stays
    model.pageFooter.height = 40;
    model.body.lines = QList<BodyLine>(45, textLine(QStringLiteral("正文")));

    const QList<DisplayPage> pages = Paginator(measurer).paginate(model);
    ASSERT_EQ(pages.size(), 3);
    QList<DisplayItem> items = pages[0].items;
    // Keeps only the right-aligned text memos; the fixed 签名 memo is checked separately below.
    items.removeIf([](const DisplayItem &i) { return i.kind != DisplayItem::Kind::Text || i.lines.first() == u"签名"; });
    std::sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.rect.left() < b.rect.left(); });
    QStringList texts;
    for (const DisplayItem &i : items)
        texts.append(i.lines.join(QString()));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("第"), QStringLiteral("1"), QStringLiteral("页"), QStringLiteral(" 共"),
                                  QStringLiteral("3"), QStringLiteral("页")}));
    // Widths: auto-width memos take their text and both gaps (页 21 + 4), the others keep 32.
    const qreal right = origin.x() + (210 - 28 - 22) * UnitsPerMm;
    EXPECT_NEAR(items.last().rect.right(), right, 0.01);
    EXPECT_NEAR(items.last().rect.width(), 25, 0.01);
    EXPECT_NEAR(items[4].rect.width(), 32, 0.01);
    EXPECT_NEAR(items[3].rect.width(), 10.5 + 21 + 4, 0.01);
    // Sum of widths from the right: 页 25, total 32, " 共" 35.5, 页 25, page 32, 第 25, giving 174.5
    // units in all.
    EXPECT_NEAR(items.first().rect.left(), right - 25 - 32 - 35.5 - 25 - 32 - 25, 0.01);
    // Stacked memos touch, with no gap between one memo's right edge and the next memo's left
    // edge.
    for (qsizetype i = 1; i < items.size(); ++i)
        EXPECT_NEAR(items[i].rect.left(), items[i - 1].rect.right(), 0.01);
    const DisplayItem *fixed = nullptr;
    for (const DisplayItem &i : pages[0].items)
        if (i.lines.value(0) == u"签名")
            fixed = &i;
    ASSERT_TRUE(fixed);
    // A memo without alignRight keeps its own left of 7 from the origin.
    EXPECT_NEAR(fixed->rect.left(), origin.x() + 7, 0.01);
}

// A negative top moves an object up from its band's top. A title object at -30 lands 30 units
// above the printable area.
TEST(Report, NegativeTopsPrintAboveTheirBand)
{
    PageModel model;
    Memo header = memo(QStringLiteral("续页"), 0, -30, 100, 22);
    header.name = QStringLiteral("title_header1");
    model.title.objects.append(header);
    model.title.height = 50;
    Memo number = memo(QStringLiteral("[Page#]"), 0, -915, 32, 22);
    number.name = QStringLiteral("number");
    model.pageFooter.objects.append(number);
    model.pageFooter.height = 40;
    const DisplayPage page = Paginator(measurer).paginate(model).first();
    EXPECT_NEAR(find(page, QStringLiteral("title_header1"))->rect.top(), origin.y() - 30, 0.01);
    // The footer band sits at the bottom of the printable area: origin.y + 865.51 - 40. So -915
    // puts the number 89.49 units above origin.y.
    const qreal footerTop = origin.y() + model.printableSize().height() - 40;
    EXPECT_NEAR(find(page, QStringLiteral("number"))->rect.top(), footerTop - 915, 0.01);
    EXPECT_LT(find(page, QStringLiteral("number"))->rect.top(), origin.y());   // lifted to the top of the page
}

TEST(Report, StretchingBandsAndMemos)
{
    for (bool stretch : {false, true}) {
        PageModel model;
        model.title.height = 10;
        model.title.stretch = stretch;
        // A width of 67 holds three 21-unit characters plus 4 units of gap, so seven characters
        // wrap as 3, 3 and 1.
        Memo wrapped = memo(QStringLiteral("一二三四五六七"), 0, 50, 3 * 21 + 4, 30);
        wrapped.name = QStringLiteral("wrapped");
        wrapped.wordWrap = true;
        wrapped.stretch = true;
        model.title.objects.append(wrapped);
        model.body.lines = {textLine(QStringLiteral("正文"))};
        const DisplayPage page = Paginator(measurer).paginate(model).first();
        const DisplayItem *m = find(page, QStringLiteral("wrapped"));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->lines, (QStringList{QStringLiteral("一二三"), QStringLiteral("四五六"), QStringLiteral("七")}));
        // Three lines of 21 units plus 2 units of gap give 65. With stretch set, the memo grows
        // from its given height of 30 to this.
        EXPECT_NEAR(m->rect.height(), 3 * 21 + 2, 0.01);
        const DisplayItem &body = page.items.last();
        EXPECT_EQ(body.kind, DisplayItem::Kind::BodyText);
        // A stretching band grows to the bottom of its lowest object (50 + 65).
        EXPECT_NEAR(body.rect.top(), origin.y() + (stretch ? 115 : 10), 0.01);
    }
}

// autoWidth replaces the given width with the text's width plus 4. shrinkToFit lowers the point
// size until the text fits the width, and minPointSize stops it lower down.
TEST(Report, AutoWidthAndShrinkToFitWithAFloor)
{
    PageModel model;
    Memo autoWidth = memo(QStringLiteral("ab中"), 5, 0, 10, 22);
    autoWidth.name = QStringLiteral("auto");
    autoWidth.autoWidth = true;
    Memo shrink = memo(QStringLiteral("中中中中"), 0, 30, 50, 22);
    shrink.name = QStringLiteral("shrink");
    shrink.shrinkToFit = true;
    Memo floor = shrink;
    floor.name = QStringLiteral("floor");
    floor.minPointSize = 10;
    Memo none = memo(QString(), 0, 60, 0, 22);   // no text, no width: nothing loops
    none.name = QStringLiteral("none");
    none.shrinkToFit = true;
    model.title.objects = {autoWidth, shrink, floor, none};
    const DisplayPage page = Paginator(measurer).paginate(model).first();
    EXPECT_NEAR(find(page, QStringLiteral("auto"))->rect.width(), 10.5 * 2 + 21 + 4, 0.01);
    // At 9 points a character is 21 × 9 / 16 = 11.81 units, and 4 × 11.81 + 4 = 51.25 overflows
    // 50; 8 points is the largest size that fits.
    EXPECT_EQ(find(page, QStringLiteral("shrink"))->font.pointSize, 8);   // 4 x 11 + 4 fits 50
    // The floor holds at 10 points even though the text still overflows 50 there.
    EXPECT_EQ(find(page, QStringLiteral("floor"))->font.pointSize, 10);
    // An empty memo of width zero goes down to 1 point and stops there, rather than shrinking
    // without end.
    EXPECT_EQ(find(page, QStringLiteral("none"))->font.pointSize, 1);
}

// Bracketed names are matched without regard to case. Page variables take the page number and page
// count passed in; any other name asks the ValueProvider and prints empty when it has no value.
TEST(Report, VariablesAreSubstitutedNeverEvaluated)
{
    const ValueProvider values = [](const QString &name) -> std::optional<QString> {
        if (name == u"xm")
            return QStringLiteral("张三[Page#]");
        return std::nullopt;
    };
    const struct
    {
        const char *text, *expanded;
    } rows[] = {
        {"第[Page#]页共[TotalPages#]页", "第2页共7页"},
        {"[page#]/[TOTALPAGES#]", "2/7"},
        {"姓名：[xm]", "姓名：张三[Page#]"},       // a value is not scanned again
        {"[1+1][Date][unknown]", ""},             // unknown names print empty
        {"[未闭合", "[未闭合"},
        {"a]b[c", "a]b[c"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(expandVariables(QString::fromUtf8(row.text), 2, 7, values), QString::fromUtf8(row.expanded)) << row.text;

    PageModel model;
    Memo m = memo(QStringLiteral("[Page#]/[TotalPages#]"), 0, 0, 100, 22);
    m.name = QStringLiteral("n");
    model.pageHeader.objects.append(m);
    model.pageHeader.height = 30;
    Memo literal = m;
    literal.name = QStringLiteral("literal");
    // With expandVariables off, the memo prints its brackets as typed.
    literal.expandVariables = false;
    model.pageHeader.objects.append(literal);
    // Sixty lines of body need three pages. The page header band is left out on page 1, so the
    // expanded header is checked only on pages 2 and 3.
    model.body.lines = QList<BodyLine>(60, textLine(QStringLiteral("正文")));
    const QList<DisplayPage> pages = Paginator(measurer, values).paginate(model);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(find(pages[0], QStringLiteral("n")), nullptr);   // no page header on the first page
    EXPECT_EQ(find(pages[1], QStringLiteral("n"))->lines, QStringList{QStringLiteral("2/3")});
    EXPECT_EQ(find(pages[2], QStringLiteral("n"))->lines, QStringList{QStringLiteral("3/3")});
    EXPECT_EQ(find(pages[2], QStringLiteral("literal"))->lines, QStringList{QStringLiteral("[Page#]/[TotalPages#]")});
}

// A one-line memo shows the line breaks of its text and values as spaces, on its one line.
TEST(Report, AOneLineMemoKeepsAValueOfSeveralLinesOnItsLine)
{
    const ValueProvider values = [](const QString &) -> std::optional<QString> {
        return QStringLiteral("现场已拍照。\r\n已贴封条。\n完");
    };
    PageModel model;
    Memo field = memo(QStringLiteral("[qt]"), 0, 0, 100, 22);
    field.name = QStringLiteral("field");
    field.autoWidth = true;
    // oneLine turns each line break, "\r\n" as well as "\n", into one space. The copy without
    // oneLine keeps three lines.
    field.oneLine = true;
    Memo lines = field;
    lines.name = QStringLiteral("lines");
    lines.oneLine = false;
    model.title.objects = {field, lines};
    const DisplayPage page = Paginator(measurer, values).paginate(model).first();
    EXPECT_EQ(find(page, QStringLiteral("field"))->lines, QStringList{QStringLiteral("现场已拍照。 已贴封条。 完")});
    EXPECT_EQ(find(page, QStringLiteral("lines"))->lines.size(), 3);
}

// Every body line is a picture 40 units high (the pitch). The title, page header and footer bands
// take space from the 865.51-unit printable height.
TEST(Report, BodyFlowsBetweenTheBandsAtItsPitch)
{
    PageModel model;
    model.title.height = 100;
    model.pageHeader.height = 30;
    model.pageFooter.height = 40;
    model.body.pitch = 40;
    model.body.width = 588;
    for (int i = 0; i < 50; ++i) {
        BodyLine line = textLine(QString::number(i));
        line.kind = BodyLine::Kind::Picture;
        line.rule = true;
        line.pictureWidth = 604;
        model.body.lines.append(line);
    }
    const Paginator paginator(measurer);
    // 865.51 - 40 = 825.51 for the bands and the body: 18 lines under the title, 19 under the header.
    const BodyCapacity capacity = paginator.capacity(model);
    EXPECT_EQ(capacity.firstPage, 18);
    EXPECT_EQ(capacity.laterPage, 19);
    const QList<DisplayPage> pages = paginator.paginate(model);
    ASSERT_EQ(pages.size(), 3);
    QList<QList<const DisplayItem *>> lines(3);
    for (int p = 0; p < 3; ++p) {
        for (const DisplayItem &item : pages[p].items)
            if (item.kind == DisplayItem::Kind::BodyPicture)
                lines[p].append(&item);
    }
    EXPECT_EQ(lines[0].size(), 18);
    EXPECT_EQ(lines[1].size(), 19);
    EXPECT_EQ(lines[2].size(), 13);
    EXPECT_EQ(lines[1].first()->text, QStringLiteral("18"));
    // The first cell runs from 100 to 140 under the title; the picture sits at the cell's bottom.
    EXPECT_NEAR(lines[0].first()->rect.bottom(), origin.y() + 100 + 40, 0.01);   // picture at the cell's foot
    // Page 2 has no title, so its body starts right under the 30-unit page header.
    EXPECT_NEAR(lines[1].first()->rect.top(), origin.y() + 30, 0.01);
    // The last line a page holds has no rule; the short last page keeps its rules.
    EXPECT_FALSE(lines[0].last()->rule);
    // The line before a full page's last line keeps its rule.
    EXPECT_TRUE(lines[0][16]->rule);
    EXPECT_FALSE(lines[1].last()->rule);
    EXPECT_TRUE(lines[2].last()->rule);
    // The last page knows its own number and the total count, which the page variables use.
    EXPECT_EQ(pages[2].number, 3);
    EXPECT_EQ(pages[2].count, 3);
}

// backgroundVisible controls the preview and backgroundPrintable controls print. At 96 dpi one
// report unit is one pixel, so the 20-unit square at (50,50) covers pixel (60,60). At 192 dpi the
// same point is pixel (120,120).
TEST(Report, BackgroundIsShownOrPrintedAsAsked)
{
    DisplayPage page;
    page.paperSize = QSizeF(200, 200);
    page.printableRect = QRectF(0, 0, 200, 200);
    page.background = QImage(20, 20, QImage::Format_RGB32);
    page.background.fill(Qt::black);
    page.backgroundPos = QPointF(50, 50);
    page.backgroundVisible = false;
    page.backgroundPrintable = true;
    EXPECT_EQ(renderPageImage(page, 96, RenderTarget::Preview).pixelColor(60, 60), QColor(Qt::white));
    EXPECT_EQ(renderPageImage(page, 96, RenderTarget::Print).pixelColor(60, 60), QColor(Qt::black));
    EXPECT_EQ(renderPageImage(page, 192, RenderTarget::Print).pixelColor(120, 120), QColor(Qt::black));

    // Text and rules draw dark pixels where the page puts them, in the installed fonts.
    DisplayItem text;
    text.kind = DisplayItem::Kind::Text;
    text.rect = QRectF(10, 10, 100, 30);
    text.font = FontDescription{QStringLiteral("黑体"), 16, true};
    text.lines = {QStringLiteral("国")};
    page.items = {text};
    const QImage image = renderPageImage(page, 96, RenderTarget::Preview);
    // Counts dark pixels in the 30×30 square at the item's top-left corner. More than 40 shows
    // that a bold glyph was drawn there, not just a stray mark.
    int dark = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 40; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 40);
}

// After the write into a directory that does not exist throws, only a.pdf is in the folder: the
// failed write leaves no partial file.
TEST(Report, PdfIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    DisplayPage page;
    page.paperSize = QSizeF(210, 297) * UnitsPerMm;
    page.printableRect = QRectF(QPointF(), page.paperSize);
    const QString path = dir.filePath(QStringLiteral("a.pdf"));
    writePdf(path, {page, page}, QStringLiteral("笔录"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    EXPECT_THROW(writePdf(dir.filePath(QStringLiteral("missing/b.pdf")), {page}), bilu::Error);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.pdf")});
}

TEST(Report, PrinterGetsThePagesAskedFor)
{
    // No printer here: the printer's own PDF output stands for paper.
    QTemporaryDir dir;
    DisplayPage page;
    page.paperSize = QSizeF(210, 297) * UnitsPerMm;
    page.printableRect = QRectF(QPointF(), page.paperSize);
    QList<DisplayPage> pages(5, page);
    for (int i = 0; i < 5; ++i) {
        DisplayItem text;
        text.kind = DisplayItem::Kind::Text;
        text.rect = QRectF(100, 100, 300, 30);
        text.font = FontDescription{QStringLiteral("宋体"), 16, false};
        text.lines = {QStringLiteral("page %1").arg(i + 1)};
        pages[i].items = {text};
    }
    const struct
    {
        int from, to;
        QString text;
    } rows[] = {{2, 3, QStringLiteral("page 2\fpage 3\f")},
                {0, 0, QStringLiteral("page 1\fpage 2\fpage 3\fpage 4\fpage 5\f")},
                {4, 9, QStringLiteral("page 4\fpage 5\f")}};
    for (const auto &row : rows) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputFileName(path);
        printPages(printer, pages, row.from, row.to);
        QProcess text;
        // pdftotext writes to standard output when given "-" and ends each page with a form feed.
        // The test strips newlines so each page reads "page N\f".
        text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).remove(u'\n'), row.text);
    }
}

// Real font measurement at 96 dpi: two CJK characters come within half a unit of two ems. Height
// and average character width come back as whole units.
TEST(Report, QtMeasurerUsesTheMappedFamiliesAtNinetySixDpi)
{
    const QtTextMeasurer m;
    const FontDescription fangsong{QStringLiteral("仿宋"), 16, false};
    EXPECT_NEAR(m.width(fangsong, QStringLiteral("中国")), 2 * fangsong.emUnits(), 0.5);
    EXPECT_EQ(m.height(fangsong), 21);
    EXPECT_EQ(m.averageCharWidth(fangsong), 10);
    EXPECT_NEAR(m.cellAdvance(fangsong, u" "), fangsong.emUnits() / 2, 0.01);
    EXPECT_LT(m.width(fangsong, QStringLiteral("abc")), m.width(fangsong, QStringLiteral("中国人")));
    // Twice the size, twice the width.
    const FontDescription big{QStringLiteral("黑体"), 32, true};
    // Width scales with point size: 黑体 bold at 32 points measures twice its width at 16.
    EXPECT_NEAR(m.width(big, QStringLiteral("中")), 2 * m.width(FontDescription{QStringLiteral("黑体"), 16, true}, QStringLiteral("中")), 0.5);
}

TEST(Report, HalfWidthCharactersOfABodyLineKeepTheirHalfCells)
{
    // The installed face's Latin glyphs are proportional; a body line places each one in
    // its half cell, as the fixed-pitch faces the layouts count with do, so a line of them
    // reaches the edge exactly (and a narrow "l" still takes half a cell).
    const FontDescription fangsong{QStringLiteral("仿宋"), 16, false};
    // Each of the 56 characters gets a half-em cell, so the line is 56 × half wide and exactly
    // fills the item's rect.
    const qreal half = fangsong.emUnits() / 2;
    for (const QChar c : {u'l', u'8', u'W'}) {
        SCOPED_TRACE(std::string(1, char(c.unicode())));
        DisplayPage page;
        page.paperSize = QSizeF(700, 100);
        page.printableRect = QRectF(0, 0, 700, 100);
        DisplayItem item;
        item.kind = DisplayItem::Kind::BodyText;
        item.font = fangsong;
        item.text = QString(56, c);
        item.rect = QRectF(40, 20, 56 * half, 40);
        page.items.append(item);
        const QImage image = renderPageImage(page).convertToFormat(QImage::Format_Grayscale8);

        // The ink of each column band of one half cell: every glyph inks its own band.
        int inkedCells = 0;
        for (int cell = 0; cell < 56; ++cell) {
            bool inked = false;
            // Only the middle 60% of each cell is sampled, from 0.2 to 0.8 of its width. Ink that
            // spills from a neighbouring glyph near a cell border is not counted, so a missing
            // glyph shows as an empty band. ceil and floor keep the sampled columns inside that
            // middle part.
            const int from = int(std::ceil(40 + (cell + 0.2) * half));
            const int to = int(std::floor(40 + (cell + 0.8) * half));
            for (int x = from; x <= to && !inked; ++x)
                for (int y = 20; y < 60 && !inked; ++y)
                    inked = qGray(image.pixel(x, y)) < 128;
            inkedCells += inked;
        }
        EXPECT_EQ(inkedCells, 56);
        // Nothing far past the line's end.
        for (int x = int(40 + 56 * half + half / 2) + 1; x < 700; ++x)
            for (int y = 20; y < 60; ++y)
                ASSERT_GE(qGray(image.pixel(x, y)), 128) << x;
    }
}
