#include "print/composition.h"

#include "platform/report/measurer.h"
#include "print/previewdocument.h"
#include "print/previewprofile.h"

#include "print/previewtest_fixture.h"

#include <gtest/gtest.h>

using namespace bilu;
using namespace bilu::report;

namespace {

const QString UnitSection = QStringLiteral("单位名称设置");
const QString TitleSection = QStringLiteral("笔录名称设置");
const QString ItemSection = QStringLiteral("笔录规定内容设置");
const QString BodySection = QStringLiteral("笔录内容设置");
const QString HeaderSection = QStringLiteral("页眉设置");
const QString FooterSection = QStringLiteral("页脚设置");

QString composed(test::PreviewFixture &f, const PreviewProfile &profile = InquiryPreviewProfile())
{
    const FixedWidthMeasurer measurer;
    PreviewDocument document(profile, f.reader(), measurer);
    document.open();
    return test::DumpWithWriteBacks(document);
}

// A statement-and-defence record being printed: its record and its category.
void printStatement(test::PreviewFixture &f)
{
    f.record = test::StatementRecord();
    Session().PrintLayout.lb = QStringLiteral("陈述申辩笔录");
}

// The top of the first body line below the title, from the printable area's top.
qreal firstBodyTop(const DisplayPage &page)
{
    for (const DisplayItem &item : page.items) {
        if (item.kind == DisplayItem::Kind::BodyText)
            return item.rect.top() - page.printableRect.top();
    }
    return -1;
}

// Only the footer of the first page and the write-backs.
QString footerOfFirstPage(test::PreviewFixture &f)
{
    const FixedWidthMeasurer measurer;
    PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
    document.open();
    DisplayPage page = document.pages().first();
    QList<DisplayItem> footer;
    for (const DisplayItem &item : page.items) {
        if (item.name.startsWith(u"footer") || (item.name.isEmpty() && item.kind != DisplayItem::Kind::BodyText))
            footer.append(item);
    }
    page.items = footer;
    const QStringList lines = test::DumpWithWriteBacks(document).split(u'\n');
    return dumpDisplayPage(page) + lines.value(lines.size() - 3) + u'\n';
}

} // namespace

TEST(Composition, DefaultLayout)
{
    test::PreviewFixture f;
    test::ExpectGolden(QStringLiteral("default.dump"), composed(f));
}

// Everything placed by its own keys: unit names at set places, a double rule, the record
// name on the left, the fixed content at a set place, dashed ruling, the plain body.
TEST(Composition, CustomLayout)
{
    test::PreviewFixture f;
    f.setLayout(UnitSection, QStringLiteral("dwmc_align"), QStringLiteral("自定义"));
    f.setLayout(UnitSection, QStringLiteral("dwmc_left"), QStringLiteral("40"));
    f.setLayout(UnitSection, QStringLiteral("dwmc_top"), QStringLiteral("4"));
    f.setLayout(UnitSection, QStringLiteral("dwmc1"), QStringLiteral("安全生产执法监察支队"));
    f.setLayout(UnitSection, QStringLiteral("dwmc1_align"), QStringLiteral(" 居右 "));
    f.setLayout(TitleSection, QStringLiteral("blmc"), QStringLiteral("询问笔录"));
    f.setLayout(TitleSection, QStringLiteral("blmc_align"), QStringLiteral("居左"));
    f.setLayout(TitleSection, QStringLiteral("blmc_topline"), QStringLiteral("2"));
    f.setLayout(TitleSection, QStringLiteral("blmc_topline_top_d"), QStringLiteral("1"));
    f.setLayout(ItemSection, QStringLiteral("gdnr_topline"), QStringLiteral("1"));
    f.setLayout(ItemSection, QStringLiteral("gdnr_align"), QStringLiteral("自定义"));
    f.setLayout(ItemSection, QStringLiteral("gdnr_left"), QStringLiteral("10"));
    f.setLayout(ItemSection, QStringLiteral("gdnr_top"), QStringLiteral("140"));
    f.setLayout(ItemSection, QStringLiteral("gdnr_linespace"), QStringLiteral("38"));
    f.setLayout(BodySection, QStringLiteral("thnr_gs"), QStringLiteral("带虚线"));
    f.setLayout(BodySection, QStringLiteral("thnr_sj"), QStringLiteral("首行缩进"));
    f.setLayout(FooterSection, QStringLiteral("footer_blqmmc"), QString());
    f.setUnitInfo(QStringLiteral("print_zwhyys"), QStringLiteral("0"));
    f.setItems({QStringLiteral("SL案由：{[ajmc]}-400"), QStringLiteral("SR询问人：{[thr_xm]、[thr1_xm]}-200"),
                QStringLiteral("F不打印：{[thdd]}-100"), QStringLiteral("S{[thdx_xm]}（被询问人）-120"),
                QStringLiteral("S无下划线-60")});
    test::ExpectGolden(QStringLiteral("custom.dump"), composed(f));
}

