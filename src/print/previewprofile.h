#pragma once

#include "print/reportvalues.h"

#include <QString>

namespace bilu {

struct DocumentExportDescription;

// What a record kind's preview has of its own; composition, window and exports are shared.
struct PreviewProfile
{
    QString kindName;                 // "调查询问笔录"
    QString windowName;               // the preview's name, "_bd" added in the standalone edition
    QString printedFlags;             // fixed-content items printed: their first letter is one of these
    QString plainFlags;               // of those, the ones printed without an underline
    const ValueTable *values = nullptr;
    QString recordNameControl;        // the export names: the record name
    QString personNameControl;        // then "-" and the person's name; empty: no person
    QString signatureDateControl;     // the date of the signature prompt
    const DocumentExportDescription *documentExport = nullptr;   // the Word export; none: the button stays off
    // Labels of the fixed content (captions, suffixes, and the next label measured for a
    // row break) say the category word in place of "谈话".
    bool categoryWordInLabels = false;
    // Signature lines say "调查" in place of "谈话" when the category holds "调查".
    bool investigationSignatures = false;
};

// The inquiry record (调查询问笔录).
const PreviewProfile &InquiryPreviewProfile();
// The statement-and-defence record (陈述申辩笔录): the inquiry's values and the statement's
// document number, "W" items printed without their underline.
const PreviewProfile &StatementPreviewProfile();
// The on-site inspection record (现场检查记录): the inquiry's values less the case name,
// the inspected unit's, "W" items printed without their underline.
const PreviewProfile &InspectionPreviewProfile();
// The survey record (勘验笔录): its surveyors, parties and remarks, "W" items printed
// without their underline.
const PreviewProfile &SurveyPreviewProfile();
// The hearing record (听证笔录): its officers, applicants and agents; labels and signature
// lines worded by its category.
const PreviewProfile &HearingPreviewProfile();
// A blank sheet of a category (空白笔录), composed without a record.
const PreviewProfile &BlankPreviewProfile();

} // namespace bilu
