/*
 * Sets up the inquiry record's print preview: a value table naming each report value and how it is
 * filled from the form, and the profile tying that table to the form, its name, person and
 * end-time fields and the inquiry's Word export. Date values take parts of the start time dtKSSJ
 * or the end time dtJSSJ, text values come from one form field each, joined values combine the two
 * talkers' fields, and one summary value strings the person's details together. Table and profile
 * are each built once, on first use.
 */
#include "print/previewprofile.h"

#include "print/documentexport.h"

namespace bilu {
namespace {

// Date and Time are concatenated for the full start and end moments; the split values below use
// their own one-field patterns instead.
const QString Date = QStringLiteral("yyyy年M月d日");
const QString Time = QStringLiteral("h时n分");

const ValueTable &inquiryValues()
{
    // Built once by the lambda; the profile below points at this static, which lives to the end of
    // the program.
    static const ValueTable table = [] {
        // thsj takes three parts: the start moment, an empty field name with the text " 至 ", and
        // the end moment; thsj_kn to thsj_kf take one pattern each from the start time and thsj_dn
        // to thsj_df the same from the end time.
        ValueTable t = {
            DatesValue(u"thsj", {DateOf(u"dtKSSJ", Date + Time), {QString(), QStringLiteral(" 至 ")}, DateOf(u"dtJSSJ", Date + Time)}),
            DatesValue(u"thkssj", {DateOf(u"dtKSSJ", Date + Time)}),
            DatesValue(u"thjssj", {DateOf(u"dtJSSJ", Date + Time)}),
            DatesValue(u"thsj_kn", {DateOf(u"dtKSSJ", QStringLiteral("yyyy"))}),
            DatesValue(u"thsj_ky", {DateOf(u"dtKSSJ", QStringLiteral("m"))}),
            DatesValue(u"thsj_kr", {DateOf(u"dtKSSJ", QStringLiteral("d"))}),
            DatesValue(u"thsj_ks", {DateOf(u"dtKSSJ", QStringLiteral("h"))}),
            DatesValue(u"thsj_kf", {DateOf(u"dtKSSJ", QStringLiteral("n"))}),
            DatesValue(u"thsj_dn", {DateOf(u"dtJSSJ", QStringLiteral("yyyy"))}),
            DatesValue(u"thsj_dy", {DateOf(u"dtJSSJ", QStringLiteral("m"))}),
            DatesValue(u"thsj_dr", {DateOf(u"dtJSSJ", QStringLiteral("d"))}),
            DatesValue(u"thsj_ds", {DateOf(u"dtJSSJ", QStringLiteral("h"))}),
            DatesValue(u"thsj_df", {DateOf(u"dtJSSJ", QStringLiteral("n"))}),
            DatesValue(u"thdx_csny", {DateOf(u"dtCSRQ", QStringLiteral("yyyy年M月"))}),
            DatesValue(u"thdx_csrq", {DateOf(u"dtCSRQ", Date)}),

            TextValue(u"thdd", u"edtTHDD", u"thdd"),
            TextValue(u"thr_xm", u"edtTHR", u"thr"),
            TextValue(u"thr1_xm", u"edtTHR1", u"thr1"),
            TextValue(u"thr_zjhm", u"edtTHR_ZJHM", u"thr_zjhm"),
            TextValue(u"thr1_zjhm", u"edtTHR1_ZJHM", u"thr1_zjhm"),
            TextValue(u"thr_dw", u"edtTHR_DW", u"thr_dw"),
            TextValue(u"thr1_dw", u"edtTHR1_DW", u"thr1_dw"),
            TextValue(u"thr_zw", u"edtTHR_ZW", u"thr_zw"),
            TextValue(u"thr1_zw", u"edtTHR1_ZW", u"thr1_zw"),
            TextValue(u"jlr_xm", u"edtJLR", u"jlr"),
            TextValue(u"jlr_zjhm", u"edtJLR_ZJHM", u"jlr_zjhm"),
            TextValue(u"jlr_dw", u"edtJLR_DW", u"jlr_dw"),
            TextValue(u"jlr_zw", u"edtJLR_ZW", u"jlr_zw"),
            TextValue(u"thdx_xm", u"edtXM", u"xm"),
            TextValue(u"thdx_cym", u"edtCYM", u"cym"),
            TextValue(u"thdx_xb", u"cmbXB", u"xb"),
            TextValue(u"thdx_nl", u"edtNL", u"nl"),
            TextValue(u"thdx_sfzh", u"edtSFZH", u"sfzh"),
            TextValue(u"thdx_mz", u"cmbMZ", u"mz"),
            TextValue(u"thdx_gj", u"cmbGJ", u"gj"),
            TextValue(u"thdx_zzmm", u"cmbZZMM", u"zzmm"),
            TextValue(u"thdx_jg", u"edtJG", u"jg"),
            TextValue(u"thdx_xl", u"cmbXL", u"xl"),
            TextValue(u"thdx_zw", u"mZW", u"zw"),
            TextValue(u"thdx_dw", u"mDW", u"gzdw"),
            TextValue(u"thdx_hjdz", u"mHJDZ", u"hjdz"),
            TextValue(u"thdx_jtzz", u"mJTZZ", u"jtzz"),
            TextValue(u"thdx_lxfs", u"mLXFS", u"lxfs"),
            TextValue(u"thdx_hyzk", u"cmbHYZK", u"hyzk"),
            TextValue(u"qtcyry", u"edtQTCYRY", u"qtcyry"),
            TextValue(u"thdx_jkzk", u"cmbJKZK", u"jkzk"),
            TextValue(u"ajmc", u"edtAJMC", u"ajmc"),

            JoinedValue(u"gthr_xm", u"edtTHR", u"edtTHR1"),
            JoinedValue(u"gthr_zjhm", u"edtTHR_ZJHM", u"edtTHR1_ZJHM"),
            JoinedValue(u"gthr_dw", u"edtTHR_DW", u"edtTHR1_DW"),
            JoinedValue(u"gthr_zw", u"edtTHR_ZW", u"edtTHR1_ZW"),

            TextValue(u"thcs", u"edtTHCS"),
        };
        // The summary cannot be written with the table's helpers, so it is filled field by field
        // and appended after the initializer.
        ValueRule summary;
        summary.name = QStringLiteral("thdx_grjl");
        summary.kind = ValueRule::Kind::Summary;
        // Each part pairs a form field with the text that joins it to the parts before it: edtXM,
        // first, has none, and mJTZZ is joined with "，现住".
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
    // The value table and the export are held by pointer to function-local statics, which outlive
    // this profile; inquiryValues and InquiryDocumentExport are called here, so both exist before
    // the profile does.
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
