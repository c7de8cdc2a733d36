/*
 * Holds one report document through its life. While it can still be filled, it lives in memory as
 * .doc bytes or as a parsed DocxDocument. Once shown in an office window, it lives on disk as a
 * working copy. show takes the bytes from embedded, writes them into a private temporary folder
 * and drops the in-memory copies, so from then on embedded, and saveAs through it, read the
 * working copy's file. closeDiscard, which the destructor also calls, closes the window and
 * removes the folder.
 */
#include "platform/office/reportdocument.h"

#include "core/fileerror.h"
#include "core/librarytext.h"
#include "core/privatefile.h"
#include "core/textfile.h"
#include "platform/office/documentfill.h"
#include "platform/office/officeerror.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace bilu::office {
namespace {

// A document the officer chose: at most 64 MiB, refused by its size before it is read.
QByteArray readDocument(const QString &path)
{
    try {
        return ReadChosenFile(path);
    } catch (const FileError &e) {
        throw OfficeError(e.message());
    }
}

bool isZip(const QByteArray &bytes)
{
    // A .docx is a ZIP package, so its local file header signature tells it apart from a compound
    // file.
    return bytes.startsWith("PK\x03\x04");
}

QString suffixOf(DocumentFormat format)
{
    return format == DocumentFormat::Doc ? QStringLiteral("doc") : QStringLiteral("docx");
}

} // namespace

ReportDocument::ReportDocument(DocumentFormat format, QByteArray doc, std::optional<DocxDocument> docx)
    : m_format(format), m_doc(std::move(doc)), m_docx(std::move(docx))
{
}

ReportDocument::ReportDocument(ReportDocument &&) noexcept = default;
ReportDocument &ReportDocument::operator=(ReportDocument &&) noexcept = default;

ReportDocument::~ReportDocument()
{
    closeDiscard();
}

ReportDocument ReportDocument::fromFile(const QString &path, LibreOffice &office)
{
    // The suffix decides which files are accepted, but the content decides the format. A ZIP is
    // parsed as .docx whatever its suffix. A compound file is converted by LibreOffice from its
    // path. Either way the result is a Docx document.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("doc") && suffix != QLatin1String("docx") && suffix != QLatin1String("wps"))
        throw OfficeError(QStringLiteral("%1：只能打开 .doc、.docx 或 .wps 文档").arg(path));
    const QByteArray bytes = readDocument(path);
    if (isZip(bytes))
        return ReportDocument(DocumentFormat::Docx, {}, DocxDocument::fromBytes(bytes, path));
    if (!IsCompoundFile(bytes))
        throw OfficeError(QStringLiteral("%1：不是 Word 或 WPS 文档").arg(path));
    return ReportDocument(DocumentFormat::Docx, {}, DocxDocument::fromBytes(office.docxOf(path), path));
}

ReportDocument ReportDocument::fromEmbedded(const EmbeddedDocument &document)
{
    // A stored .doc stays as raw bytes with no DocxDocument, so fill refuses it. A stored .docx is
    // parsed, with a fixed label in place of a path.
    if (document.format == DocumentFormat::Doc)
        return ReportDocument(DocumentFormat::Doc, document.bytes, std::nullopt);
    return ReportDocument(DocumentFormat::Docx, {}, DocxDocument::fromBytes(document.bytes, QStringLiteral("存储的文书")));
}

int ReportDocument::fill(const Replacements &replacements)
{
    // m_docx is empty for a .doc and after show; those two cases cause the refusal.
    if (!m_docx)
        throw OfficeError(QStringLiteral("文书不能填写"));
    return m_docx->replace(replacements);
}

void ReportDocument::show(std::unique_ptr<OfficeWindow> window, LibreOffice &office)
{
    if (isShown())
        throw OfficeError(QStringLiteral("文书已经打开"));
    // The bytes are taken before any state changes, so a failure here or while writing leaves the
    // document as it was.
    const QByteArray bytes = embedded().bytes;
    auto folder = std::make_unique<QTemporaryDir>(office.workFolder() + QStringLiteral("/report-XXXXXX"));
    if (!folder->isValid())
        throw WithLibraryText(OfficeError(QStringLiteral("无法在文件夹%1中创建文件夹").arg(office.workFolder())), folder->errorString());
    const QString copy = folder->filePath(QStringLiteral("文书报告.") + suffixOf(m_format));
    {
        PrivateSaveFile file(copy);
        if (file.file().write(bytes) != bytes.size())
            throw StreamError::write();
        file.commit();
    }
    // The window opens before the members take over. If open throws, folder is still local, and
    // its destructor removes the folder and the copy.
    window->open(copy);
    m_folder = std::move(folder);
    m_copy = copy;
    m_window = std::move(window);
    // From here on the working copy is the document. The memory copies are dropped so that
    // embedded reads the file.
    m_docx.reset();
    m_doc.clear();
}

QString ReportDocument::workingCopy() const
{
    return m_copy;
}

EmbeddedDocument ReportDocument::embedded() const
{
    if (isShown()) {
        // Each call reads the file again, so edits saved in the window since show are included.
        const QByteArray bytes = readDocument(m_copy);
        // LibreOffice may save a .docx copy in another format when told to: the content counts.
        const DocumentFormat format = isZip(bytes) ? DocumentFormat::Docx : DocumentFormat::Doc;
        if (format == DocumentFormat::Doc && !IsCompoundFile(bytes))
            throw OfficeError(QStringLiteral("保存的文书不是 Word 文档"));
        return {format, bytes};
    }
    if (m_format == DocumentFormat::Doc)
        return {DocumentFormat::Doc, m_doc};
    return {DocumentFormat::Docx, m_docx->toBytes()};
}

void ReportDocument::saveAs(const QString &target, LibreOffice &office) const
{
    const EmbeddedDocument document = embedded();
    // A .docx goes through WriteDocxBytes whatever the target. A .doc is written unchanged for a
    // Word 97 name and converted by LibreOffice to .docx for any other name.
    const bool word97 = IsWord97Name(target);
    if (document.format == DocumentFormat::Docx)
        WriteDocxBytes(document.bytes, target, office);
    else
        WriteFileReplacing(target, word97 ? document.bytes
                                          : office.convert(document.bytes, QStringLiteral("doc"),
                                                           QStringLiteral("docx:MS Word 2007 XML")));
}

void ReportDocument::closeDiscard()
{
    // Each step empties its member, so a second call, or the destructor after an explicit call,
    // does nothing more.
    if (m_window) {
        m_window->close();
        m_window.reset();
    }
    m_folder.reset(); // removes the working copy and the office program's lock file
    m_copy.clear();
}

} // namespace bilu::office
