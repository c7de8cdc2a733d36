/*
 * Describes the survey record kind with a single header group. The group holds the record name and
 * number, start and end times, place, weather, two surveyors and a recorder, two parties with
 * contacts, an invited person, remarks and a category list. The kind also sets the one required
 * field, what each edition remembers, the record body and a site list with its own columns,
 * commands and XML/JSON exports. The placeholders fill its questions and answers. The party helper
 * and the officer lambda build fields from a prefix, and the same prefixes return in the list
 * field orders and the placeholder loop. A prefix changed in one place has to change in all of
 * them.
 */
#include "print/documentexport.h"
#include "print/previewprofile.h"
#include "records/editors/kinddescription.h"
#include "records/editors/kindparts.h"

#include "recording/recordingkind.h"

namespace bilu {

namespace {

using namespace kindparts;

// A party present at the survey: name, unit and post, and (contact) how to reach him.
QList<FieldDescription> party(const QString &prefix, const QString &label, bool contact)
{
    // For prefix "DSR" this gives edtDSR/DSR and edtDSR_DWZW/DSR_DWZW, plus edtDSR_LXFS/DSR_LXFS
    // when contact is true; each field is capped at 100 characters.
    QList<FieldDescription> fields{
        edit(QStringLiteral("edt") + prefix, label, prefix, 100),
        edit(QStringLiteral("edt%1_DWZW").arg(prefix), QStringLiteral("单位及职务:"), prefix + QStringLiteral("_DWZW"), 100)};
    if (contact) {
        fields << edit(QStringLiteral("edt%1_LXFS").arg(prefix), QStringLiteral("联系方式:"), prefix + QStringLiteral("_LXFS"),
                       100);
    }
    return fields;
}

KindDescription makeSurvey()
{
    KindDescription k =
        kindOf(QStringLiteral("BLXX_KYBL"), QStringLiteral("勘验笔录"), {QStringLiteral("KY"), QStringLiteral("K")});
    k.hasEditor = true;
    // The preview profile is set before the fields; nothing below reads it, so the order does not
    // matter here.
    k.preview = &SurveyPreviewProfile();

    // The record name allows 200 characters, twice the other record fields, and starts new records
    // with its own text.
    FieldDescription name = withNewRecordText(
        edit(QStringLiteral("edtBLMC"), QStringLiteral("笔录名称:"), QStringLiteral("BLMC"), 200),
        QStringLiteral("关于XXX的勘验笔录"));
    name.hint = QStringLiteral("此处即可输入笔录名称，也可以输入案件名称");
    // The weather field is built by edit and then switched to an editable list, so it keeps the
    // 32-character limit while offering the items below.
    FieldDescription weather = edit(QStringLiteral("cmbTQQK"), QStringLiteral("天气情况:"), QStringLiteral("TQQK"), 32);
    weather.control = FieldDescription::Control::EditableList;
    // The last, empty item lets the user pick no weather at all.
    weather.formItems = {QStringLiteral("晴天,当前温度25度,风力2-3级"), QStringLiteral("阴天,当前温度20度,风力2-3级"),
                         QStringLiteral("雨天,当前温度15度,风力2-3级"), QStringLiteral("雪天,当前温度0度,风力2-3级"),
                         QStringLiteral("雾天,当前温度25度,风力2-3级"), QString()};
    // The place is typed; both editions start it at the unit's interview room, until a new
    // record's text names the site.
    FieldDescription place = withNewRecordText(
        edit(QStringLiteral("edtTHDD"), QStringLiteral("勘验地点:"), QStringLiteral("THDD"), 200),
        QStringLiteral("×× 市××区 ××大街××工地仓储用房"));
    place.initial = FieldDescription::Initial::AskAddress;
    // A limit of 0 is passed for the memo; how edit treats 0 is not decided in this function.
    FieldDescription remarks = edit(QStringLiteral("mQT"), QStringLiteral("其他说明:"), QStringLiteral("QT"), 0);
    remarks.control = FieldDescription::Control::Memo;

    // The network look-up writes the officer's unit and post apart by a blank.
    const PerEdition<QString> officerHint{QStringLiteral("请选择人员。"), QStringLiteral("系统会自动记录历史谈话人信息")};
    // The lambda captures k by reference because joinedOfficerRows takes the kind; each call makes
    // one officer row from the prefix, the label, the lookup button and the number field
    // edt<prefix>_BH, e.g. "KYR" gives edtKYR_BH with button btnCXYH.
    const auto officer = [&](const char *prefix, const QString &label, const char *button) {
        const QString p = QLatin1String(prefix);
        return joinedOfficerRows(k, {{p, label, QLatin1String(button), QStringLiteral("edt%1_BH").arg(p)}}, officerHint,
                                 QStringLiteral(" "));
    };

    FieldGroup header{QStringLiteral("-----------------------------笔录基本信息---------------------"),
                      {name,
                       withNewRecordText(edit(QStringLiteral("edtKYWH"), QStringLiteral("勘验文号:"), QStringLiteral("KYWH"), 100),
                                         QStringLiteral("〔x〕应急勘〔2023〕x号"))}};
    // The start and end times get explicit minute control names, unlike the statement kind, which
    // passes only a title.
    header.fields << conversationTimes(QStringLiteral("(勘验开始时间)"), QStringLiteral("(勘验结束时间)"),
                                       QStringLiteral("dtKSSJFZ"), QStringLiteral("dtJSSJFZ"))
                  << place << weather << officer("KYR", QStringLiteral("勘 验 人:"), "btnCXYH")
                  << officer("KYR1", QStringLiteral("勘 验 人:"), "btnCXYH1")
                  << party(QStringLiteral("DSR"), QStringLiteral("当 事 人:"), true)
                  << party(QStringLiteral("DSR1"), QStringLiteral("当 事 人:"), true)
                  << party(QStringLiteral("BYQR"), QStringLiteral("被邀请人:"), false)
                  << officer("JLR", QStringLiteral("记 录 人:"), "btnCXYH2") << remarks
                  << categoryList(k.kindName, FieldDescription::Update::Never);
    k.groups = {header};

    // The record name is the only required field; the other fields may be left empty on save.
    k.required = {{QStringLiteral("edtBLMC"), QStringLiteral("笔录名称"), true}};
    // The network edition keeps every place in the user's list file; the standalone one
    // keeps the officers.
    k.remember << listMemory(EditionKind::Network, QStringLiteral("谈话地点"), {QStringLiteral("edtTHDD")}, QString(),
                             RememberRule::When::Always)
               << officerMemory({QStringLiteral("edtKYR"), QStringLiteral("edtKYR1"), QStringLiteral("edtJLR")},
                                JoinedOfficerParticulars, RememberRule::When::NotAnEntry);
    clocklessRecord(k, QStringLiteral("调查勘验内容"), 4, SurveyRecording());

    // Only the survey list has the XML and JSON exports (hidden), the XML in an order of
    // its own: each party's phone before his unit and post.
    const QString noRow = QStringLiteral("请选择勘验笔录！");
    // list is a reference into k.list, so every assignment below changes the kind itself.
    ListDescription &list = k.list;
    // siteList receives the no-selection message and two patterns built on BLMC; the XML and JSON
    // exports below reuse the same message and the "{BLMC}-" pattern.
    list = siteList(noRow, QStringLiteral("{BLMC}-"), QStringLiteral("{BLMC}"));
    list.caption = QStringLiteral("勘验笔录-查询");
    // This replaces whatever filters siteList gave with a single filter on BLMC.
    list.filters = {{QStringLiteral("edtBLMC"), QStringLiteral("笔录名称："), QStringLiteral("BLMC")}};
    list.dateLabel = QStringLiteral("勘验日期(起)：");
    list.dateOrderText = QStringLiteral("勘验日期（止）不能早于勘验日期（起），请重新输入!");
    // Each column names its title, data field, width and a flag; the widths are in the same units
    // for all seven columns.
    list.columns = {{QStringLiteral("笔录名称"), QStringLiteral("BLMC"), 200, true},
                    {QStringLiteral("勘验时间"), QStringLiteral("THKSSJ"), 100, true},
                    {QStringLiteral("勘验地点"), QStringLiteral("THDD"), 210, true},
                    {QStringLiteral("天气情况"), QStringLiteral("Tqqk"), 120, true},
                    {QStringLiteral("勘验人"), QStringLiteral("KYR"), 120, true},
                    {QStringLiteral("当事人"), QStringLiteral("DSR"), 120, true},
                    {QStringLiteral("记录人"), QStringLiteral("JLR"), 120, true}};
    list.commands = QStringList{QStringLiteral("btnNew"),     QStringLiteral("btnEdit"),    QStringLiteral("btnDelete"),
                                QStringLiteral("btnZcwh"),    QStringLiteral("FlatButton8"), QStringLiteral("btnExpXML"),
                                QStringLiteral("btnExpJSON"), QStringLiteral("btnWORD"),    QStringLiteral("btnEXPBL"),
                                QStringLiteral("btnImpBl"),   QStringLiteral("btntbrowse")};
    list.editorOpenText = QStringLiteral("请先关闭笔录窗口！");
    list.editorOpenRecordingsText = QStringLiteral("请先关闭笔录制作窗口！");
    list.exports << xmlExport(noRow, QStringLiteral("{BLMC}-")) << jsonExport(noRow, QStringLiteral("{BLMC}-"));
    // The list and import field order puts DSR_DWZW before DSR_LXFS; the export order below
    // reverses the pair for both parties.
    list.xmlFields = sameNamedFields("BLBH BLMC BLLB KYWH THKSSJ THJSSJ THDD TQQK KYR KYR_ZJHM KYR_DWZW KYR1 KYR1_ZJHM "
                                     "KYR1_DWZW DSR DSR_DWZW DSR_LXFS DSR1 DSR1_DWZW DSR1_LXFS BYQR BYQR_DWZW "
                                     "JLR JLR_ZJHM JLR_DWZW QT THNR");
    list.xmlExportFields = sameNamedFields("BLBH BLMC BLLB KYWH THKSSJ THJSSJ THDD TQQK KYR KYR_ZJHM KYR_DWZW KYR1 "
                                           "KYR1_ZJHM KYR1_DWZW DSR DSR_LXFS DSR_DWZW DSR1 DSR1_LXFS DSR1_DWZW BYQR "
                                           "BYQR_DWZW JLR JLR_ZJHM JLR_DWZW QT THNR");
    // JSON groups fields by kind rather than by person: both surveyor names, then both numbers,
    // then both units. It puts the recorder before the invited person.
    list.jsonFields = sameNamedFields("BLBH BLMC BLLB KYWH THKSSJ THJSSJ THDD TQQK KYR KYR1 KYR_ZJHM KYR1_ZJHM KYR_DWZW "
                                      "KYR1_DWZW DSR DSR_LXFS DSR_DWZW DSR1 DSR1_LXFS DSR1_DWZW JLR JLR_ZJHM JLR_DWZW "
                                      "BYQR BYQR_DWZW QT THNR");
    list.importSchema = QStringLiteral("record勘验笔录.xsd");
    list.documentExport = &SurveyListDocumentExport();

    // Questions fill the officers, parties, place and record name; answers also "#DW".
    PlaceholderSet named{fieldPlaceholder(QStringLiteral("edtTHDD")), fieldPlaceholder(QStringLiteral("edtBLMC"))};
    // Every prefix gets its name and unit-and-post placeholders; "DSR" and "DSR1" also get their
    // contact, "KYR", "KYR1" and "JLR" their _ZJHM field, and "BYQR" nothing more; e.g. "DSR1"
    // adds the name, edtDSR1_DWZW and edtDSR1_LXFS.
    for (const char *prefix : {"KYR", "KYR1", "JLR", "DSR", "DSR1", "BYQR"}) {
        const QString p = QLatin1String(prefix);
        named << namePlaceholder(p) << fieldPlaceholder(QStringLiteral("edt%1_DWZW").arg(p));
        if (p.startsWith(QLatin1String("DSR")))
            named << fieldPlaceholder(QStringLiteral("edt%1_LXFS").arg(p));
        else if (p != QLatin1String("BYQR"))
            named << fieldPlaceholder(QStringLiteral("edt%1_ZJHM").arg(p));
    }
    // Starts from the kind's file-based template rules; only the question and answer sets are
    // replaced after this.
    k.templates = kindFileTemplates();
    // The double-click question and the whole-template question share one set, built with
    // unitPlaceholders(false) rather than its default.
    k.templates.question = k.templates.wholeQuestion = unitPlaceholders(false) + named;
    k.templates.wholeAnswer = unitPlaceholders() + named;
    return k;
}

} // namespace

const KindDescription &SurveyKind()
{
    return kindparts::described<makeSurvey>();
}

} // namespace bilu
