/*
 * Builds small Word packages in memory for tests, and reads parts, files and PDF text back.
 * MakeDocx writes six parts into an office::DocxPackage and serialises it: content types, package
 * relationships, the main document, its relationships, a header and styles. Relationship ids tie
 * these parts together. The package rels give rId1 to word/document.xml, and the document's rels
 * give rId1 to the header the section references and rId2 to the styles. The file helpers and
 * PdfText report failure as false or empty.
 */
#include "support/docx_fixture.h"

#include "platform/office/docxpackage.h"

#include <QFile>
#include <QProcess>

namespace bilu::test {
namespace {

// This namespace is bound to the w prefix in every part that MakeDocx writes.
const char WordNs[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

QString escaped(const QString &text)
{
    // Replaces <, >, & and " with entities, so the text stays character data inside w:t. For
    // example, "a<b" becomes "a&lt;b".
    return text.toHtmlEscaped();
}

} // namespace

// xml:space="preserve" keeps leading and trailing spaces. Para("") still gives a paragraph with
// one empty run.
QString Para(const QString &text)
{
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(escaped(text));
}

QByteArray MakeDocx(const QString &bodyXml, const QString &headerText, const QString &stylesXml,
                    const QString &mainContentType)
{
    // An empty argument picks the standard main-document type. Anything else goes unchanged into
    // the Override for /word/document.xml.
    const QString type = mainContentType.isEmpty()
                             ? QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")
                             : mainContentType;
    const QString contentTypes =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/word/document.xml\" ContentType=\"%1\"/>"
                       "<Override PartName=\"/word/header1.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
                       "<Override PartName=\"/word/styles.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
                       "</Types>")
            .arg(type);
    const QString rels = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>");
    const QString docRels = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/></Relationships>");
    // One set of prefix bindings is shared by the document and the header, so body XML may use the
    // w, r, wp, a, wps, v and mc prefixes.
    const QString ns = QStringLiteral(
        "xmlns:w=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
        "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"\"")
                           .arg(QLatin1String(WordNs));
    // The section properties reference the header by rId1, which word/_rels/document.xml.rels
    // resolves to header1.xml.
    const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                            "<w:document %1><w:body>%2"
                                            "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/>"
                                            "<w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>")
                                 .arg(ns, bodyXml);
    // A header is attached even when headerText is empty; it then holds one empty paragraph.
    const QString header = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                          "<w:hdr %1>%2</w:hdr>")
                               .arg(ns, Para(headerText));
    // Only w is bound here, and stylesXml is inserted as it is, without escaping.
    const QString styles = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                          "<w:styles xmlns:w=\"%1\">%2</w:styles>")
                               .arg(QLatin1String(WordNs), stylesXml);
    office::DocxPackage package;
    package.setEntry(QStringLiteral("[Content_Types].xml"), contentTypes.toUtf8());
    package.setEntry(QStringLiteral("_rels/.rels"), rels.toUtf8());
    package.setEntry(QStringLiteral("word/document.xml"), document.toUtf8());
    package.setEntry(QStringLiteral("word/_rels/document.xml.rels"), docRels.toUtf8());
    package.setEntry(QStringLiteral("word/header1.xml"), header.toUtf8());
    package.setEntry(QStringLiteral("word/styles.xml"), styles.toUtf8());
    return package.toBytes();
}

QByteArray DocxPart(const QByteArray &docx, const QString &name)
{
    // Parses the bytes as a package again and returns the bytes of the named entry, such as
    // "word/header1.xml".
    return office::DocxPackage::fromBytes(docx, QStringLiteral("test")).entry(name);
}

bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written. WriteOnly truncates an existing
    // file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString PdfText(const QString &path)
{
    QProcess text;
    // The argument "-" makes pdftotext write to standard output, and -layout keeps the page's
    // columns in place.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits up to 60 seconds. A program that cannot start or does not finish gives an empty
    // string.
    if (!text.waitForFinished(60000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace bilu::test
