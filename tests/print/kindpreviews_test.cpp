#include "print/composition.h"

#include "platform/report/measurer.h"
#include "print/previewdocument.h"
#include "print/previewprofile.h"

#include "print/previewtest_fixture.h"

#include <gtest/gtest.h>

// The previews of the inspection, survey and hearing records: the engine's composition
// with each kind's items, values and wording.
using namespace bilu;
using namespace bilu::report;

namespace {

const QString BodySection = QStringLiteral("笔录内容设置");
const QString FooterSection = QStringLiteral("页脚设置");

// A record of the kind being printed under a category, with the category layouts in use.
void printKind(test::PreviewFixture &f, const PreviewProfile &profile, const QString &category)
{
    f.record = test::KindRecord(profile.kindName);
    Session().PrintLayout.lb = category;
    f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("1"));
}

struct Composed
{
    QString dump;
    PreviewState state;
    QStringList labels;       // the label memos' texts
    QStringList underlined;   // the underlines' names
    QStringList footer;       // the signature lines at every page's foot
    QStringList body;         // the body's line texts
    qreal bodyTop = -1;       // the first body line's top below the printable area's top
};

Composed compose(test::PreviewFixture &f, const PreviewProfile &profile)
{
    const FixedWidthMeasurer measurer;
    PreviewDocument document(profile, f.reader(), measurer);
    document.open();
    Composed c{test::DumpWithWriteBacks(document), document.state(), {}, {}, {}, {}, -1};
    for (const ReportObject &o : document.model().title.objects) {
        if (const Memo *m = std::get_if<Memo>(&o); m && m->name.endsWith(u"_0"))
            c.labels << m->text;
        if (const Rule *r = std::get_if<Rule>(&o); r && r->name.contains(u"l_l"))
            c.underlined << r->name;
    }
    for (const ReportObject &o : document.model().pageFooter.objects) {
        if (const Memo *m = std::get_if<Memo>(&o); m && m->name == u"Rich2" && !m->text.isEmpty())
            c.footer = m->text.split(u'\n');
    }
    for (const BodyLine &line : document.model().body.lines)
        c.body << line.text;
    const DisplayPage &first = document.pages().first();
    for (const DisplayItem &item : first.items) {
        if (item.kind == DisplayItem::Kind::BodyText) {
            c.bodyTop = item.rect.top() - first.printableRect.top();
            break;
        }
    }
    return c;
}

} // namespace

// Each kind's shipped category layout: its title, its items with its values, the document
// number without an underline, its signature lines after the body.
TEST(KindPreviews, ShippedCategoryLayouts)
{
    const struct
    {
        const PreviewProfile &(*profile)();
        const char *golden;
        const char16_t *plainValue;   // a "W" item's value, printed without an underline
        const char16_t *signature;
    } kinds[] = {
        {&InspectionPreviewProfile, "inspection_shipped.dump", u"（宁）应急现记〔2024〕7号", u"检查人员（签名）："},
        {&SurveyPreviewProfile, "survey_shipped.dump", u"（宁）应急勘〔2024〕3号", u"当事人（签名）："},
    };
    for (const auto &kind : kinds) {
        const PreviewProfile &profile = kind.profile();
        SCOPED_TRACE(kind.golden);
        test::PreviewFixture f;
        printKind(f, profile, profile.kindName);
        const Composed c = compose(f, profile);
        test::ExpectGolden(QString::fromLatin1(kind.golden), c.dump);
        EXPECT_TRUE(c.dump.contains(QStringLiteral("fill \"%1\"").arg(profile.kindName)));
        EXPECT_TRUE(c.dump.contains(QString::fromUtf16(kind.plainValue)));
        EXPECT_TRUE(c.body.join(u'\n').contains(QString::fromUtf16(kind.signature)));
        ASSERT_GT(c.state.SnapLine, 0);
        EXPECT_DOUBLE_EQ(c.bodyTop, c.state.SnapLine + 2);
        for (const QString &label : c.labels)
            EXPECT_FALSE(label.contains(u'W')) << label.toStdString();
    }
}

