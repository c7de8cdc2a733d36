#pragma once

#include "records/editors/listdescription.h"
#include "records/editors/peredition.h"

#include "platform/db/dialect.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace bilu {

class Edition;
class RecordContentView;
class RecordEditorWindow;
struct PreviewProfile;
struct RecordingKind;

// Where a drop-down list takes its entries when the editor opens.
struct ListSource
{
    enum class From {
        Form,          // the entries the control is designed with (FieldDescription::formItems)
        Dictionary,    // the dictionary list `name` (zdbh): the user's items and admin's
        UserLists,     // section `name` of the user's list file "sys/zdxx.ini"
        TemplateIndex, // section `name` of the user's template index "提问模板/zdxx.ini"
    };
    From from = From::Form;
    QString name;

    static ListSource form() { return {}; }
    static ListSource dictionary(const QString &code) { return {From::Dictionary, code}; }
    static ListSource userLists(const QString &section) { return {From::UserLists, section}; }
    static ListSource templateIndex(const QString &section) { return {From::TemplateIndex, section}; }
};

// One control of the information panel and the column it shows.
struct FieldDescription
{
    enum class Control {
        Edit,         // a one-line edit box
        EditableList, // a drop-down list that also takes typed text
        FixedList,    // a drop-down list to choose from only
        DateTime,     // a date picker and a time picker holding one value
        Date,         // a date picker
        Memo,         // a multi-line edit box
    };
    // How the stored value is made from the control's text.
    enum class Text {
        Trim,             // leading and trailing blanks removed
        TrimNoLineBreaks, // the same, and no line break of any form (CR LF, LF, CR),
                          // also while the text is entered
    };
    // What loading a stored record does with the column.
    enum class Load {
        Always,   // every open mode
        EditOnly, // only in edit mode (times); other modes show the current moment
        Never,    // the control keeps what the editor's creation put there
    };
    // What the first save (the insert) writes.
    enum class Insert {
        Value,    // the control's value
        KindName, // the kind's name (the record category)
    };
    // What the saves after the first (the updates) write.
    enum class Update {
        Value, // the control's value
        Never, // nothing: the column keeps what the insert wrote
    };
    // A value the control takes when the editor opens, before a record is loaded.
    enum class Initial { None, AskAddress };

    QString objectName;          // the control's name; other screens and tests address it
    QString column;              // the stored column; empty: not stored
    QString label;               // the caption before the control; empty: none
    QString suffix;              // a caption after the control ("（询问开始时间）")
    QString timeObjectName;      // DateTime: the time picker's name
    PerEdition<Control> control = Control::Edit;
    PerEdition<int> maxBytes = 0; // input limit in GBK bytes; 0: none
    PerEdition<bool> present = true;
    PerEdition<QString> hint;
    PerEdition<ListSource> list;
    PerEdition<QString> preselect; // the entry chosen after the list is filled
    QStringList formItems;        // entries the control is designed with
    QString initialText;          // text the control is designed with
    QString newRecordText;        // text of a new record (overrides initialText)
    PerEdition<Initial> initial = Initial::None;
    PerEdition<QString> button;   // name of a ">" button beside the control; empty: none
    QString buttonHint;
    bool hidden = false;
    bool digitsOnly = false;      // a number box (SetNumberInput): digits, however they arrive
    bool redLabel = false;
    Text text = Text::Trim;
    Load load = Load::Always;
    Insert insert = Insert::Value;
    Update update = Update::Value;

    bool isStored() const { return !column.isEmpty(); }
};

// A band of the information panel: a heading over its fields.
struct FieldGroup
{
    QString heading;
    QList<FieldDescription> fields;
};

// A required field, checked before a save in this order.
struct RequiredField
{
    QString objectName;
    QString word;       // the field's name in message 1
    bool focus = true;  // the field takes the focus
};

// An officer row of the header: a name with particulars. In the network edition the
// particulars come from the user table by the hidden user number; in the standalone
// edition from the history sections of the user's list file, by the exact name. A
// network look-up first empties what it fills apart from the name; a row without
// particulars (a name only) has its name emptied instead, so that several chosen users,
// who match no one, leave it empty.
struct OfficerDescription
{
    struct Detail
    {
        QString objectName;
        QString userColumn;      // yhxx column (network)
        QString historySection;  // section of "sys/zdxx.ini" (standalone)
        // A second yhxx column joined to the first after `joiner` (unit and post in one
        // field); empty: the first alone.
        QString joinedUserColumn;
        QString joiner;
    };
    QString nameObjectName;
    QString numberObjectName;    // hidden user number (network); empty: none
    QList<Detail> details;
};