TEST(Composition, PageNumbersAtEveryPlace)
{
    QString dump;
    const struct
    {
        const char16_t *style, *place, *left, *top;
    } rows[] = {
        {u"3", u"右下角", u"0", u"0"}, {u"1", u"右下角", u"0", u"0"}, {u"2", u"右下角", u"0", u"0"},
        {u"3", u"右上角", u"0", u"0"}, {u"1", u"右上角", u"0", u"0"}, {u"2", u"右上角", u"0", u"0"},
        {u"3", u"自定义", u"300", u"10"}, {u"1", u"自定义", u"0", u"8"}, {u"0", u"右下角", u"0", u"0"},
    };
    for (const auto &r : rows) {
        test::PreviewFixture f;
        f.setLayout(FooterSection, QStringLiteral("footer_ym_gs"), QString::fromUtf16(r.style));
        f.setLayout(FooterSection, QStringLiteral("footer_ym_wz"), QString::fromUtf16(r.place));
        f.setLayout(FooterSection, QStringLiteral("footer_ym_left"), QString::fromUtf16(r.left));
        f.setLayout(FooterSection, QStringLiteral("footer_ym_top"), QString::fromUtf16(r.top));
        dump += QStringLiteral("== footer_ym_gs=%1 footer_ym_wz=%2 left=%3 top=%4\n")
                    .arg(QString::fromUtf16(r.style), QString::fromUtf16(r.place), QString::fromUtf16(r.left),
                         QString::fromUtf16(r.top));
        dump += footerOfFirstPage(f);
    }
    test::ExpectGolden(QStringLiteral("pagenumbers.dump"), dump);
}

// The signature lines at every page's foot: the footer grows by them, the page numbers
// and the caption placed by its keys move below them, and the body holds no signature
// lines.
TEST(Composition, SignatureLinesOnEveryPage)
{
    test::PreviewFixture f;
    f.setLayout(BodySection, QStringLiteral("thnr_qm_wz"), QStringLiteral("每页尾部"));
    f.setLayout(FooterSection, QStringLiteral("footer_blqm_align"), QStringLiteral("自定义"));
    f.setSignatures({QStringLiteral("被询问人（签名）："), QStringLiteral("询问人（签名）：")});
    test::ExpectGolden(QStringLiteral("signatures_every_page.dump"), composed(f));
}

TEST(Composition, HeaderOnTheFirstPageOrNot)
{
    QString dump;
    for (const char16_t *first : {u"1", u"0"}) {
        test::PreviewFixture f;
        f.setLayout(HeaderSection, QStringLiteral("header"), QStringLiteral("续页"));
        f.setLayout(HeaderSection, QStringLiteral("header_syxs"), QString::fromUtf16(first));
        f.setLayout(HeaderSection, QStringLiteral("header_align"), QStringLiteral("居中"));
        dump += QStringLiteral("== header_syxs=%1\n").arg(QString::fromUtf16(first)) + composed(f);
    }
    test::ExpectGolden(QStringLiteral("header.dump"), dump);
}