// "S", "W" and "WS" items printed and measured alike in the inspection and the survey:
// the arranged block ends on its grid line, no caption shows the flag, only "S" items are
// underlined. Signature lines at every page's foot and page numbers at the top right,
// whose written-back left edge is the bottom right one; the two kinds in styles 0 and 1.
TEST(KindPreviews, WItemsArrangedOnTheGrid)
{
    const QStringList items = {QStringLiteral("WSR{[thdd]}-600"), QStringLiteral("SL检查时间：{[thsj]}-430"),
                               QStringLiteral("WSL负责人：{[thdx_xm]}-150"), QStringLiteral("W电话：{[thdx_lxfs]}-200"),
                               QStringLiteral("F不打印：{[thdd]}-100"), QStringLiteral("SC{[thsj_kn]}年-60"),
                               QStringLiteral("SL记录人：{[jlr_xm]}-400")};
    const struct
    {
        const PreviewProfile &(*profile)();
        const char *style;
        const char *golden;
    } kinds[] = {{&InspectionPreviewProfile, "0", "inspection_witems.dump"}, {&SurveyPreviewProfile, "1", "survey_witems.dump"}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.golden);
        auto composeAt = [&](const PreviewProfile &profile, const char16_t *corner) {
            test::PreviewFixture f;
            f.record = test::KindRecord(kind.profile().kindName);
            f.setItems(items);
            f.setSignatures({QStringLiteral("检查人（签名）："), QStringLiteral("记录人（签名）：")});
            f.setLayout(BodySection, QStringLiteral("thnr_qm_wz"), QStringLiteral("每页尾部"));
            f.setLayout(FooterSection, QStringLiteral("footer_ym_wz"), QString::fromUtf16(corner));
            f.setUnitInfo(QStringLiteral("print_zwhyys"), QString::fromLatin1(kind.style));
            return compose(f, profile);
        };
        const Composed c = composeAt(kind.profile(), u"右上角");
        test::ExpectGolden(QString::fromLatin1(kind.golden), c.dump);
        ASSERT_GT(c.state.SnapLine, 0);
        EXPECT_DOUBLE_EQ(c.bodyTop, c.state.SnapLine + 2);
        EXPECT_EQ(c.labels, (QStringList{QString(), QStringLiteral("检查时间："), QStringLiteral("负责人："),
                                         QStringLiteral("电话："), QStringLiteral("年"), QStringLiteral("记录人：")}));
        EXPECT_EQ(c.underlined, (QStringList{QStringLiteral("thsjl_l1"), QStringLiteral("thsj_knl_l4"), QStringLiteral("jlr_xml_l5")}));
        EXPECT_EQ(c.footer, (QStringList{QStringLiteral("检查人（签名）："), QStringLiteral("记录人（签名）：")}));

        // The inquiry prints no "W" item, so it measures and lays out fewer lines.
        EXPECT_LT(composeAt(InquiryPreviewProfile(), u"右上角").state.FixedLineCount, c.state.FixedLineCount);
        const Composed right = composeAt(kind.profile(), u"右下角");
        EXPECT_EQ(right.dump.section(QStringLiteral("footer_ym_left="), 1).section(u' ', 0, 0),
                  c.dump.section(QStringLiteral("footer_ym_left="), 1).section(u' ', 0, 0));
    }
}

// One text gives the same body lines, signature lines included, under every kind's profile
// as under the inquiry's, in each body style.
TEST(KindPreviews, BodyLinesAreTheInquirys)
{
    for (const char *style : {"0", "1", "2"}) {
        auto body = [&](const PreviewProfile &profile) {
            test::PreviewFixture f;
            f.setUnitInfo(QStringLiteral("print_zwhyys"), QString::fromLatin1(style));
            return compose(f, profile).body;
        };
        const QStringList inquiry = body(InquiryPreviewProfile());
        ASSERT_GT(inquiry.size(), 40) << style;
        for (const auto profile : {&InspectionPreviewProfile, &SurveyPreviewProfile, &HearingPreviewProfile})
            EXPECT_EQ(body(profile()), inquiry) << style << " " << profile().kindName.toStdString();
    }
}

