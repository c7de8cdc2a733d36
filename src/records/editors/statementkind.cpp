/*
 * Builds the description of the statement-and-defence record kind. makeStatement starts from
 * kindOf, then adds a header group of record, time, place, officer and category fields and a
 * person group of personal particulars. It then sets the case-interview checks, the question
 * templates, the preview and recording profiles, and a list window with its exports and import
 * schema. StatementKind hands out a const reference obtained through
 * kindparts::described<makeStatement>, so callers read the description rather than copy it.
 */
#include "records/editors/kindparts.h"
#include "records/editors/kinddescription.h"

#include "print/documentexport.h"
#include "print/previewprofile.h"
#include "recording/recordingkind.h"

namespace bilu {

namespace {

using namespace kindparts;

KindDescription makeStatement()
{
    // Every later assignment in this function overrides or adds to what kindOf returns for the
    // code, the name and the two letter codes.
    KindDescription k = kindOf(QStringLiteral("BLXX_CSBL"), QStringLiteral("陈述申辩笔录"), {QStringLiteral("CS"), QStringLiteral("C")});
    k.hasEditor = true;

    FieldGroup header{QStringLiteral("-----------------------------笔录基本信息---------------------"), {}};
    // ajmc gets only a new-record text, while blmc below gets both an initial text and a
    // new-record text, so the two fields start differently on the same form.
    FieldDescription ajmc = edit(QStringLiteral("edtAJMC"), QStringLiteral("案件名称:"), QStringLiteral("AJMC"), 100);
    ajmc.newRecordText = QStringLiteral("XXX安全生产违法行为一案");
    FieldDescription blmc = edit(QStringLiteral("edtBLMC"), QStringLiteral("笔录名称:"), QStringLiteral("BLMC"), 100);
    blmc.initialText = QStringLiteral("关于XX案件的陈述申辩笔录");
    blmc.newRecordText = QStringLiteral("关于XXX安全生产违法行为一案的当事人陈述申辩笔录");
    FieldDescription cswh = edit(QStringLiteral("edtCSWH"), QStringLiteral("申辩文号:"), QStringLiteral("CSWH"), 100);
    cswh.initialText = QStringLiteral("（XXX）应急陈述笔[XXX]号");
    FieldDescription qtcyry = edit(QStringLiteral("edtQTCYRY"), QStringLiteral("其他人员:"), QStringLiteral("QTCYRY"), 100);
    qtcyry.hint = QStringLiteral("请输入其他参与人员。");
    // THCS is never shown, so it needs no label; it still carries a 100-character limit and starts
    // at "1".
    FieldDescription thcs = hidden(edit(QStringLiteral("edtTHCS"), QString(), QStringLiteral("THCS"), 100));
    thcs.initialText = QStringLiteral("1");

    // This replaces the group's empty field list; everything after is appended in display order:
    // times, place, officers, other people, category list and the hidden THCS last.
    header.fields = {ajmc, blmc, cswh};
    // The network place list starts at its first entry, the standalone one at the unit's
    // interview room.
    header.fields << conversationTimes(QStringLiteral("陈述"))
                  << placeField(QStringLiteral("陈述地点:"), {FieldDescription::Initial::None, FieldDescription::Initial::AskAddress});
    // addOfficers receives the kind as well as the field list, so it can change more than the
    // fields; each hint pair gives the network text first and the standalone one second, like the
    // place's initial choices above.
    addOfficers(k, header.fields, QStringLiteral("承 办 人:"), QStringLiteral("记 录 人:"),
                {QStringLiteral("请选择人员。"), QStringLiteral("系统会自动记录历史承办人信息")},
                {QStringLiteral("请选择人员。"), QStringLiteral("系统会自动记录历史谈话人信息")});
    header.fields << qtcyry << categoryList(k.kindName) << thcs;

    FieldGroup person{QStringLiteral("-----------------------------陈述申辩人信息---------------------"),
                      personFields({QStringLiteral("edtXM"), QStringLiteral("edtCYM"), QStringLiteral("cmbXB"),
                                    QStringLiteral("dtCSRQ"), QStringLiteral("edtNL"), QStringLiteral("cmbXL"),
                                    QStringLiteral("cmbMZ"), QStringLiteral("cmbZZMM"), QStringLiteral("edtJG"),
                                    QStringLiteral("cmbGJ"), QStringLiteral("cmbHYZK"), QStringLiteral("cmbJKZK"),
                                    QStringLiteral("edtSFZH"), QStringLiteral("cmbZJLB"), QStringLiteral("mDW"),
                                    QStringLiteral("mZW"), QStringLiteral("mHJDZ"), QStringLiteral("mJTZZ"),
                                    QStringLiteral("mLXFS"), QStringLiteral("edtYB"), QStringLiteral("cmbRYLX")})};
    // Only the name and former-name fields are capped at 60 characters; the other person fields
    // keep the limits personFields gave them.
    setLimits(person.fields, {{"edtXM", 60}, {"edtCYM", 60}});
    // The result of find is dereferenced directly, so cmbRYLX must stay in the list passed to
    // personFields above.
    find(person.fields, QStringLiteral("cmbRYLX"))->hidden = true;
    // The header comes before the person group, which sets their order on the form.
    k.groups = {header, person};
    // With the ID number check on, an empty number is refused too (its birth date cannot
    // match).
    caseInterview(k, KindDescription::IdNumberCheck::Always);
    // The templates know these four text fields by control name, together with the "yyyy" date
    // format.
    k.templates = caseInterviewTemplates({QStringLiteral("edtBLMC"), QStringLiteral("edtAJMC"), QStringLiteral("edtCSWH"),
                                          QStringLiteral("edtQTCYRY")},
                                         QStringLiteral("yyyy"));
    k.viewerBlankLines = 4;
    k.preview = &StatementPreviewProfile();
    k.printCategoryField = QStringLiteral("cmbBLLB");
    k.recording = &StatementRecording();

    // The three titles name the interview list's columns; the overrides below assume interviewList
    // gives at least two filters, because filters[1] is indexed without a check.
    k.list = interviewList({QStringLiteral("陈述申辩时间"), QStringLiteral("地点"), QStringLiteral("陈述申辩人")});
    k.list.caption = QStringLiteral("当事人陈述申辩笔录查询");
    k.list.filters[1].label = QStringLiteral("申辩陈述对象：");
    k.list.dateLabel = QStringLiteral("日期(起)：");
    k.list.documentExport = &StatementListDocumentExport();
    // Its documents carry the document number too.
    k.list.xmlFields = interviewXmlFields();
    k.list.jsonFields = interviewJsonFields(NetworkJsonOnly);
    k.list.importSchema = QStringLiteral("record陈述申辩笔录.xsd");
    // Standalone imports keep a daily series of their own, without the kind letter.
    k.list.importOwnSeries = {false, true};
    return k;
}

} // namespace

const KindDescription &StatementKind()
{
    return kindparts::described<makeStatement>();
}

} // namespace bilu
