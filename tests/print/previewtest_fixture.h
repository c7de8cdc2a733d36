/*
 * Test support for the print preview tests. The record builders give sample records for an
 * interview, a statement and the other kinds, and the tests' page counts and paragraph positions
 * depend on their contents. PreviewFixture lays out a fresh data root with the shipped folders,
 * copies the default layout files and logs in a user. Its setters then rewrite single ini values
 * or whole sections before a document is opened. reader() hands a PreviewDocument a callback that
 * copies the fixture's current record on each call, so a test may change the record after building
 * the document and call open() again. DumpWithWriteBacks turns a document into text and
 * ExpectGolden compares that text with a stored file.
 */
#pragma once

#include "core/inifile.h"
#include "platform/report/displaylist.h"
#include "print/previewdocument.h"
#include "print/printrecord.h"
#include "services/session.h"
#include "services/shippedfiles.h"

#include "support/clean_state.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace bilu::test {

// The interview of a worker after an accident in a confined space: the header fields and
// a conversation of three printed pages in the default layout.
inline PrintRecord InterviewRecord()
{
    // Filled field by field; the tests read these values back from the printed pages, so a change
    // here changes the expected text.
    PrintRecord r;
    // The start and end moments print as "9时30分至…11时5分"; the end date also becomes the signature
    // date until a test removes dtJSSJ.
    r.moments = {{QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 5, 6), QTime(9, 30))},
                 {QStringLiteral("dtJSSJ"), QDateTime(QDate(2024, 5, 6), QTime(11, 5))},
                 {QStringLiteral("dtCSRQ"), QDateTime(QDate(1980, 3, 15), QTime())}};
    // edtBLMC and edtXM make the suggested export name, e.g. "张伟询问笔录" and "张伟" give
    // "张伟询问笔录-张伟202405061107.pdf" at the test clock.
    r.texts = {
        {QStringLiteral("edtBLMC"), QStringLiteral("张伟询问笔录")},
        {QStringLiteral("edtTHDD"), QStringLiteral("XX市应急管理局第三询问室")},
        {QStringLiteral("edtTHR"), QStringLiteral("王强")},
        {QStringLiteral("edtTHR1"), QStringLiteral("李丽")},
        {QStringLiteral("edtTHR_ZJHM"), QStringLiteral("32010001")},
        {QStringLiteral("edtTHR1_ZJHM"), QStringLiteral("32010002")},
        {QStringLiteral("edtJLR"), QStringLiteral("赵敏")},
        {QStringLiteral("edtJLR_ZJHM"), QStringLiteral("32010003")},
        {QStringLiteral("edtXM"), QStringLiteral("张伟")},
        {QStringLiteral("cmbXB"), QStringLiteral("男")},
        {QStringLiteral("edtNL"), QStringLiteral("44")},
        {QStringLiteral("edtSFZH"), QStringLiteral("320102198003150017")},
        {QStringLiteral("mLXFS"), QStringLiteral("13912345678")},
        {QStringLiteral("mDW"), QStringLiteral("南京某化工有限公司")},
        {QStringLiteral("mZW"), QStringLiteral("安全部经理")},
        {QStringLiteral("mJTZZ"), QStringLiteral("南京市玄武区中山路18号")},
    };
    // Twenty-four paragraphs alternating 问 and 答, three pages in the default layout. One test
    // replaces index 5 and expects index 4 on the pages and index 6 missing, so reordering breaks
    // it.
    const QStringList conversation = {
        QStringLiteral("问：我们是XX市应急管理局的执法人员，这是我们的执法证件，现依法向你调查了解有关情况，你应当如实回答，你听清楚了吗？"),
        QStringLiteral("答：听清楚了。"),
        QStringLiteral("问：你是否申请执法人员回避？"),
        QStringLiteral("答：不申请。"),
        QStringLiteral("问：请介绍一下你的基本情况。"),
        QStringLiteral("答：我叫张伟，1980年3月出生，身份证号码320102198003150017，现住南京市玄武区中山路18号，在南京某化工有限公司任安全部经理。"),
        QStringLiteral("问：你在公司主要负责哪些工作？"),
        QStringLiteral("答：负责全公司的安全生产管理工作，包括隐患排查、教育培训和应急演练，日常还要检查各车间的设备运行情况。"),
        QStringLiteral("问：2024年5月5日下午，你公司二车间发生的事故经过是怎样的？"),
        QStringLiteral("答：当天下午3点左右，二车间主任李明安排两名工人清理3号反应釜，其中一名工人进入釜内后晕倒，另一名工人进去施救也晕倒了，后来消防人员把两人救出送医。"),
        QStringLiteral("问：进入反应釜作业前，是否办理了有限空间作业审批？"),
        QStringLiteral("答：没有办理。按照公司的《有限空间作业管理制度》（文件编号AQ-2023-015），应当先审批，再通风、检测，确认合格后才能进入。"),
        QStringLiteral("问：作业前是否进行了通风和气体检测？"),
        QStringLiteral("答：据李明说只打开了人孔通风了十几分钟，没有用检测仪检测。"),
        QStringLiteral("问：作业人员是否配备了防护用品？"),
        QStringLiteral("答：配了防毒面具，但是没有配正压式空气呼吸器和安全绳。"),
        QStringLiteral("问：公司对有限空间作业人员进行过安全培训吗？"),
        QStringLiteral("答：今年3月组织过一次培训，有签到表和考试卷，这两名工人都参加了。"),
        QStringLiteral("问：你认为事故发生的原因是什么？"),
        QStringLiteral("答：主要是没有执行审批制度，没有检测就进入作业，施救人员也没有防护就盲目施救。"),
        QStringLiteral("问：以上所说是否属实？"),
        QStringLiteral("答：属实。"),
        QStringLiteral("问：你还有什么需要补充的吗？"),
        QStringLiteral("答：没有了。"),
    };
    // The conversation becomes the body, one entry per paragraph.
    r.bodyLines = conversation;
    return r;
}

