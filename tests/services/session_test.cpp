// The defaults every settings loader gives an empty session member, one row per member as
// the settings tables list them.
#include "services/session.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

using P = PrintLayout;
using U = UserParams;

// Pairs a QString member of PrintLayout, reached through a pointer to member, with the text
// ApplyDefaults must give it when it is empty.
struct LayoutDefault
{
    QString P::*member;
    const char16_t *value; // nullptr: no default, the loaded text stays (empty too)
};

// Lists every QString member of PrintLayout with its default. lb is the one row that no loader key
// list holds, and the final checks rely on that.
const LayoutDefault layoutTable[] = {
    {&P::pagewidth, u"604"}, {&P::pageheight, u"854"},
    {&P::dwmc, nullptr}, {&P::dwmc1, nullptr},
    {&P::dwmc_align, u"居中"}, {&P::dwmc1_align, u"居中"},
    {&P::dwmc_left, u"0"}, {&P::dwmc_top, u"0"}, {&P::dwmc_jj, u"0"},
    {&P::dwmc1_left, u"0"}, {&P::dwmc1_top, u"0"}, {&P::dwmc1_jj, u"0"},
    {&P::dwmc_font, u"黑体"}, {&P::dwmc1_font, u"黑体"},
    {&P::dwmc_size, u"二号"}, {&P::dwmc1_size, u"二号"},
    {&P::dwmc_bold, u"1"}, {&P::dwmc1_bold, u"1"},
    {&P::blmc, nullptr}, {&P::blmc_, nullptr},
    {&P::blmc_align, u"居中"},
    {&P::blmc_left, u"0"}, {&P::blmc_top, u"0"}, {&P::blmc_jj, u"0"}, {&P::blmc_topline, u"0"},
    {&P::blmc_topline_top, u"0"}, {&P::blmc_topline_top_d, u"0"},
    {&P::blmc_font, u"仿宋"}, {&P::blmc_size, u"三号"}, {&P::blmc_bold, u"1"},
    {&P::thcs_style, u"不显示"},
    {&P::thcs_left, u"0"}, {&P::thcs_top, u"0"}, {&P::thcs_bold, u"0"}, {&P::thcs_jj, u"0"},
    {&P::thcs_font, u"宋体"}, {&P::thcs_size, u"四号"}, {&P::thcs_align, u"居右"},
    {&P::gdnr_left, u"0"}, {&P::gdnr_top, u"0"}, {&P::gdnr_topline, u"0"}, {&P::gdnr_topline_top, u"0"},
    {&P::gdnr_font, u"仿宋"}, {&P::gdnr_size, u"三号"}, {&P::gdnr_bold, u"1"}, {&P::gdnr_linespace, u"40"},
    {&P::gdnr_align, u"自动编排"}, {&P::gdnr_blsy_hs, u"20"},
    {&P::thnr_font, u"仿宋"}, {&P::thnr_size, u"三号"}, {&P::thnr_bold, u"0"}, {&P::thnr_gs, u"带实线"},
    {&P::thnr_sj, u"悬挂缩进"}, {&P::thnr_qm_wz, u"不显示"}, {&P::thnr_hs, u"22"}, {&P::thnr_linespace, u"29"},
    {&P::header, nullptr}, {&P::header_left, nullptr}, {&P::header_top, nullptr}, {&P::header_font, nullptr},
    {&P::header_size, nullptr}, {&P::header_bold, nullptr}, {&P::header_align, nullptr}, {&P::header_syxs, nullptr},
    {&P::footer_blqmmc, nullptr},
    {&P::footer_blqm_left, u"0"}, {&P::footer_blqm_bold, u"0"}, {&P::footer_ym_bold, u"0"},
    {&P::footer_ym_left, u"0"}, {&P::footer_ym_top, u"0"}, {&P::footer_fgx, u"0"},
    {&P::footer_blqm_top, u"15"}, {&P::footer_blqm_font, u"仿宋"},
    {&P::footer_blqm_size, u"四号"}, {&P::footer_ym_size, u"四号"},
    {&P::footer_blqm_align, u"居左"}, {&P::footer_ym_font, u"宋体"}, {&P::footer_ym_gs, u"3"},
    {&P::footer_ym_wz, u"右下角"}, {&P::footer_height, u"40"},
    {&P::dcthnrqz, u"0"}, {&P::dyqmts, nullptr},
    {&P::print_yfh, u"¨°·ˇˉ―‖’”…‰′″?℃∶、。〃〉》」』】〕〗〞︶︺︾﹀﹄﹚﹜﹞！＂％＇），．：；？］｀｜｝～￠"},
    {&P::print_zfh, u"·‘“＄．￡￥"},
    {&P::print_zfh1, u"〈《「『【〔〖〝﹙﹛﹝（［｛"},
    {&P::print_bdfh, u"!%),.:;>?]}?¨°’”?、。〉》」】』〕〗！＇），：；］｝．·？"},
    {&P::print_bdfh_, u"$([{‘“〈《「『【〔〖〝﹙﹛﹝＄（［｛￡￥"},
    {&P::print_fgf, u"`"},
    // The grid of the ruled background the previews draw (a rule every 40 units).
    {&P::print_hg, u"0,40,80,120,160,200,240,280,320,360,400,440,480,520,560,600,640,680,720,760,800,840"},
    {&P::lb, nullptr},
};