// A ">" that fills controls from a register row: the picker it opens (the network
// screen's name; the standalone edition's adds "_bd") and the result it hands back, the
// register's table and key, and each column's controls. The columns are written as the
// person block's look-ups write theirs (RecordForm::fillFromRegister): only when not null,
// trimmed; a list selects the entry with that text and stays as it is without one; a
// column with a joiner is appended to its control's text after it.
struct RegisterFill
{
    struct Column
    {
        QString registerColumn;
        QStringList objectNames;
        QString joiner;
    };
    QString button;
    QString picker;         // "TfrmQYXZ"
    QString resultProperty; // "SelectedQYBH"
    QString table;          // "QYXX"
    QString key;            // "QYBH"
    QList<Column> columns;
    // A fill that puts another text into this control (the person's name) also ends the
    // person register binding: the ID number is emptied with it. Empty: none.
    QString releasesPersonOn;
};

// The person register (RYXX) behind the person block of a kind: the interviewee or party
// whose fields are filled by the register and written back on save.
struct PersonBlockDescription
{
    struct Column
    {
        QString registerColumn; // RYXX column
        QString recordColumn;   // the record column whose value it holds
        bool loaded = true;     // a register look-up fills the control
        bool trimmed = true;    // false: the control takes the text as stored
    };
    QString idObjectName;       // the ID number field: a change looks the person up
    QString birthDateObjectName; // a change writes the age
    QString ageObjectName;
    QList<Column> columns;
    // Only a person with an ID number is written to the register; without one a save
    // touches no register row. Otherwise a person without one is kept as a new person.
    bool idNumberRequired = false;
};

// What a save of the given edition remembers for the next record, after the record is
// stored. An empty text is never kept, nor a text that cannot be a key of the list file.
struct RememberRule
{
    enum class What {
        DictionaryItem, // the field's text as an item of dictionary `target`
        ListFileItem,   // the field's text into section `target` of the user's list file
                        // (key: the text followed by keySuffix, value: the text)
        OfficerDetail,  // section `target` of the list file, key the officer's name, value
                        // the detail
    };
    // When a list file item is written.
    enum class When {
        NotAnEntry, // only a text that is not an entry of the field's list
        Always,     // at every save, whatever the field (a list or an edit) shows
    };
    What what = What::DictionaryItem;
    EditionKind edition = EditionKind::Network;
    QString target;
    QStringList fields;          // DictionaryItem, ListFileItem: the fields, in order
    QList<std::pair<QString, QString>> officerDetails; // OfficerDetail: (name field, detail field)
    QString keySuffix;
    When when = When::NotAnEntry;
};

// Where a placeholder of a question template takes its value from: a field's text
// without leading and trailing blanks, the officers' unit, the texts of two fields joined
// by "、" (either alone when the other is empty), or a date field in a QDate format.
struct PlaceholderValue
{
    enum class From { Field, UnitName, UnitShortName, Pair, Date };
    From from = From::Field;
    QString objectName; // Field, Date; the first field of a Pair
    QString second;     // Pair
    QString format;     // Date

    static PlaceholderValue field(const QString &objectName) { return {From::Field, objectName, {}, {}}; }
    static PlaceholderValue unitName() { return {From::UnitName, {}, {}, {}}; }
    static PlaceholderValue unitShortName() { return {From::UnitShortName, {}, {}, {}}; }
    static PlaceholderValue pair(const QString &first, const QString &second) { return {From::Pair, first, second, {}}; }
    static PlaceholderValue date(const QString &objectName, const QString &format)
    {
        return {From::Date, objectName, {}, format};
    }
};

// "#" and an upper-case name in a template line, and its value.
struct Placeholder
{
    QString name;
    PlaceholderValue value;
};
using PlaceholderSet = QList<Placeholder>;

// The fields of the person's record sentence ("我叫...") that answers a question marked
// "#GRJL", by control name.
struct ResumeFields
{
    QString name, formerName, sex, birthDate, maritalStatus, health, ethnicGroup, education, nativePlace,
        politicalStatus, idNumber, workUnit, post, residence, telephone;
};

// How a kind's editor uses question templates: where its default template and common
// answers come from, and which placeholders each way of writing a template fills. The
// engine fills a line in one pass (the longest name first at each position; an inserted
// value is never read again), so the kinds' sets differ only in what they hold.
struct TemplateRules
{
    enum class Source {
        ServerDefault, // the user's default template of the editor's category on the server
        KindFile,      // "<kind name>模板.txt" of the user's template folder
    };
    PerEdition<Source> defaultTemplate = {Source::ServerDefault, Source::KindFile};
    PerEdition<ListSource> commonAnswers = {ListSource::dictionary(QStringLiteral("FB CJHD-2020")),
                                            ListSource::userLists(QStringLiteral("笔录问题常见回答"))};
    PlaceholderSet question;      // a question written by a double click on the grid
    PlaceholderSet wholeQuestion; // a question written by 套用当前模版
    PlaceholderSet wholeAnswer;   // a suggested answer filled as a whole
    // When answerPiece is not empty, an answer holding "，" is filled piece by piece: a
    // piece holding "#" is kept only when one of answerPiece's placeholders in it has a
    // value, and the kept text then gets answerRest as well.
    PlaceholderSet answerPiece;
    PlaceholderSet answerRest;
    // None: "#GRJL" is text like any other.
    std::optional<ResumeFields> resume;
};

