/*
 * Tests ReportValues, which answers a report name from a kind's ValueTable with text built from a
 * PrintRecord's texts (keyed by control name) and moments, optionally wrapped by a template from
 * an override file. Each test fills a record, builds ReportValues from a profile's table, the
 * record and OverrideFilePath(), then compares value() for each name with an expected string. A
 * test::CleanState is made first in each test. The override tests set Session().UserFolder to
 * "local" and write the GBK ini under local/sys that the later lookups read.
 */
#include "print/previewprofile.h"
#include "print/reportvalues.h"
#include "services/session.h"

#include "support/clean_state.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// An interview of 5 March 2024, 9:05 to 10:30, with every field filled.
PrintRecord filledRecord()
{
    PrintRecord r;
    // Start 9:05 and end 10:30 feed thsj, thkssj, thjssj and the split parts; the rows expect
    // "9时5分", so minutes and hours carry no leading zero. The birth moment has a null time, and
    // only its date reaches thdx_csny and thdx_csrq.
    r.moments = {{QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 3, 5), QTime(9, 5))},
                 {QStringLiteral("dtJSSJ"), QDateTime(QDate(2024, 3, 5), QTime(10, 30))},
                 {QStringLiteral("dtCSRQ"), QDateTime(QDate(1980, 11, 2), QTime())}};
    // Leading and trailing blanks on edtTHDD, edtTHR, edtTHR1 and edtCSWH tell raw values from
    // trimmed ones. The CRLF in mZW and mJTZZ is kept by thdx_zw and thdx_jtzz but dropped from
    // the thdx_grjl summary.
    r.texts = {
        {QStringLiteral("edtTHDD"), QStringLiteral("  会议室 ")},
        {QStringLiteral("edtTHR"), QStringLiteral(" 王强")},
        {QStringLiteral("edtTHR1"), QStringLiteral("李丽 ")},
        {QStringLiteral("edtTHR_ZJHM"), QStringLiteral("32010001")},
        {QStringLiteral("edtTHR1_ZJHM"), QStringLiteral("32010002")},
        {QStringLiteral("edtTHR_DW"), QStringLiteral("执法支队")},
        {QStringLiteral("edtTHR1_DW"), QStringLiteral("执法大队")},
        {QStringLiteral("edtTHR_ZW"), QStringLiteral("科长")},
        {QStringLiteral("edtTHR1_ZW"), QStringLiteral("科员")},
        {QStringLiteral("edtJLR"), QStringLiteral("赵敏")},
        {QStringLiteral("edtJLR_ZJHM"), QStringLiteral("32010003")},
        {QStringLiteral("edtJLR_DW"), QStringLiteral("法规科")},
        {QStringLiteral("edtJLR_ZW"), QStringLiteral("副科长")},
        {QStringLiteral("edtQTCYRY"), QStringLiteral("孙亮")},
        {QStringLiteral("edtAJMC"), QStringLiteral("某公司受限空间中毒事故")},
        {QStringLiteral("edtTHCS"), QStringLiteral("1")},
        {QStringLiteral("edtXM"), QStringLiteral("张伟")},
        {QStringLiteral("edtCYM"), QStringLiteral("张小伟")},
        {QStringLiteral("cmbXB"), QStringLiteral("男")},
        {QStringLiteral("edtNL"), QStringLiteral("44")},
        {QStringLiteral("cmbXL"), QStringLiteral("大学本科")},
        {QStringLiteral("cmbMZ"), QStringLiteral("汉族")},
        {QStringLiteral("cmbZZMM"), QStringLiteral("群众")},
        {QStringLiteral("cmbGJ"), QStringLiteral("中国")},
        {QStringLiteral("edtJG"), QStringLiteral("江苏南京")},
        {QStringLiteral("cmbHYZK"), QStringLiteral("已婚")},
        {QStringLiteral("cmbJKZK"), QStringLiteral("健康")},
        {QStringLiteral("edtSFZH"), QStringLiteral("320102198011020017")},
        {QStringLiteral("mZW"), QStringLiteral("安全部\r\n经理")},
        {QStringLiteral("mDW"), QStringLiteral("南京某化工有限公司")},
        {QStringLiteral("mHJDZ"), QStringLiteral("南京市鼓楼区")},
        {QStringLiteral("mJTZZ"), QStringLiteral("南京市玄武区\r\n中山路18号")},
        {QStringLiteral("mLXFS"), QStringLiteral("13912345678")},
        {QStringLiteral("edtCSWH"), QStringLiteral("（2024）应急陈述笔[015]号 ")},
    };
    return r;
}

