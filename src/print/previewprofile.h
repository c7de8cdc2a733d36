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
};

// The inquiry record (调查询问笔录).
const PreviewProfile &InquiryPreviewProfile();
// The statement-and-defence record (陈述申辩笔录): the inquiry's values and the statement's
// document number, "W" items printed without their underline.
const PreviewProfile &StatementPreviewProfile();
// A blank sheet of a category (空白笔录), composed without a record.
const PreviewProfile &BlankPreviewProfile();

} // namespace bilu
