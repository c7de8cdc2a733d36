#include "print/previewprofile.h"

#include "print/documentexport.h"

namespace bilu {
namespace {

const QString Date = QStringLiteral("yyyy年M月d日");
const QString Time = QStringLiteral("h时n分");

ValueRule dates(const char16_t *name, QList<DatePart> parts)
{
    ValueRule r;
    r.name = QString::fromUtf16(name);
    r.kind = ValueRule::Kind::Dates;
    r.dates = std::move(parts);
    return r;
}

ValueRule text(const char16_t *name, const char16_t *control, const char16_t *overrideKey = u"")
{
    ValueRule r;
    r.name = QString::fromUtf16(name);
    r.kind = ValueRule::Kind::Text;
    r.control = QString::fromUtf16(control);
    r.overrideKey = QString::fromUtf16(overrideKey);
    return r;
}

ValueRule joined(const char16_t *name, const char16_t *first, const char16_t *second)
{
    ValueRule r;
    r.name = QString::fromUtf16(name);
    r.kind = ValueRule::Kind::Joined;
    r.control = QString::fromUtf16(first);
    r.second = QString::fromUtf16(second);
    return r;
}

DatePart at(const char16_t *control, const QString &pattern)
{
    return {QString::fromUtf16(control), pattern};
}

const ValueTable &inquiryValues()
{
    static const ValueTable table = [] {
        ValueTable t = {
            dates(u"thsj", {at(u"dtKSSJ", Date + Time), {QString(), QStringLiteral(" 至 ")}, at(u"dtJSSJ", Date + Time)}),
            dates(u"thkssj", {at(u"dtKSSJ", Date + Time)}),
            dates(u"thjssj", {at(u"dtJSSJ", Date + Time)}),
            dates(u"thsj_kn", {at(u"dtKSSJ", QStringLiteral("yyyy"))}),
            dates(u"thsj_ky", {at(u"dtKSSJ", QStringLiteral("m"))}),
            dates(u"thsj_kr", {at(u"dtKSSJ", QStringLiteral("d"))}),
            dates(u"thsj_ks", {at(u"dtKSSJ", QStringLiteral("h"))}),
            dates(u"thsj_kf", {at(u"dtKSSJ", QStringLiteral("n"))}),
            dates(u"thsj_dn", {at(u"dtJSSJ", QStringLiteral("yyyy"))}),
            dates(u"thsj_dy", {at(u"dtJSSJ", QStringLiteral("m"))}),
            dates(u"thsj_dr", {at(u"dtJSSJ", QStringLiteral("d"))}),
            dates(u"thsj_ds", {at(u"dtJSSJ", QStringLiteral("h"))}),
            dates(u"thsj_df", {at(u"dtJSSJ", QStringLiteral("n"))}),
            dates(u"thdx_csny", {at(u"dtCSRQ", QStringLiteral("yyyy年M月"))}),
            dates(u"thdx_csrq", {at(u"dtCSRQ", Date)}),

            text(u"thdd", u"edtTHDD", u"thdd"),
            text(u"thr_xm", u"edtTHR", u"thr"),
            text(u"thr1_xm", u"edtTHR1", u"thr1"),
            text(u"thr_zjhm", u"edtTHR_ZJHM", u"thr_zjhm"),
            text(u"thr1_zjhm", u"edtTHR1_ZJHM", u"thr1_zjhm"),
            text(u"thr_dw", u"edtTHR_DW", u"thr_dw"),
            text(u"thr1_dw", u"edtTHR1_DW", u"thr1_dw"),
            text(u"thr_zw", u"edtTHR_ZW", u"thr_zw"),
            text(u"thr1_zw", u"edtTHR1_ZW", u"thr1_zw"),
            text(u"jlr_xm", u"edtJLR", u"jlr"),
            text(u"jlr_zjhm", u"edtJLR_ZJHM", u"jlr_zjhm"),
            text(u"jlr_dw", u"edtJLR_DW", u"jlr_dw"),
            text(u"jlr_zw", u"edtJLR_ZW", u"jlr_zw"),
            text(u"thdx_xm", u"edtXM", u"xm"),
            text(u"thdx_cym", u"edtCYM", u"cym"),
            text(u"thdx_xb", u"cmbXB", u"xb"),
            text(u"thdx_nl", u"edtNL", u"nl"),
            text(u"thdx_sfzh", u"edtSFZH", u"sfzh"),
            text(u"thdx_mz", u"cmbMZ", u"mz"),
            text(u"thdx_gj", u"cmbGJ", u"gj"),
            text(u"thdx_zzmm", u"cmbZZMM", u"zzmm"),
            text(u"thdx_jg", u"edtJG", u"jg"),
            text(u"thdx_xl", u"cmbXL", u"xl"),
            text(u"thdx_zw", u"mZW", u"zw"),
            text(u"thdx_dw", u"mDW", u"gzdw"),
            text(u"thdx_hjdz", u"mHJDZ", u"hjdz"),
            text(u"thdx_jtzz", u"mJTZZ", u"jtzz"),
            text(u"thdx_lxfs", u"mLXFS", u"lxfs"),
            text(u"thdx_hyzk", u"cmbHYZK", u"hyzk"),
            text(u"qtcyry", u"edtQTCYRY", u"qtcyry"),
            text(u"thdx_jkzk", u"cmbJKZK", u"jkzk"),
            text(u"ajmc", u"edtAJMC", u"ajmc"),

            joined(u"gthr_xm", u"edtTHR", u"edtTHR1"),
            joined(u"gthr_zjhm", u"edtTHR_ZJHM", u"edtTHR1_ZJHM"),
            joined(u"gthr_dw", u"edtTHR_DW", u"edtTHR1_DW"),
            joined(u"gthr_zw", u"edtTHR_ZW", u"edtTHR1_ZW"),

            text(u"thcs", u"edtTHCS"),
        };
        ValueRule summary;
        summary.name = QStringLiteral("thdx_grjl");
        summary.kind = ValueRule::Kind::Summary;
        summary.parts = {{QStringLiteral("edtXM"), QString()},
                         {QStringLiteral("cmbXB"), QStringLiteral("，")},
                         {QStringLiteral("cmbMZ"), QStringLiteral("，")},
                         {QStringLiteral("cmbZZMM"), QStringLiteral("，")},
                         {QStringLiteral("mZW"), QStringLiteral("，"), true},
                         {QStringLiteral("mJTZZ"), QStringLiteral("，现住"), true},
                         {QStringLiteral("edtSFZH"), QStringLiteral("，身份证编号：")},
                         {QStringLiteral("mLXFS"), QStringLiteral("，联系电话"), true}};
        t.append(summary);
        return t;
    }();
    return table;
}

} // namespace

const PreviewProfile &InquiryPreviewProfile()
{
    static const PreviewProfile profile{
        QStringLiteral("调查询问笔录"),
        QStringLiteral("TfrmDYYL"),
        QStringLiteral("S"),
        QString(),
        &inquiryValues(),
        QStringLiteral("edtBLMC"),
        QStringLiteral("edtXM"),
        QStringLiteral("dtJSSJ"),
        &InquiryDocumentExport(),
    };
    return profile;
}

} // namespace bilu