TEST(Composition, SnapsTheTitleBlockToTheGrid)
{
    const QString grid = QStringLiteral("0,36,74,114,151,191,229,268,306,348,383,423,461,500,538,578,615,655,693,732,770,810,854");
    const struct
    {
        double bottom;
        int offset, line, next;
    } rows[] = {
        {80, -6, 74, 114},    // the first value within reach, in grid order
        {95, 19, 114, 151},
        {94, 0, 0, 0},        // 20 from both neighbours: out of reach
        {74, 0, 0, 0},        // on a grid value: no snap
        {840, 14, 854, 0},    // the last value has no next one
        {1000, 0, 0, 0},
        {80.5, -6, 74, 114},  // halves to the even neighbour
        {81.5, -8, 74, 114},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "bottom " << r.bottom);
        const GridSnap snap = SnapToGrid(grid, r.bottom);
        EXPECT_EQ(snap.offset, r.offset);
        EXPECT_EQ(snap.line, r.line);
        EXPECT_EQ(snap.next, r.next);
    }
    EXPECT_EQ(SnapToGrid(QString(), 80).line, 0);
    EXPECT_EQ(SnapToGrid(QStringLiteral(" 40 , 80 "), 75).line, 80);
    EXPECT_EQ(SnapToGrid(QStringLiteral("40,80,x"), 45).line, 40);   // a bad value after the one chosen and its next
    EXPECT_THROW(SnapToGrid(QStringLiteral("40,x,120"), 110), LayoutValueError);
}

// The measuring pass and the build agree: a snapped block ends on its grid line.
TEST(Composition, ArrangedBlockEndsOnTheGridLine)
{
    const struct
    {
        const char16_t *grid;
        int line;
    } rows[] = {
        {u"0,40,80,120,160,200,240,280,320,360,400,440", 400},
        {u"0,36,74,114,151,191,229,268,306,348,383,423,461", 383},
    };
    for (const auto &r : rows) {
        test::PreviewFixture f;
        f.setUnitInfo(QStringLiteral("print_hg"), QString::fromUtf16(r.grid));
        const FixedWidthMeasurer measurer;
        PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
        document.open();
        EXPECT_EQ(document.state().SnapLine, r.line);
        EXPECT_EQ(document.state().FixedLineCount, 8);
        // The last line's value field ends 2 below the grid line; the body starts there.
        EXPECT_DOUBLE_EQ(firstBodyTop(document.pages().first()), r.line + 2);
    }
}

// A user without a grid of his own (every network user) gets the default grid, which
// follows the ruled background: the snapped title block puts the body on a rule.
TEST(Composition, DefaultGridFollowsTheRuling)
{
    test::PreviewFixture f;
    f.setUnitInfo(QStringLiteral("print_hg"), QString());
    const FixedWidthMeasurer measurer;
    PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
    document.open();
    const int line = document.state().SnapLine;
    EXPECT_GT(line, 0);
    const int rulingTop = 43 - int(RulingRise); // the picture's first rule, as placed on the page
    EXPECT_EQ((line - rulingTop) % 40, 0) << line;
}