// A party's statement and defence against a proposed penalty: the header fields, the
// document number and a conversation of three printed pages.
inline PrintRecord StatementRecord()
{
    // A separate record, not a copy of the interview, so the statement's own fields and body stand
    // alone.
    PrintRecord r;
    r.moments = {{QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 5, 20), QTime(14, 0))},
                 {QStringLiteral("dtJSSJ"), QDateTime(QDate(2024, 5, 20), QTime(15, 10))},
                 {QStringLiteral("dtCSRQ"), QDateTime(QDate(1972, 3, 14), QTime())}};
    // edtCSWH is the document number the statement test finds on page one.
    r.texts = {
        {QStringLiteral("edtBLMC"), QStringLiteral("南京某化工有限公司陈述申辩笔录")},
        {QStringLiteral("edtAJMC"), QStringLiteral("南京某化工有限公司未执行有限空间作业审批制度案")},
        {QStringLiteral("edtCSWH"), QStringLiteral("（宁）应急陈述笔〔2024〕015号")},
        {QStringLiteral("edtTHDD"), QStringLiteral("XX市应急管理局第二会议室")},
        {QStringLiteral("edtTHR"), QStringLiteral("王强")},
        {QStringLiteral("edtTHR1"), QStringLiteral("李丽")},
        {QStringLiteral("edtTHR_ZJHM"), QStringLiteral("32010001")},
        {QStringLiteral("edtTHR1_ZJHM"), QStringLiteral("32010002")},
        {QStringLiteral("edtJLR"), QStringLiteral("赵敏")},
        {QStringLiteral("edtJLR_ZJHM"), QStringLiteral("32010003")},
        {QStringLiteral("edtXM"), QStringLiteral("刘建国")},
        {QStringLiteral("cmbXB"), QStringLiteral("男")},
        {QStringLiteral("edtNL"), QStringLiteral("52")},
        {QStringLiteral("edtSFZH"), QStringLiteral("320106197203140035")},
        {QStringLiteral("mLXFS"), QStringLiteral("13805171234")},
        {QStringLiteral("mDW"), QStringLiteral("南京某化工有限公司")},
        {QStringLiteral("mZW"), QStringLiteral("法定代表人")},
        {QStringLiteral("mJTZZ"), QStringLiteral("南京市鼓楼区湖南路9号")},
        {QStringLiteral("edtTHCS"), QStringLiteral("1")},
    };
    // The final answer must stay last: the statement test finds it on page three ahead of the
    // signature lines.
    r.bodyLines = {
        QStringLiteral("问：我们是XX市应急管理局的执法人员，这是我们的执法证件。现依法听取你单位对拟作出的行政处罚的陈述和申辩意见，你应当如实陈述，不得隐瞒或者作虚假陈述，你听清楚了吗？"),
        QStringLiteral("答：听清楚了。"),
        QStringLiteral("问：你是否申请执法人员回避？"),
        QStringLiteral("答：不申请。"),
        QStringLiteral("问：请说明你的身份以及与本案当事人的关系。"),
        QStringLiteral("答：我叫刘建国，是南京某化工有限公司的法定代表人，代表公司前来陈述申辩，这是营业执照复印件和我的身份证复印件。"),
        QStringLiteral("问：我局于2024年5月10日向你单位送达了《行政处罚告知书》（宁应急罚告〔2024〕015号），拟对你单位未执行有限空间作业审批制度的违法行为处以罚款人民币伍万元。你单位对告知书认定的违法事实有无异议？"),
        QStringLiteral("答：对事实没有异议。2024年5月5日下午二车间清理3号反应釜时，确实没有办理有限空间作业审批，也没有用检测仪进行气体检测，这是我们的过错。"),
        QStringLiteral("问：你单位对处罚的法律依据和处罚幅度有什么意见？"),
        QStringLiteral("答：我们认为可以从轻处罚，理由有三点：第一，事发后我们立即停产整顿，对全厂12处有限空间重新辨识、设置了警示标志，配齐了四合一气体检测仪和正压式空气呼吸器；第二，我们主动配合调查，如实提供了审批台账、培训记录和监控录像；第三，公司今年经营困难，一次罚款五万元压力很大。"),
        QStringLiteral("问：你所说的停产整顿和整改情况有什么证据？"),
        QStringLiteral("答：有整改报告、有限空间台账和警示标志的照片，还有5月8日至5月15日的停产通知和复产验收记录，今天都带来了，一共23页，请你们核实。"),
        QStringLiteral("问：你单位是否已对有关责任人员作出处理？"),
        QStringLiteral("答：已经对二车间主任李明给予记过处分并扣发三个月绩效，对安全部经理张伟给予警告处分，处理决定的文号是宁化安〔2024〕8号，复印件也在材料里。"),
        QStringLiteral("问：你单位此前是否因安全生产违法行为受到过行政处罚？"),
        QStringLiteral("答：没有受到过。2022年和2023年区里组织的安全生产标准化复评，我们都是三级达标。"),
        QStringLiteral("问：你单位今后在有限空间作业管理上有什么措施？"),
        QStringLiteral("答：我们已修订《有限空间作业安全管理制度》，作业前必须“先通风、再检测、后作业”，审批单由车间填写、安全部审核、分管副总签字，作业全程安排监护人并录像，每季度组织一次有限空间事故应急演练。"),
        QStringLiteral("问：你还有其他陈述和申辩意见吗？"),
        QStringLiteral("答：希望执法机关考虑我们的整改态度和实际困难，依法从轻处罚。我们保证严格落实整改措施，杜绝类似问题再次发生。"),
        QStringLiteral("问：以上记录你看一下，是否与你所说的一致？"),
        QStringLiteral("答：我看过了，与我说的一致。"),
    };
    return r;
}

