#pragma once

#include "platform/office/officeerror.h"

#include <QByteArray>

namespace bilu::office {

// The formats of a document kept in a stored report.
enum class DocumentFormat {
    Doc,  // Word 97 (.doc): itself a compound file
    Docx, // Office Open XML (.docx)
};

// A document as it travels in and out of the container.
struct EmbeddedDocument
{
    DocumentFormat format = DocumentFormat::Docx;
    QByteArray bytes; // the .doc or .docx file's bytes
};

// A stored report's bytes that are no container of a document: the message is the one
// shown after message 26's text ("Invalid stream format").
class ContainerError : public OfficeError
{
public:
    using OfficeError::OfficeError;
};

// The stored report container, little-endian: "BDOC", the draw aspect (1, content), the
// length N of the data, then N bytes of an OLE compound file holding the document as
// office programs embed it: a .doc is the compound file itself (its root class set to
// Word 97's when it has none); a .docx sits in the stream "Package" of a compound file
// of Word 2007's class, beside "\1CompObj". Raises OfficeError when a .doc is no compound
// file.
QByteArray WrapDocument(const EmbeddedDocument &document);

// The document a container holds. Raises ContainerError ("Invalid stream format") for a
// wrong signature or a length past the end of the bytes, OfficeError when the compound
// file cannot be read or holds neither a "Package" (a .docx) nor a "WordDocument" (a .doc)
// stream.
EmbeddedDocument UnwrapDocument(const QByteArray &stored);

// True when the bytes start as an OLE compound file does.
bool IsCompoundFile(const QByteArray &bytes);

} // namespace bilu::office