// The two kinds' tables: the statement's is the inquiry's and its document number.
struct Kind
{
    const char *name;
    // Called for each check; its values member is the kind's ValueTable.
    const PreviewProfile &(*profile)();
    // Expected rule count: the statement's table has one more rule, its cswh.
    qsizetype names;
    const char16_t *documentNumber;   // the value of "cswh"
};
const Kind Kinds[] = {
    {"inquiry", &InquiryPreviewProfile, 53, u"<none>"},
    {"statement", &StatementPreviewProfile, 54, u"（2024）应急陈述笔[015]号 "},
};

QString value(const ReportValues &values, const QString &name)
{
    return values.value(name).value_or(QStringLiteral("<none>"));
}

} // namespace

TEST(ReportValues, EveryNameOfEachKind)
{
    // No UserFolder is set and no ini is written here, and the rows expect untouched values, so no
    // override template is in effect.
    test::CleanState state;
    const struct
    {
        const char16_t *name;
        const char16_t *value;
    } rows[] = {
        {u"thsj", u"2024年3月5日9时5分 至 2024年3月5日10时30分"},
        {u"thkssj", u"2024年3月5日9时5分"},
        {u"thjssj", u"2024年3月5日10时30分"},
        {u"thsj_kn", u"2024"}, {u"thsj_ky", u"3"}, {u"thsj_kr", u"5"}, {u"thsj_ks", u"9"}, {u"thsj_kf", u"5"},
        {u"thsj_dn", u"2024"}, {u"thsj_dy", u"3"}, {u"thsj_dr", u"5"}, {u"thsj_ds", u"10"}, {u"thsj_df", u"30"},
        {u"thdx_csny", u"1980年11月"},
        {u"thdx_csrq", u"1980年11月2日"},
        // Texts as typed, blanks kept.
        {u"thdd", u"  会议室 "}, {u"thr_xm", u" 王强"}, {u"thr1_xm", u"李丽 "},
        {u"thr_zjhm", u"32010001"}, {u"thr1_zjhm", u"32010002"}, {u"thr_dw", u"执法支队"}, {u"thr1_dw", u"执法大队"},
        {u"thr_zw", u"科长"}, {u"thr1_zw", u"科员"}, {u"jlr_xm", u"赵敏"}, {u"jlr_zjhm", u"32010003"},
        {u"jlr_dw", u"法规科"}, {u"jlr_zw", u"副科长"}, {u"thdx_xm", u"张伟"}, {u"thdx_cym", u"张小伟"},
        {u"thdx_xb", u"男"}, {u"thdx_nl", u"44"}, {u"thdx_sfzh", u"320102198011020017"}, {u"thdx_mz", u"汉族"},
        {u"thdx_gj", u"中国"}, {u"thdx_zzmm", u"群众"}, {u"thdx_jg", u"江苏南京"}, {u"thdx_xl", u"大学本科"},
        {u"thdx_zw", u"安全部\r\n经理"}, {u"thdx_dw", u"南京某化工有限公司"}, {u"thdx_hjdz", u"南京市鼓楼区"},
        {u"thdx_jtzz", u"南京市玄武区\r\n中山路18号"}, {u"thdx_lxfs", u"13912345678"}, {u"thdx_hyzk", u"已婚"},
        {u"qtcyry", u"孙亮"}, {u"thdx_jkzk", u"健康"}, {u"ajmc", u"某公司受限空间中毒事故"},
        // The two investigators together, trimmed.
        {u"gthr_xm", u"王强、李丽"}, {u"gthr_zjhm", u"32010001、32010002"}, {u"gthr_dw", u"执法支队、执法大队"},
        {u"gthr_zw", u"科长、科员"},
        {u"thcs", u"1"},
        // The summary: residence and post on one line.
        {u"thdx_grjl", u"张伟，男，汉族，群众，安全部经理，现住南京市玄武区中山路18号，身份证编号：320102198011020017，联系电话13912345678"},
        // Names compare in lower case, exactly.
        {u"THSJ_KN", u"2024"},
        {u"ThDd", u"  会议室 "},
        {u"thsj_kn ", u"<none>"},
        {u"dwmc", u"<none>"},
        {u"jcwh", u"<none>"},
    };
    for (const Kind &kind : Kinds) {
        SCOPED_TRACE(kind.name);
        const ValueTable &table = *kind.profile().values;
        // EXPECT rather than ASSERT, so a wrong rule count still lets every row report its own
        // result.
        EXPECT_EQ(table.size(), kind.names);
        const ReportValues values(table, filledRecord(), OverrideFilePath());
        for (const auto &r : rows) {
            SCOPED_TRACE(QString::fromUtf16(r.name).toStdString());
            EXPECT_EQ(value(values, QString::fromUtf16(r.name)), QString::fromUtf16(r.value));
        }
        // Both spellings are checked here rather than in the shared rows, because the answer
        // differs between the two kinds.
        for (const char *name : {"cswh", "CSWH"})
            EXPECT_EQ(value(values, QString::fromLatin1(name)), QString::fromUtf16(kind.documentNumber)) << name;
    }
}

