#include "records/editors/kindspec.h"

#include "records/editors/contentviewer.h"
#include "records/editors/inquiryeditor.h"

#include "print/previewprofile.h"
#include "services/edition.h"

namespace bilu {

namespace {

using Control = FieldSpec::Control;

FieldSpec edit(const QString &name, const QString &label, const QString &column, PerEdition<int> limit)
{
    FieldSpec f;
    f.objectName = name;
    f.label = label;
    f.column = column;
    f.maxBytes = limit;
    return f;
}

FieldSpec list(const QString &name, const QString &label, const QString &column, PerEdition<int> limit,
               const QString &dictionary, const QString &section, PerEdition<QString> preselect = {})
{
    FieldSpec f = edit(name, label, column, limit);
    f.control = Control::EditableList;
    f.list = {ListSource::dictionary(dictionary), ListSource::userLists(section)};
    f.preselect = std::move(preselect);
    return f;
}

FieldSpec noLineBreaks(FieldSpec f)
{
    f.text = FieldSpec::Text::TrimNoLineBreaks;
    return f;
}

FieldSpec dateTime(const QString &name, const QString &timeName, const QString &label,
                   const QString &suffix, const QString &column)
{
    FieldSpec f;
    f.objectName = name;
    f.timeObjectName = timeName;
    f.label = label;
    f.suffix = suffix;
    f.column = column;
    f.control = Control::DateTime;
    f.load = FieldSpec::Load::EditOnly;
    return f;
}

// An officer name: an edit box with a user picker (network) or a list of the names typed
// before (standalone), followed by the officer's particulars.
QList<FieldSpec> officerFields(const QString &prefix, const QString &label, const QString &button,
                               const QString &standaloneHint)
{
    FieldSpec name = edit(QStringLiteral("edt") + prefix, label, prefix, 64);
    name.control = {Control::Edit, Control::EditableList};
    name.list = {ListSource::form(), ListSource::userLists(QStringLiteral("人员"))};
    name.button = {button, QString()};
    name.buttonHint = QStringLiteral("选择人员");
    name.hint = {QString(), standaloneHint};
    return {name,
            edit(QStringLiteral("edt%1_ZJHM").arg(prefix), QStringLiteral("证件号码:"), prefix + QStringLiteral("_ZJHM"), 64),
            edit(QStringLiteral("edt%1_DW").arg(prefix), QStringLiteral("单    位:"), prefix + QStringLiteral("_DW"), 100),
            edit(QStringLiteral("edt%1_ZW").arg(prefix), QStringLiteral("职    务:"), prefix + QStringLiteral("_ZW"), 100)};
}

OfficerSpec officer(const QString &prefix)
{
    OfficerSpec o;
    o.nameObjectName = QStringLiteral("edt") + prefix;
    o.numberObjectName = QStringLiteral("edt%1_BH").arg(prefix);
    o.details = {{QStringLiteral("edt%1_ZJHM").arg(prefix), QStringLiteral("zjhm"), QStringLiteral("执法证号")},
                 {QStringLiteral("edt%1_DW").arg(prefix), QStringLiteral("bmmc"), QStringLiteral("单位")},
                 {QStringLiteral("edt%1_ZW").arg(prefix), QStringLiteral("zw"), QStringLiteral("职务")}};
    return o;
}

FieldSpec hiddenNumber(const QString &prefix)
{
    FieldSpec f = edit(QStringLiteral("edt%1_BH").arg(prefix), QString(), QString(), 64);
    f.hidden = true;
    f.present = {true, false};
    return f;
}

KindSpec makeInquiry()
{
    KindSpec k;
    k.key = QStringLiteral("BLXX");
    k.table = QStringLiteral("BLXX");
    k.kindName = QStringLiteral("调查询问笔录");
    k.caption = QStringLiteral("调查询问笔录制作--一回车'问',二回车'答',也可按F1'问',F2'答',F5全屏编辑.");
    k.viewerCaption = QStringLiteral("笔录内容查看");
    k.numberPrefix = QString();
    k.serialWidth = {6, 3};
    k.emptyContentWord = QStringLiteral("询问内容");
    k.showClock = true;
    k.idCardCheck = true;
    k.sexObjectName = QStringLiteral("cmbXB");

    FieldGroup header{QStringLiteral("-----------------------------笔录基本信息---------------------"), {}};
    FieldSpec blmc = edit(QStringLiteral("edtBLMC"), QStringLiteral("笔录名称:"), QStringLiteral("BLMC"), 100);
    blmc.redLabel = true;
    blmc.newRecordText = QStringLiteral("关于与XX核实情况的笔录");
    FieldSpec ajmc = edit(QStringLiteral("edtAJMC"), QStringLiteral("案件名称:"), QStringLiteral("AJMC"), 100);
    ajmc.initialText = QStringLiteral("XXX安全生产违法行为一案");
    FieldSpec thcs = edit(QStringLiteral("edtTHCS"), QStringLiteral("第"), QStringLiteral("THCS"), 100);
    thcs.suffix = QStringLiteral("次询问");
    thcs.initialText = QStringLiteral("1");
    thcs.digitsOnly = true;
    FieldSpec thdd = list(QStringLiteral("edtTHDD"), QStringLiteral("询问地点:"), QStringLiteral("THDD"), 64,
                          QStringLiteral("FB THDD-2020"), QStringLiteral("谈话地点"));
    thdd.initial = FieldSpec::Initial::AskAddress;
    FieldSpec qtcyry = edit(QStringLiteral("edtQTCYRY"), QStringLiteral("其他人员:"), QStringLiteral("QTCYRY"), 100);
    qtcyry.hint = QStringLiteral("其他参与人员");
    FieldSpec bllb = edit(QStringLiteral("cmbBLLB"), QString(), QStringLiteral("BLLB"), 64);
    bllb.control = Control::EditableList;
    bllb.hidden = true;
    bllb.list = {ListSource::dictionary(QStringLiteral("FB BLLB-2020")), ListSource::templateIndex(QStringLiteral("笔录类别"))};
    bllb.preselect = k.kindName;
    bllb.load = FieldSpec::Load::Never;
    bllb.insert = FieldSpec::Insert::KindName;

    header.fields = {blmc, ajmc, thcs,
                     dateTime(QStringLiteral("dtKSSJ"), QStringLiteral("dtkssjfz"), QStringLiteral("开始时间:"),
                              QStringLiteral("（询问开始时间）"), QStringLiteral("THKSSJ")),
                     dateTime(QStringLiteral("dtJSSJ"), QStringLiteral("dtjssjfz"), QStringLiteral("结束时间:"),
                              QStringLiteral("（询问结束时间）"), QStringLiteral("THJSSJ")),
                     thdd};
    header.fields << officerFields(QStringLiteral("THR"), QStringLiteral("承 办 人:"), QStringLiteral("btnCXYH"),
                                   QStringLiteral("系统会自动记录历史承办人信息"))
                  << officerFields(QStringLiteral("THR1"), QStringLiteral("承 办 人:"), QStringLiteral("btnCXYH1"),
                                   QStringLiteral("系统会自动记录历史承办人信息"))
                  << officerFields(QStringLiteral("JLR"), QStringLiteral("记 录 人:"), QStringLiteral("btnCXYH2"),
                                   QStringLiteral("系统会自动记录历史记录人信息"));
    header.fields << qtcyry << bllb << hiddenNumber(QStringLiteral("THR")) << hiddenNumber(QStringLiteral("THR1"))
                  << hiddenNumber(QStringLiteral("JLR"));

    FieldGroup person{QStringLiteral("-----------------------------询问对象信息---------------------"), {}};
    FieldSpec xm = edit(QStringLiteral("edtXM"), QStringLiteral("姓    名:"), QStringLiteral("thdx_xm"), {16, 160});
    xm.button = {QStringLiteral("btnRY"), QStringLiteral("Button1")};
    xm.buttonHint = QStringLiteral("选择人员");
    FieldSpec xb = list(QStringLiteral("cmbXB"), QStringLiteral("性    别:"), QStringLiteral("thdx_xb"), {2, 20},
                        QStringLiteral("GB/T 2261.1-2003"), QString());
    xb.control = Control::FixedList;
    xb.list.standalone = ListSource::form();
    xb.formItems = {QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("其他")};
    FieldSpec csrq;
    csrq.objectName = QStringLiteral("dtCSRQ");
    csrq.label = QStringLiteral("出生日期:");
    csrq.column = QStringLiteral("thdx_csrq");
    csrq.control = Control::Date;
    FieldSpec hyzk = list(QStringLiteral("cmbHYZK"), QStringLiteral("婚姻状况:"), QStringLiteral("thdx_hyzk"), {16, 160},
                          QStringLiteral("GB/T 2261.2-2003"), QStringLiteral("婚姻状况代码"));
    hyzk.formItems = {QStringLiteral("未婚"), QStringLiteral("已婚(有配偶)"), QStringLiteral("丧偶"), QStringLiteral("离婚")};
    FieldSpec jkzk = list(QStringLiteral("cmbJKZK"), QStringLiteral("健康状况:"), QStringLiteral("thdx_jkzk"), {16, 160},
                          QStringLiteral("GB/T 2261.3-2003"), QStringLiteral("健康状况代码"));
    jkzk.formItems = {QStringLiteral("健康"), QStringLiteral("一般"), QStringLiteral("较差"),
                      QStringLiteral("有严重疾病"), QStringLiteral("慢性疾病"), QStringLiteral("身体伤残")};
    FieldSpec sfzh = edit(QStringLiteral("edtSFZH"), QStringLiteral("证件号码:"), QStringLiteral("thdx_sfzm"), {26, 260});
    sfzh.hint = {QString(), QStringLiteral("输入身份证号后自动关联人员相关信息")};

    person.fields = {
        list(QStringLiteral("cmbRYLX"), QStringLiteral("人员类型:"), QStringLiteral("RYLX"), 64,
             QStringLiteral("FB RYLX-2020"), QStringLiteral("人员类型"), QStringLiteral("当事人")),
        xm,
        edit(QStringLiteral("edtCYM"), QStringLiteral("曾 用 名:"), QStringLiteral("thdx_cym"), {16, 160}),
        xb,
        csrq,
        list(QStringLiteral("cmbXL"), QStringLiteral("文化程度:"), QStringLiteral("thdx_xl"), {10, 100},
             QStringLiteral("GB/T 4658-2006"), QStringLiteral("学历代码"), {QString(), QStringLiteral("专科")}),
        edit(QStringLiteral("edtNL"), QStringLiteral("年    龄:"), QStringLiteral("thdx_nl"), {4, 40}),
        list(QStringLiteral("cmbMZ"), QStringLiteral("民    族:"), QStringLiteral("thdx_mz"), {16, 160},
             QStringLiteral("GB/T 3304-1991"), QStringLiteral("民族代码"), {QString(), QStringLiteral("汉族")}),
        list(QStringLiteral("cmbZZMM"), QStringLiteral("政治面貌:"), QStringLiteral("thdx_zzmm"), {16, 160},
             QStringLiteral("GB/T 4762-1984"), QStringLiteral("政治面貌代码"), {QString(), QStringLiteral("中共党员")}),
        edit(QStringLiteral("edtJG"), QStringLiteral("籍    贯:"), QStringLiteral("thdx_jg"), {16, 160}),
        list(QStringLiteral("cmbGJ"), QStringLiteral("国    籍:"), QStringLiteral("thdx_gj"), {16, 160},
             QStringLiteral("GB/T 2659-2000"), QStringLiteral("国籍代码"), QStringLiteral("中国")),
        hyzk,
        jkzk,
        sfzh,
        list(QStringLiteral("cmbZJLB"), QStringLiteral("证件种类:"), QStringLiteral("thdx_zjlx"), {16, 160},
             QStringLiteral("FB ZJLX-2020"), QStringLiteral("证件种类")),
        noLineBreaks(edit(QStringLiteral("mDW"), QStringLiteral("工作单位："), QStringLiteral("thdx_dw"), {16, 160})),
        noLineBreaks(edit(QStringLiteral("mZW"), QStringLiteral("职    务:"), QStringLiteral("thdx_zw"), 121)),
        noLineBreaks(edit(QStringLiteral("mHJDZ"), QStringLiteral("户籍地址:"), QStringLiteral("thdx_hjdz"), 121)),
        noLineBreaks(edit(QStringLiteral("mJTZZ"), QStringLiteral("居住地址:"), QStringLiteral("thdx_jtzz"), 121)),
        noLineBreaks(edit(QStringLiteral("mLXFS"), QStringLiteral("联系电话:"), QStringLiteral("thdx_lxfs"), 121)),
        edit(QStringLiteral("edtYB"), QStringLiteral("邮政编码:"), QStringLiteral("thdx_yb"), 121),
    };
    k.groups = {header, person};

    k.required = {{QStringLiteral("edtAJMC"), QStringLiteral("案件名称"), true},
                  {QStringLiteral("edtBLMC"), QStringLiteral("笔录名称"), true},
                  {QStringLiteral("edtXM"), QStringLiteral("姓名"), false}};
    k.officers = {officer(QStringLiteral("THR")), officer(QStringLiteral("THR1")), officer(QStringLiteral("JLR"))};

    k.hasPerson = true;
    k.person.idObjectName = QStringLiteral("edtSFZH");
    k.person.birthDateObjectName = QStringLiteral("dtCSRQ");
    k.person.ageObjectName = QStringLiteral("edtNL");
    for (const char *column : {"RYLX", "thdx_xm", "thdx_cym", "thdx_xb", "thdx_xl", "thdx_csrq", "thdx_nl", "thdx_mz",
                               "thdx_zzmm", "thdx_jg", "thdx_sfzm", "thdx_zw", "thdx_dw", "thdx_jtzz", "thdx_hjdz",
                               "thdx_lxfs"})
        k.person.columns << PersonBlockSpec::Column{QLatin1String(column), QLatin1String(column), true};
    k.person.columns << PersonBlockSpec::Column{QStringLiteral("thdx_gj"), QStringLiteral("thdx_gj"), false}
                     << PersonBlockSpec::Column{QStringLiteral("thdx_HYZK"), QStringLiteral("thdx_hyzk"), true}
                     << PersonBlockSpec::Column{QStringLiteral("thdx_JKZK"), QStringLiteral("thdx_jkzk"), true}
                     << PersonBlockSpec::Column{QStringLiteral("thdx_ZJLB"), QStringLiteral("thdx_zjlx"), true}
                     << PersonBlockSpec::Column{QStringLiteral("thdx_YB"), QStringLiteral("thdx_yb"), true};

    const QStringList officerNames = {QStringLiteral("edtTHR"), QStringLiteral("edtTHR1"), QStringLiteral("edtJLR")};
    k.remember << RememberRule{RememberRule::What::DictionaryItem, EditionKind::Network, QStringLiteral("FB THDD-2020"),
                               {QStringLiteral("edtTHDD")}, {}, QString()}
               << RememberRule{RememberRule::What::NewListItem, EditionKind::Standalone, QStringLiteral("人员"),
                               officerNames, {}, QStringLiteral("01")};
    for (const auto &[section, suffix] : {std::pair{"执法证号", "_ZJHM"}, {"单位", "_DW"}, {"职务", "_ZW"}}) {
        RememberRule rule{RememberRule::What::OfficerDetail, EditionKind::Standalone, QString::fromUtf8(section), {}, {}, QString()};
        for (const QString &name : officerNames)
            rule.officerDetails << std::pair{name, name + QLatin1String(suffix)};
        k.remember << rule;
    }
    k.remember << RememberRule{RememberRule::What::NewListItem, EditionKind::Standalone, QStringLiteral("谈话地点"),
                               {QStringLiteral("edtTHDD")}, {}, QString()};

    k.viewerFontPixels = {16, 15};
    k.viewerLines = InquiryViewLines;
    k.makeViewer = [](const Edition &edition) -> RecordContentView * {
        if (edition.isNetwork())
            return new TfrmBLXX_NRCK;
        return new TfrmBLXX_NRCK_bd;
    };
    k.preview = &InquiryPreviewProfile();
    k.makeWindow = [](const Edition &edition) -> RecordEditorWindow * {
        if (edition.isNetwork())
            return new TfrmBLXX;
        return new TfrmBLXX_bd;
    };
    return k;
}

} // namespace

const KindSpec &InquiryKind()
{
    static const KindSpec kind = makeInquiry();
    return kind;
}

} // namespace bilu