// What data cannot say: small per-kind steps the engine calls at fixed points. The
// defaults do nothing.
class KindHooks
{
public:
    virtual ~KindHooks() = default;
    // After the lists are filled and the new-record or loaded values are in place.
    virtual void editorPrepared(RecordEditorWindow &) const {}
};

// The description of one record kind: everything the engine needs to show, load and
// save a record of the kind in either edition. A kind is a function returning its
// description (statementkind.cpp is the pattern), built from the shared parts of
// kindparts.h, listed in RecordKinds() and, once hasEditor is set, registered as a screen
// of the main windows (src/app/screens.cpp). Its table belongs in the schema.
struct KindDescription
{
    QString key;                  // unique among kinds (the table name)
    bool hasEditor = false;       // its editor is built (a screen of the main windows)
    QString table;                // "BLXX"
    QString kindName;             // "调查询问笔录": category of a new record
    QString caption;              // the window caption
    PerEdition<QString> numberPrefix; // kind letters of the record number
    PerEdition<int> serialWidth = {6, 3};
    QList<FieldGroup> groups;
    QList<RequiredField> required;
    // With the user setting sfzh_jc "1" the ID number is checked against birth date and sex:
    // a number when one is given, or always (an empty number then fails the birth date).
    enum class IdNumberCheck { None, WhenGiven, Always };
    IdNumberCheck idNumberCheck = IdNumberCheck::None;
    QString sexObjectName;
    QList<OfficerDescription> officers;
    // The ">" buttons that fill controls from the person and enterprise registers, beside
    // the person block's own ">" (its register columns in `person`).
    QList<RegisterFill> registerFills;
    bool hasPerson = false;
    PersonBlockDescription person;
    QList<RememberRule> remember;
    QString emptyContentWord;     // the content's name in message 1 ("询问内容")
    // The visible 加密 button reads "解密" while the content is enciphered; otherwise it
    // reads "加密" in both states and only the prompt tells which way it works.
    bool encipherButtonShowsState = false;
    bool showClock = true;
    // The content viewer: its memo's font height in pixels, and the lines it shows before
    // the conversation (empty: the record name and viewerBlankLines empty lines).
    PerEdition<int> viewerFontPixels = 15;
    int viewerBlankLines = 4;
    std::function<QStringList(const QSqlRecord &)> viewerHeading;
    QString infoPanelHint = QStringLiteral("隐藏/显示基本信息");
    // The template panel: question templates, suggested and common answers.
    TemplateRules templates;
    // The kind's print preview; none: the print button stays disabled.
    const PreviewProfile *preview = nullptr;
    // The category whose print layout the preview loads: the trimmed text of this field
    // as the editor shows it; empty: the kind's name.
    QString printCategoryField;
    // The kind's column of the recording windows; none: 录像拍照 stays disabled.
    const RecordingKind *recording = nullptr;
    // The recording window stays open when the editor closes (it then records and takes
    // snapshots no more); otherwise closing the editor finishes and closes it.
    bool recordingOutlivesEditor = false;
    // The kind's record list (listdescription.h); registered once list.built is set.
    ListDescription list;
    std::shared_ptr<const KindHooks> hooks;

    // Every field of every group, in panel order.
    QList<const FieldDescription *> fields() const;
    const FieldDescription *field(const QString &objectName) const;
    const FieldDescription *fieldForColumn(const QString &column) const;
    const KindHooks &kindHooks() const;
    // The editor's screen name in the main windows ("TfrmBLXX_CSBL"; the standalone
    // edition's adds "_bd"), and the names of the kind's editor and content viewer windows
    // in an edition ("frmBLXX_CSBL", "frmBLXX_NRCK_CSBL_bd", ...).
    QString editorScreen() const { return QStringLiteral("Tfrm") + table; }
    QString editorName(EditionKind edition) const;
    QString viewerName(EditionKind edition) const;
    // The record list's screen name ("TfrmBLXX_CX", "TfrmBLXX_CSBL_CX"; the standalone
    // edition's adds "_bd"), its window's name ("frmBLXX_CX", ...) and the screen of the
    // record's recordings list ("TfrmLYLX_CX", "TfrmLYLX_CSBL_CX", ...) in an edition.
    QString listScreen() const { return QStringLiteral("Tfrm") + table + QStringLiteral("_CX"); }
    QString listName(EditionKind edition) const;
    QString recordingsScreen(EditionKind edition) const;
};

// The inquiry record (调查询问笔录, table BLXX).
const KindDescription &InquiryKind();
// The statement-and-defence record (陈述申辩笔录, table BLXX_CSBL).
const KindDescription &StatementKind();
// The on-site inspection (现场检查记录, BLXX_JCBL), survey (勘验笔录, BLXX_KYBL) and hearing
// (听证笔录, BLXX_TZBL) records.
const KindDescription &InspectionKind();
const KindDescription &SurveyKind();
const KindDescription &HearingKind();
// Every record kind.
QList<const KindDescription *> RecordKinds();

} // namespace bilu