// The kinds printed with their own header fields and the interview's conversation, so
// that their bodies and pages are the inquiry's.
inline PrintRecord KindRecord(const QString &kindName)
{
    // Starting from the interview keeps its moments and conversation, so these kinds lay out the
    // same body.
    PrintRecord r = InterviewRecord();
    // Cleared so only the kind's own header fields below remain.
    r.texts.clear();
    // Inserts each pair with a Latin-1 key and a UTF-16 value, letting the tables below stay
    // compact.
    const auto set = [&r](const std::initializer_list<std::pair<const char *, const char16_t *>> &texts) {
        for (const auto &[name, text] : texts)
            r.texts.insert(QLatin1String(name), QString::fromUtf16(text));
    };
    // Any kind name other than the two compared here gets the hearing's fields.
    if (kindName == u"现场检查记录") {
        set({{"edtBLMC", u"南京某化工有限公司现场检查记录"}, {"edtJCWH", u"（宁）应急现记〔2024〕7号"},
             {"edtDWMC", u"南京某化工有限公司"}, {"edtDWDZ", u"南京市江北新区化工园1号"}, {"edtTHDD", u"二车间3号反应釜区域"},
             {"edtTHR", u"王强"}, {"edtTHR1", u"李丽"}, {"edtTHR_ZJHM", u"32010001"}, {"edtTHR1_ZJHM", u"32010002"},
             {"edtJLR", u"赵敏"}, {"edtJLR_ZJHM", u"32010003"}, {"edtQTCYRY", u"车间主任李明"}, {"edtXM", u"刘建国"},
             {"mZW", u"法定代表人"}, {"mLXFS", u"13805171234"}, {"mGZDW", u"南京某化工有限公司"}});
    } else if (kindName == u"勘验笔录") {
        set({{"edtBLMC", u"南京某化工有限公司中毒事故勘验笔录"}, {"edtKYWH", u"（宁）应急勘〔2024〕3号"},
             {"edtTHDD", u"南京某化工有限公司二车间"}, {"cmbTQQK", u"晴天,当前温度25度,风力2-3级"}, {"edtKYR", u"王强"},
             {"edtKYR_DWZW", u"执法支队科长"}, {"edtKYR1", u"李丽"}, {"edtKYR1_DWZW", u"执法大队科员"}, {"edtDSR", u"刘建国"},
             {"edtDSR_DWZW", u"南京某化工有限公司法定代表人"}, {"edtDSR1", u"李明"}, {"edtDSR1_DWZW", u"二车间主任"},
             {"edtBYQR", u"孙立"}, {"edtBYQR_DWZW", u"街道办安监站站长"}, {"edtJLR", u"赵敏"}, {"edtJLR_DWZW", u"法规科科员"},
             {"edtKYR_ZJHM", u"32010001"}, {"edtKYR1_ZJHM", u"32010002"}, {"mQT", u"现场已拍照取证。\r\n反应釜已贴封条。"}});
    } else {
        set({{"edtBLMC", u"南京某化工有限公司听证笔录"}, {"edtAJMC", u"南京某化工有限公司未执行有限空间作业审批制度案"},
             {"edtTZJG", u"XX市应急管理局"}, {"edtTHDD", u"XX市应急管理局听证室"}, {"edtZCR", u"吴刚"}, {"edtTZY", u"郑芳"},
             {"edtSJY", u"冯雪"}, {"edtDCRY", u"王强"}, {"edtDCRY_DWZW", u"执法支队科长"}, {"edtDCRY1", u"李丽"},
             {"edtDCRY1_DWZW", u"执法大队科员"}, {"edtTZR1_DW", u"南京某化工有限公司"}, {"edtTZR1", u"刘建国"},
             {"edtTZR1_ZW", u"董事长"}, {"edtDLR", u"褚明"}, {"edtDLR_DWZW", u"某律师事务所律师"},
             {"edtDCRY_ZJHM", u"32010001"}, {"edtDCRY1_ZJHM", u"32010002"}, {"cmbDLR_XB", u"男"}, {"EDTDLR_NL", u"41"}});
    }
    // Returned by value; the caller usually assigns it to PreviewFixture::record.
    return r;
}

