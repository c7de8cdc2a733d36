#pragma once

#include "platform/office/docxdocument.h"
#include "platform/office/libreoffice.h"
#include "platform/office/officewindow.h"
#include "platform/office/replacements.h"
#include "platform/office/reportcontainer.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QTemporaryDir;

namespace bilu::office {

// The document of a report being written: opened from a template or a stored report,
// filled in process, then edited in an office window on a private working copy, whose
// bytes as last saved there are the document from then on.
class ReportDocument
{
public:
    // A .docx as it is; a .doc or .wps (told by content, not by name) converted to .docx by
    // LibreOffice. Only those three names are accepted. Raises OfficeUnavailable when a
    // conversion needs LibreOffice and none is installed, OfficeError else.
    static ReportDocument fromFile(const QString &path, LibreOffice &office);
    // A stored document. A .docx is checked as fromFile checks it.
    static ReportDocument fromEmbedded(const EmbeddedDocument &document);

    ReportDocument(ReportDocument &&) noexcept;
    ReportDocument &operator=(ReportDocument &&) noexcept;
    ~ReportDocument(); // closes and discards

    DocumentFormat format() const { return m_format; }

    // Replaces the placeholders in the main story (a .docx before it is shown). Returns how
    // many were replaced. Raises OfficeError for a .doc or a document already shown.
    int fill(const Replacements &replacements);

    // Writes the working copy (mode 0600, in a private folder of the office work folder)
    // and opens it in the window. Raises OfficeError, and then nothing stays open.
    void show(std::unique_ptr<OfficeWindow> window, LibreOffice &office);
    bool isShown() const { return bool(m_window); }
    // The working copy's path while shown.
    QString workingCopy() const;

    // The document: the working copy as last saved there, or the bytes in memory before it
    // is shown. Raises OfficeError when the working copy cannot be read.
    EmbeddedDocument embedded() const;

    // Writes the document under the target's name in that extension's format: .doc and
    // .wps as Word 97, anything else as .docx, converting by LibreOffice where the formats
    // differ. Through a temporary file that is renamed. Raises OfficeError or FileError.
    void saveAs(const QString &target, LibreOffice &office) const;

    // Ends the office window and removes the working copy. Safe to call again.
    void closeDiscard();

private:
    ReportDocument(DocumentFormat format, QByteArray doc, std::optional<DocxDocument> docx);

    DocumentFormat m_format;
    QByteArray m_doc;                  // a .doc before it is shown
    std::optional<DocxDocument> m_docx; // a .docx before it is shown
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_copy;
    std::unique_ptr<OfficeWindow> m_window;
};

} // namespace bilu::office
