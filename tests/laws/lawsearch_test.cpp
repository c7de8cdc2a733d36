// The search logic of the law and case viewers: article numbers in Chinese numerals, the
// phrase a search looks for, where it occurs, and the case tree of an index.
#include "laws/lawlibrary.h"
#include "laws/lawsearch.h"

#include <gtest/gtest.h>

using namespace bilu;

TEST(ChineseNumeral, ArticleNumbers)
{
    const struct
    {
        double number;
        const char16_t *numeral;
    } cases[] = {
        {0, u"零"},          {1, u"一"},        {9, u"九"},        {10, u"十"},          {11, u"十一"},
        {15, u"十五"},       {20, u"二十"},     {99, u"九十九"},   {100, u"一百"},       {101, u"一百零一"},
        {105, u"一百零五"},  {110, u"一百一十"}, {119, u"一百一十九"}, {200, u"二百"},   {1000, u"一千"},
        {1001, u"一千零一"}, {1010, u"一千零一十"}, {1100, u"一千一百"}, {10000, u"一万"}, {10010, u"一万零一十"},
        {100000, u"十万"},   {1.5, u"一点五"},  {0.25, u"零点二五"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberToChineseNumeral(c.number), QString::fromUtf16(c.numeral)) << c.number;
}

TEST(SearchPhrase, FromThePhraseOrTheArticleNumber)
{
    const struct
    {
        const char16_t *phrase;
        const char16_t *article;
        const char16_t *result;
    } cases[] = {
        {u" 安全 ", u"", u" 安全 "},          // as typed, blanks kept
        {u"", u"", u""},                       // nothing to look for
        {u"安全", u"10", u"第十条"},           // the article number wins
        {u"", u" 110 ", u"第一百一十条"},
        {u"", u"0", u"第零条"},
        {u"", u"１１０", u"第一百一十条"},     // full-width digits of an input method
        {u"第一条\r\n第二条", u"", u"第一条\n第二条"},
    };
    for (const auto &c : cases) {
        const SearchPhrase built = BuildSearchPhrase(QString::fromUtf16(c.phrase), QString::fromUtf16(c.article));
        EXPECT_TRUE(built.ok);
        EXPECT_EQ(built.phrase, QString::fromUtf16(c.result));
    }
    for (const char16_t *bad : {u"abc", u"-5", u"1.5", u"2147483648", u"十"}) {
        const SearchPhrase built = BuildSearchPhrase(QStringLiteral("安全"), QString::fromUtf16(bad));
        EXPECT_FALSE(built.ok) << QString::fromUtf16(bad).toStdString();
        EXPECT_TRUE(built.error.contains(QString::fromUtf16(bad))) << built.error.toStdString();
    }
    EXPECT_TRUE(BuildSearchPhrase(QString(), QStringLiteral("2147483647")).ok);
}

TEST(FindPhrase, EveryOccurrenceWithoutOverlapsWhateverTheCase)
{
    using P = QList<qsizetype>;
    EXPECT_EQ(FindPhrase(u"生产经营单位，生产经营单位的主要负责人", u"生产经营单位"), (P{0, 7}));
    EXPECT_EQ(FindPhrase(u"依据GB 18218与gb 18218", u"Gb 18218"), (P{2, 11}));
    EXPECT_EQ(FindPhrase(u"aaaa", u"aa"), (P{0, 2}));
    EXPECT_EQ(FindPhrase(u"aaa", u"aa"), (P{0}));
    EXPECT_EQ(FindPhrase(u"安全", u""), P{});
    EXPECT_EQ(FindPhrase(u"第一条\n第二条", u"一条\n第二"), (P{1}));
}

namespace {

// The tree as "text(children)" for easy comparison.
QString shape(const QList<CaseNode> &nodes)
{
    QStringList parts;
    for (const CaseNode &n : nodes)
        parts << (n.children.isEmpty() ? n.entry.value : n.entry.value + QLatin1Char('(') + shape(n.children) + QLatin1Char(')'));
    return parts.join(QLatin1Char(' '));
}

QList<LibraryEntry> entries(std::initializer_list<std::pair<const char16_t *, const char16_t *>> list)
{
    QList<LibraryEntry> out;
    for (const auto &[k, v] : list)
        out.append({QString::fromUtf16(k), QString::fromUtf16(v)});
    return out;
}

} // namespace

TEST(CaseTree, KeysExtendTheirParentsByTwoCharacters)
{
    // Groups under the top level hold their entries; a case holds none; a top-level case
    // may hold entries all the same.
    EXPECT_EQ(shape(BuildCaseTree(entries({{u"01", u"【危险化学品】"},
                                           {u"0101", u"【储存】"},
                                           {u"010101", u"某公司储罐泄漏案"},
                                           {u"0102", u"某仓库超量储存案"},
                                           {u"010201", u"不属于案件"},
                                           {u"02", u"某矿山透水事故案"},
                                           {u"0201", u"透水事故调查报告"}}))),
              QStringLiteral("【危险化学品】(【储存】(某公司储罐泄漏案) 某仓库超量储存案) 某矿山透水事故案(透水事故调查报告)"));
}

TEST(CaseTree, EntriesWithoutAParentBeforeThemAreLeftOut)
{
    // A case written before its group, and a key of 3 characters under a top-level key of 2.
    EXPECT_EQ(shape(BuildCaseTree(entries({{u"0101", u"早到的案件"},
                                           {u"01", u"【冶金】"},
                                           {u"011", u"三位编号"},
                                           {u"1", u"【烟花爆竹】"},
                                           {u"1.1", u"某烟花厂爆炸案"},
                                           {u"123", u"另一案件"},
                                           {u"0301", u"无上级"}}))),
              QStringLiteral("【冶金】 【烟花爆竹】(某烟花厂爆炸案 另一案件)"));
    EXPECT_TRUE(BuildCaseTree({}).isEmpty());
}
