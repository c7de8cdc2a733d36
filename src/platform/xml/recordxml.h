#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace bilu {

// The record XML document: one record as a flat document `Record` whose children each
// hold one value as text, in a fixed order.

// A failure to make or read a document, in Chinese; libxml2's own words go to the log.
class XmlError : public Error
{
public:
    using Error::Error;
};

// Bytes that are no acceptable document, or a document its schema refuses: the reason,
// naming the line or the element where libxml2 gives one.
class XmlRefused : public XmlError
{
public:
    using XmlError::XmlError;
};

using XmlElements = QList<std::pair<QString, QString>>; // element name, text

// The document's bytes as peers read them: the declaration `version="1.0"
// encoding="GB2312"` and a line feed, then `Record` with the elements in order, nothing
// between them, an empty one as <X/>, and a final line feed. A character GB2312 cannot
// hold is written as a character reference, and so is a carriage return, so that CR LF
// inside a value survives a reading. Raises XmlError, also for a value holding a character
// XML cannot carry (a control character other than tab, LF and CR), naming its element.
QByteArray RecordXmlBytes(const XmlElements &elements);

// The children of the document element of such bytes, in order, with their text as it
// stands (never trimmed). The bytes may come from anyone: they are decoded by the encoding
// the declaration names (GB2312, GBK and GB18030 as GB18030, since files labelled GB2312
// hold GBK; Unicode without a declaration) and read without network access, DTD loading or
// entity expansion; a document with a DOCTYPE is refused. Raises XmlError for bytes that do
// not decode under their declaration, XmlRefused for bytes that are no well-formed document.
XmlElements ReadRecordXml(const QByteArray &bytes);

// The same after the document passed the W3C XML schema given as the bytes of its file.
// Raises XmlRefused naming the element of the validator's first reason (or the document's
// layout, when the reason concerns the record element) for a document the schema refuses,
// and XmlError when the schema itself cannot be read.
XmlElements ReadCheckedRecordXml(const QByteArray &bytes, const QByteArray &schema);

} // namespace bilu
