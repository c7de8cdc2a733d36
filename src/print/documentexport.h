#pragma once

#include "core/error.h"
#include "platform/db/dialect.h"
#include "platform/office/documentfill.h"
#include "services/session.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSqlRecord;

// The export of a stored record into a Word document made from a template: which
// placeholders a record kind fills and how each value is made are data (a
// DocumentExportDescription); this file builds the fill from them and runs it on the office layer.
// Nothing here shows a window: the caller shows the outcome.
namespace bilu {

// The two ways the Word export runs, one per word processor it targets (Word, WPS): the same fill
// with its own body label rule and its own error messages.
enum class ExportFlavour { Word, Wps };

// One piece of a date value: a moment formatted with a date pattern, or a literal text
// (empty key).
struct MomentPart
{
    QString key;
    QString pattern;   // the literal when key is empty
};

// How one placeholder's value is made from the export's values (keys in lower case: the
// record's columns and the settings the export adds, see ExportValues).
struct PlaceholderRule
{
    enum class Kind {
        Text,     // the value of keys[0]
        Joined,   // the values of keys[0] and keys[1], `separator` between when both are present
        Moment,   // `longForm` or `shortForm`, by the long date-times switch
    };
    static constexpr int Kept = -1;

    QString placeholder;
    Kind kind = Kind::Text;
    QStringList keys;
    bool trim = true;          // Text: blanks and control characters trimmed off both ends
    QString separator = QStringLiteral("、");   // Joined
    // What stands in for a missing value (null or only blanks): that many ASCII blanks,
    // or Kept: the placeholder stays in the document.
    int blanks = 0;
    // Moment: the value is missing when `presence` is (an empty key: never missing).
    QString presence;
    std::optional<QList<MomentPart>> longForm;    // none: kept
    std::optional<QList<MomentPart>> shortForm;   // none: kept
    // Filled in that flavour only; the other keeps the placeholder (none: both fill it).
    std::optional<ExportFlavour> flavour;
};

// What one record kind's Word export reads and fills.
struct DocumentExportDescription
{
    QString table;            // the record table; empty: no record is read
    QString fixedName;        // without a record: the suggested name's text before the time stamp
    QString numberColumn;     // its record number
    QString nameColumn;       // the record name, for the suggested file name
    QString categoryColumn;   // the category, the template's base name (a value's key)
    QString fixedCategory;    // the category when it is no value of the record
    bool programTemplates = false;   // templates in the program's 导出模板 only
    bool userTemplatesOnly = false;  // templates in the user's 导出模板 only
    QString bodyColumn;       // the conversation
    QList<PlaceholderRule> placeholders;
    QStringList markers;      // question and answer markers, in the order they are tried
    QHash<QString, QString> labels;   // key -> what a message calls it
    int indentParagraph = 2;
    // Once an export of the kind took the WPS flavour, its later exports in that edition
    // take it for the rest of the run; otherwise the flavour is chosen at every export.
    bool keepsWps = false;
    // The standalone edition's own description, where it differs.
    const DocumentExportDescription *standalone = nullptr;
    // Whose choice that is: the kind's exports of one window class (empty: the table's).
    QString wpsUnit;
    // A template without the category, tried last in local/导出模板 with the layout's suffix.
    QString fallbackTemplate;
};

// The values an export fills from, as text (dates "yyyy-MM-dd", moments "yyyy-MM-dd
// hh:mm:ss", NULL as empty text): the stored record's columns by their lower-case names and
// these settings: "unitname", "unitshortname", "unitfullname", "unitabbrev",
// "layout.dwmc1", "layout.blmc", "layout.lb", "today".
using ExportValues = QHash<QString, QString>;

// The switches of the user's settings the export follows.
struct ExportSettings
{
    bool longDateTimes = false;   // UserParams.longDatetime "1"
    QString linePrefix;           // UserParams.g_thqzkg
    bool firstMarker = false;     // PrintLayout.dcthnrqz "1": the first line keeps its marker
    office::LineIndent indent = office::LineIndent::None;   // PrintLayout.thnr_sj
};

// A value the export cannot format (an end time missing under long date-times, a date that
// is no date). Raised before any file is touched.
class ExportValueError : public Error
{
public:
    using Error::Error;
};

// The settings of the logged-in user (session and system information) as ExportSettings
// and the setting values of ExportValues.
ExportSettings SessionExportSettings();
void AddSessionExportValues(ExportValues &values);
// The same with another layout in place of the session's.
ExportSettings SessionExportSettings(const PrintLayout &layout);
void AddSessionExportValues(ExportValues &values, const PrintLayout &layout);

// A stored row as ExportValues.
ExportValues RecordExportValues(const QSqlRecord &row);

// The layout an export from a record list uses, made for that export alone: the session's
// layout with the keys of the user's print settings file read over it, the category's own
// file when the user keeps layouts per category (print_ys "1") and has one, else the
// general one. Keys the file lacks become empty, margins 0, also a margin that is no
// number; lb becomes the category (per-category layouts), and blmc the category's title
// (ExportTitle). The session's layout is never changed.
PrintLayout LoadExportLayout(const QString &category);

// The title ("#BLMC") of a record list's export of a record of that category: the title
// typed into the print settings file that holds the category's layout (its own file under
// per-category layouts, else the general one), else the category itself; never the title a
// preview of another record left in the session.
QString ExportTitle(const QString &category);

// The template's ruling suffix, one rule for every document export: "带虚线" "_x", "带实线"
// "_s", "空白" and "不带线" "_w", else none; then "_2z" when the second unit line is set.
QString ExportTemplateSuffix(const QString &ruling, const QString &secondUnitLine);

// The template of a category: category + suffix + ".docx" or ".doc", first in the user's
// folder 导出模板, then in local/导出模板. Empty when there is none, or when the name is no
// plain file name (a category holding a separator or "..").
QString FindExportTemplate(const QString &category, const QString &suffix);
// The same, then `fallback` + suffix in local/导出模板 when nothing was found.
QString FindExportTemplate(const QString &category, const QString &suffix, const QString &fallback);
// The same in the program's folder 导出模板 alone.
QString FindProgramExportTemplate(const QString &category, const QString &suffix);
// The same in the user's folder 导出模板 alone.
QString FindUserExportTemplate(const QString &category, const QString &suffix);

// The record's conversation as the paragraphs appended to the template: the first
// continues the template's last paragraph; each question or answer line starts a new
// paragraph with its marker; other lines are copied as they are. The Word flavour removes
// a marker the line repeats, the WPS flavour keeps it.
QStringList ExportBody(const QString &content, const QStringList &markers, const ExportSettings &settings,
                       ExportFlavour flavour);

// The whole fill of a record: every placeholder's value (replaced as whole names only), the
// indent and the body. The first line's label that the body leaves out (dcthnrqz not "1")
// is the plan's lead label: written unless the template's last paragraph ends with it.
// Raises ExportValueError.
office::FillPlan BuildExportPlan(const DocumentExportDescription &description, const ExportValues &values,
                                 const ExportSettings &settings, ExportFlavour flavour);

// The flavour that runs: the setting's ("Word" or "WPS"), else WPS where LibreOffice is
// installed (it stands where WPS stood) and Word where it is not.
ExportFlavour ChooseExportFlavour(const QString &setting, bool libreOfficeInstalled);

// How an export ended.
struct ExportOutcome
{
    enum class Status {
        Written,     // the target holds the filled document
        NoOffice,    // LibreOffice is needed and missing: nothing written
        Failed,      // nothing written; `message` says why
    };
    Status status = Status::Written;
    QString message;
    int step = 0;   // the Word flavour's progress step at the failure: 2988 opening, 3 filling
};

// The text message 26 shows for a failed export in the flavour: the Word flavour's install
// request, or the error with ":wst:" and its step; the WPS flavour's error as it is.
QString ExportFailureText(const ExportOutcome &outcome, ExportFlavour flavour);

// The export of one record kind in one edition.
class DocumentExport
{
public:
    DocumentExport(const DocumentExportDescription &description, EditionKind edition);

