/*
 * Holds the program's single session state and the tables that tie parameter and print-layout keys
 * to their members and defaults. Each table is a function-local static built on first use, pairing
 * a key with a pointer to member. Readers, writers and ApplyDefaults can then walk one list
 * instead of naming each field. ApplyDefaults fills only empty texts, zero margins and empty
 * character sets, so values already read are kept. UserFolderPath and IsUsableUserNo tie the
 * session's user folder to the data root.
 */
#include "services/session.h"

#include "core/paths.h"
#include "core/safenames.h"

#include <QRegularExpression>

namespace bilu {

namespace {
// The one state every caller of Session shares; ResetSession replaces it as a whole with a
// default-built state.
SessionState g_session;
}

SessionState &Session()
{
    return g_session;
}

void ResetSession()
{
    g_session = SessionState();
}

QString UserFolderPath(const QString &relative)
{
    // Read from the current session on every call, so paths follow UserFolder once it is set; an
    // empty relative gives the user folder itself.
    const QString folder = joinPath(ProgramFolder(), g_session.UserFolder);
    return relative.isEmpty() ? folder : joinPath(folder, relative);
}

namespace {

// The program's own entries in the data root, beside the user folders.
bool isDataRootEntry(const QString &name)
{
    static const QStringList entries = {
        QStringLiteral("sys"),      QStringLiteral("data"),     QStringLiteral("local"),    QStringLiteral("导出模板"),
        QStringLiteral("导出文件"), QStringLiteral("法律法规"), QStringLiteral("类案指导"), QStringLiteral("文书另存文件"),
        QStringLiteral("Exports"),  QStringLiteral("bilu.ini"), QStringLiteral("backuplog.txt"), QStringLiteral("help.chm"),
    };
    // Compared trimmed and ignoring case, so " SYS" and "Data" also match.
    return entries.contains(name.trimmed(), Qt::CaseInsensitive);
}

} // namespace

bool IsUsableUserNo(const QString &userNo, EditionKind edition)
{
    // "admin" is accepted before any file-name check.
    if (userNo == QLatin1String("admin"))
        return true;
    // "local" is refused in both editions and the other data-root names only in the standalone
    // edition: "data" passes for the network edition but not for the standalone one.
    return IsSafeFileName(userNo) && userNo.compare(QLatin1String("local"), Qt::CaseInsensitive) != 0
           && (edition == EditionKind::Network || !isDataRootEntry(userNo));
}

QString UnusableUserNoText(const QString &userNo)
{
    return QStringLiteral("用户编号“%1”不能用作文件夹名称").arg(userNo);
}

QString NetworkEditionLabel()
{
    return QStringLiteral("网络版 V1.0");
}

QString StandaloneEditionLabel()
{
    return QStringLiteral("单机版 V1.0");
}

const QString PageSection = QStringLiteral("页面设置");

const QList<UserParamKey> &userParamKeys()
{
    static const QString doc = QStringLiteral("docInfo");
    static const QString unit = QStringLiteral("UnitInfo");
    // Each row gives the key, the member, docInfo or UnitInfo (empty for SJSC) and the default. An
    // empty default means ApplyDefaults leaves the member as read.
    static const QList<UserParamKey> keys = {
        {QStringLiteral("fontName"), &UserParams::fontName, doc, QStringLiteral("宋体")},
        {QStringLiteral("fontsize"), &UserParams::fontsize, doc, QStringLiteral("16")},
        {QStringLiteral("underline"), &UserParams::underline, doc, QStringLiteral("1")},
        {QStringLiteral("colorsplit"), &UserParams::colorsplit, doc, QStringLiteral("1")},
        {QStringLiteral("reask"), &UserParams::reask, unit, QStringLiteral("1")},
        {QStringLiteral("longDatetime"), &UserParams::longDatetime, unit, QString()},
        {QStringLiteral("g_thqzkg"), &UserParams::g_thqzkg, unit, QString()},
        {QStringLiteral("sfzh_jc"), &UserParams::sfzh_jc, unit, QStringLiteral("0")},
        {QStringLiteral("print_ys"), &UserParams::print_ys, unit, QStringLiteral("0")},
        {QStringLiteral("print_zwhyys"), &UserParams::print_zwhyys, unit, QStringLiteral("2")},
        {QStringLiteral("print_line_zs"), &UserParams::print_line_zs, unit, QStringLiteral("28")},
        {QStringLiteral("SJSC"), &UserParams::SJSC, QString(), QString()},
    };
    return keys;
}

const QList<LayoutKey> &layoutKeys()
{
    using P = PrintLayout;
    static const QString zero = QStringLiteral("0");
    // The empty default, which ApplyDefaults never writes.
    static const QString none;
    // Rows take UTF-16 literals so the tables below can be written with u"…" keys.
    struct Row
    {
        const char16_t *key;
        QString P::*member;
        QString def;
    };
    // Expands one section's rows into LayoutKey entries. The two trailing flags are true for every
    // key except blmc, which keeps only the first, and blmc_, which gets neither.
    auto section = [](QList<LayoutKey> &out, const QString &name, std::initializer_list<Row> rows) {
        for (const Row &r : rows) {
            const QString key = QString::fromUtf16(r.key);
            const bool isBlmc = key == QLatin1String("blmc");
            const bool isBlmcExtra = key == QLatin1String("blmc_");
            out.append({name, key, r.member, r.def, !isBlmcExtra, !isBlmc && !isBlmcExtra});
        }
    };
    // Runs once on the first call. It uses the local section helper only during that call, and the
    // resulting order is the section order below.
    static const QList<LayoutKey> keys = [&] {
        QList<LayoutKey> k;
        // Defaults 604 and 854 fill the page size when the layout leaves it empty.
        section(k, PageSection, {{u"pagewidth", &P::pagewidth, QStringLiteral("604")},
                                 {u"pageheight", &P::pageheight, QStringLiteral("854")}});
        const QString center = QStringLiteral("居中");
        const QString hei = QStringLiteral("黑体");
        const QString erhao = QStringLiteral("二号");
        section(k, QStringLiteral("单位名称设置"),
                {{u"dwmc", &P::dwmc, none}, {u"dwmc_align", &P::dwmc_align, center},
                 {u"dwmc_left", &P::dwmc_left, zero}, {u"dwmc_top", &P::dwmc_top, zero},
                 {u"dwmc_jj", &P::dwmc_jj, zero}, {u"dwmc1", &P::dwmc1, none},
                 {u"dwmc1_align", &P::dwmc1_align, center}, {u"dwmc1_left", &P::dwmc1_left, zero},
                 {u"dwmc1_top", &P::dwmc1_top, zero}, {u"dwmc1_jj", &P::dwmc1_jj, zero},
                 {u"dwmc_font", &P::dwmc_font, hei}, {u"dwmc_size", &P::dwmc_size, erhao},
                 {u"dwmc_bold", &P::dwmc_bold, QStringLiteral("1")}, {u"dwmc1_font", &P::dwmc1_font, hei},
                 {u"dwmc1_size", &P::dwmc1_size, erhao}, {u"dwmc1_bold", &P::dwmc1_bold, QStringLiteral("1")}});
        const QString fangsong = QStringLiteral("仿宋");
        const QString sanhao = QStringLiteral("三号");
        section(k, QStringLiteral("笔录名称设置"),
                {{u"blmc", &P::blmc, none}, {u"blmc_", &P::blmc_, none}, {u"blmc_align", &P::blmc_align, center},
                 {u"blmc_left", &P::blmc_left, zero}, {u"blmc_top", &P::blmc_top, zero},
                 {u"blmc_font", &P::blmc_font, fangsong}, {u"blmc_size", &P::blmc_size, sanhao},
                 {u"blmc_bold", &P::blmc_bold, QStringLiteral("1")}, {u"blmc_jj", &P::blmc_jj, zero},
                 {u"blmc_topline", &P::blmc_topline, zero}, {u"blmc_topline_top", &P::blmc_topline_top, zero},
                 {u"blmc_topline_top_d", &P::blmc_topline_top_d, zero}});
        const QString sihao = QStringLiteral("四号");
        const QString song = QStringLiteral("宋体");
        section(k, QStringLiteral("谈话次数设置"),
                {{u"thcs_style", &P::thcs_style, QStringLiteral("不显示")}, {u"thcs_left", &P::thcs_left, zero},
                 {u"thcs_top", &P::thcs_top, zero}, {u"thcs_font", &P::thcs_font, song},
                 {u"thcs_size", &P::thcs_size, sihao}, {u"thcs_bold", &P::thcs_bold, zero},
                 {u"thcs_jj", &P::thcs_jj, zero}, {u"thcs_align", &P::thcs_align, QStringLiteral("居右")}});
        section(k, QStringLiteral("笔录规定内容设置"),
                {{u"gdnr_left", &P::gdnr_left, zero}, {u"gdnr_top", &P::gdnr_top, zero},
                 {u"gdnr_font", &P::gdnr_font, fangsong}, {u"gdnr_size", &P::gdnr_size, sanhao},
                 {u"gdnr_bold", &P::gdnr_bold, QStringLiteral("1")},
                 {u"gdnr_linespace", &P::gdnr_linespace, QStringLiteral("40")},
                 {u"gdnr_topline", &P::gdnr_topline, zero}, {u"gdnr_topline_top", &P::gdnr_topline_top, zero},
                 {u"gdnr_blsy_hs", &P::gdnr_blsy_hs, QStringLiteral("20")},
                 {u"gdnr_align", &P::gdnr_align, QStringLiteral("自动编排")}});
        section(k, QStringLiteral("笔录内容设置"),
                {{u"thnr_font", &P::thnr_font, fangsong}, {u"thnr_size", &P::thnr_size, sanhao},
                 {u"thnr_bold", &P::thnr_bold, zero}, {u"thnr_gs", &P::thnr_gs, QStringLiteral("带实线")},
                 {u"thnr_sj", &P::thnr_sj, QStringLiteral("悬挂缩进")},
                 {u"thnr_qm_wz", &P::thnr_qm_wz, QStringLiteral("不显示")},
                 {u"thnr_hs", &P::thnr_hs, QStringLiteral("22")},
                 {u"thnr_linespace", &P::thnr_linespace, QStringLiteral("29")}});
        // Every header key defaults to empty, so ApplyDefaults leaves the header settings as read.
        section(k, QStringLiteral("页眉设置"),
                {{u"header", &P::header, none}, {u"header_left", &P::header_left, none},
                 {u"header_top", &P::header_top, none}, {u"header_font", &P::header_font, none},
                 {u"header_size", &P::header_size, none}, {u"header_bold", &P::header_bold, none},
                 {u"header_align", &P::header_align, none}, {u"header_syxs", &P::header_syxs, none}});
        section(k, QStringLiteral("页脚设置"),
                {{u"footer_blqmmc", &P::footer_blqmmc, none}, {u"footer_blqm_left", &P::footer_blqm_left, zero},
                 {u"footer_blqm_top", &P::footer_blqm_top, QStringLiteral("15")},
                 {u"footer_blqm_font", &P::footer_blqm_font, fangsong},
                 {u"footer_blqm_size", &P::footer_blqm_size, sihao}, {u"footer_blqm_bold", &P::footer_blqm_bold, zero},
                 {u"footer_blqm_align", &P::footer_blqm_align, QStringLiteral("居左")},
                 {u"footer_ym_font", &P::footer_ym_font, song}, {u"footer_ym_size", &P::footer_ym_size, sihao},
                 {u"footer_ym_bold", &P::footer_ym_bold, zero}, {u"footer_ym_gs", &P::footer_ym_gs, QStringLiteral("3")},
                 {u"footer_ym_wz", &P::footer_ym_wz, QStringLiteral("右下角")},
                 {u"footer_ym_left", &P::footer_ym_left, zero}, {u"footer_ym_top", &P::footer_ym_top, zero},
                 {u"footer_height", &P::footer_height, QStringLiteral("40")}, {u"footer_fgx", &P::footer_fgx, zero}});
        // dyqmts has an empty default and stays empty when unset.
        section(k, QStringLiteral("其他设置"),
                {{u"dcthnrqz", &P::dcthnrqz, zero}, {u"dyqmts", &P::dyqmts, none}});
        return k;
    }();
    return keys;
}

const QList<UnitInfoKey> &unitInfoKeys()
{
    // No default column: these keys only map names to UnitInfo members, and ApplyDefaults does not
    // touch them.
    static const QList<UnitInfoKey> keys = {
        {QStringLiteral("UnitName"), &UnitInfo::UnitName},     {QStringLiteral("UnitShortName"), &UnitInfo::UnitShortName},
        {QStringLiteral("AskAddress"), &UnitInfo::AskAddress}, {QStringLiteral("FileShort"), &UnitInfo::FileShort},
        {QStringLiteral("FileUnit"), &UnitInfo::FileUnit},     {QStringLiteral("AdminNo"), &UnitInfo::AdminNo},
    };
    return keys;
}

const QList<MarginKey> &marginKeys()
{
    // Numeric margins. In ApplyDefaults a stored 0 counts as unset, so a left margin of 0 becomes
    // 2.8.
    static const QList<MarginKey> keys = {
        {QStringLiteral("leftmargin"), &PrintLayout::leftmargin, 2.8},
        {QStringLiteral("topmargin"), &PrintLayout::topmargin, 3.7},
        {QStringLiteral("rightmargin"), &PrintLayout::rightmargin, 2.2},
        {QStringLiteral("bottommargin"), &PrintLayout::bottommargin, 3.4},
    };
    return keys;
}

const QList<LineKey> &lineKeys()
{
    // Character sets replaced only when empty. Every default here is non-empty, so no
    // empty-default test is needed.
    static const QList<LineKey> keys = {
        {QStringLiteral("print_yfh"), &PrintLayout::print_yfh,
         QStringLiteral("¨°·ˇˉ―‖’”…‰′″?℃∶、。〃〉》」』】〕〗〞︶︺︾﹀﹄﹚﹜﹞！＂％＇），．：；？］｀｜｝～￠")},
        {QStringLiteral("print_zfh"), &PrintLayout::print_zfh, QStringLiteral("·‘“＄．￡￥")},
        {QStringLiteral("print_zfh1"), &PrintLayout::print_zfh1, QStringLiteral("〈《「『【〔〖〝﹙﹛﹝（［｛")},
        {QStringLiteral("print_fgf"), &PrintLayout::print_fgf, QStringLiteral("`")},
        {QStringLiteral("print_bdfh"), &PrintLayout::print_bdfh,
         QStringLiteral("!%),.:;>?]}?¨°’”?、。〉》」】』〕〗！＇），：；］｝．·？")},
        {QStringLiteral("print_bdfh_"), &PrintLayout::print_bdfh_,
         QStringLiteral("$([{‘“〈《「『【〔〖〝﹙﹛﹝＄（［｛￡￥")},
        // The line grid describes the ruled background the previews draw: a rule every 40
        // report units, the default body pitch (thnr_linespace 29 + 11), so that a title block
        // snapped to the grid puts the first body line on a rule.
        {QStringLiteral("print_hg"), &PrintLayout::print_hg,
         QStringLiteral("0,40,80,120,160,200,240,280,320,360,400,440,480,520,560,600,640,680,720,760,800,840")},
    };
    return keys;
}

void ApplyDefaults(UserParams &params)
{
    for (const UserParamKey &k : userParamKeys()) {
        // The pointer to member yields a reference, so the assignment below writes straight into
        // params.
        QString &value = params.*k.member;
        // Only an empty value with a non-empty default changes, so longDatetime and g_thqzkg stay
        // empty when unset.
        if (value.isEmpty() && !k.defaultValue.isEmpty())
            value = k.defaultValue;
    }
}

void ApplyDefaults(PrintLayout &layout)
{
    for (const LayoutKey &k : layoutKeys()) {
        QString &value = layout.*k.member;
        if (value.isEmpty() && !k.defaultValue.isEmpty())
            value = k.defaultValue;
    }
    for (const MarginKey &k : marginKeys()) {
        // A margin that parsed to 0, or failed to parse through ParseMargin, takes its default:
        // topmargin 0 becomes 3.7.
        if (layout.*k.member == 0)
            layout.*k.member = k.defaultValue;
    }
    for (const LineKey &k : lineKeys()) {
        QString &value = layout.*k.member;
        // Unlike the tables above, no default test is needed, since every line default is
        // non-empty.
        if (value.isEmpty())
            value = k.defaultValue;
    }
}

std::optional<double> MarginValue(const QString &text)
{
    // Accepts an optional +, then digits with an optional fraction, or a leading-dot fraction:
    // "2.8", "+3." and ".5" match; "-1", "1e2", "2,8" and an empty text give nothing.
    static const QRegularExpression decimal(QStringLiteral("^[+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    // Spaces around the number are ignored.
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

double ParseMargin(const QString &text)
{
    // A text that is not a plain decimal gives 0, which ApplyDefaults then treats as an unset
    // margin.
    return MarginValue(text).value_or(0);
}

QString FormatMargin(double value)
{
    // With 'g' and 15 significant digits, 2.8 is written as "2.8" and 3.0 as "3", so a stored
    // margin reads back unchanged.
    return QString::number(value, 'g', 15);
}

} // namespace bilu
