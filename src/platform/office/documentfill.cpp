/*
 * Fills a Word template and writes the result, using LibreOffice only for formats other than docx.
 * Templates not ending in docx or dotx are converted to docx bytes by office, and targets ending
 * in doc or wps are converted back from docx before writing. Everything else is read and written
 * as docx directly.
 */
#include "platform/office/documentfill.h"

#include "core/fileerror.h"
#include "platform/office/officeerror.h"

#include <QFileInfo>
#include <QSaveFile>

namespace bilu::office {
namespace {

bool isDocx(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("docx") || suffix == QLatin1String("dotx");
}

bool isWord97(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("doc") || suffix == QLatin1String("wps");
}

} // namespace

bool NeedsLibreOffice(const QString &templatePath, const QString &target)
{
    // Template a.docx to b.docx needs no LibreOffice; template a.doc to any target, or any
    // template to b.wps, needs it.
    return !isDocx(templatePath) || isWord97(target);
}

DocxDocument OpenTemplate(const QString &path, LibreOffice &office)
{
    if (isDocx(path))
        return DocxDocument::open(path);
    return DocxDocument::fromBytes(office.docxOf(path), path);
}

void Fill(DocxDocument &document, const FillPlan &plan)
{
    document.replace(plan.replacements);
    if (plan.indentParagraph > 0)
        document.indentParagraph(plan.indentParagraph, plan.indent);
    if (plan.leadLabel.isEmpty() || plan.body.isEmpty()) {
        document.append(plan.body);
        return;
    }
    QString end = document.appendedText();
    // Trims trailing ASCII spaces and control characters and the ideographic space U+3000, so a
    // label followed by blanks in the template still counts as already present.
    while (!end.isEmpty() && (end.back().unicode() <= u' ' || end.back() == QChar(0x3000)))
        end.chop(1);
    QStringList body = plan.body;
    // The label is added to the first body paragraph only when the document's text does not
    // already end with it, so it appears once.
    if (!end.endsWith(plan.leadLabel))
        body.front().prepend(plan.leadLabel);
    document.append(body);
}

void WriteDocument(const DocxDocument &document, const QString &target, LibreOffice &office)
{
    WriteDocxBytes(document.toBytes(), target, office);
}

void WriteDocxBytes(const QByteArray &docx, const QString &target, LibreOffice &office)
{
    WriteFileReplacing(target, isWord97(target) ? office.docOf(docx) : docx);
}

void WriteFileReplacing(const QString &target, const QByteArray &bytes)
{
    QSaveFile file(target);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileCreateError(target, file.errorString());
}

bool IsWord97Name(const QString &path)
{
    return isWord97(path);
}

} // namespace bilu::office
