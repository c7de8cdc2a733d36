#pragma once

#include "records/editors/kinddescription.h"

#include <initializer_list>
#include <utility>

// Building blocks of the kinds' descriptions: the fields, officers, person block and
// remembered values that several record kinds share. A kind's description picks them and
// states only where it differs.
namespace bilu::kindparts {

// A kind's identity: its table (also its key), its name, the editor's caption made from
// the name, and the letters that begin its record numbers.
KindDescription kindOf(const QString &table, const QString &kindName, const PerEdition<QString> &numberPrefix);

// The description a kind's function returns: made once, by `make`, at the first call.
template <KindDescription (*make)()>
const KindDescription &described()
{
    static const KindDescription kind = make();
    return kind;
}

// What the kinds with a case and one interviewed person (inquiry, statement-and-defence)
// share beyond their fields: case name, record name and person name required, the ID
// number check, the person register and the remembered officers and place.
void caseInterview(KindDescription &kind, KindDescription::IdNumberCheck idNumberCheck);

// What the inspection, survey and hearing records share beyond their fields: no
// elapsed-time clock, a visible 加密 button that shows the content's state, a recording
// window that outlives the editor, the content's word in the encipher refusal and the
// content viewer's blank lines.
void clocklessRecord(KindDescription &kind, const QString &contentWord, int viewerBlankLines,
                     const RecordingKind &recording);

FieldDescription edit(const QString &name, const QString &label, const QString &column, PerEdition<int> limit);
// A list that takes typed text, filled from a dictionary list (network) and a section of
// the user's list file (standalone).
FieldDescription list(const QString &name, const QString &label, const QString &column, PerEdition<int> limit,
               const QString &dictionary, const QString &section, PerEdition<QString> preselect = {});
FieldDescription dateTime(const QString &name, const QString &timeName, const QString &label, const QString &suffix,
                   const QString &column);
FieldDescription hidden(FieldDescription field);
// The field with the text a new record starts with.
FieldDescription withNewRecordText(FieldDescription field, const QString &text);

// The start and end of the conversation: the date pickers dtKSSJ and dtJSSJ, each with its
// time picker, and the captions after them (none when empty).
QList<FieldDescription> conversationTimes(const QString &startSuffix, const QString &endSuffix,
                                          const QString &startTimeName, const QString &endTimeName);
// The same with the time pickers dtkssjfz and dtjssjfz and the captions
// "（<word>开始时间）", "（<word>结束时间）".
QList<FieldDescription> conversationTimes(const QString &word);
// The place, a list of the places used before: the dictionary's (network) or those of
// section `section` of the user's list file (standalone).
FieldDescription placeField(const QString &label, PerEdition<FieldDescription::Initial> initial,
                            const QString &section = QStringLiteral("谈话地点"));
// The hidden record category list; a new record stores the kind's name, and an update
// writes what the list shows, or (Update::Never) nothing.
FieldDescription categoryList(const QString &kindName, FieldDescription::Update update = FieldDescription::Update::Value);

// An officer's name: an edit filled by the user picker of the ">" button `button` in the
// network edition, a list of the names kept in section `section` of the user's list file
// in the standalone one.
FieldDescription officerName(const QString &name, const QString &label, const QString &column, const QString &button,
                             const QString &section, const PerEdition<QString> &hint);
// The hidden user number an officer's pick writes (network edition; never stored).
FieldDescription officerNumber(const QString &name);

// The two case officers (THR, THR1) and the recorder (JLR): name (a user picker in the
// network edition, the names typed before in the standalone one), certificate number,
// unit and post, and the hidden user numbers the network look-up reads. Adds the fields
// to `fields` and the officers to the kind.
void addOfficers(KindDescription &kind, QList<FieldDescription> &fields, const QString &officerLabel,
                 const QString &recorderLabel, const PerEdition<QString> &officerHint,
                 const PerEdition<QString> &recorderHint);

// Officer rows with one field for unit and post (edt<prefix>, edt<prefix>_ZJHM,
// edt<prefix>_DWZW): the name (as officerName, from section "人员"), the certificate
// number and the unit and post, then the hidden user numbers. Adds the officers to the
// kind: the network look-up writes the unit, `joiner` and the post into the one field,
// the standalone one the sections "执法证号" and "单位及职务".
struct JoinedOfficerRow
{
    QString prefix; // the name's column ("KYR")
    QString label;
    QString button;
    QString number; // the hidden user number's name
};
QList<FieldDescription> joinedOfficerRows(KindDescription &kind, const QList<JoinedOfficerRow> &rows,
                                          const PerEdition<QString> &hint, const QString &joiner);
// An officer known by name only (edt<prefix>, hidden number edt<prefix>_BH): a network
// pick writes the user's name; the standalone edition looks nothing up.
OfficerDescription nameOnlyOfficer(const QString &prefix);

// The ">" beside a field that picks an enterprise (QYXX by QYBH), resp. a person (RYXX
// by RYBH), and fills the columns' controls.
RegisterFill enterpriseFill(const QString &button, const QList<RegisterFill::Column> &columns);
RegisterFill personFill(const QString &button, const QList<RegisterFill::Column> &columns);

// The fields of the interviewed person in the given order, by control name: edtXM (with
// the person picker), edtCYM, cmbXB, dtCSRQ, edtNL, cmbXL, cmbMZ, cmbZZMM, edtJG, cmbGJ,
// cmbHYZK, cmbJKZK, edtSFZH, cmbZJLB, mDW, mZW, mHJDZ, mJTZZ, mLXFS, edtYB, cmbRYLX.
QList<FieldDescription> personFields(const QStringList &order);
// Input limits that differ from the columns' sizes, by control name.
void setLimits(QList<FieldDescription> &fields, std::initializer_list<std::pair<const char *, PerEdition<int>>> limits);
FieldDescription *find(QList<FieldDescription> &fields, const QString &objectName);

// The person register behind those fields.
PersonBlockDescription personRegister();

// What a save remembers: the place (network: in its dictionary list; standalone: a new
// one in `placeSection`), and in the standalone edition the officers' names and
// particulars.
QList<RememberRule> officerAndPlaceMemory(const QString &placeDictionary, const QString &placeSection);
// A field's text as an item of a dictionary list (network).
RememberRule dictionaryMemory(const QString &dictionary, const QString &field);
// The fields' texts into a section of the user's list file (key: the text and keySuffix).
RememberRule listMemory(EditionKind edition, const QString &section, const QStringList &fields,
                        const QString &keySuffix, RememberRule::When when);
// The standalone edition's officers (by their name fields): the names in section "人员"
// (key: the name and "01"), and each particular in its section under the name. A
// particular is (section, the suffix of its field's name: "_ZJHM" for edtKYR_ZJHM).
using OfficerParticulars = QList<std::pair<QString, QString>>;
extern const OfficerParticulars SeparateOfficerParticulars; // 执法证号, 单位, 职务
extern const OfficerParticulars JoinedOfficerParticulars;   // 执法证号, 单位及职务
QList<RememberRule> officerMemory(const QStringList &names, const OfficerParticulars &particulars,
                                  RememberRule::When namesWhen);

// The placeholders of the kinds with one person block (inquiry, statement-and-defence,
// inspection): the officers' unit, the place, the officers (THR, THR1, JLR), the person,
// the record's own fields (by control name "edtXXX", placeholder "#XXX") and the
// postcode. An answer with "，" keeps a piece only for a filled person placeholder, with
// "#CSNY" as "yyyy年M月" and "#CSN" in pieceYearFormat, and skips the person group in
// the rest. The person's sentence answers "#GRJL".
struct PersonTemplateParts
{
    QStringList recordFields;
    QString pieceYearFormat;
    QString employer = QStringLiteral("mDW");  // "#GZDW"
    bool questionFillsUnit = true;             // a double-clicked question fills "#DW"
    bool answersFillPostcode = false;          // answers fill "#YB"
};
TemplateRules personTemplates(const PersonTemplateParts &parts);
// The inquiry's and statement's: "#DW" everywhere, "#YB" in questions only.
TemplateRules caseInterviewTemplates(const QStringList &caseFields, const QString &pieceYearFormat);

// Where the kinds without a person block take templates in both editions: "<kind
// name>模板.txt" of the user's template folder and section "笔录问题常见回答" of the user's
// list file; answers are filled whole.
TemplateRules kindFileTemplates();

// The placeholders of the officers' unit, "#DWQC", "#DWJC" and (bare) "#DW".
PlaceholderSet unitPlaceholders(bool bare = true);
// A placeholder "#" + suffix of the field "edt" + suffix (or "cmb" + suffix).
Placeholder fieldPlaceholder(const QString &objectName);
PlaceholderSet fieldPlaceholders(const QStringList &objectNames);
// "#<prefix>_XM" of the name field edt<prefix>.
Placeholder namePlaceholder(const QString &prefix);

// The file exports of the record lists: 导出WORD文件 ("doc"), 导出笔录文件 (".BL", 4 s and
// "导出成功"), and the hidden 导出XML文件 and 导出JSON文件; each with its refusal text and
// the proposed name's template.
ListExport wordExport(const QString &noRow, const QString &nameTemplate);
ListExport exchangeFileExport(const QString &noRow, const QString &nameTemplate);
ListExport xmlExport(const QString &noRow, const QString &nameTemplate);
ListExport jsonExport(const QString &noRow, const QString &nameTemplate);

// The record list of the kinds made on site (inspection, survey, hearing), the same in
// both editions: the first range 60 days back; 新建, 修改, 删除, 再次询问 (hidden unless the
// kind asks again), the Word and exchange-file exports, the import and the export folder;
// a clicked row for the commands and exports, which (and the import) do not look at the
// editor; imports numbered in the editor's series on the network, in their own in the
// standalone edition. The kind adds its texts, filters, grid and elements.
ListDescription siteList(const QString &noRowText, const QString &documentName, const QString &exchangeName);

// The record list of the kinds with a case and one interviewed person (inquiry,
// statement-and-defence), in both editions: filters by record name and person, the grid,
// the commands and the four exports. The time, place and person columns take the kind's
// titles; a kind then states where its list differs (texts, 再次询问, the network edition's
// older form).
struct InterviewListTitles
{
    QString time;   // "询问时间"
    QString place;  // "询问地点"
    QString person; // "被调查询问人"
};
ListDescription interviewList(const InterviewListTitles &titles);

// The exchange document's elements and the JSON export's members of these kinds, in their
// orders, less those left out (by name). Each takes its own column; the start and end
// times are date-times, the birth date and the JSON's two further dates dates. The lists
// of interviewList() leave out CSWH in both and the network edition's five further JSON
// members (THDX_ZJ, THDX_RDSJ, THDX_GZSJ, THDX_GZLL, THDX_RDDB).
QList<RecordField> interviewXmlFields(const QStringList &leftOut = {});
// Fields named as their columns, from a list of names separated by blanks, less those left
// out; THKSSJ and THJSSJ are date-times, THDX_CSRQ (and the JSON's THDX_RDSJ and
// THDX_GZSJ) dates.
QList<RecordField> sameNamedFields(const char *names, const QStringList &leftOut = {});
QList<RecordField> interviewJsonFields(const QStringList &leftOut = {});
extern const QStringList NetworkJsonOnly;

} // namespace bilu::kindparts
