/*
 * Describes the inquiry record kind (table BLXX). makeInquiry fills a KindDescription with the
 * header and interviewee field groups, the template rules, the viewer, preview and recording links
 * and the record list, and InquiryKind hands it out through kindparts::described. Where a setting
 * is a pair, the first value is the network edition's and the second the standalone one's; the
 * list settings show this, for example a 60-day first date range for the network list and 30 for
 * the standalone. Group and field order here is the panel order, because KindDescription::fields
 * walks groups, then their fields.
 */
#include "records/editors/kinddescription.h"
#include "records/editors/kindparts.h"

#include "records/editors/contentviewer.h"

#include "print/documentexport.h"
#include "print/previewprofile.h"
#include "recording/recordingkind.h"

namespace bilu {

namespace {

using namespace kindparts;

KindDescription makeInquiry()
{
    KindDescription k = kindOf(QStringLiteral("BLXX"), QStringLiteral("调查询问笔录"), QString());
    // Marks the kind's editor as built, so it becomes a screen of the main windows.
    k.hasEditor = true;

    FieldGroup header{QStringLiteral("-----------------------------笔录基本信息---------------------"), {}};
    FieldDescription blmc = edit(QStringLiteral("edtBLMC"), QStringLiteral("笔录名称:"), QStringLiteral("BLMC"), 100);
    blmc.redLabel = true;
    // A new record shows this name in place of any initialText.
    blmc.newRecordText = QStringLiteral("关于与XX核实情况的笔录");
    FieldDescription ajmc = edit(QStringLiteral("edtAJMC"), QStringLiteral("案件名称:"), QStringLiteral("AJMC"), 100);
    ajmc.initialText = QStringLiteral("XXX安全生产违法行为一案");
    FieldDescription thcs = edit(QStringLiteral("edtTHCS"), QStringLiteral("第"), QStringLiteral("THCS"), 100);
    thcs.suffix = QStringLiteral("次询问");
    // The inquiry count starts at "1"; digitsOnly makes the box a number box that keeps digits
    // however they arrive.
    thcs.initialText = QStringLiteral("1");
    thcs.digitsOnly = true;
    FieldDescription qtcyry = edit(QStringLiteral("edtQTCYRY"), QStringLiteral("其他人员:"), QStringLiteral("QTCYRY"), 100);
    // One hint for both editions.
    qtcyry.hint = QStringLiteral("其他参与人员");

    // The panel order follows from these appends: name, case, count, times, place, the officer
    // rows, other persons, then the category list.
    header.fields = {blmc, ajmc, thcs};
    header.fields << conversationTimes(QStringLiteral("询问"))
                  << placeField(QStringLiteral("询问地点:"), FieldDescription::Initial::AskAddress);
    // Each hint pair leaves the network edition without a hint; only the standalone edition, whose
    // officer particulars come from history sections, says that history is recorded.
    addOfficers(k, header.fields, QStringLiteral("承 办 人:"), QStringLiteral("记 录 人:"),
                {QString(), QStringLiteral("系统会自动记录历史承办人信息")},
                {QString(), QStringLiteral("系统会自动记录历史记录人信息")});
    header.fields << qtcyry << categoryList(k.kindName);

    // The interviewee block starts with the person type here; the inspection kind puts it last.
    FieldGroup person{QStringLiteral("-----------------------------询问对象信息---------------------"),
                      personFields({QStringLiteral("cmbRYLX"), QStringLiteral("edtXM"), QStringLiteral("edtCYM"),
                                    QStringLiteral("cmbXB"), QStringLiteral("dtCSRQ"), QStringLiteral("cmbXL"),
                                    QStringLiteral("edtNL"), QStringLiteral("cmbMZ"), QStringLiteral("cmbZZMM"),
                                    QStringLiteral("edtJG"), QStringLiteral("cmbGJ"), QStringLiteral("cmbHYZK"),
                                    QStringLiteral("cmbJKZK"), QStringLiteral("edtSFZH"), QStringLiteral("cmbZJLB"),
                                    QStringLiteral("mDW"), QStringLiteral("mZW"), QStringLiteral("mHJDZ"),
                                    QStringLiteral("mJTZZ"), QStringLiteral("mLXFS"), QStringLiteral("edtYB")})};
    // The network edition's boxes take less than their columns hold.
    setLimits(person.fields, {{"edtXM", {16, 160}}, {"edtCYM", {16, 160}}, {"cmbXB", {2, 20}}, {"cmbXL", {10, 100}},
                              {"edtNL", {4, 40}}, {"cmbMZ", {16, 160}}, {"cmbZZMM", {16, 160}}, {"edtJG", {16, 160}},
                              {"cmbGJ", {16, 160}}, {"cmbHYZK", {16, 160}}, {"cmbJKZK", {16, 160}},
                              {"edtSFZH", {26, 260}}, {"cmbZJLB", {16, 160}}, {"mDW", {16, 160}}});
    // Only the standalone ">" beside the name is set here; the network value stays as personFields
    // left it.
    find(person.fields, QStringLiteral("edtXM"))->button.standalone = QStringLiteral("Button1");
    // The ID number hint shows in the standalone edition only.
    find(person.fields, QStringLiteral("edtSFZH"))->hint = {QString(), QStringLiteral("输入身份证号后自动关联人员相关信息")};
    // The header comes before the person block, so it comes first on the panel.
    k.groups = {header, person};
    // WhenGiven checks an ID number only when one is entered; an empty number passes, where Always
    // would fail the birth date on it.
    caseInterview(k, KindDescription::IdNumberCheck::WhenGiven);
    // In an answer piece "#CSN" is the whole birth date.
    k.templates = caseInterviewTemplates({QStringLiteral("edtBLMC"), QStringLiteral("edtAJMC"), QStringLiteral("edtQTCYRY")},
                                         QStringLiteral("yyyy年M月d日"));

    // The network memo is 16 pixels high, the standalone one 15, which is also the default.
    k.viewerFontPixels = {16, 15};
    // With a heading function set, the viewer shows its lines instead of the record name and
    // viewerBlankLines empty lines.
    k.viewerHeading = InquiryViewHeading;
    // Setting a preview enables the print button.
    k.preview = &InquiryPreviewProfile();
    // The print layout is loaded for the trimmed text of cmbBLLB as the editor shows it, not for
    // the kind's name.
    k.printCategoryField = QStringLiteral("cmbBLLB");
    // A recording kind enables 录像拍照; recordingOutlivesEditor stays false, so closing the editor
    // finishes and closes the recording window.
    k.recording = &InquiryRecording();

    // The network list is the older form: a wider first date range, its own texts, the
    // blank record, sharing and handover, a clicked row for its commands and exports, and
    // no editor check on its exports.
    ListDescription &list = k.list;
    list = interviewList({QStringLiteral("询问时间"), QStringLiteral("询问地点"), QStringLiteral("被调查询问人")});
    list.caption = QStringLiteral("笔录查询");
    // Indexes the second filter that interviewList built and gives each edition its own label.
    list.filters[1].label = {QStringLiteral("问话对象："), QStringLiteral("询问对象：")};
    // Only the network text changes; the standalone text stays as interviewList set it.
    list.dateOrderText.network = QStringLiteral("日期（止）不能早于日期（起），请重新输入!");
    list.beginDaysBack = {60, 30};
    // The network toolbar's commands, named by their buttons, in this order.
    list.commands.network = {QStringLiteral("btnNew"),     QStringLiteral("btnEdit"),    QStringLiteral("btnZcwh"),
                             QStringLiteral("btnDelete"),  QStringLiteral("FlatButton8"), QStringLiteral("btnWORD"),
                             QStringLiteral("btnEXPBL"),   QStringLiteral("btnImpBl"),   QStringLiteral("btnExpXML"),
                             QStringLiteral("btnExpJSON"), QStringLiteral("btntbrowse")};
    // One prompt serves both the first no-row message and the repeated one.
    const QString talk = QStringLiteral("请选择谈话记录！");
    list.noRowText.network = talk;
    list.noRowAskAgainText.network = talk;
    list.editorOpenText.network = QStringLiteral("请先关闭谈话笔录窗口！");
    list.editorOpenRecordingsText.network = QStringLiteral("请先关闭谈话笔录窗口！");
    list.askAgain = true;
    // Blank record, sharing, handover and the clicked-row guard are turned on for the network list
    // only.
    list.blankRecord = {true, false};
    list.sharing = {true, false};
    list.handover = {true, false};
    list.clickedRowGuard = {true, false};
    // Only the standalone exports check whether an editor is open.
    list.exportsCheckEditor = {false, true};
    list.documentExport = {&InquiryListDocumentExport(EditionKind::Network),
                           &InquiryListDocumentExport(EditionKind::Standalone)};
    // Only the standalone export loads a layout.
    list.exportLoadsLayout = {false, true};
    // The network documents leave out the identity document type and the postcode; its
    // JSON has the five columns only its table has, and no other persons present.
    const QString cswh = QStringLiteral("CSWH"), type = QStringLiteral("THDX_ZJLX"), post = QStringLiteral("THDX_YB");
    list.xmlFields.network = interviewXmlFields({cswh, type, post});
    // The JSON call names QTCYRY in addition to the three columns passed for XML.
    list.jsonFields.network = interviewJsonFields({cswh, QStringLiteral("QTCYRY"), type, post});
    list.importFixed.network = {{QStringLiteral("THCS"), QStringLiteral("1")}}; // an import there is a first inquiry
    // Runs after interviewList has built the exports, so it overrides their network texts; the
    // standalone texts stay as they were.
    for (ListExport &e : list.exports) {
        if (e.id == QLatin1String("bl"))
            e.doneText.network.clear(); // its exchange-file export reports nothing
        else
            e.noRowText.network = talk;
    }
    return k;
}

} // namespace

// Both inquiry editor windows pass this description to RecordEditorWindow.
const KindDescription &InquiryKind()
{
    return kindparts::described<makeInquiry>();
}

} // namespace bilu
