#pragma once

#include "records/editors/kinddescription.h"

#include <QByteArray>
#include <QSqlRecord>
#include <QString>

namespace bilu {

// The record files the lists write: the record XML document, the exchange file (".BL")
// that carries it enciphered, the XML export (enciphered the same way) and the JSON
// export. Which elements and members a list writes is data of its kind
// (ListDescription::xmlFields, jsonFields).

// A value in the form of its field (RecordField::Form): text as stored, empty when it is
// blank up to the space (NULL included); dates and times in their fixed forms, empty when
// NULL. Raises Error for a column the row lacks or a date value that is no date, in
// Chinese and calling the field `word` (its name when empty); the English detail goes to
// the log.
QString RecordFieldText(const QSqlRecord &record, const RecordField &field, const QString &word = QString());

// What a message calls a field of the kind's records: its own word, else the caption of
// the kind's editor control for its column ("询问开始时间", "出生日期"), else its name.
QString RecordFieldWord(const KindDescription &kind, const RecordField &field);

// The record XML document of the list's kind and edition (platform/xml/recordxml.h).
QByteArray RecordXmlDocument(const KindDescription &kind, EditionKind edition, const QSqlRecord &record);

// The exchange file: the document enciphered under the exchange password (EncryptBytesAES,
// key size 0), made in memory so that no plain copy reaches the disk.
QByteArray RecordExchangeBytes(const KindDescription &kind, EditionKind edition, const QSqlRecord &record);

// The XML export: the document of the list's XML export elements (its exchange elements
// where it has no order of its own), enciphered as the exchange file is.
QByteArray RecordXmlExportBytes(const KindDescription &kind, EditionKind edition, const QSqlRecord &record);

// The JSON export: {"record":{...}} on one line, CR LF, in GBK; a character GBK cannot
// hold is written as a \u escape.
QByteArray RecordJsonBytes(const KindDescription &kind, EditionKind edition, const QSqlRecord &record);

// Registers the lists' writers "bl", "xml" and "json",
// and the import of exchange files (records/lists/recordimport.h). Each writer writes its
// file as a whole, replacing one of that name; a failure raises and leaves no file (or the
// old one).
void RegisterRecordFileCommands();

} // namespace bilu