// The double margins and their defaults, checked apart from the text members with
// EXPECT_DOUBLE_EQ.
const std::pair<double P::*, double> marginTable[] = {
    {&P::leftmargin, 2.8}, {&P::topmargin, 3.7}, {&P::rightmargin, 2.2}, {&P::bottommargin, 3.4}};

// The UserParams text members with their defaults; a nullptr means the member stays empty.
const std::pair<QString U::*, const char16_t *> paramTable[] = {
    {&U::fontName, u"宋体"}, {&U::fontsize, u"16"}, {&U::underline, u"1"}, {&U::colorsplit, u"1"},
    {&U::reask, u"1"}, {&U::longDatetime, nullptr}, {&U::g_thqzkg, nullptr}, {&U::sfzh_jc, u"0"},
    {&U::print_ys, u"0"}, {&U::print_zwhyys, u"2"}, {&U::print_line_zs, u"28"}, {&U::SJSC, nullptr},
};

// Turns a nullptr default into a null QString, so rows without a default compare equal to a member
// that ApplyDefaults left empty.
QString text(const char16_t *value)
{
    return value ? QString::fromUtf16(value) : QString();
}

} // namespace

TEST(SessionDefaults, EveryMemberTakesItsDefaultWhenEmptyAndKeepsALoadedValue)
{
    // A fresh layout, in which ApplyDefaults must fill every member that has a default.
    PrintLayout empty;
    ApplyDefaults(empty);
    // Every text member is set to a marker and every margin to 1.5 before ApplyDefaults. Any
    // default that overwrites a loaded value then shows up as a mismatch below.
    PrintLayout loaded;
    for (const LayoutDefault &row : layoutTable)
        loaded.*row.member = QStringLiteral("载入值");
    for (const auto &[member, value] : marginTable)
        loaded.*member = 1.5;
    ApplyDefaults(loaded);
    int i = 0;
    for (const LayoutDefault &row : layoutTable) {
        // The row index identifies the failing member, because a pointer to member cannot be
        // printed.
        SCOPED_TRACE(i++);
        EXPECT_EQ(empty.*row.member, text(row.value));
        EXPECT_EQ(loaded.*row.member, QStringLiteral("载入值"));
    }
    for (const auto &[member, value] : marginTable) {
        EXPECT_DOUBLE_EQ(empty.*member, value);
        EXPECT_DOUBLE_EQ(loaded.*member, 1.5);
    }

    // For UserParams only the empty case is checked, each member against its row.
    UserParams params;
    ApplyDefaults(params);
    for (const auto &[member, value] : paramTable)
        EXPECT_EQ(params.*member, text(value)) << text(value).toStdString();

    // The loaders' key lists hold exactly the members of the table: none without its row.
    QList<QString P::*> keyed;
    // Gathers the members that the layout and line key lists load, in one list for the containment
    // check.
    for (const LayoutKey &k : layoutKeys())
        keyed.append(k.member);
    for (const LineKey &k : lineKeys())
        keyed.append(k.member);
    for (const LayoutDefault &row : layoutTable)
        EXPECT_TRUE(row.member == &P::lb || keyed.contains(row.member)) << text(row.value).toStdString();
    // Every non-lb row is found among the keys, and the counts are equal. So, provided no member
    // is listed twice in the table, no key names a member outside it.
    EXPECT_EQ(layoutKeys().size() + lineKeys().size(), std::size(layoutTable) - 1);
    // For user parameters and margins only the counts are compared, not which members the keys
    // name.
    EXPECT_EQ(userParamKeys().size(), std::size(paramTable));
    EXPECT_EQ(marginKeys().size(), std::size(marginTable));
}