    // The stored record with that number, read by the number bound as a parameter; none
    // when there is no such record. Raises DbError.
    std::optional<ExportValues> readRecord(const QString &number) const;

    // Whether a record is read: false for an export without one (a blank sheet).
    bool readsRecord() const { return !m_description.table.isEmpty(); }

    // The record's category, trimmed: the template's base name.
    QString category(const ExportValues &record) const;

    // The record name, "-", the person's name and the second's time stamp, with the
    // extension (without a record: the fixed name and the time stamp); empty when that is
    // no safe file name, so that the user types one.
    QString suggestedName(const ExportValues &record, const QString &personName, const QString &extension) const;

    // The template for the record's category under the user's layout; empty when none.
    QString findTemplate(const ExportValues &record) const;
    // The same under another layout.
    QString findTemplate(const ExportValues &record, const PrintLayout &layout) const;

    // The flavour of this export (ChooseExportFlavour, and the WPS flavour kept where the
    // kind keeps it); remembered in the session for the rest of the run.
    ExportFlavour chooseFlavour(const QString &setting, bool libreOfficeInstalled) const;

    // Fills the template with the record (its values, the settings' values added) and
    // writes the target; a failure leaves no target file.
    ExportOutcome write(const QString &templatePath, ExportValues record, const QString &target, ExportFlavour flavour,
                        office::LibreOffice &office) const;
    // The same under another layout. The template's reading, its fill and the file's writing
    // (the slow LibreOffice part) run through `runner`, which gets that work and returns once
    // it ended (none: in the caller); the rest, which reads the session, runs in the caller.
    ExportOutcome write(const QString &templatePath, ExportValues record, const QString &target, ExportFlavour flavour,
                        office::LibreOffice &office, const PrintLayout &layout,
                        const std::function<void(const std::function<void()> &)> &runner = {}) const;

private:
    const DocumentExportDescription &m_description;
    EditionKind m_edition;
};

// The inquiry record (调查询问笔录).
const DocumentExportDescription &InquiryDocumentExport();
// The statement-and-defence record (陈述申辩笔录): the inquiry's placeholders on its own table.
const DocumentExportDescription &StatementDocumentExport();

// The record lists' exports of the inquiry (the network list also fills an older table's
// "#THDX_DW" and has a general template to fall back on) and of the statement-and-defence
// record; each list keeps the WPS flavour for the run once taken.
const DocumentExportDescription &InquiryListDocumentExport(EditionKind edition);
const DocumentExportDescription &StatementListDocumentExport();
// The on-site inspection (现场检查记录), survey (勘验笔录) and hearing (听证笔录) records from
// their previews, each keeping the WPS flavour for the run once taken.
const DocumentExportDescription &InspectionDocumentExport();
const DocumentExportDescription &SurveyDocumentExport();
const DocumentExportDescription &HearingDocumentExport();
// The same kinds from their record lists: the inspection list fills its own placeholders
// into the user's template of 现场检查记录; the hearing list has no fallback template.
const DocumentExportDescription &InspectionListDocumentExport();
const DocumentExportDescription &SurveyListDocumentExport();
const DocumentExportDescription &HearingListDocumentExport();
// A blank sheet (空白笔录): every record placeholder a run of blanks, the unit and layout
// texts filled, no record and no body.
const DocumentExportDescription &BlankDocumentExport();

} // namespace bilu