// Records holding only a few texts check how joins and the summary skip missing parts. gthr_xm
// joins the investigators with "、" and drops a blank one: "王强" plus "  " gives "王强". With only
// cmbXB set, thdx_grjl gives "，男", so the separator before the sex is written even when the name
// is missing. A phone of "139\r\n1234" loses its CRLF and becomes "1391234".
TEST(ReportValues, JoinsAndSummaryWithMissingParts)
{
    test::CleanState state;
    const struct
    {
        // Only the listed controls are set; moments stay empty.
        QHash<QString, QString> texts;
        const char16_t *name;
        const char16_t *value;
    } rows[] = {
        {{{QStringLiteral("edtTHR1"), QStringLiteral("李丽")}}, u"gthr_xm", u"李丽"},
        {{{QStringLiteral("edtTHR"), QStringLiteral("王强")}, {QStringLiteral("edtTHR1"), QStringLiteral("  ")}}, u"gthr_xm", u"王强"},
        {{}, u"gthr_xm", u""},
        {{{QStringLiteral("edtXM"), QStringLiteral(" 张伟 ")}}, u"thdx_grjl", u"张伟"},
        {{{QStringLiteral("cmbXB"), QStringLiteral("男")}}, u"thdx_grjl", u"，男"},
        {{{QStringLiteral("edtXM"), QStringLiteral("张伟")}, {QStringLiteral("mLXFS"), QStringLiteral("139\r\n1234")}}, u"thdx_grjl",
         u"张伟，联系电话1391234"},
        // A full-width space is not a blank.
        {{{QStringLiteral("edtTHR"), QStringLiteral("　王强")}}, u"gthr_xm", u"　王强"},
    };
    for (const auto &r : rows) {
        PrintRecord record;
        record.texts = r.texts;
        // Only the inquiry table is used; each row gets a fresh record, so no text leaks between
        // rows.
        const ReportValues values(*InquiryPreviewProfile().values, record, OverrideFilePath());
        EXPECT_EQ(value(values, QString::fromUtf16(r.name)), QString::fromUtf16(r.value)) << QString::fromUtf16(r.value).toStdString();
    }
}

