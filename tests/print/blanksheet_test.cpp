#include "print/composition.h"

#include "platform/report/measurer.h"
#include "platform/report/paginator.h"
#include "platform/report/renderer.h"
#include "print/previewdocument.h"
#include "print/previewprofile.h"
#include "services/printlayoutfiles.h"
#include "services/usersettings.h"

#include "print/previewtest_fixture.h"
#include "support/docx_fixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

using namespace bilu;
using namespace bilu::report;

namespace {

const QString BodySection = QStringLiteral("笔录内容设置");
const QString TitleSection = QStringLiteral("笔录名称设置");

// Items and signature lines that speak of "谈话", as a layout for talks has them.
const QStringList TalkItems = {
    QStringLiteral("SL谈话时间：{[thsj]}-520"),
    QStringLiteral("SL谈话地点：{[thdd]}-520"),
    QStringLiteral("SL被谈话人：{[thdx_xm]}-150"),
    QStringLiteral("SC{[thdx_nl]}岁（谈话时）-100"),
    QStringLiteral("FL不打印：{[thdx_xb]}-60"),
};
const QStringList TalkSignatures = {
    QStringLiteral("以上谈话记录我已看过，和我说的相符。"),
    QStringLiteral("被谈话人（签名）：          年    月    日"),
};

// A blank sheet composed in an edition: the standalone one from the layout files, the
// network one from the layout row, which here carries the same items and signature lines.
struct Sheet
{
    PageModel model;
    QList<DisplayPage> pages;
    PreviewState state;
};

Sheet compose(EditionKind edition, int pages)
{
    const FixedWidthMeasurer measurer;
    LoadLocalSettings(Session().CurrentUserNo);
    PrintLayout &layout = Session().PrintLayout;
    if (edition == EditionKind::Network) {
        layout.gdnr = ReadItemLines(CategorySuffix());
        layout.thnr_qm_nr = ReadSignatureLines(CategorySuffix());
    }
    Sheet sheet;
    ReportComposer composer(BlankPreviewProfile(), measurer, layout, Session().UserParams, sheet.state);
    composer.setBlankSheet(BlankSheet{pages, edition});
    sheet.model = composer.Compose({});
    sheet.pages = Paginator(measurer).paginate(sheet.model);
    return sheet;
}

int bodyLines(const Sheet &sheet)
{
    int n = 0;
    for (const DisplayPage &page : sheet.pages) {
        for (const DisplayItem &item : page.items)
            n += item.kind == DisplayItem::Kind::BodyText;
    }
    return n;
}

QStringList texts(const Sheet &sheet)
{
    QStringList out;
    for (const DisplayItem &item : sheet.pages.first().items) {
        if (item.kind == DisplayItem::Kind::Text)
            out << item.lines.join(u'|');
    }
    return out;
}

QStringList footerMemo(const PageModel &model)
{
    for (const ReportObject &object : model.pageFooter.objects) {
        if (const Memo *m = std::get_if<Memo>(&object); m && m->name == u"Rich2")
            return m->text.isEmpty() ? QStringList() : m->text.split(u'\n');
    }
    return {QStringLiteral("(no signature block)")};
}

} // namespace

