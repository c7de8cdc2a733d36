/*
 * Builds the Word export descriptions of three record kinds from a common base. recordExport fills
 * what they share, the BLBH, BLMC, bllb and thnr columns, the conversation markers, start and end
 * labels named after the activity and keepsWps, and each kind adds its own table, rules and, for
 * survey and hearing, a fallback template name. The inspection's rules combine its preview's with
 * the list's through WithRulesOf, and the list's start from the unit heading and the inquiry
 * export's rules. Each description is built once on first call and kept in a function-local
 * static.
 */
#include "print/exportrules.h"

// The Word exports of the on-site inspection, survey and hearing records from their
// previews. The inspection's list and preview fill different placeholders into one
// template: each also fills the other's, as the other does. Beside their own tables the
// survey and hearing fill the unit heading ("#DW", "#DW1") the shipped templates carry.
namespace bilu {
namespace {

// The table name is plain ASCII, read as Latin-1; the activity word is Chinese, read as UTF-8:
// "检查" gives the labels "检查开始时间" and "检查结束时间".
DocumentExportDescription recordExport(const char *table, const char *activity)
{
    DocumentExportDescription s;
    s.table = QString::fromLatin1(table);
    s.numberColumn = QStringLiteral("BLBH");
    s.nameColumn = QStringLiteral("BLMC");
    s.categoryColumn = QStringLiteral("bllb");
    s.bodyColumn = QStringLiteral("thnr");
    s.markers = ConversationMarkers();
    const QString word = QString::fromUtf8(activity);
    s.labels = {{QStringLiteral("thkssj"), word + QStringLiteral("开始时间")},
                {QStringLiteral("thjssj"), word + QStringLiteral("结束时间")},
                {QStringLiteral("thdx_csrq"), QStringLiteral("出生日期")}};
    // All three kinds set keepsWps here; the inquiry export does not set it.
    s.keepsWps = true;
    return s;
}

// The preview's own: the person, the first inspector and the recorder with their unit and
// post joined, the inspected unit.
QList<PlaceholderRule> inspectionPreviewRules()
{
    // The Talk time block comes first, then the person's columns at their own blank counts.
    QList<PlaceholderRule> rules = TimeBlockRules(TimeBlock::Talk);
    rules += ColumnRules({{u"#THDX_XM", u"thdx_xm"}, {u"#THDX_CYM", u"thdx_cym"}, {u"#THDX_XB", u"thdx_xb"}}, 4);
    // An empty separator puts unit and post side by side with nothing between them.
    rules << DateRule(u"#THDX_CSRQ", u"thdx_csrq") << ColumnRule(u"#THDX_MZ", u"thdx_mz", 3)
          << ColumnRule(u"#THDX_ZZMM", u"thdx_zzmm", 0) << ColumnRule(u"#THDX_JG", u"thdx_jg", 3)
          << ColumnRule(u"#THDX_SFZH", u"thdx_sfzm", 7) << ColumnRule(u"#THDX_ZW", u"thdx_zw", 3)
          << ColumnRule(u"#THDX_DW", u"thdx_dw", 3) << ColumnRule(u"#THDX_JTZZ", u"thdx_jtzz", 7)
          << ColumnRule(u"#THDX_HJDZ", u"thdx_hjdz", 7) << ColumnRule(u"#THDX_YB", u"thdx_yb", 6)
          << ColumnRule(u"#THDX_NL", u"thdx_nl", 3) << ColumnRule(u"#THDX_XL", u"thdx_xl", 3)
          << ColumnRule(u"#THDX_ZJLX", u"thdx_zjlx", 6) << ColumnRule(u"#THDX_LXFS", u"thdx_lxfs", 7)
          << ColumnRule(u"#THR_XM", u"thr", 6) << ColumnRule(u"#JLR_XM", u"jlr", 6)
          << JoinedRule(u"#THR_DWZW", u"thr_dw", u"thr_zw", 6, QString())
          << JoinedRule(u"#JLR_DWZW", u"jlr_dw", u"jlr_zw", 6, QString())
          << ColumnRule(u"#THR_ZJHM", u"thr_zjhm", 6) << ColumnRule(u"#JLR_ZJHM", u"jlr_zjhm", 6);
    // These six columns share 7 blanks: the inspected unit's name and address, the place, other
    // participants and the sffc and jcwh keys.
    rules += ColumnRules({{u"#BJCDWMC", u"dwmc"},
                          {u"#BJCDWDZ", u"dwdz"},
                          {u"#THDD", u"thdd"},
                          {u"#QTCYRY", u"qtcyry"},
                          {u"#SFFC", u"sffc"},
                          {u"#JCWH", u"jcwh"}},
                         7);
    // "#BADW" takes the full unit name with 0 blanks, as in the inquiry export.
    rules << ColumnRule(u"#BADW", u"unitfullname", 0) << TitleRule() << TodayRule();
    return rules;
}

} // namespace

QList<PlaceholderRule> InspectionListRules()
{
    // The heading comes first, so "#DW1" and "#DW" follow UnitHeadingRules rather than the
    // inquiry's pair of ColumnRules; the list's three own columns, absent from the inquiry's
    // rules, follow with 4 blanks.
    QList<PlaceholderRule> rules = WithRulesOf(UnitHeadingRules(), InquiryDocumentExport().placeholders);
    rules += ColumnRules({{u"#JCWH", u"jcwh"}, {u"#DWMC", u"dwmc"}, {u"#DWDZ", u"dwdz"}}, 4);
    return rules;
}

const DocumentExportDescription &InspectionDocumentExport()
{
    static const DocumentExportDescription description = [] {
        DocumentExportDescription s = recordExport("BLXX_JCBL", "检查");
        // The preview's rules come first and win: "#JCWH" is in both lists, so the export uses the
        // preview's 7 blanks, not the list's 4; the list supplies what the preview lacks, such as
        // "#DWMC" and the unit heading.
        s.placeholders = WithRulesOf(inspectionPreviewRules(), InspectionListRules());
        return s;
    }();
    return description;
}

const DocumentExportDescription &SurveyDocumentExport()
{
    static const DocumentExportDescription description = [] {
        DocumentExportDescription s = recordExport("BLXX_KYBL", "勘验");
        // Survey and hearing name a fallback template; the inspection sets none.
        s.fallbackTemplate = QStringLiteral("月谈话笔录");
        // "#DWJC" is the unit's short name untrimmed, nothing when it is empty; "#THDD" takes 7
        // blanks here against 4 in the hearing.
        s.placeholders = {UntrimmedRule(u"#DWJC", u"unitshortname"), ColumnRule(u"#KYWH", u"kywh", 4),
                          ColumnRule(u"#TQQK", u"tqqk", 4), ColumnRule(u"#THDD", u"thdd", 7)};
        // Seventeen participant columns, all with 4 blanks.
        s.placeholders += ColumnRules({{u"#KYR_XM", u"kyr"},
                                       {u"#KYR_ZJHM", u"kyr_zjhm"},
                                       {u"#KYR_DWZW", u"kyr_dwzw"},
                                       {u"#KYR1_XM", u"kyr1"},
                                       {u"#KYR1_ZJHM", u"kyr1_zjhm"},
                                       {u"#KYR1_DWZW", u"kyr1_dwzw"},
                                       {u"#DSR_XM", u"dsr"},
                                       {u"#DSR_LXFS", u"dsr_lxfs"},
                                       {u"#DSR_DWZW", u"dsr_dwzw"},
                                       {u"#DSR1_XM", u"dsr1"},
                                       {u"#DSR1_LXFS", u"dsr1_lxfs"},
                                       {u"#DSR1_DWZW", u"dsr1_dwzw"},
                                       {u"#BYQR_XM", u"byqr"},
                                       {u"#BYQR_DWZW", u"byqr_dwzw"},
                                       {u"#JLR_XM", u"jlr"},
                                       {u"#JLR_DWZW", u"jlr_dwzw"},
                                       {u"#JLR_ZJHM", u"jlr_zjhm"}},
                                      4);
        // The Span block adds eleven time placeholders, each 7 blanks without a start time.
        s.placeholders += TimeBlockRules(TimeBlock::Span);
        s.placeholders << TitleRule() << TodayRule();
        // The unit heading goes last; none of the survey's own rules is "#DW" or "#DW1".
        s.placeholders += UnitHeadingRules();
        return s;
    }();
    return description;
}

const DocumentExportDescription &HearingDocumentExport()
{
    static const DocumentExportDescription description = [] {
        DocumentExportDescription s = recordExport("BLXX_TZBL", "听证");
        s.fallbackTemplate = QStringLiteral("月谈话笔录");
        // "#TZY" takes 0 blanks, unlike the columns around it.
        s.placeholders = {ColumnRule(u"#AJMC", u"ajmc", 4), UntrimmedRule(u"#DWJC", u"unitshortname"),
                          ColumnRule(u"#TZJG", u"tzjg", 4),  ColumnRule(u"#THDD", u"thdd", 4),
                          ColumnRule(u"#ZCR", u"zcr", 3),    ColumnRule(u"#TZY", u"tzy", 0),
                          ColumnRule(u"#SJY", u"sjy", 3)};
        // Twenty-five columns with 7 blanks; the hearing's tzr1 has separate unit and post columns
        // where tzr has one joined "_DWZW" column.
        s.placeholders += ColumnRules({{u"#DCRY_XM", u"dcry"},         {u"#DCRY_ZJHM", u"dcry_zjhm"},
                                       {u"#DCRY_DWZW", u"dcry_dwzw"},   {u"#DCRY1_XM", u"dcry1"},
                                       {u"#DCRY1_ZJHM", u"dcry1_zjhm"}, {u"#DCRY1_DWZW", u"dcry1_dwzw"},
                                       {u"#TZR1_XM", u"tzr1"},          {u"#TZR1_XB", u"tzr1_xb"},
                                       {u"#TZR1_NL", u"tzr1_nl"},       {u"#TZR1_DW", u"tzr1_dw"},
                                       {u"#TZR1_ZW", u"tzr1_zw"},       {u"#TZR_XM", u"tzr"},
                                       {u"#TZR_XB", u"tzr_xb"},         {u"#TZR_NL", u"tzr_nl"},
                                       {u"#TZR_DWZW", u"tzr_dwzw"},     {u"#DLR_XM", u"dlr"},
                                       {u"#DLR_XB", u"dlr_xb"},         {u"#DLR_NL", u"dlr_nl"},
                                       {u"#DLR_DWZW", u"dlr_dwzw"},     {u"#DLR1_XM", u"dlr1"},
                                       {u"#DLR1_XB", u"dlr1_xb"},       {u"#DLR1_NL", u"dlr1_nl"},
                                       {u"#DLR1_DWZW", u"dlr1_dwzw"},   {u"#DSR", u"dsr"},
                                       {u"#QTRY", u"qtry"}},
                                      7);
        // Like Span, but with two-digit split fields in the WPS flavour that keepsWps from
        // recordExport goes with.
        s.placeholders += TimeBlockRules(TimeBlock::SpanTwoDigitWps);
        s.placeholders << TodayRule() << TitleRule();
        // The unit heading is appended last, after the time block and the date and title rules, as
        // in the survey.
        s.placeholders += UnitHeadingRules();
        return s;
    }();
    return description;
}

} // namespace bilu
