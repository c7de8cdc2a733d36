#pragma once

#include "platform/report/measurer.h"
#include "platform/report/pagemodel.h"
#include "print/layouterrorlog.h"
#include "print/printmarks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The record body laid out on the ruled lines of the page, one text line per ruled line,
// in one of three styles: justified (2), line pictures (1) and plain (0).
namespace bilu {

struct PrintLayout;

struct BodySettings
{
    int charsPerLine = 28;                          // CharsPerLine
    int pageWidth = 604;                            // pagewidth
    QString fontName = QStringLiteral("仿宋");       // thnr_font
    QString sizeName = QStringLiteral("三号");       // thnr_size
    QString bold = QStringLiteral("0");              // thnr_bold
    QString indent = QStringLiteral("悬挂缩进");     // thnr_sj
    QString signaturePlace = QStringLiteral("不显示"); // thnr_qm_wz
    int lineSpacing = 29;                            // thnr_linespace, in points
    PrintMarks marks = PrintMarks::defaults();
    int firstPageLines = 20;   // body lines on the first page (gdnr_blsy_hs less the fixed-content lines)
    int laterPageLines = 22;   // body lines a later page holds, as the paginator computes them
    QStringList signatureLines;

    // The body keys of a print layout (thnr_*, pagewidth, the mark sets); the caller sets
    // the characters per line, the page line counts and the signature lines. A pagewidth
    // or thnr_linespace that is not a number keeps its default.
    static BodySettings fromLayout(const PrintLayout &layout);
};

struct BodyLayoutFailure
{
    int paragraph = 0;
    QString rest;      // the part of the paragraph not yet placed
    QString message;
};

struct BodyLayout
{
    QList<report::BodyLine> lines;       // the body, then fill and signature lines
    QStringList footerSignatureLines;    // signature lines for the foot of every page
    int bodyLineCount = 0;               // lines of the paragraphs (empty ones included)
    int fillLines = 0;                   // blank lines put before the signature lines
    int lineBytes = 0;                   // W, the width of a full line in bytes
    int charHeight = 0;                  // the measured body text height (justified style)
    qreal lineWidth = 0;                 // the width stretched lines fill, in report units
    std::optional<BodyLayoutFailure> failure;   // the paragraph that ended the layout
};

// Style 2: lines broken by the Chinese rules and stretched to the full width.
BodyLayout LayoutBodyJustified(const QStringList &paragraphs, const BodySettings &settings,
                               const report::TextMeasurer &measurer, const LayoutErrorLog *log = nullptr);
// Style 1: lines broken by the closing marks alone; a line that is not exactly full is a
// line picture.
BodyLayout LayoutBodyAsPictures(const QStringList &paragraphs, const BodySettings &settings,
                                const report::TextMeasurer &measurer, const LayoutErrorLog *log = nullptr);
// Style 0: the editor's text as it is (no indent spaces added), wrapped by the page width
// as a rich-text view wraps it; under "悬挂缩进" every wrapped line of a paragraph starts
// thnr_linespace points further right. The fill before the signature lines counts the
// lines so made.
BodyLayout LayoutBodyPlain(const QStringList &paragraphs, const BodySettings &settings,
                           const report::TextMeasurer &measurer, const LayoutErrorLog *log = nullptr);

// How many characters of the text make the plain style's next line in that width: as
// many as fit (at least one), except that a closing mark never begins the next line (the
// character before it goes down too) and a Latin word or number that would be cut moves
// down whole, unless it starts the line.
int WrapCount(const GbkText &text, qreal width, const report::FontDescription &font, const PrintMarks &marks,
              const report::TextMeasurer &measurer);

// Blank lines that carry the signature lines to the foot of the last page, for L body
// lines, F lines on the first page, C on each later one and s signature lines. An exact fit
// on the first page moves them to the foot of the next.
int LastPageFill(int bodyLines, int firstPageLines, int laterPageLines, int signatureLines);

// Characters per line after the width check of the justified style: one less when a line
// of them overruns the page width in the measuring font.
int fittedCharsPerLine(const BodySettings &settings, const report::TextMeasurer &measurer, int *charHeight = nullptr);

} // namespace bilu
