/*
 * Builds the description of the hearing record kind. It sets the record's field groups and
 * officers, its required fields and remembered values, its content and recording, and its list
 * search, columns, XML elements and import. It also sets the register look-ups and the question
 * and answer placeholder sets. Fields come from the kindparts helpers, and the local party helper
 * makes a person's four controls, whose names either follow the column or are given. HearingKind
 * hands the result out through kindparts::described instantiated with makeHearing.
 */
#include "print/documentexport.h"
#include "print/previewprofile.h"
#include "records/editors/kinddescription.h"
#include "records/editors/kindparts.h"

#include "recording/recordingkind.h"

namespace bilu {

namespace {

using namespace kindparts;

// A person's sex: one of three, or none (stored as empty text).
FieldDescription sexList(const QString &objectName, const QString &column)
{
    // Built as an edit field, then turned into a fixed list of three items; the column keeps the
    // chosen text.
    FieldDescription f = edit(objectName, QStringLiteral("性别:"), column, 0);
    f.control = FieldDescription::Control::FixedList;
    f.formItems = {QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("其他")};
    return f;
}

// A hearing party with sex, age and unit or post; the control names follow the column
// names, or are given where they are written otherwise.
QList<FieldDescription> party(const QString &prefix, const QString &label, const QString &detailLabel,
                              const QString &detailSuffix, const QStringList &names = {})
{
    // A given name wins at each index; past the end of names the standard one is used.
    const auto name = [&](int i, const QString &standard) { return names.value(i, standard); };
    // Returns name, sex, age and detail in that order, and person[0] below relies on it. For TZR
    // with "_DWZW" the controls are edtTZR, cmbTZR_XB, edtTZR_NL and edtTZR_DWZW, on columns TZR,
    // TZR_XB, TZR_NL and TZR_DWZW.
    return {edit(name(0, QStringLiteral("edt") + prefix), label, prefix, 100),
            sexList(name(1, QStringLiteral("cmb%1_XB").arg(prefix)), prefix + QStringLiteral("_XB")),
            edit(name(2, QStringLiteral("edt%1_NL").arg(prefix)), QStringLiteral("年龄:"), prefix + QStringLiteral("_NL"), 4),
            edit(name(3, QStringLiteral("edt%1%2").arg(prefix, detailSuffix)), detailLabel, prefix + detailSuffix, 100)};
}

KindDescription makeHearing()
{
    KindDescription k =
        kindOf(QStringLiteral("BLXX_TZBL"), QStringLiteral("听证笔录"), {QStringLiteral("TZ"), QStringLiteral("T")});
    k.hasEditor = true;
    k.preview = &HearingPreviewProfile();

    // Uses the same dictionary name as the dictionaryMemory rule for edtTZJG below.
    FieldDescription authority = list(QStringLiteral("edtTZJG"), QStringLiteral("听证机关:"), QStringLiteral("TZJG"), 64,
                                      QStringLiteral("FB TZJG-2020"), QStringLiteral("听证机关"));
    FieldDescription place =
        placeField(QStringLiteral("听证地点:"), FieldDescription::Initial::None, QStringLiteral("听证地点"));
    // The presiding officer, hearing officer and clerk: names only, each standalone list of
    // its own.
    const auto nameOnly = [](const char *prefix, const QString &label, const char *button, const QString &section) {
        const QString p = QLatin1String(prefix);
        // The control is "edt" plus the prefix and the column is the prefix itself; the hint pair
        // has an empty second text.
        return officerName(QStringLiteral("edt") + p, label, p, QLatin1String(button), section,
                           {QStringLiteral("请选择人员。"), QString()});
    };

    FieldGroup header{
        QStringLiteral("-----------------------------笔录基本信息---------------------"),
        {withNewRecordText(edit(QStringLiteral("edtBLMC"), QStringLiteral("笔录名称:"), QStringLiteral("BLMC"), 64),
                           QStringLiteral("关于XX情况的听证笔录")),
         withNewRecordText(edit(QStringLiteral("edtAJMC"), QStringLiteral("案件名称:"), QStringLiteral("AJMC"), 64),
                           QStringLiteral("XXX案")),
         authority}};
    // Appended after the record name, case name and authority, ending with the category list.
    header.fields << conversationTimes(QStringLiteral("（听证开始时间）"), QStringLiteral("（听证结束时间）"),
                                       QStringLiteral("dtKSSJFZ"), QStringLiteral("dtJSSJFZ"))
                  << place << nameOnly("ZCR", QStringLiteral("主 持 人:"), "Button3", QStringLiteral("主持人"))
                  << nameOnly("TZY", QStringLiteral("听 证 员:"), "Button4", QStringLiteral("听证员"))
                  << nameOnly("SJY", QStringLiteral("书 记 员:"), "Button5", QStringLiteral("书记员"))
                  << categoryList(k.kindName, FieldDescription::Update::Never);
    // One number control for each of the three named officers, added after the category list.
    for (const char *number : {"edtZCR_BH", "edtTZY_BH", "edtSJY_BH"})
        header.fields << officerNumber(QLatin1String(number));

    for (const char *prefix : {"ZCR", "TZY", "SJY"})
        k.officers << nameOnlyOfficer(QLatin1String(prefix));

    // The network look-up writes the investigator's unit and post as one text.
    const QString investigator = QStringLiteral("人员姓名:");
    // Two investigator rows, DCRY and DCRY1, each with its look-up button and number control. The
    // builder also receives the kind itself.
    FieldGroup investigators{
        QStringLiteral("调查人员"),
        joinedOfficerRows(k,
                          {{QStringLiteral("DCRY"), investigator, QStringLiteral("btnCXYH"), QStringLiteral("edtDCRY_bh")},
                           {QStringLiteral("DCRY1"), investigator, QStringLiteral("btnCXYH1"), QStringLiteral("edtDCRY1_bh")}},
                          {QStringLiteral("请选择人员。"), QStringLiteral("系统会自动记录历史谈话人信息")}, QString())};

    // The applicant: a person, or a unit and its legal representative.
    QList<FieldDescription> person =
        party(QStringLiteral("TZR"), QStringLiteral("听证个人:"), QStringLiteral("单位(职务):"), QStringLiteral("_DWZW"));
    // The name control edtTZR gets Button1, which the personFill below binds to.
    person[0].button = QStringLiteral("Button1");
    person[0].buttonHint = QStringLiteral("选择人员");
    FieldDescription unit =
        edit(QStringLiteral("edtTZR1_DW"), QStringLiteral("听证单位:"), QStringLiteral("TZR1_DW"), 100);
    // Button2 is the button the enterpriseFill below binds to.
    unit.button = QStringLiteral("Button2");
    unit.buttonHint = QStringLiteral("选择企业");
    FieldGroup applicant{QStringLiteral("申请听证"), person};
    // After the person's four fields come the unit, then the TZR1 party, whose name control
    // edtTZR1 the enterprise look-up fills.
    applicant.fields << unit
                     << party(QStringLiteral("TZR1"), QStringLiteral("法人代表:"), QStringLiteral("职    务:"), QStringLiteral("_ZW"));

    // The agents' controls are named as the forms name them, capitals and all.
    const QString agent = QStringLiteral("委托代理:"), post = QStringLiteral("单位及职务:"), joined = QStringLiteral("_DWZW");
    // Only three names are given for DLR, so its detail control keeps the standard name
    // edtDLR_DWZW. DLR1 gives all four.
    FieldGroup agents{QStringLiteral("委托代理人"),
                      party(QStringLiteral("DLR"), agent, post, joined,
                            {QStringLiteral("edtDLR"), QStringLiteral("cmbDLR_XB"), QStringLiteral("EDTDLR_NL")})};
    agents.fields << party(QStringLiteral("DLR1"), agent, post, joined,
                           {QStringLiteral("EDTDLR1"), QStringLiteral("CMBDLR1_XB"), QStringLiteral("edtDLR1_NL"),
                            QStringLiteral("EDTDLR1_DWZW")})
                  << edit(QStringLiteral("edtDSR"), QStringLiteral("第 三 人:"), QStringLiteral("DSR"), 100)
                  << edit(QStringLiteral("edtQTRY"), QStringLiteral("其他参与人:"), QStringLiteral("QTRY"), 100);
    // The four groups in this order: header, investigators, applicant and agents.
    k.groups = {header, investigators, applicant, agents};

    // Each rule names a control and the text shown for it.
    k.required = {{QStringLiteral("edtBLMC"), QStringLiteral("笔录名称"), true},
                  {QStringLiteral("edtAJMC"), QStringLiteral("案件名称"), true}};
    // Network: the place and the authority as dictionary items. Standalone: each name
    // list's new names, the investigators at every save, and their particulars.
    k.remember << dictionaryMemory(QStringLiteral("FB THDD-2020"), QStringLiteral("edtTHDD"))
               << dictionaryMemory(QStringLiteral("FB TZJG-2020"), QStringLiteral("edtTZJG"));
    // One standalone list rule for each of the five sections, each on a single control.
    for (const auto &[section, field] : {std::pair{"听证员", "edtTZY"}, {"书记员", "edtSJY"}, {"主持人", "edtZCR"},
                                         {"听证机关", "edtTZJG"}, {"听证地点", "edtTHDD"}})
        k.remember << listMemory(EditionKind::Standalone, QString::fromUtf8(section), {QLatin1String(field)},
                                 QStringLiteral("01"), RememberRule::When::NotAnEntry);
    // Both investigator controls, with their particulars joined, remembered at every save.
    k.remember << officerMemory({QStringLiteral("edtDCRY"), QStringLiteral("edtDCRY1")}, JoinedOfficerParticulars,
                                RememberRule::When::Always);
    // The printed category is the one the hidden list shows.
    k.printCategoryField = QStringLiteral("cmbBLLB");
    // The content caption, the number 4 and the hearing recording are passed through unchanged to
    // clocklessRecord.
    clocklessRecord(k, QStringLiteral("谈话内容"), 4, HearingRecording());

    // The text passed to siteList for when no row is chosen.
    const QString noRow = QStringLiteral("请选择笔录！");
    ListDescription &list = k.list;
    // Both templates are "{BLMC}-".
    list = siteList(noRow, QStringLiteral("{BLMC}-"), QStringLiteral("{BLMC}-"));
    list.caption = QStringLiteral("听证笔录-查询");
    list.filters = {{QStringLiteral("edtAJMC"), QStringLiteral("案件名称："), QStringLiteral("AJMC")}};
    list.dateLabel = QStringLiteral("听证日期(起)：");
    list.dateOrderText = QStringLiteral("问话日期（止）不能早于问话日期（起），请重新输入!");
    // The last two columns are written in lower case as "tzy" and "sjy".
    list.columns = {{QStringLiteral("案件名称"), QStringLiteral("AJMC"), 200, true},
                    {QStringLiteral("主持听证机关"), QStringLiteral("TZJG"), 210, true},
                    {QStringLiteral("地  点"), QStringLiteral("THDD"), 210, true},
                    {QStringLiteral("听证时间"), QStringLiteral("THKSSJ"), 100, true},
                    {QStringLiteral("主持人"), QStringLiteral("ZCR"), 80, true},
                    {QStringLiteral("听证员"), QStringLiteral("tzy"), 80, true},
                    {QStringLiteral("书记员"), QStringLiteral("sjy"), 80, true}};
    // Both texts are the same message.
    list.editorOpenText = QStringLiteral("请先关闭笔录窗口！");
    list.editorOpenRecordingsText = QStringLiteral("请先关闭笔录窗口！");
    list.askAgain = true;
    // Six persons' names travel as NAME_XM elements; an import is always a hearing record.
    QList<RecordField> elements = sameNamedFields("AJMC BLBH BLMC BLLB THDD TZJG THKSSJ THJSSJ ZCR TZY SJY DCRY_DWZW DCRY_ZJHM DCRY_XM "
                                     "DCRY1_DWZW DCRY1_ZJHM DCRY1_XM TZR_DWZW TZR_XB TZR_NL TZR_XM TZR1_DW TZR1_ZW "
                                     "TZR1_XB TZR1_NL TZR1_XM DLR_DWZW DLR_XB DLR_NL DLR_XM DLR1_DWZW DLR1_XB DLR1_NL "
                                     "DLR1_XM DSR QTRY THNR");
    // An element ending in "_XM" keeps its name but reads the column without that suffix: TZR_XM
    // reads TZR and DCRY1_XM reads DCRY1.
    for (RecordField &f : elements) {
        if (f.name.endsWith(QLatin1String("_XM")))
            f.column.chop(3);
    }
    list.xmlFields = elements;
    list.importSchema = QStringLiteral("record听证笔录.xsd");
    list.documentExport = &HearingListDocumentExport();
    // Every imported row gets the kind's name in BLLB.
    list.importFixed = QList<std::pair<QString, QString>>{{QStringLiteral("BLLB"), k.kindName}};

    // The applicant person from the person register: the post follows the unit after two
    // blanks. The applicant unit from the enterprise register, without sex and age.
    k.registerFills << personFill(QStringLiteral("Button1"),
                                  {{QStringLiteral("thdx_xm"), {QStringLiteral("edtTZR")}, {}},
                                   {QStringLiteral("thdx_xb"), {QStringLiteral("cmbTZR_XB")}, {}},
                                   {QStringLiteral("thdx_nl"), {QStringLiteral("edtTZR_NL")}, {}},
                                   {QStringLiteral("thdx_dw"), {QStringLiteral("edtTZR_DWZW")}, {}},
                                   {QStringLiteral("thdx_zw"), {QStringLiteral("edtTZR_DWZW")}, QStringLiteral("  ")}})
                    << enterpriseFill(QStringLiteral("Button2"),
                                      {{QStringLiteral("QYMC"), {QStringLiteral("edtTZR1_DW")}, {}},
                                       {QStringLiteral("QYFR"), {QStringLiteral("edtTZR1")}, {}},
                                       {QStringLiteral("QYFR_ZW"), {QStringLiteral("edtTZR1_ZW")}, {}}});

    // Questions fill every field of the header and parties; answers only the officers'
    // unit, the investigators and the record name.
    PlaceholderSet questions = unitPlaceholders(false);
    // Questions start from unitPlaceholders(false) plus the header's fields.
    questions << fieldPlaceholders({QStringLiteral("edtAJMC"), QStringLiteral("edtBLMC"), QStringLiteral("edtTHDD"),
                                    QStringLiteral("edtTZJG"), QStringLiteral("edtZCR"), QStringLiteral("edtTZY"),
                                    QStringLiteral("edtSJY")});
    // Answers start from unitPlaceholders() with its default argument and add only the record
    // name.
    PlaceholderSet answers = unitPlaceholders();
    answers << fieldPlaceholder(QStringLiteral("edtBLMC"));
    for (const char *prefix : {"DCRY", "DCRY1"}) {
        const QString p = QLatin1String(prefix);
        // Name, certificate number and unit-and-post of one investigator, added alike to questions
        // and answers.
        const PlaceholderSet officer{namePlaceholder(p), fieldPlaceholder(QStringLiteral("edt%1_ZJHM").arg(p)),
                                     fieldPlaceholder(QStringLiteral("edt%1_DWZW").arg(p))};
        questions << officer;
        answers << officer;
    }
    // A party's field is "#" and its column, a party's name "#<column>_XM": the agents'
    // controls are not named after their columns.
    const QStringList partyNames{QStringLiteral("TZR"), QStringLiteral("TZR1"), QStringLiteral("DLR"), QStringLiteral("DLR1")};
    // Keys come from columns, not control names. Field edtTZR on column TZR becomes "#TZR_XM",
    // EDTDLR_NL becomes "#DLR_NL", and edtDSR becomes "#DSR". That makes 9 applicant keys and 10
    // agent keys.
    for (const FieldGroup *group : {&applicant, &agents}) {
        for (const FieldDescription &f : group->fields)
            questions << Placeholder{QLatin1Char('#') + f.column + (partyNames.contains(f.column) ? QStringLiteral("_XM") : QString()),
                                     PlaceholderValue::field(f.objectName)};
    }
    // Starts from the kind's file templates and replaces only the question, whole-question and
    // whole-answer sets; the others keep their values.
    k.templates = kindFileTemplates();
    k.templates.question = k.templates.wholeQuestion = questions;
    k.templates.wholeAnswer = answers;
    return k;
}

} // namespace

const KindDescription &HearingKind()
{
    return kindparts::described<makeHearing>();
}

} // namespace bilu
