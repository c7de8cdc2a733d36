#include "print/documentexport.h"

namespace bilu {
namespace {

using Kind = PlaceholderRule::Kind;
constexpr int Kept = PlaceholderRule::Kept;

PlaceholderRule column(const char16_t *placeholder, const char16_t *key, int blanks)
{
    PlaceholderRule r;
    r.placeholder = QString::fromUtf16(placeholder);
    r.keys = {QString::fromUtf16(key)};
    r.blanks = blanks;
    return r;
}

PlaceholderRule joined(const char16_t *placeholder, const char16_t *first, const char16_t *second)
{
    PlaceholderRule r = column(placeholder, first, 4);
    r.kind = Kind::Joined;
    r.keys.append(QString::fromUtf16(second));
    return r;
}

// A value of the talk times: missing when the start is; its long form under long
// date-times, else its short form (none: the placeholder stays).
PlaceholderRule moment(const char16_t *placeholder, int blanks, std::optional<QList<MomentPart>> longForm,
                       std::optional<QList<MomentPart>> shortForm = std::nullopt,
                       const char16_t *presence = u"thkssj")
{
    PlaceholderRule r;
    r.placeholder = QString::fromUtf16(placeholder);
    r.kind = Kind::Moment;
    r.blanks = blanks;
    r.presence = QString::fromUtf16(presence);
    r.longForm = std::move(longForm);
    r.shortForm = std::move(shortForm);
    return r;
}

MomentPart start(const char *pattern)
{
    return {QStringLiteral("thkssj"), QString::fromUtf8(pattern)};
}

MomentPart end(const char *pattern)
{
    return {QStringLiteral("thjssj"), QString::fromUtf8(pattern)};
}

MomentPart literal(const char *text)
{
    return {QString(), QString::fromUtf8(text)};
}

const char *const Long = "yyyy年m月d日h时n分";

} // namespace

const DocumentExportDescription &InquiryDocumentExport()
{
    static const DocumentExportDescription description = [] {
        DocumentExportDescription s;
        s.table = QStringLiteral("BLXX");
        s.numberColumn = QStringLiteral("BLBH");
        s.nameColumn = QStringLiteral("BLMC");
        s.categoryColumn = QStringLiteral("bllb");
        s.bodyColumn = QStringLiteral("thnr");
        s.markers = {QStringLiteral("问："), QStringLiteral("问:"), QStringLiteral("答:"), QStringLiteral("答：")};
        s.labels = {{QStringLiteral("thkssj"), QStringLiteral("询问开始时间")},
                    {QStringLiteral("thjssj"), QStringLiteral("询问结束时间")},
                    {QStringLiteral("thdx_csrq"), QStringLiteral("出生日期")}};

        PlaceholderRule blmc = column(u"#BLMC", u"layout.blmc", 0);
        blmc.trim = false;
        const QList<MomentPart> today{{QStringLiteral("today"), QStringLiteral("yyyy年m月d日")}};
        const QList<MomentPart> birth{{QStringLiteral("thdx_csrq"), QStringLiteral("yyyy年m月d日")}};
        s.placeholders = {
            column(u"#DW1", u"layout.dwmc1", 0),
            column(u"#DW", u"unitname", 0),
            column(u"#THCS", u"thcs", 4),
            moment(u"#THSJ", 7, QList{start(Long), literal("至"), end(Long)}, QList{start("yyyy年m月d日")}),
            moment(u"#THKSSJ", 7, QList{start(Long)}),
            moment(u"#THJSSJ", Kept, QList{end(Long)}),
            moment(u"#DTHSJ", Kept, QList{start("yyyy年m月d日h:n"), literal("至"), end("h:n")}),
            moment(u"#KN", 7, QList{start("yyyy")}),
            moment(u"#KY", 3, QList{start("m")}),
            moment(u"#KR", 3, QList{start("d")}),
            moment(u"#KS", 3, QList{start("h")}),
            moment(u"#KF", 3, QList{start("n")}),
            moment(u"#JY", 3, QList{end("m")}),
            moment(u"#JR", 3, QList{end("d")}),
            moment(u"#JS", 3, QList{end("h")}),
            moment(u"#JF", 3, QList{end("n")}),
            column(u"#THDX_XM", u"thdx_xm", 4),
            column(u"#THDX_CYM", u"thdx_cym", 4),
            column(u"#THDX_XB", u"thdx_xb", 4),
            moment(u"#THDX_CSRQ", 7, birth, birth, u"thdx_csrq"),
            column(u"#THDX_MZ", u"thdx_mz", 3),
            column(u"#THDX_ZZMM", u"thdx_zzmm", 0),
            column(u"#THDX_JG", u"thdx_jg", 3),
            column(u"#THDX_SFZH", u"thdx_sfzm", 7),
            column(u"#THDX_ZJLX", u"thdx_zjlx", 3),
            column(u"#THDX_YB", u"thdx_yb", 3),
            column(u"#THDX_ZW", u"thdx_zw", 3),
            column(u"#THDX_GZDW", u"thdx_dw", 3),
            column(u"#THDX_JTZZ", u"thdx_jtzz", 7),
            column(u"#THDX_HJDZ", u"thdx_hjdz", 7),
            column(u"#THDX_GJ", u"thdx_gj", 7),
            column(u"#THDX_HYZK", u"thdx_hyzk", 7),
            column(u"#THDX_JKZK", u"thdx_jkzk", 7),
            column(u"#THDX_NL", u"thdx_nl", 3),
            column(u"#THDX_XL", u"thdx_xl", 3),
            column(u"#THR_XM", u"thr", 6),
            column(u"#THR_ZJHM", u"thr_zjhm", 3),
            column(u"#THR_DW", u"thr_dw", 3),
            column(u"#THR_ZW", u"thr_zw", 3),
            column(u"#THR1_XM", u"thr1", 6),
            column(u"#THR1_ZJHM", u"thr1_zjhm", 3),
            column(u"#THR1_DW", u"thr1_dw", 3),
            column(u"#THR1_ZW", u"thr1_zw", 3),
            joined(u"#GTHR_XM", u"thr", u"thr1"),
            joined(u"#GTHR_DW", u"thr_dw", u"thr1_dw"),
            joined(u"#GTHR_ZW", u"thr_zw", u"thr1_zw"),
            joined(u"#GTHR_ZJHM", u"thr_zjhm", u"thr1_zjhm"),
            column(u"#JLR_XM", u"jlr", 6),
            column(u"#JLR_ZJHM", u"jlr_zjhm", 3),
            column(u"#JLR_DW", u"jlr_dw", 3),
            column(u"#JLR_ZW", u"jlr_zw", 3),
            column(u"#THDD", u"thdd", 7),
            column(u"#QTCYRY", u"qtcyry", 7),
            column(u"#BADW", u"unitfullname", 0),
            column(u"#THDX_LXFS", u"thdx_lxfs", 7),
            blmc,
            moment(u"#yyyymmdd", 0, today, today, u""),
        };
        return s;
    }();
    return description;
}

} // namespace bilu
