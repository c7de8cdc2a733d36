#pragma once

#include "core/error.h"
#include "platform/report/measurer.h"
#include "platform/report/pagemodel.h"
#include "platform/report/paginator.h"
#include "print/bodylayout.h"
#include "print/previewprofile.h"
#include "services/edition.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The page composition of a record preview: the title block (unit names, record name,
// rules, the fixed-content items), header, page numbers, footer and ruled background,
// built from the print layout into a page model, and the record body laid out on it.
// Positions the composition computes are written back into the layout in memory, so
// that the print settings offer them.
namespace bilu {

struct PrintLayout;
struct UserParams;
class LayoutErrorLog;

// What a preview keeps between compositions.
struct PreviewState
{
    int CharsPerLine = 28;
    int FixedLineCount = 1;   // lines of the fixed content
    int PageLineCount = 0;    // body lines of the first page, plus fixed-content and title lines
    int SnapOffset = 0;       // from the measured title block to the chosen grid line
    int SnapLine = 0;         // the chosen grid line, 0 when none
    int NextSnapLine = 0;     // the grid value after it, 0 when none
    QStringList SignatureLines;
};

// A layout value that must be a whole number and is not; the composition stops.
class LayoutValueError : public Error
{
public:
    LayoutValueError(const QString &key, const QString &value);
    const QString &key() const { return m_key; }

private:
    QString m_key;
};

// The grid line a title block ending at `bottom` settles on: the first value of the grid
// (comma-separated, blanks ignored) lying more than 0 and less than 20 units away.
struct GridSnap
{
    int offset = 0;
    int line = 0;
    int next = 0;
};
// Raises LayoutValueError for a grid value that is no whole number, met before one qualifies.
GridSnap SnapToGrid(const QString &grid, double bottom);

// The built-in ruling pictures: 596 x 928 white, 21 black rules one pixel high at
// y = 43, 83, ..., 843, each from x = 2 for 591 pixels; solid, or dashed 3 on, 3 off.
QImage BuiltInRuling(report::PenStyle style);

// The ruling is placed this far above the printable area's top, so that its rules fall
// on the feet of the body lines (every pitch of 40 units from the top).
inline constexpr qreal RulingRise = 3;

// A blank sheet: the record's form with its values left empty, to be filled in by hand,
// and a run of empty body lines for that many pages.
struct BlankSheet
{
    // The most pages a blank sheet runs to, and the most lines a page can ask for.
    static constexpr int MostPages = 200;
    static constexpr int MostPageLines = 1000;

    int pages = 1;
    EditionKind edition = EditionKind::Network;
};

// The word labels say in place of "谈话" where the profile asks it: the category without
// single-byte spaces and "笔录", its last two characters ("调查询问笔录" gives "询问"; a
// full-width space stays and counts).
QString CategoryWord(const QString &category);

// The empty body lines of a blank sheet: 22 on the first page less the fixed-content
// lines, lineCount on each later page, and the signature lines taken off every page
// whether they are printed there or not; never below 0. Pages count at most
// BlankSheet::MostPages and lines at most BlankSheet::MostPageLines a page.
int BlankBodyLineCount(int pages, int lineCount, int fixedLines, int signatureLines);

// What the composition reads besides the layout: the record's body lines, the report
// values, and where the body layout reports a paragraph it could not place.
struct CompositionSources
{
    QStringList paragraphs;
    report::ValueProvider values;
    const LayoutErrorLog *errorLog = nullptr;
};

class ReportComposer
{
public:
    ReportComposer(const PreviewProfile &profile, const report::TextMeasurer &measurer, PrintLayout &layout,
                   const UserParams &params, PreviewState &state);

    // The whole report. Raises LayoutValueError.
    report::PageModel BuildReport(const CompositionSources &sources);
    // The measuring pass, then BuildReport.
    report::PageModel AutoArrangeReport(const CompositionSources &sources);
    // AutoArrangeReport when the layout asks for automatic arrangement, else BuildReport.
    report::PageModel Compose(const CompositionSources &sources);

    // Composes a blank sheet instead of a record (none: the record).
    void setBlankSheet(const std::optional<BlankSheet> &sheet) { m_blank = sheet; }

    // The measuring pass alone: builds the title block as BuildReport would without a
    // snap, sets FixedLineCount and SignatureLines and returns the block's bottom.
    double MeasureTitleBlock();

    // The first-page line count of the last composition (L): body lines below the title.
    int firstPageBodyLines() const { return m_firstPageLines; }
    // The paragraph the body layout of the last composition could not place, if any: the
    // body then ends before it.
    const std::optional<BodyLayoutFailure> &bodyFailure() const { return m_bodyFailure; }

    struct TitleKeys;

private:
    enum class Pass { Measure, Build };

    double composeTitle(report::Band &title, const QStringList &items, Pass pass);
    report::Memo titleMemo(const TitleKeys &keys, int extraHeight, double top, bool writeBack);
    void composePageNumbers(report::Band &footer);
    void composeBackground(report::PageModel &model);
    void composeBlankBody(report::PageModel &model, qsizetype signatureIndex);
    QStringList itemLines(const QString &suffix) const;
    QStringList signatureLines(const QString &suffix) const;
    QString worded(const QString &caption) const;
    int bodyPitch() const;
    qreal signatureOffset() const;

    int number(const QString &key, const QString &value) const;
    report::FontDescription font(const QString &name, const QString &size, const QString &bold = QString()) const;
    qreal textWidth(const report::FontDescription &font, const QString &text) const;

    const PreviewProfile &m_profile;
    const report::TextMeasurer &m_measurer;
    PrintLayout &m_layout;
    const UserParams &m_params;
    PreviewState &m_state;
    int m_titleLines = 0;
    int m_firstPageLines = 0;
    std::optional<BodyLayoutFailure> m_bodyFailure;
    std::optional<BlankSheet> m_blank;
};

// The fixed-content items a profile prints: those whose first letter is one of its flags.
QStringList PrintedItems(const QStringList &items, const PreviewProfile &profile);

} // namespace bilu
