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
    PrintRecord r;
    r.moments = {{QStringLiteral("dtKSSJ"), QDateTime(QDate(2024, 5, 6), QTime(9, 30))},
                 {QStringLiteral("dtJSSJ"), QDateTime(QDate(2024, 5, 6), QTime(11, 5))},
                 {QStringLiteral("dtCSRQ"), QDateTime(QDate(1980, 3, 15), QTime())}};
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
    r.bodyLines = conversation;
    return r;
}

// A fresh data root as the first start leaves it (the default layout is the
// administrator's), the administrator logged in.
class PreviewFixture
{
public:
    PreviewFixture()
    {
        const QString root = state.root.path();
        InstallShippedFolder(QStringLiteral("sys"), root + QStringLiteral("sys"), false);
        InstallShippedFolder(QStringLiteral("local"), root + QStringLiteral("local"), false);
        for (const char *family : {"dysz", "dysz_gdnr", "dysz_thnrqm"}) {
            const QString name = QString::fromLatin1(family);
            QFile::copy(root + QStringLiteral("sys/") + name + QStringLiteral("_mr.ini"),
                        root + QStringLiteral("local/sys/") + name + QStringLiteral(".ini"));
        }
        Session().CurrentUserNo = QStringLiteral("admin");
        Session().PrintLayout.lb = QStringLiteral("调查询问笔录");
        record = InterviewRecord();
    }

    QString layoutFile() const { return state.root.file(QStringLiteral("local/sys/dysz.ini")); }
    void setLayout(const QString &section, const QString &key, const QString &value) const
    {
        ASSERT_TRUE(WriteIniString(layoutFile(), section, key, value));
    }
    void setUnitInfo(const QString &key, const QString &value) const
    {
        ASSERT_TRUE(WriteIniString(state.root.file(QStringLiteral("local/sys/dwsz.ini")), QStringLiteral("UnitInfo"), key, value));
    }
    // Replaces the lines of a section of the item or signature file.
    void setLines(const QString &file, const QString &section, const QStringList &lines) const
    {
        IniFile ini(state.root.file(QStringLiteral("local/sys/") + file));
        ini.removeSection(section);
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

    PrintRecordReader reader()
    {
        return [this] { return record; };
    }

    CleanState state;
    PrintRecord record;
};

// The pages, then the positions written back into the layout and the preview state.
inline QString DumpWithWriteBacks(const PreviewDocument &document)
{
    QString out = report::dumpDisplayPages(document.pages());
    const PrintLayout &l = Session().PrintLayout;
    const std::pair<const char *, QString> keys[] = {
        {"dwmc_left", l.dwmc_left}, {"dwmc_top", l.dwmc_top}, {"dwmc1_left", l.dwmc1_left}, {"dwmc1_top", l.dwmc1_top},
        {"blmc_left", l.blmc_left}, {"blmc_top", l.blmc_top}, {"gdnr_left", l.gdnr_left}, {"gdnr_top", l.gdnr_top},
        {"gdnr_blsy_hs", l.gdnr_blsy_hs}, {"header_left", l.header_left}, {"header_top", l.header_top},
        {"footer_blqm_left", l.footer_blqm_left}, {"footer_blqm_top", l.footer_blqm_top},
        {"footer_ym_left", l.footer_ym_left}, {"footer_ym_top", l.footer_ym_top},
    };
    out += QStringLiteral("writeback");
    for (const auto &[key, value] : keys)
        out += QStringLiteral(" %1=%2").arg(QString::fromLatin1(key), value);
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
    const QString path = QStringLiteral(BILU_PRINT_GOLDEN_DIR "/") + name;
    if (qEnvironmentVariableIsSet("BILU_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing golden file " << name.toStdString()
                                              << "; run with BILU_UPDATE_GOLDEN=1 and review it";
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(in.readAll()).toStdString()) << name.toStdString();
}

} // namespace bilu::test