// Override templates: "#name" inside a template is replaced by the trimmed field value, and the
// key matches in any case.
TEST(ReportValues, OverrideTextsWrapTheTrimmedValue)
{
    test::CleanState state;
    // With this folder, the ini written below is the file that OverrideFilePath() leads to, as the
    // results show.
    Session().UserFolder = QStringLiteral("local");
    // Traced examples: THDD=在#thdd turns "  会议室 " into "会议室" and then "在会议室". In thr=#thr（#thr1）,
    // "#thr" is replaced by "王强", but "#thr1" is not read as "#thr" followed by "1", so it stays
    // as written. The cswh template holds its placeholder twice, and both are replaced.
    state.root.writeGbkText(QStringLiteral("local/sys/dysz_gdnr_th.ini"),
                            QStringLiteral("[替换内容]\n"
                                           "THDD=在#thdd\n"
                                           "nl=#nl岁\n"
                                           "thr=#thr（#thr1）\n"
                                           "xm=#THDD#xm\n"
                                           "ajmc=案由：#ajmc\n"
                                           "jg=#jg（籍贯#jg）\n"
                                           "cswh=文号#cswh，即#cswh\n"
                                           "gzdw=\n"));
    PrintRecord record = filledRecord();
    // Emptying the age shows that the template text around an empty value remains: "#nl岁" gives
    // "岁".
    record.texts[QStringLiteral("edtNL")] = QString();
    const struct
    {
        const char16_t *name;
        const char16_t *value;
    } rows[] = {
        {u"thdd", u"在会议室"},                 // the key in any case; the value trimmed
        {u"thdx_nl", u"岁"},                    // an empty field leaves the text around it
        {u"thr_xm", u"王强（#thr1）"},           // another field's longer placeholder is not "#thr" and "1"
        {u"thdx_xm", u"#THDD张伟"},              // placeholders match in their own case
        {u"ajmc", u"案由：某公司受限空间中毒事故"},
        {u"thdx_jg", u"江苏南京（籍贯江苏南京）"}, // every occurrence of the placeholder
        {u"thdx_dw", u"南京某化工有限公司"},     // an empty override text is no override
        {u"thr1_xm", u"李丽 "},                  // no override: as typed
    };
    for (const Kind &kind : Kinds) {
        SCOPED_TRACE(kind.name);
        const ReportValues values(*kind.profile().values, record, OverrideFilePath());
        for (const auto &r : rows) {
            SCOPED_TRACE(QString::fromUtf16(r.name).toStdString());
            EXPECT_EQ(value(values, QString::fromUtf16(r.name)), QString::fromUtf16(r.value));
        }
        // The kind is told apart by comparing profile function pointers.
        const bool statement = kind.profile == &StatementPreviewProfile;
        EXPECT_EQ(value(values, QStringLiteral("cswh")),
                  statement ? QStringLiteral("文号（2024）应急陈述笔[015]号，即（2024）应急陈述笔[015]号") : QStringLiteral("<none>"));
    }

    // The file is read again for every value.
    const ReportValues values(*StatementPreviewProfile().values, record, OverrideFilePath());
    // Rewritten after values was built; the new file has only a thdd template.
    state.root.writeGbkText(QStringLiteral("local/sys/dysz_gdnr_th.ini"), QStringLiteral("[替换内容]\nthdd=#thdd（询问室）\n"));
    EXPECT_EQ(value(values, QStringLiteral("thdd")), QStringLiteral("会议室（询问室）"));
    EXPECT_EQ(value(values, QStringLiteral("thdx_nl")), QString());
    // Without a cswh template the statement falls back to the raw text, trailing space kept.
    EXPECT_EQ(value(values, QStringLiteral("cswh")), QStringLiteral("（2024）应急陈述笔[015]号 "));
}