TEST(BlankSheet, BodyLineCountAndCategoryWord)
{
    const struct
    {
        int pages, lineCount, fixed, signatures, lines;
    } counts[] = {
        {1, 22, 3, 0, 19},
        {2, 22, 3, 2, 37},
        {2, 20, 3, 2, 35},   // the first page still counts 22
        {1, 22, 12, 11, 0},  // more fixed and signature lines than a page: no body
        {0, 22, 3, 0, 0},
        {200, 22, 3, 4, 22 - 3 + 199 * 22 - 800},
        // Counts no form lets through stay within the pages and lines a sheet can have.
        {-1, 22, 3, 0, 0},
        {std::numeric_limits<int>::min(), 22, 3, 0, 0},
        {std::numeric_limits<int>::min(), 22, 3, std::numeric_limits<int>::min(), 0},
        {std::numeric_limits<int>::max(), 22, 3, 0, 22 - 3 + 199 * 22},
        {2, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, 2 * 1000},
        {1, 22, -5, 0, 22},
    };
    for (const auto &c : counts)
        EXPECT_EQ(BlankBodyLineCount(c.pages, c.lineCount, c.fixed, c.signatures), c.lines) << c.pages << " " << c.lineCount;

    const std::pair<QString, QString> words[] = {
        {QStringLiteral("询问笔录"), QStringLiteral("询问")},     {QStringLiteral("调查询问笔录"), QStringLiteral("询问")},
        {QStringLiteral("讯问笔录"), QStringLiteral("讯问")},     {QStringLiteral("谈话笔录"), QStringLiteral("谈话")},
        {QString(), QString()},                                   {QStringLiteral(" 勘 验笔录 "), QStringLiteral("勘验")},
        {QStringLiteral("笔录"), QString()},                       {QStringLiteral("现场检查记录"), QStringLiteral("记录")},
        {QStringLiteral("问"), QStringLiteral("问")},
    };
    for (const auto &[category, word] : words)
        EXPECT_EQ(CategoryWord(category), word) << qPrintable(category);
}

// The captions take the category's word, the signature lines "调查" where the category
// holds it; values and page numbers stay empty; the body runs the counted empty lines.
TEST(BlankSheet, CaptionsSignaturesAndEmptyFields)
{
    test::PreviewFixture f;
    f.setItems(TalkItems);
    f.setSignatures(TalkSignatures);
    f.setLayout(BodySection, QStringLiteral("thnr_qm_wz"), QStringLiteral("每页尾部"));
    f.setLayout(QStringLiteral("笔录规定内容设置"), QStringLiteral("gdnr_align"), QStringLiteral("居左"));
    const struct
    {
        QString category;
        QString time, person, suffix, signature;
    } rows[] = {
        {QStringLiteral("询问笔录"), QStringLiteral("询问时间："), QStringLiteral("被询问人："), QStringLiteral("岁（询问时）"),
         QStringLiteral("被谈话人（签名）：")},
        {QStringLiteral("调查询问笔录"), QStringLiteral("询问时间："), QStringLiteral("被询问人："), QStringLiteral("岁（询问时）"),
         QStringLiteral("被调查人（签名）：")},
        {QStringLiteral("谈话笔录"), QStringLiteral("谈话时间："), QStringLiteral("被谈话人："), QStringLiteral("岁（谈话时）"),
         QStringLiteral("被谈话人（签名）：")},
        {QString(), QStringLiteral("时间："), QStringLiteral("被人："), QStringLiteral("岁（时）"), QStringLiteral("被谈话人（签名）：")},
    };
    for (EditionKind edition : {EditionKind::Network, EditionKind::Standalone}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(qPrintable(row.category + (edition == EditionKind::Network ? QStringLiteral(" network") : QStringLiteral(" standalone"))));
            Session().PrintLayout.lb = row.category;
            const Sheet sheet = compose(edition, 1);
            const QStringList shown = texts(sheet);
            for (const QString &caption : {row.time, row.person, row.suffix})
                EXPECT_TRUE(shown.contains(caption)) << qPrintable(caption + u'\n' + shown.join(u'\n'));
            EXPECT_FALSE(shown.join(QString()).contains(QStringLiteral("不打印")));
            EXPECT_TRUE(footerMemo(sheet.model).value(1).startsWith(row.signature)) << qPrintable(footerMemo(sheet.model).join(u'\n'));
            EXPECT_EQ(sheet.state.FixedLineCount, 3);
            EXPECT_EQ(bodyLines(sheet), 22 - 3 - 2);
        }
    }

    // Every value field is there, empty, with its underline; the page numbers are empty
    // fields between their words (style 3: "第 _ 页 共 _ 页").
    Session().PrintLayout.lb = QStringLiteral("询问笔录");
    const Sheet sheet = compose(EditionKind::Standalone, 1);
    int values = 0;
    int underlines = 0;
    for (const DisplayItem &item : sheet.pages.first().items) {
        if (item.name.contains(QRegularExpression(QStringLiteral("a\\d+_1$")))) {
            ++values;
            EXPECT_TRUE(item.lines.join(QString()).isEmpty()) << qPrintable(item.name);
        }
        underlines += item.kind == DisplayItem::Kind::Rule && item.name.contains(QStringLiteral("l_l"));
    }
    EXPECT_EQ(values, 4);
    EXPECT_EQ(underlines, 4);
    const QString all = texts(sheet).join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("第")) && all.contains(QStringLiteral(" 共"))) << qPrintable(all);
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("^\\d+$"), QRegularExpression::MultilineOption)));
}