TEST(Composition, LayoutRules)
{
    const FixedWidthMeasurer measurer;
    auto open = [&](test::PreviewFixture &f) {
        auto document = std::make_unique<PreviewDocument>(InquiryPreviewProfile(), f.reader(), measurer);
        document->open();
        return document;
    };
    auto item = [](const PreviewDocument &d, const QString &name) -> const DisplayItem * {
        for (const DisplayItem &i : d.pages().first().items) {
            if (i.name == name)
                return &i;
        }
        return nullptr;
    };

    {   // Half the item line spacing rounds to even: 29 and 27 both put items 14 below the line start.
        for (const char16_t *space : {u"29", u"27"}) {
            test::PreviewFixture f;
            f.setLayout(ItemSection, QStringLiteral("gdnr_align"), QStringLiteral("自定义"));
            f.setLayout(ItemSection, QStringLiteral("gdnr_top"), QStringLiteral("100"));
            f.setLayout(ItemSection, QStringLiteral("gdnr_linespace"), QString::fromUtf16(space));
            const auto d = open(f);
            const DisplayItem *caption = item(*d, QStringLiteral("thsja0_0"));
            ASSERT_TRUE(caption);
            EXPECT_DOUBLE_EQ(caption->rect.top() - d->pages().first().printableRect.top(), 114);
        }
    }
    {   // A single item reaches the right edge; an item without "[" has no underline.
        test::PreviewFixture f;
        f.setItems({QStringLiteral("SL说明：{无}-100")});
        const auto d = open(f);
        const PageModel &model = d->model();
        const Memo *value = nullptr;
        bool underline = false;
        for (const ReportObject &o : model.title.objects) {
            if (const Memo *m = std::get_if<Memo>(&o); m && m->name == u"a0_1")
                value = m;
            if (const Rule *r = std::get_if<Rule>(&o); r && r->name.contains(u"l_l"))
                underline = true;
        }
        ASSERT_TRUE(value);
        EXPECT_DOUBLE_EQ(value->left + value->width, 604);
        EXPECT_FALSE(underline);
    }
    {   // The first page's line count as the settings show it: 814 / 40 gives 20 lines
        // below an unarranged title, plus the fixed-content lines.
        test::PreviewFixture f;
        f.setLayout(ItemSection, QStringLiteral("gdnr_align"), QStringLiteral("自定义"));
        f.setItems({QStringLiteral("SL时间：{[thsj]}-520"), QStringLiteral("SL地点：{[thdd]}-520")});
        const auto d = open(f);
        EXPECT_EQ(d->state().FixedLineCount, 2);
        EXPECT_EQ(Session().PrintLayout.gdnr_blsy_hs, QStringLiteral("22"));
        EXPECT_EQ(d->state().PageLineCount, 22 + 2);   // and the unit name and record name
    }
    {   // "空白" ruling: no background, not shown or printed; a body style outside 0..2: no body.
        test::PreviewFixture f;
        f.setLayout(BodySection, QStringLiteral("thnr_gs"), QStringLiteral("空白"));
        f.setUnitInfo(QStringLiteral("print_zwhyys"), QStringLiteral("5"));
        const auto d = open(f);
        EXPECT_TRUE(d->model().background.isNull());
        EXPECT_FALSE(d->model().backgroundVisible);
        EXPECT_FALSE(d->model().backgroundPrintable);
        EXPECT_TRUE(d->model().body.lines.isEmpty());
        EXPECT_EQ(d->pages().size(), 1);
    }
    {   // Signature lines at every page's foot, but none written: the footer keeps its
        // height and the footer texts placed by their keys sit at 20.
        test::PreviewFixture f;
        f.setLayout(BodySection, QStringLiteral("thnr_qm_wz"), QStringLiteral("每页尾部"));
        f.setLayout(FooterSection, QStringLiteral("footer_blqm_align"), QStringLiteral("自定义"));
        f.setSignatures({});
        const auto d = open(f);
        EXPECT_DOUBLE_EQ(d->model().pageFooter.height, 40);
        EXPECT_DOUBLE_EQ(std::get<Memo>(d->model().pageFooter.objects.first()).height, 2);
        EXPECT_EQ(Session().PrintLayout.footer_blqm_top, QStringLiteral("20"));
        EXPECT_EQ(Session().PrintLayout.footer_ym_top, QStringLiteral("20"));
    }
    {   // With print_ys "1" and no layout file of the category, the common files serve.
        test::PreviewFixture f;
        f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("1"));
        const auto d = open(f);
        EXPECT_EQ(d->state().SignatureLines.size(), 4);
        EXPECT_TRUE(item(*d, QStringLiteral("thsja0_0")));
    }
}

TEST(Composition, AWholeNumberThatIsNotStopsTheComposition)
{
    test::PreviewFixture f;
    const FixedWidthMeasurer measurer;
    PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
    document.open();
    const qsizetype pages = document.pages().size();
    ASSERT_GT(pages, 0);

    f.setLayout(ItemSection, QStringLiteral("gdnr_linespace"), QStringLiteral("四十"));
    try {
        document.settingsClosed(true);
        FAIL() << "no error";
    } catch (const LayoutValueError &e) {
        EXPECT_EQ(e.key(), QStringLiteral("gdnr_linespace"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("四十")));
    }
    // The pages shown before stay.
    EXPECT_EQ(document.pages().size(), pages);
}

// The characters per line are read again whenever the settings form closes; the pages
// are composed again only after a save.
TEST(Composition, ReadsTheLineLengthAgainAfterTheSettingsForm)
{
    test::PreviewFixture f;
    const FixedWidthMeasurer measurer;
    PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
    document.open();
    const QString first = dumpDisplayPages(document.pages());
    f.setUnitInfo(QStringLiteral("print_line_zs"), QStringLiteral("20"));
    document.settingsClosed(false);
    EXPECT_EQ(document.state().CharsPerLine, 20);
    EXPECT_EQ(dumpDisplayPages(document.pages()), first);   // not saved: not rebuilt
    document.settingsClosed(true);
    EXPECT_NE(dumpDisplayPages(document.pages()), first);
    f.setUnitInfo(QStringLiteral("print_line_zs"), QStringLiteral("28"));
    document.settingsClosed(true);
    EXPECT_EQ(dumpDisplayPages(document.pages()), first);
}

