#pragma once

#include "core/gbk.h"
#include "core/inifile.h"
#include "services/session.h"
#include "services/usersettings.h"

#include "print/previewtest_fixture.h"

#include <QDirIterator>
#include <QMap>

namespace bilu::test {

// The sections of a layout file (PageSection is the loaders').
inline const QString UnitSection = QStringLiteral("单位名称设置");
inline const QString TitleSection = QStringLiteral("笔录名称设置");
inline const QString CountSection = QStringLiteral("谈话次数设置");
inline const QString BodySection = QStringLiteral("笔录内容设置");
inline const QString HeaderSection = QStringLiteral("页眉设置");
inline const QString FooterSection = QStringLiteral("页脚设置");

// The administrator's own layout, written as a Windows program writes it (GBK, CRLF),
// with values a save must keep (keys it never writes, a page height of 900, a page-number
// style no list entry stands for, a font that is not installed) and an item file whose
// keys are not numbered from 0, kept for every category (print_ys "0"). Loaded as a
// preview loads it before the form opens.
class SettingsFixture : public PreviewFixture
{
public:
    SettingsFixture()
    {
        state.root.writeGbkText(QStringLiteral("local/sys/dysz.ini"), QStringLiteral(R"([页面设置]
leftmargin=2.5
topmargin=3.7
rightmargin=2.5
bottommargin=3.4
pagewidth=606
pageheight=900

[单位名称设置]
dwmc=XX市应急管理局
dwmc1=执法监察支队
dwmc_align=自定义
dwmc_left=120
dwmc_top=8
dwmc_jj=2
dwmc_font=黑体
dwmc_size=二号
dwmc_bold=1
dwmc1_align=居中
dwmc1_left=0
dwmc1_top=0
dwmc1_jj=0
dwmc1_font=华文行楷
dwmc1_size=三号
dwmc1_bold=0

[笔录名称设置]
blmc=询问笔录
blmc_=旧值
blmc_align=居中
blmc_left=0
blmc_top=0
blmc_jj=0
blmc_font=仿宋
blmc_size=小一
blmc_bold=1
blmc_topline=2
blmc_topline_top=0
blmc_topline_top_d=1

[谈话次数设置]
thcs_style=中文数字[一]
thcs_left=0
thcs_top=0
thcs_jj=0
thcs_font=宋体
thcs_size=四号
thcs_bold=0
thcs_align=居右

[笔录规定内容设置]
gdnr_left=0
gdnr_top=0
gdnr_font=仿宋
gdnr_size=三号
gdnr_bold=0
gdnr_linespace=38
gdnr_topline=1
gdnr_topline_top=0
gdnr_align=自动编排
gdnr_blsy_hs=19

[笔录内容设置]
thnr_font=仿宋
thnr_size=三号
thnr_bold=0
thnr_gs=带虚线
thnr_sj=首行缩进
thnr_qm_wz=每页尾部
thnr_hs=21
thnr_linespace=33

[页眉设置]
header=续页
header_left=0
header_top=0
header_align=居右
header_font=仿宋
header_size=四号
header_bold=0
header_syxs=1

[页脚设置]
footer_blqmmc=被询问人签名：
footer_blqm_left=0
footer_blqm_top=12
footer_blqm_align=居左
footer_blqm_font=仿宋
footer_blqm_size=四号
footer_blqm_bold=0
footer_ym_gs=5
footer_ym_wz=右下角
footer_ym_left=0
footer_ym_top=6
footer_ym_font=宋体
footer_ym_size=四号
footer_ym_bold=1
footer_height=50
footer_fgx=1

[其他设置]
dcthnrqz=1
dyqmts=以上笔录我看过，和我说的相符。
)"));
        state.root.writeGbkText(QStringLiteral("local/sys/dysz_gdnr.ini"), QStringLiteral(R"([笔录规定内容文字显示设置]
3=SL时间：{[thsj]}-520
7=WSL工作单位：{[gzdw]}-300
9=sL地点：{[thdd]}-520
10=SCL性别-60
11=SR{[thsj_kn]}年-60
12=F{}-80
)"));
        setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("0"));
        Session().PrintLayout.lb = QStringLiteral("询问笔录");
        LoadLocalSettings(QStringLiteral("admin"));
    }

    QString sysFile(const QString &name) const { return state.root.file(QStringLiteral("local/sys/") + name); }
    QString value(const QString &file, const QString &section, const QString &key) const
    {
        return IniFile(sysFile(file)).value(section, key, QStringLiteral("<none>"));
    }
    QStringList items(const QString &file) const
    {
        QStringList lines;
        for (const auto &[key, v] : IniFile(sysFile(file)).entries(QStringLiteral("笔录规定内容文字显示设置")))
            lines.append(key + u'=' + v);
        return lines;
    }
    // Every file of the data root with its bytes, to show that nothing changed.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> all;
        QDirIterator it(state.root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            all.insert(path, state.root.readBytes(path.mid(state.root.path().size())));
        }
        return all;
    }
};

} // namespace bilu::test