namespace {

// An open record of each of the inspection, survey and hearing kinds at once: their
// controls do not clash but where two kinds share a name.
PrintRecord kindsRecord()
{
    // One record serves the inspection, survey and hearing tables at once.
    PrintRecord r;
    r.moments = {{QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 3, 7), QTime(9, 5))},
                 {QStringLiteral("dtJSSJ"), QDateTime(QDate(2024, 3, 7), QTime(11, 30))},
                 {QStringLiteral("dtCSRQ"), QDateTime(QDate(1980, 11, 2), QTime())}};
    // Some control names are in capitals (EDTDLR_NL, EDTDLR1, CMBDLR1_XB, EDTDLR1_DWZW), and the
    // rows still expect their values, so controls are found regardless of case. mDW and mGZDW both
    // exist; the inspection's thdx_dw expects the mGZDW text.
    const std::pair<const char *, const char16_t *> texts[] = {
        {"edtTHDD", u" 一号车间 "}, {"edtTHR", u"王强"}, {"edtTHR1", u"李丽"}, {"edtTHR_ZJHM", u"32010001"},
        {"edtTHR1_ZJHM", u"32010002"}, {"edtTHR_DW", u" 执法支队 "}, {"edtTHR1_DW", u" 执法大队 "}, {"edtTHR_ZW", u" 科长 "},
        {"edtTHR1_ZW", u" 科员 "}, {"edtJLR", u" 赵敏 "}, {"edtJLR_ZJHM", u"32010003"}, {"edtJLR_DW", u"法规科"},
        {"edtJLR_ZW", u"副科长"}, {"edtXM", u"张伟"}, {"edtCYM", u"张小伟"}, {"cmbXB", u"男"}, {"edtNL", u"44"},
        {"edtSFZH", u"320102198011020017"}, {"cmbMZ", u"汉族"}, {"cmbGJ", u"中国"}, {"cmbZZMM", u"群众"},
        {"edtJG", u"江苏南京"}, {"cmbXL", u"大学本科"}, {"mZW", u"安全部经理"}, {"mGZDW", u"南京某化工有限公司"},
        {"mDW", u"旧单位"}, {"mHJDZ", u"南京市鼓楼区"}, {"mJTZZ", u"南京市玄武区"}, {"mLXFS", u"13912345678"},
        {"cmbHYZK", u"已婚"}, {"cmbJKZK", u"健康"}, {"edtQTCYRY", u"孙亮"}, {"edtTHCS", u"1"},
        {"edtAJMC", u"某公司未执行审批制度案"}, {"edtJCWH", u"（宁）应急现记〔2024〕7号"}, {"edtDWMC", u" 南京某化工有限公司 "},
        {"edtDWDZ", u"南京市江北新区1号"},
        // The survey.
        {"cmbTQQK", u"晴天,当前温度25度,风力2-3级"}, {"edtKYR", u" 周杰 "}, {"edtKYR_ZJHM", u"32010004"},
        {"edtKYR_DWZW", u"执法支队科员"}, {"edtKYR1", u"钱多"}, {"edtKYR1_ZJHM", u"32010005"},
        {"edtKYR1_DWZW", u"执法大队队员"}, {"edtJLR_DWZW", u" 法规科科员 "}, {"edtDSR", u" 刘建国 "},
        {"edtDSR_DWZW", u"某公司经理"}, {"edtDSR_LXFS", u"13805171234"}, {"edtDSR1", u" 陈红 "},
        {"edtDSR1_DWZW", u"某公司安全员"}, {"edtDSR1_LXFS", u"13805175678"}, {"edtBYQR", u"孙立"},
        {"edtBYQR_DWZW", u"街道办干部"}, {"edtKYWH", u"〔2024〕应急勘〔2024〕3号"}, {"mQT", u"现场有积水\r\n照片3张 "},
        // The hearing.
        {"edtTZJG", u" XX市应急管理局 "}, {"edtZCR", u" 吴刚 "}, {"edtTZY", u"郑芳"}, {"edtSJY", u"冯雪"},
        {"edtDCRY", u"王强"}, {"edtDCRY1", u"李丽"}, {"edtDCRY_DWZW", u"执法支队科长"}, {"edtDCRY1_DWZW", u"执法大队科员"},
        {"edtDCRY_ZJHM", u"32010001"}, {"edtDCRY1_ZJHM", u"32010002"}, {"edtTZR", u"刘建国"}, {"cmbTZR_XB", u"男"},
        {"edtTZR_NL", u" 52 "}, {"edtTZR_DWZW", u"某公司法定代表人"}, {"edtTZR1_DW", u"南京某化工有限公司"},
        {"edtTZR1", u"刘建国"}, {"cmbTZR1_XB", u""}, {"edtTZR1_NL", u"52"}, {"edtTZR1_ZW", u"董事长"},
        {"edtDLR", u"褚明"}, {"cmbDLR_XB", u"女"}, {"EDTDLR_NL", u"35"}, {"edtDLR_DWZW", u"某律师事务所律师"},
        {"EDTDLR1", u"卫东"}, {"CMBDLR1_XB", u"男"}, {"edtDLR1_NL", u"40"}, {"EDTDLR1_DWZW", u"某律师事务所助理"},
        {"edtQTRY", u"蒋文"},
    };
    // Each key is wrapped as Latin-1 into the record's text map; every name here is unique.
    for (const auto &[name, text] : texts)
        r.texts.insert(QLatin1String(name), QString::fromUtf16(text));
    return r;
}

} // namespace