// The hearing's shipped layout under its own category and under an investigation
// category of the same layout: the labels say each category's word, the signature lines at
// every page's foot say "调查" under the second; the inquiry's preview of the same layout
// keeps both as written.
TEST(HearingPreview, ShippedLayoutUnderTwoCategories)
{
    test::PreviewFixture f;
    const QString sys = f.state.root.file(QStringLiteral("local/sys/"));
    for (const char *part : {"", "_gdnr", "_thnrqm"}) {
        ASSERT_TRUE(QFile::copy(sys + QStringLiteral("dysz_听证笔录%1.ini").arg(QLatin1String(part)),
                                sys + QStringLiteral("dysz_听证调查笔录%1.ini").arg(QLatin1String(part))));
    }
    ASSERT_TRUE(WriteIniString(sys + QStringLiteral("dysz_听证调查笔录.ini"), BodySection, QStringLiteral("thnr_qm_wz"),
                               QStringLiteral("每页尾部")));
    f.setLines(QStringLiteral("dysz_听证调查笔录_thnrqm.ini"), QStringLiteral("谈话内容签名内容设置"),
               {QStringLiteral("被谈话人（签名）：      年    月    日"), QStringLiteral("谈话人（签名）：        年    月    日")});

    printKind(f, HearingPreviewProfile(), QStringLiteral("听证笔录"));
    const Composed own = compose(f, HearingPreviewProfile());
    test::ExpectGolden(QStringLiteral("hearing_shipped.dump"), own.dump);
    EXPECT_TRUE(own.labels.contains(QStringLiteral("听证地点：")));
    EXPECT_TRUE(own.labels.contains(QStringLiteral("听证时间：")));
    EXPECT_TRUE(own.body.join(u'\n').contains(QStringLiteral("听证申请人（签名）：")));
    ASSERT_GT(own.state.SnapLine, 0);
    EXPECT_DOUBLE_EQ(own.bodyTop, own.state.SnapLine + 2);

    printKind(f, HearingPreviewProfile(), QStringLiteral("听证调查笔录"));
    const Composed investigation = compose(f, HearingPreviewProfile());
    test::ExpectGolden(QStringLiteral("hearing_investigation.dump"), investigation.dump);
    EXPECT_TRUE(investigation.labels.contains(QStringLiteral("调查地点：")));
    EXPECT_EQ(investigation.footer, (QStringList{QStringLiteral("被调查人（签名）：      年    月    日"),
                                                 QStringLiteral("调查人（签名）：        年    月    日")}));
    for (const QString &label : own.labels + investigation.labels)
        EXPECT_FALSE(label.contains(QStringLiteral("谈话"))) << label.toStdString();

    const Composed inquiry = compose(f, InquiryPreviewProfile());
    EXPECT_TRUE(inquiry.labels.contains(QStringLiteral("谈话地点：")));
    EXPECT_EQ(inquiry.footer, (QStringList{QStringLiteral("被谈话人（签名）：      年    月    日"),
                                           QStringLiteral("谈话人（签名）：        年    月    日")}));
}