// The standalone sheet keeps 30 points between body lines whatever the layout says; the
// network sheet takes the layout's spacing. Signatures at the last page's foot are not
// printed but still counted on every page; a second rule above the title is never drawn.
TEST(BlankSheet, SpacingLastPageSignaturesAndOneRule)
{
    test::PreviewFixture f;
    f.setLayout(BodySection, QStringLiteral("thnr_linespace"), QStringLiteral("40"));
    f.setLayout(TitleSection, QStringLiteral("blmc_topline"), QStringLiteral("2"));
    f.setLayout(TitleSection, QStringLiteral("blmc_topline_top_d"), QStringLiteral("1"));
    f.setSignatures({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    Session().PrintLayout.lb = QStringLiteral("调查询问笔录");
    const Sheet standalone = compose(EditionKind::Standalone, 2);
    const Sheet network = compose(EditionKind::Network, 2);
    EXPECT_EQ(standalone.model.body.pitch, 41);
    EXPECT_EQ(network.model.body.pitch, 51);
    for (const Sheet *sheet : {&standalone, &network}) {
        EXPECT_EQ(footerMemo(sheet->model), QStringList{QStringLiteral("(no signature block)")});
        EXPECT_EQ(bodyLines(*sheet), 22 - sheet->state.FixedLineCount + 22 - 3 * 2);
        const QString dump = dumpDisplayPages(sheet->pages);
        EXPECT_TRUE(dump.contains(QStringLiteral("\"blmc_line\"")));
        EXPECT_FALSE(dump.contains(QStringLiteral("blmc_line1")));
    }
}

// A network sheet before any layout row was found has neither items nor signature lines.
TEST(BlankSheet, NetworkWithoutALayoutRow)
{
    test::PreviewFixture f;
    const FixedWidthMeasurer measurer;
    LoadLocalSettings(Session().CurrentUserNo);
    PrintLayout layout = Session().PrintLayout;
    layout.gdnr.clear();
    layout.thnr_qm_nr.clear();
    layout.thnr_qm_wz = QStringLiteral("每页尾部");
    PreviewState state;
    ReportComposer composer(BlankPreviewProfile(), measurer, layout, Session().UserParams, state);
    composer.setBlankSheet(BlankSheet{1, EditionKind::Network});
    const PageModel model = composer.Compose({});
    EXPECT_EQ(state.FixedLineCount, 1);
    EXPECT_TRUE(state.SignatureLines.isEmpty());
    EXPECT_EQ(model.body.lines.size(), 21);
    EXPECT_TRUE(footerMemo(model).isEmpty());
}

// Reviewed dumps of a one-page and a three-page sheet in each edition, and the PDF of one:
// its captions are printed, its values and page numbers are not.
TEST(BlankSheet, GoldenSheetsAndTheirPdf)
{
    test::PreviewFixture f;
    Session().PrintLayout.lb = QStringLiteral("调查询问笔录");
    for (EditionKind edition : {EditionKind::Network, EditionKind::Standalone}) {
        for (int pages : {1, 3}) {
            const Sheet sheet = compose(edition, pages);
            EXPECT_EQ(sheet.pages.size(), pages);
            test::ExpectGolden(QStringLiteral("blank_%1_%2.dump")
                                   .arg(edition == EditionKind::Network ? QStringLiteral("network") : QStringLiteral("standalone"))
                                   .arg(pages),
                               dumpDisplayPages(sheet.pages));
        }
    }

    // Through the preview document, as the window opens it, with the real fonts.
    const QtTextMeasurer measurer;
    PreviewDocument document(BlankPreviewProfile(), {}, measurer, BlankSheet{3, EditionKind::Standalone});
    document.open();
    ASSERT_EQ(document.pages().size(), 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("blank.pdf"));
    writePdf(pdf, document.pages());
    QString text = test::PdfText(pdf);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const char *caption : {"时间：", "地点：", "询问人：", "被询问人：", "身份证件号码：", "共"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d")))) << qPrintable(text);
}

// A signature line too long for the page foot wraps, and the lines it wraps into start as
// far right as the rich text there offsets them: 30 points on a standalone blank sheet whose
// indent setting reads "有", the line spacing under a hanging indent in the plain body style,
// nothing otherwise.
TEST(BlankSheet, LongSignatureLinesWrapByTheirOffset)
{
    const QString longLine = QStringLiteral("以上笔录我已看过，与我所说的相符，记录人已向我宣读，我确认无误并逐页签名捺印。本人对此无异议。被询问人（签名）：");
    const struct
    {
        const char *what;
        std::optional<EditionKind> blank; // none: a record
        const char16_t *indent;           // thnr_sj
        const char *style;                // print_zwhyys of a record
        qreal offset;                     // report units
    } rows[] = {
        {"standalone blank, 有", EditionKind::Standalone, u"有", "2", 40},
        {"standalone blank, 悬挂缩进", EditionKind::Standalone, u"悬挂缩进", "2", 0},
        {"network blank, 有", EditionKind::Network, u"有", "2", 0},
        {"plain record, 悬挂缩进", std::nullopt, u"悬挂缩进", "0", 29 * 96 / 72.0},
        {"plain record, 有", std::nullopt, u"有", "0", 0},
        {"justified record, 悬挂缩进", std::nullopt, u"悬挂缩进", "2", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        test::PreviewFixture f;
        f.setSignatures({QStringLiteral("询问人（签名）："), longLine});
        f.setLayout(BodySection, QStringLiteral("thnr_qm_wz"), QStringLiteral("每页尾部"));
        f.setLayout(BodySection, QStringLiteral("thnr_sj"), QString::fromUtf16(row.indent));
        f.setLayout(BodySection, QStringLiteral("thnr_linespace"), QStringLiteral("29"));
        f.setUnitInfo(QStringLiteral("print_zwhyys"), QString::fromLatin1(row.style));
        QList<DisplayPage> pages;
        const FixedWidthMeasurer measurer;
        if (row.blank) {
            pages = compose(*row.blank, 1).pages;
        } else {
            PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
            document.open();
            pages = document.pages();
        }
        ASSERT_FALSE(pages.isEmpty());
        const auto block = std::find_if(pages.first().items.cbegin(), pages.first().items.cend(),
                                        [](const DisplayItem &item) { return item.name == u"Rich2"; });
        ASSERT_NE(block, pages.first().items.cend());
        // The font's cell is 21.33 units wide: 28 characters fill the 600 units of the
        // first line, fewer the wrapped one.
        QStringList expected{QStringLiteral("询问人（签名）："), longLine.left(28)};
        for (qsizetype at = 28, n = int((600 - row.offset) / (16 * 96 / 72.0)); at < longLine.size(); at += n)
            expected.append(longLine.mid(at, n));
        EXPECT_EQ(block->lines, expected);
        EXPECT_EQ(expected.size(), row.offset == 0 ? 3 : 4);
        EXPECT_EQ(block->lineIndents, row.offset == 0 ? QList<qreal>() : QList<qreal>({0, 0, row.offset, row.offset}));
        if (row.offset != 0) {
            const QString indents = QStringLiteral(" indent=0.00,0.00,%1,%1 ").arg(row.offset, 0, 'f', 2);
            EXPECT_TRUE(dumpDisplayPage(pages.first()).contains(indents));
        }
    }
}