// Every name of the inspection (I), survey (S) and hearing (H) tables, with override
// texts for the keys the survey and hearing write irregularly: a row's kinds are those
// that answer it so; "<none>" is a name a kind does not answer.
TEST(ReportValues, InspectionSurveyAndHearingTables)
{
    test::CleanState state;
    Session().UserFolder = QStringLiteral("local");
    // Traced: jlr=记录人#jlr_xm gives "记录人赵敏_xm", because the placeholder is "#jlr" and "_xm" is left
    // over. In jlr_dwzw, "#jlr_dw" is the placeholder, so "#jlr_dwzw" becomes the trimmed value
    // followed by "zw". dsr1_xm replaces "#dsr_xm" with "陈红" and leaves "#dsr1_xm". zcr replaces
    // "#ZCR_XM" in capitals and leaves "#zcr". The tqqk template keeps "#tqqk" as written. tzr_nl
    // trims " 52 " to give "年龄52岁".
    state.root.writeGbkText(QStringLiteral("local/sys/dysz_gdnr_th.ini"),
                            QStringLiteral("[替换内容]\n"
                                           "jlr=记录人#jlr_xm\n"
                                           "jlr_dwzw=#jlr_dwzw；#jlr_dw\n"
                                           "dsr1_xm=#dsr_xm/#dsr1_xm\n"
                                           "zcr=#ZCR_XM主持，#zcr\n"
                                           "tqqk=天气：#tqqk\n"
                                           "tzjg=#TZJG（#TZJG）\n"
                                           "tzr_nl=年龄#tzr_nl岁\n"
                                           "kyr_xm=#KYR_XM\n"
                                           "dwmc=被检查单位：#dwmc\n"));
    // Bit flags, so one row can list every kind that answers it alike.
    enum : unsigned { I = 1, S = 2, H = 4 };
    const struct
    {
        unsigned kinds;
        const char16_t *name;
        const char16_t *value;
    } rows[] = {
        {I | S, u"thsj", u"2024年3月7日9时5分 至 2024年3月7日11时30分"},
        {I | S, u"thkssj", u"2024年3月7日9时5分"},
        {I | S, u"thjssj", u"2024年3月7日11时30分"},
        {H, u"thsj", u"<none>"}, {H, u"thkssj", u"<none>"}, {H, u"thjssj", u"<none>"},
        {I | S | H, u"thsj_kn", u"2024"}, {I | S | H, u"thsj_ky", u"3"}, {I | S | H, u"thsj_kr", u"7"},
        {I | S | H, u"thsj_ks", u"9"}, {I | S | H, u"thsj_kf", u"5"}, {I | S | H, u"thsj_dn", u"2024"},
        {I | S | H, u"thsj_dy", u"3"}, {I | S | H, u"thsj_dr", u"7"}, {I | S | H, u"thsj_ds", u"11"},
        {I | S | H, u"thsj_df", u"30"}, {I | S | H, u"THSJ_KF", u"5"},
        {I | S | H, u"thdd", u" 一号车间 "},
        {I, u"thdx_csny", u"1980年11月"}, {I, u"thdx_csrq", u"1980年11月2日"},
        // The inspection: the inquiry's names, two of them trimmed, the unit's box.
        {I, u"thr_xm", u"王强"}, {I, u"thr1_xm", u"李丽"}, {I, u"thr_zjhm", u"32010001"}, {I, u"thr1_zjhm", u"32010002"},
        {I, u"thr_dw", u" 执法支队 "}, {I, u"thr1_dw", u"执法大队"}, {I, u"thr_zw", u"科长"}, {I, u"thr1_zw", u" 科员 "},
        {I | S, u"jlr_xm", u"记录人赵敏_xm"}, {I | S, u"jlr_zjhm", u"32010003"}, {I, u"jlr_dw", u"法规科"},
        {I, u"jlr_zw", u"副科长"}, {I, u"thdx_xm", u"张伟"}, {I, u"thdx_cym", u"张小伟"}, {I, u"thdx_xb", u"男"},
        {I, u"thdx_nl", u"44"}, {I, u"thdx_sfzh", u"320102198011020017"}, {I, u"thdx_mz", u"汉族"}, {I, u"thdx_gj", u"中国"},
        {I, u"thdx_zzmm", u"群众"}, {I, u"thdx_jg", u"江苏南京"}, {I, u"thdx_xl", u"大学本科"}, {I, u"thdx_zw", u"安全部经理"},
        {I, u"thdx_dw", u"南京某化工有限公司"}, {I, u"thdx_hjdz", u"南京市鼓楼区"}, {I, u"thdx_jtzz", u"南京市玄武区"},
        {I, u"thdx_lxfs", u"13912345678"}, {I, u"thdx_hyzk", u"已婚"}, {I, u"thdx_jkzk", u"健康"}, {I, u"qtcyry", u"孙亮"},
        {I, u"gthr_xm", u"王强、李丽"}, {I, u"gthr_zjhm", u"32010001、32010002"}, {I, u"gthr_dw", u"执法支队、执法大队"},
        {I, u"gthr_zw", u"科长、科员"}, {I, u"thcs", u"1"},
        {I, u"thdx_grjl", u"张伟，男，汉族，群众，安全部经理，现住南京市玄武区，身份证编号：320102198011020017，联系电话13912345678"},
        {I, u"jcwh", u"（宁）应急现记〔2024〕7号"}, {I, u"dwmc", u"被检查单位：南京某化工有限公司"}, {I, u"DWDZ", u"南京市江北新区1号"},
        {I | S, u"ajmc", u"<none>"},
        // The survey: capitals, "#jlr_dw" and the first party's placeholder.
        {S, u"tqqk", u"天气：#tqqk"}, {S, u"KYR_XM", u"周杰"}, {S, u"kyr_zjhm", u"32010004"},
        {S, u"kyr_dwzw", u"执法支队科员"}, {S, u"kyr1_dwzw", u"执法大队队员"}, {S, u"kyr1_zjhm", u"32010005"},
        {S, u"kyr1_xm", u"钱多"}, {S, u"jlr_dwzw", u"法规科科员zw；法规科科员"}, {S | H, u"dsr_xm", u" 刘建国 "},
        {S, u"dsr_dwzw", u"某公司经理"}, {S, u"dsr_lxfs", u"13805171234"}, {S, u"dsr1_xm", u"陈红/#dsr1_xm"},
        {S, u"dsr1_dwzw", u"某公司安全员"}, {S, u"dsr1_lxfs", u"13805175678"}, {S, u"byqr_xm", u"孙立"},
        {S, u"byqr_dwzw", u"街道办干部"}, {S, u"kywh", u"〔2024〕应急勘〔2024〕3号"}, {S, u"qt", u"现场有积水\r\n照片3张 "},
        {S | H, u"thcs", u"<none>"}, {S | H, u"thdx_xm", u"<none>"},
        // The hearing: the case name, a placeholder twice, "#ZCR_XM", the trimmed age.
        {H, u"ajmc", u"某公司未执行审批制度案"}, {H, u"TzJg", u"XX市应急管理局（XX市应急管理局）"},
        {H, u"zcr", u"吴刚主持，#zcr"}, {H, u"tzy", u"郑芳"}, {H, u"sjy", u"冯雪"}, {H, u"dcry_xm", u"王强"},
        {H, u"dcry1_xm", u"李丽"}, {H, u"dcry_dwzw", u"执法支队科长"}, {H, u"dcry1_dwzw", u"执法大队科员"},
        {H, u"dcry_zjhm", u"32010001"}, {H, u"dcry1_zjhm", u"32010002"}, {H, u"tzr_xm", u"刘建国"}, {H, u"tzr_xb", u"男"},
        {H, u"tzr_nl", u"年龄52岁"}, {H, u"tzr_dwzw", u"某公司法定代表人"}, {H, u"tzr1_dw", u"南京某化工有限公司"},
        {H, u"tzr1_xm", u"刘建国"}, {H, u"tzr1_xb", u""}, {H, u"tzr1_nl", u"52"}, {H, u"tzr1_zw", u"董事长"},
        {H, u"dlr_xm", u"褚明"}, {H, u"dlr_xb", u"女"}, {H, u"dlr_nl", u"35"}, {H, u"dlr_dwzw", u"某律师事务所律师"},
        {H, u"dlr1_xm", u"卫东"}, {H, u"dlr1_xb", u"男"}, {H, u"dlr1_nl", u"40"}, {H, u"dlr1_dwzw", u"某律师事务所助理"},
        {H, u"qtry", u"蒋文"}, {H, u"thr_xm", u"<none>"}, {H, u"jlr_xm", u"<none>"},
    };
    // The expected rule count of each kind's table.
    const struct
    {
        unsigned kind;
        const PreviewProfile &(*profile)();
        qsizetype names;
    } kinds[] = {{I, &InspectionPreviewProfile, 55}, {S, &SurveyPreviewProfile, 34}, {H, &HearingPreviewProfile, 41}};
    for (const auto &kind : kinds) {
        const ValueTable &table = *kind.profile().values;
        // kindName labels each failure with its kind.
        SCOPED_TRACE(kind.profile().kindName.toStdString());
        EXPECT_EQ(table.size(), kind.names);
        const ReportValues values(table, kindsRecord(), OverrideFilePath());
        QStringList checked;
        for (const auto &r : rows) {
            if (!(r.kinds & kind.kind))
                continue;
            const QString name = QString::fromUtf16(r.name);
            EXPECT_EQ(value(values, name), QString::fromUtf16(r.value)) << name.toStdString();
            // Names are lowered because rows use mixed case such as "DWDZ" or "TzJg".
            checked << name.toLower();
        }
        // Every rule in the table must have been checked by at least one row. The check compares
        // against lowered row names, so it passes only for rules whose names are stored in lower
        // case.
        for (const ValueRule &rule : table)
            EXPECT_TRUE(checked.contains(rule.name)) << "no row for " << rule.name.toStdString();
    }
}