// The category word and its two rules: each "谈话" of a label becomes the word (the
// category less its single-byte spaces and "笔录", its last two characters), and every
// "谈话" of a signature line becomes "调查" when the category holds "调查". Values keep
// their text; the inquiry keeps its labels and lines whatever the category.
TEST(HearingPreview, CategoryWordAndItsTwoRules)
{
    const QStringList items = {QStringLiteral("SL谈话地点：{[thdd]}-300"), QStringLiteral("S{[thsj_kn]}谈话时-60"),
                               QStringLiteral("SL谈话谈话：{[tzjg]}-100"), QStringLiteral("SL电话(Tel)：{[qtry]}-100"),
                               QStringLiteral("W谈话：{[sjy]}-100")};
    const QStringList signatures = {QStringLiteral("谈话人："), QStringLiteral("谈话人谈话"), QStringLiteral("记录人：")};
    const QStringList investigated = {QStringLiteral("调查人："), QStringLiteral("调查人调查"), QStringLiteral("记录人：")};
    const struct
    {
        const char16_t *category;
        const char16_t *word;
        bool investigation;
    } rows[] = {
        {u"听证笔录", u"听证", false},      {u"听证 笔录 ", u"听证", false},       {u"行政处罚听证笔录", u"听证", false},
        {u"", u"", false},                   {u"证", u"证", false},                 {u"听证　", u"证　", false},
        {u"听证笔录（一）", u"一）", false}, {u"案件调查笔录", u"调查", true},      {u"调查", u"调查", true},
        {u"笔录", u"", false},
    };
    auto composeUnder = [&](const PreviewProfile &profile, const QString &category, const char *style = "2",
                            const char16_t *place = u"每页尾部") {
        test::PreviewFixture f;
        f.record = test::KindRecord(QStringLiteral("听证笔录"));
        f.record.texts[QStringLiteral("edtTHDD")] = QStringLiteral("谈话室");
        f.record.bodyLines.prepend(QStringLiteral("问：这次谈话的内容你听清楚了吗？"));
        Session().PrintLayout.lb = category;
        f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("0"));   // the uniform files below
        f.setItems(items);
        f.setSignatures(signatures);
        f.setLayout(BodySection, QStringLiteral("thnr_qm_wz"), QString::fromUtf16(place));
        f.setUnitInfo(QStringLiteral("print_zwhyys"), QString::fromLatin1(style));
        return compose(f, profile);
    };
    for (const auto &r : rows) {
        const QString category = QString::fromUtf16(r.category);
        const QString word = QString::fromUtf16(r.word);
        SCOPED_TRACE(category.toStdString());
        EXPECT_EQ(CategoryWord(category), word);
        const Composed c = composeUnder(HearingPreviewProfile(), category);
        EXPECT_EQ(c.labels, (QStringList{word + QStringLiteral("地点："), word + QStringLiteral("时"), word + word + u'：',
                                         QStringLiteral("电话(Te)：")}));
        EXPECT_EQ(c.footer, r.investigation ? investigated : signatures);
        EXPECT_TRUE(c.dump.contains(QStringLiteral("\"谈话室\"")));
        const Composed inquiry = composeUnder(InquiryPreviewProfile(), category);
        EXPECT_EQ(inquiry.labels, (QStringList{QStringLiteral("谈话地点："), QStringLiteral("谈话时"), QStringLiteral("谈话谈话："),
                                               QStringLiteral("电话(Te)：")}));
        EXPECT_EQ(inquiry.footer, signatures);
    }

    // The three body styles end the body with the same lines; the body keeps its text.
    for (const char *style : {"0", "1", "2"}) {
        const Composed c = composeUnder(HearingPreviewProfile(), QStringLiteral("案件调查笔录"), style, u"末页尾部");
        EXPECT_EQ(c.body.mid(c.body.size() - 3), investigated) << style;
        EXPECT_TRUE(c.body.join(QString()).contains(QStringLiteral("问：这次谈话的内容"))) << style;
    }
}

// A shorter category word lets the next label fit on the row: the measuring pass and the
// composition both count the rows with the worded labels, so the block still ends on its
// grid line.
TEST(HearingPreview, TheWordMovesARowBreak)
{
    const QStringList items = {QStringLiteral("SL谈话谈话谈话谈话：{[thdd]}-250"), QStringLiteral("SL谈话谈话谈话谈话：{[tzjg]}-100"),
                               QStringLiteral("SL其他参与人：{[qtry]}-300")};
    auto composeUnder = [&](const PreviewProfile &profile, const QString &category) {
        test::PreviewFixture f;
        f.record = test::KindRecord(QStringLiteral("听证笔录"));
        Session().PrintLayout.lb = category;
        f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("0"));   // the uniform files below
        f.setItems(items);
        return compose(f, profile);
    };
    const Composed shortWord = composeUnder(HearingPreviewProfile(), QStringLiteral("证"));
    const Composed longWord = composeUnder(HearingPreviewProfile(), QStringLiteral("听证笔录"));
    test::ExpectGolden(QStringLiteral("hearing_rowbreak.dump"), shortWord.dump);
    EXPECT_EQ(shortWord.state.FixedLineCount, 2);
    EXPECT_EQ(longWord.state.FixedLineCount, 3);
    EXPECT_EQ(composeUnder(InquiryPreviewProfile(), QStringLiteral("证")).state.FixedLineCount, 3);
    for (const Composed *c : {&shortWord, &longWord}) {
        ASSERT_GT(c->state.SnapLine, 0);
        EXPECT_DOUBLE_EQ(c->bodyTop, c->state.SnapLine + 2);
    }
}
