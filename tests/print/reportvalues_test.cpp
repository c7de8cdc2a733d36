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
    r.moments = {{QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 3, 5), QTime(9, 5))},
                 {QStringLiteral("dtJSSJ"), QDateTime(QDate(2024, 3, 5), QTime(10, 30))},
                 {QStringLiteral("dtCSRQ"), QDateTime(QDate(1980, 11, 2), QTime())}};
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
    const PreviewProfile &(*profile)();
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
        EXPECT_EQ(table.size(), kind.names);
        const ReportValues values(table, filledRecord(), OverrideFilePath());
        for (const auto &r : rows) {
            SCOPED_TRACE(QString::fromUtf16(r.name).toStdString());
            EXPECT_EQ(value(values, QString::fromUtf16(r.name)), QString::fromUtf16(r.value));
        }
        for (const char *name : {"cswh", "CSWH"})
            EXPECT_EQ(value(values, QString::fromLatin1(name)), QString::fromUtf16(kind.documentNumber)) << name;
    }
}

TEST(ReportValues, JoinsAndSummaryWithMissingParts)
{
    test::CleanState state;
    const struct
    {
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
        const ReportValues values(*InquiryPreviewProfile().values, record, OverrideFilePath());
        EXPECT_EQ(value(values, QString::fromUtf16(r.name)), QString::fromUtf16(r.value)) << QString::fromUtf16(r.value).toStdString();
    }
}

TEST(ReportValues, OverrideTextsWrapTheTrimmedValue)
{
    test::CleanState state;
    Session().UserFolder = QStringLiteral("local");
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
        const bool statement = kind.profile == &StatementPreviewProfile;
        EXPECT_EQ(value(values, QStringLiteral("cswh")),
                  statement ? QStringLiteral("文号（2024）应急陈述笔[015]号，即（2024）应急陈述笔[015]号") : QStringLiteral("<none>"));
    }

    // The file is read again for every value.
    const ReportValues values(*StatementPreviewProfile().values, record, OverrideFilePath());
    state.root.writeGbkText(QStringLiteral("local/sys/dysz_gdnr_th.ini"), QStringLiteral("[替换内容]\nthdd=#thdd（询问室）\n"));
    EXPECT_EQ(value(values, QStringLiteral("thdd")), QStringLiteral("会议室（询问室）"));
    EXPECT_EQ(value(values, QStringLiteral("thdx_nl")), QString());
    EXPECT_EQ(value(values, QStringLiteral("cswh")), QStringLiteral("（2024）应急陈述笔[015]号 "));
}