// A fresh data root as the first start leaves it (the default layout is the
// administrator's), the administrator logged in.
class PreviewFixture
{
public:
    // Builds the data root in the state a first start leaves. The default layout copies must exist
    // before any document opens.
    PreviewFixture()
    {
        const QString root = state.root.path();
        // Both shipped folders go under the fresh root taken from state.
        InstallShippedFolder(QStringLiteral("sys"), root + QStringLiteral("sys"), false);
        InstallShippedFolder(QStringLiteral("local"), root + QStringLiteral("local"), false);
        // Each family's shipped "_mr" default is copied into local/sys under its plain name, e.g.
        // sys/dysz_mr.ini becomes local/sys/dysz.ini.
        for (const char *family : {"dysz", "dysz_gdnr", "dysz_thnrqm"}) {
            const QString name = QString::fromLatin1(family);
            QFile::copy(root + QStringLiteral("sys/") + name + QStringLiteral("_mr.ini"),
                        root + QStringLiteral("local/sys/") + name + QStringLiteral(".ini"));
        }
        // The session is set before any document is built. The category name picks the file
        // local/sys/dysz_调查询问笔录.ini once print_ys is "1".
        Session().CurrentUserNo = QStringLiteral("admin");
        Session().PrintLayout.lb = QStringLiteral("调查询问笔录");
        // The interview is the default; tests replace it with StatementRecord or KindRecord.
        record = InterviewRecord();
    }