// The statement printed with the category layout shipped for it: its title, its items in
// the statement's wording, the document number on its own line without an underline, its
// signature lines.
TEST(StatementComposition, ShippedCategoryLayout)
{
    test::PreviewFixture f;
    printStatement(f);
    f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("1"));
    const QString dump = composed(f, StatementPreviewProfile());
    test::ExpectGolden(QStringLiteral("statement_category.dump"), dump);
    EXPECT_TRUE(dump.contains(QStringLiteral("\"blmc\"")) && dump.contains(QStringLiteral("fill \"陈述申辩笔录\"")));
    EXPECT_TRUE(dump.contains(QStringLiteral("align=right/top fill \"（宁）应急陈述笔〔2024〕015号\"")));
    EXPECT_FALSE(dump.contains(QStringLiteral("rule \"cswhl_l0\"")));
    EXPECT_TRUE(dump.contains(QStringLiteral("陈述申辩人（签名）：")));

    // Under the uniform scope the statement prints the uniform layout.
    test::PreviewFixture uniform;
    printStatement(uniform);
    uniform.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("0"));
    EXPECT_FALSE(composed(uniform, StatementPreviewProfile()).contains(QStringLiteral("陈述申辩人（签名）：")));
}

// "S", "W" and "WS" items printed and measured alike: the arranged block ends on its grid
// line, no caption shows the flag, only "S" items are underlined. Page numbers at the top
// right write back the left edge they have at the bottom right.
TEST(StatementComposition, WItemsArrangedOnTheGrid)
{
    const QStringList items = {QStringLiteral("WSR{[cswh]}-600"), QStringLiteral("SL案件名称：{[ajmc]}-470"),
                               QStringLiteral("WSL陈述申辩人：{[thdx_xm]}-150"), QStringLiteral("W性别：{[thdx_xb]}-60"),
                               QStringLiteral("F不打印：{[thdd]}-100"), QStringLiteral("SC{[thdx_nl]}岁-60"),
                               QStringLiteral("SL地点：{[thdd]}-400")};
    struct Composed
    {
        QString dump;
        PreviewState state;
        qreal bodyTop = 0;
        QStringList captions;
        QStringList underlined;
        QString pageNumbersLeft;
    };
    auto compose = [&](const PreviewProfile &profile, const char16_t *corner) {
        test::PreviewFixture f;
        printStatement(f);
        f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("0"));   // the uniform files below
        f.setItems(items);
        f.setLayout(FooterSection, QStringLiteral("footer_ym_wz"), QString::fromUtf16(corner));
        const FixedWidthMeasurer measurer;
        PreviewDocument document(profile, f.reader(), measurer);
        document.open();
        Composed c{test::DumpWithWriteBacks(document), document.state(), firstBodyTop(document.pages().first()), {}, {},
                   Session().PrintLayout.footer_ym_left};
        for (const ReportObject &o : document.model().title.objects) {
            if (const Memo *m = std::get_if<Memo>(&o); m && m->name.endsWith(u"_0"))
                c.captions << m->text;
            if (const Rule *r = std::get_if<Rule>(&o); r && r->name.contains(u"l_l"))
                c.underlined << r->name;
        }
        return c;
    };

    const Composed statement = compose(StatementPreviewProfile(), u"右上角");
    test::ExpectGolden(QStringLiteral("statement_witems.dump"), statement.dump);
    ASSERT_GT(statement.state.SnapLine, 0);
    EXPECT_DOUBLE_EQ(statement.bodyTop, statement.state.SnapLine + 2);
    EXPECT_EQ(statement.captions, (QStringList{QString(), QStringLiteral("案件名称："), QStringLiteral("陈述申辩人："),
                                               QStringLiteral("性别："), QStringLiteral("岁"), QStringLiteral("地点：")}));
    EXPECT_EQ(statement.underlined,
              (QStringList{QStringLiteral("ajmcl_l1"), QStringLiteral("thdx_nll_l4"), QStringLiteral("thddl_l5")}));

    // The inquiry prints neither "W" item, so it measures and lays out fewer lines.
    EXPECT_LT(compose(InquiryPreviewProfile(), u"右上角").state.FixedLineCount, statement.state.FixedLineCount);
    // Top right: the left edge written back is the bottom right one.
    EXPECT_EQ(compose(StatementPreviewProfile(), u"右下角").pageNumbersLeft, statement.pageNumbersLeft);
}
