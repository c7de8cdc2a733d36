/*
 * Describes the on-site inspection kind (table BLXX_JCBL). makeInspection builds the header and
 * person groups, then the rules that act on them: required fields, the person register binding,
 * memory of officers and places, an enterprise fill for the inspected unit, template rules and the
 * record list. InspectionKind returns the result through kindparts::described. Several later steps
 * reach controls by their final names, so renames in the person block have to come before the
 * fills and templates that use those names.
 */
#include "print/documentexport.h"
#include "print/previewprofile.h"
#include "records/editors/kinddescription.h"
#include "records/editors/kindparts.h"

#include "recording/recordingkind.h"

namespace bilu {

namespace {

using namespace kindparts;

KindDescription makeInspection()
{
    KindDescription k =
        kindOf(QStringLiteral("BLXX_JCBL"), QStringLiteral("现场检查记录"), {QStringLiteral("JC"), QStringLiteral("J")});
    k.hasEditor = true;
    // A preview enables the print button.
    k.preview = &InspectionPreviewProfile();

    // The inspected unit's ">" picks an enterprise.
    FieldDescription unit = withNewRecordText(
        edit(QStringLiteral("edtDWMC"), QStringLiteral("被检查单位:"), QStringLiteral("DWMC"), 100),
        QStringLiteral("XXX有限公司（营业执照名称）"));
    // The same name as the enterprise fill's button, which ties this ">" to that fill.
    unit.button = QStringLiteral("Button1");
    unit.buttonHint = QStringLiteral("选择企业");
    // The count is written but never read back.
    FieldDescription count = hidden(edit(QStringLiteral("edtTHCS"), QString(), QStringLiteral("THCS"), 100));
    // With Load::Never the control keeps this "1", and its update writes the control's value, so
    // every save writes 1; a record stored with 3 reopens showing 1 and is saved back as 1.
    count.initialText = QStringLiteral("1");
    count.load = FieldDescription::Load::Never;

    FieldGroup header{
        QStringLiteral("-----------------------------现场检查记录信息---------------------"),
        {withNewRecordText(edit(QStringLiteral("edtBLMC"), QStringLiteral("记录名称:"), QStringLiteral("BLMC"), 200),
                           QStringLiteral("关于XXX的现场检查记录")),
         unit,
         withNewRecordText(edit(QStringLiteral("edtJCWH"), QStringLiteral("检查文号:"), QStringLiteral("JCWH"), 100),
                           QStringLiteral("（X）应急现记〔X〕号")),
         withNewRecordText(edit(QStringLiteral("edtDWDZ"), QStringLiteral("地    址:"), QStringLiteral("DWDZ"), 100),
                           QStringLiteral("XXX路XXX号"))}};
    // The standalone place starts at the unit's interview room, the network one at the
    // list's first place, until the new record's text replaces it.
    header.fields << conversationTimes(QStringLiteral("检查"))
                  << withNewRecordText(placeField(QStringLiteral("检查场所:"),
                                                  {FieldDescription::Initial::None, FieldDescription::Initial::AskAddress},
                                                  QStringLiteral("检查场所")),
                                       QStringLiteral("XXX生产车间"));
    // Both editions prompt for a person choice; only the standalone hint mentions the recorded
    // history.
    addOfficers(k, header.fields, QStringLiteral("检 查 人:"), QStringLiteral("记 录 人:"),
                {QStringLiteral("请选择人员。"), QStringLiteral("系统会自动记录历史检查人信息")},
                {QStringLiteral("请选择人员。"), QStringLiteral("系统会自动记录历史记录人信息")});
    // With Update::Never the category column keeps what the insert wrote; the hidden count is
    // appended last.
    header.fields << edit(QStringLiteral("edtQTCYRY"), QStringLiteral("在 场 人:"), QStringLiteral("QTCYRY"), 100)
                  << categoryList(k.kindName, FieldDescription::Update::Never) << count;

    // This person is the inspected unit's legal representative, and the person type comes last in
    // this block.
    FieldGroup person{QStringLiteral("被检查对象法人(负责人)信息"),
                      personFields({QStringLiteral("edtXM"), QStringLiteral("edtCYM"), QStringLiteral("cmbXB"),
                                    QStringLiteral("dtCSRQ"), QStringLiteral("cmbXL"), QStringLiteral("edtNL"),
                                    QStringLiteral("cmbMZ"), QStringLiteral("cmbZZMM"), QStringLiteral("edtJG"),
                                    QStringLiteral("cmbGJ"), QStringLiteral("cmbHYZK"), QStringLiteral("cmbJKZK"),
                                    QStringLiteral("edtSFZH"), QStringLiteral("cmbZJLB"), QStringLiteral("mDW"),
                                    QStringLiteral("mZW"), QStringLiteral("mHJDZ"), QStringLiteral("mJTZZ"),
                                    QStringLiteral("mLXFS"), QStringLiteral("edtYB"), QStringLiteral("cmbRYLX")})};
    // Single values give both editions the same byte limit: 20 for the age, 121 for the ID number
    // and the unit.
    setLimits(person.fields, {{"edtNL", 20}, {"edtSFZH", 121}, {"mDW", 121}});
    // The name's ">" is Button2 in both editions, apart from the unit's Button1.
    find(person.fields, QStringLiteral("edtXM"))->button = QStringLiteral("Button2");
    find(person.fields, QStringLiteral("edtSFZH"))->label = QStringLiteral("身份证号:");
    // From here on the unit control is mGZDW; the enterprise fill and templates.employer use that
    // name, and a later find for "mDW" would return null.
    find(person.fields, QStringLiteral("mDW"))->objectName = QStringLiteral("mGZDW");
    // The standalone nationality list chooses nothing; the person type is the network
    // edition's alone, and a record never reads it back.
    find(person.fields, QStringLiteral("cmbGJ"))->preselect.standalone.clear();
    // The person type is hidden; in the standalone edition it lists only its form items and
    // chooses none, and loading never overwrites it.
    FieldDescription *type = find(person.fields, QStringLiteral("cmbRYLX"));
    type->hidden = true;
    type->list.standalone = ListSource::form();
    type->preselect.standalone.clear();
    type->load = FieldDescription::Load::Never;
    k.groups = {header, person};

    // Checked in this order before a save, and each failed field takes the focus.
    k.required = {{QStringLiteral("edtBLMC"), QStringLiteral("记录名称"), true},
                  {QStringLiteral("edtDWMC"), QStringLiteral("被单位名称"), true},
                  {QStringLiteral("edtXM"), QStringLiteral("姓名"), true}};
    k.hasPerson = true;
    k.person = personRegister();
    // Without an ID number a save touches no register row, instead of keeping the person as new.
    k.person.idNumberRequired = true;
    // The section name matches the one the place field is given above.
    k.remember = officerAndPlaceMemory(QStringLiteral("FB THDD-2020"), QStringLiteral("检查场所"));

    // The inspected unit's ">" brings the unit and its legal representative; another
    // representative's name ends the binding to the register's person.
    RegisterFill enterprise = enterpriseFill(
        QStringLiteral("Button1"), {{QStringLiteral("QYDZ"), {QStringLiteral("edtDWDZ")}, {}},
                                    {QStringLiteral("QYMC"), {QStringLiteral("edtDWMC"), QStringLiteral("mGZDW")}, {}},
                                    {QStringLiteral("QYFR"), {QStringLiteral("edtXM")}, {}},
                                    {QStringLiteral("QYFR_ZW"), {QStringLiteral("mZW")}, {}},
                                    {QStringLiteral("QYFR_LXDH"), {QStringLiteral("mLXFS")}, {}}});
    // Writing another name into edtXM also empties the ID number, which ends the binding to the
    // register's person.
    enterprise.releasesPersonOn = QStringLiteral("edtXM");
    k.registerFills << enterprise;

    // A double-clicked question leaves "#DW" as typed; answers fill the postcode too.
    PersonTemplateParts templates;
    templates.recordFields = {QStringLiteral("edtDWMC"), QStringLiteral("edtDWDZ"), QStringLiteral("edtJCWH"),
                              QStringLiteral("edtBLMC"), QStringLiteral("edtQTCYRY")};
    // Dates in answer pieces use this QDate format, with month and day written without leading
    // zeros.
    templates.pieceYearFormat = QStringLiteral("yyyy年M月d日");
    // Uses the renamed employer control.
    templates.employer = QStringLiteral("mGZDW");
    templates.questionFillsUnit = false;
    templates.answersFillPostcode = true;
    k.templates = personTemplates(templates);
    clocklessRecord(k, QStringLiteral("现场检查内容"), 3, InspectionRecording());

    ListDescription &list = k.list;
    // The list's no-row text and two title patterns built from BLMC and THDX_XM.
    list = siteList(QStringLiteral("请选择现场检查记录！"), QStringLiteral("{BLMC}"), QStringLiteral("{BLMC}-{THDX_XM}"));
    list.caption = QStringLiteral("检查记录-查询");
    // Replaces the filters from siteList with two: record name and inspected unit.
    list.filters = {{QStringLiteral("edtBLMC"), QStringLiteral("记录名称："), QStringLiteral("BLMC")},
                    {QStringLiteral("edtDWMC"), QStringLiteral("被检查单位："), QStringLiteral("DWMC"), 8}};
    list.dateLabel = QStringLiteral("检查日期(起)：");
    // One text for both editions.
    list.dateOrderText = QStringLiteral("检查日期（止）不能早于检查日期（起），请重新输入!");
    // Ten columns in display order; only the first seven carry the fourth value, true.
    list.columns = {{QStringLiteral("记录名称"), QStringLiteral("BLMC"), 200, true},
                    {QStringLiteral("被检查单位"), QStringLiteral("DWMC"), 160, true},
                    {QStringLiteral("检查时间"), QStringLiteral("THKSSJ"), 100, true},
                    {QStringLiteral("检查场所"), QStringLiteral("THDD"), 160, true},
                    {QStringLiteral("执法人员"), QStringLiteral("THR"), 80, true},
                    {QStringLiteral("法定代表人（负责人）"), QStringLiteral("THDX_XM"), 160, true},
                    {QStringLiteral("职务"), QStringLiteral("THDX_zw"), 100, true},
                    {QStringLiteral("联系电话"), QStringLiteral("THDX_LXFS"), 100},
                    {QStringLiteral("联系地址"), QStringLiteral("THDX_JTZZ"), 160},
                    {QStringLiteral("复查"), QStringLiteral("sffc"), 60}};
    // The repeated no-row prompt differs from the first one passed to siteList.
    list.noRowAskAgainText = QStringLiteral("请选择检查记录！");
    list.editorOpenText = QStringLiteral("请先关闭笔录制作窗口！");
    list.editorOpenRecordingsText = QStringLiteral("请先关闭笔录制作窗口！");
    // The XML column set, given as one space-separated string of column names.
    list.xmlFields = sameNamedFields("JCWH BLBH BLMC BLLB RYLX DWMC DWDZ THCS THKSSJ THJSSJ THDD "
                                     "THR THR_ZJHM THR_DW THR_ZW THR1 THR1_ZJHM THR1_DW THR1_ZW JLR JLR_ZJHM JLR_DW JLR_ZW "
                                     "QTCYRY THDX_XM THDX_CYM THDX_XB THDX_XL THDX_CSRQ THDX_NL THDX_MZ THDX_ZZMM THDX_JG "
                                     "THDX_GJ THDX_HYZK THDX_JKZK THDX_SFZM THDX_ZJLX THDX_ZW THDX_DW THDX_JTZZ THDX_HJDZ "
                                     "THDX_LXFS THDX_YB THNR");
    list.importSchema = QStringLiteral("record现场检查记录.xsd");
    // One document export serves both editions.
    list.documentExport = &InspectionListDocumentExport();
    return k;
}

} // namespace

const KindDescription &InspectionKind()
{
    return kindparts::described<makeInspection>();
}

} // namespace bilu
