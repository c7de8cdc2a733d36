#pragma once

#include <QByteArray>
#include <QString>

namespace bilu::test {

// A small Word document made for a test: `bodyXml` is the content of w:body (w, wp, wps,
// v and mc prefixes are bound); a header part holding `headerText` is attached, and
// `stylesXml`, when given, is the content of w:styles.
QByteArray MakeDocx(const QString &bodyXml, const QString &headerText = QString(), const QString &stylesXml = QString(),
                    const QString &mainContentType = QString());

// w:p with one plain run of the text.
QString Para(const QString &text);

// The text of a document's main part and of one part of the package.
QByteArray DocxPart(const QByteArray &docx, const QString &name);

// Writes bytes to a file; false on failure.
bool WriteFileBytes(const QString &path, const QByteArray &bytes);
// A file's bytes; empty when it cannot be read.
QByteArray ReadFileBytes(const QString &path);

// The text pdftotext finds in a PDF file (empty when it cannot run).
QString PdfText(const QString &path);

} // namespace bilu::test
