#pragma once

#include "platform/office/docxdocument.h"
#include "platform/office/libreoffice.h"
#include "platform/office/replacements.h"

#include <QString>
#include <QStringList>

namespace bilu::office {

// What a document export does to its template, in this order: the placeholders replaced,
// one paragraph indented, the body appended.
struct FillPlan
{
    Replacements replacements;
    int indentParagraph = 0;   // counted from 1; 0: no paragraph is looked at
    LineIndent indent = LineIndent::None;
    QStringList body;          // appended; the first entry continues the last paragraph
    // Put before the first entry unless the paragraph it continues already ends with it
    // (trailing blanks aside): a label the template may write itself.
    QString leadLabel;
};

// Whether filling that template into that target needs LibreOffice: a template other
// than .docx or .dotx, or a .doc or .wps target.
bool NeedsLibreOffice(const QString &templatePath, const QString &target);

// Opens a template: a .docx or .dotx as it is, any other format converted by LibreOffice
// (once per content). Raises OfficeUnavailable without LibreOffice, OfficeError else.
DocxDocument OpenTemplate(const QString &path, LibreOffice &office);

// Applies the plan. Raises OfficeError when the paragraph to indent is missing.
void Fill(DocxDocument &document, const FillPlan &plan);

// Writes the document under the target's name: .doc and .wps as Word 97 through
// LibreOffice, anything else as .docx. The bytes go to a temporary file beside the target
// that is renamed on success, so a failure leaves the old file or none. Raises
// OfficeUnavailable, OfficeError or FileError.
void WriteDocument(const DocxDocument &document, const QString &target, LibreOffice &office);

// Writes .docx bytes under the target's name as WriteDocument does.
void WriteDocxBytes(const QByteArray &docx, const QString &target, LibreOffice &office);

// Writes the bytes to a temporary file beside the target and renames it. Raises FileError.
void WriteFileReplacing(const QString &target, const QByteArray &bytes);

// True for the Word 97 names .doc and .wps.
bool IsWord97Name(const QString &path);

} // namespace bilu::office