    // The shared layout file; the signature sentence is saved here unless a per-category layout is
    // switched on.
    QString layoutFile() const { return state.root.file(QStringLiteral("local/sys/dysz.ini")); }
    // ASSERT_TRUE inside a void helper stops only this helper on failure, not the calling test.
    // The test still records a failure.
    void setLayout(const QString &section, const QString &key, const QString &value) const
    {
        ASSERT_TRUE(WriteIniString(layoutFile(), section, key, value));
    }
    // Writes one key of the UnitInfo section of dwsz.ini, e.g. print_ys or print_zwhyys, which
    // switch layout per category and body style.
    void setUnitInfo(const QString &key, const QString &value) const
    {
        ASSERT_TRUE(WriteIniString(state.root.file(QStringLiteral("local/sys/dwsz.ini")), QStringLiteral("UnitInfo"), key, value));
    }
    // Replaces the lines of a section of the item or signature file.
    void setLines(const QString &file, const QString &section, const QStringList &lines) const
    {
        // Loads the whole file so the other sections survive the save.
        IniFile ini(state.root.file(QStringLiteral("local/sys/") + file));
        // Removing the section first drops old numbered lines beyond the new count. Without it a
        // shorter list would keep stale tail entries.
        ini.removeSection(section);
        // Keys are "0" up to n-1 in list order; an empty list leaves the section absent.
        for (qsizetype i = 0; i < lines.size(); ++i)
            ini.setValue(section, QString::number(i), lines[i]);
        ASSERT_TRUE(ini.save());
    }
    void setItems(const QStringList &items) const
    {
        setLines(QStringLiteral("dysz_gdnr.ini"), QStringLiteral("笔录规定内容文字显示设置"), items);
    }
    void setSignatures(const QStringList &lines) const
    {
        setLines(QStringLiteral("dysz_thnrqm.ini"), QStringLiteral("谈话内容签名内容设置"), lines);
    }

    // The callback captures this, so the fixture must outlive every document that uses it. Each
    // call copies the record as it is at that moment.
    PrintRecordReader reader()
    {
        return [this] { return record; };
    }

    // Owns the temporary root and the shown messages the tests inspect. Declared before record,
    // though the constructor touches both only in its body.
    CleanState state;
    PrintRecord record;
};

// The pages, then the positions written back into the layout and the preview state.
inline QString DumpWithWriteBacks(const PreviewDocument &document)
{
    // The page dump comes first; the write-back line and the state line follow it.
    QString out = report::dumpDisplayPages(document.pages());
    // Reads the position values from the session's layout; the document stores them there as it
    // opens.
    const PrintLayout &l = Session().PrintLayout;
    const std::pair<const char *, QString> keys[] = {
        {"dwmc_left", l.dwmc_left}, {"dwmc_top", l.dwmc_top}, {"dwmc1_left", l.dwmc1_left}, {"dwmc1_top", l.dwmc1_top},
        {"blmc_left", l.blmc_left}, {"blmc_top", l.blmc_top}, {"gdnr_left", l.gdnr_left}, {"gdnr_top", l.gdnr_top},
        {"gdnr_blsy_hs", l.gdnr_blsy_hs}, {"header_left", l.header_left}, {"header_top", l.header_top},
        {"footer_blqm_left", l.footer_blqm_left}, {"footer_blqm_top", l.footer_blqm_top},
        {"footer_ym_left", l.footer_ym_left}, {"footer_ym_top", l.footer_ym_top},
    };
    // One line of "key=value" pairs in the fixed order of keys, so golden files stay stable.
    out += QStringLiteral("writeback");
    for (const auto &[key, value] : keys)
        out += QStringLiteral(" %1=%2").arg(QString::fromLatin1(key), value);
    // The preview state's line counts and snap positions close the dump on a line of their own.
    const PreviewState &s = document.state();
    out += QStringLiteral("\nstate FixedLineCount=%1 PageLineCount=%2 SnapOffset=%3 SnapLine=%4 NextSnapLine=%5\n")
               .arg(s.FixedLineCount)
               .arg(s.PageLineCount)
               .arg(s.SnapOffset)
               .arg(s.SnapLine)
               .arg(s.NextSnapLine);
    return out;
}

// Compares a text with a reviewed file of tests/print/golden; BILU_UPDATE_GOLDEN=1 writes it.
inline void ExpectGolden(const QString &name, const QString &text)
{
    // BILU_PRINT_GOLDEN_DIR is a string literal macro joined with "/" at compile time.
    const QString path = QStringLiteral(BILU_PRINT_GOLDEN_DIR "/") + name;
    // In update mode the text is written first, then read back and compared below like any other
    // run.
    if (qEnvironmentVariableIsSet("BILU_UPDATE_GOLDEN")) {
        // WriteOnly truncates an existing golden file, so no old tail remains.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    // A missing file fails with a hint to create it by an update run, then review the result.
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing golden file " << name.toStdString()
                                              << "; run with BILU_UPDATE_GOLDEN=1 and review it";
    // The whole text is compared in one check; the file name is added to the failure message.
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(in.readAll()).toStdString()) << name.toStdString();
}

} // namespace bilu::test
