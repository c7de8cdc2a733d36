#pragma once

#include "records/editors/kinddescription.h"
#include "records/lists/listexports.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace bilu {

// 导入笔录文件: an exchange file (".BL") of the list's kind becomes a new record of the
// importing officer. The file may come from anyone (its password is the same in every
// installation), so it is read whole in memory (at most MaxImportBytes), deciphered in
// memory, checked against the kind's schema before a value is read, and written with
// bound values in one transaction under a new number; a refused file writes nothing and
// leaves nothing on disk.

constexpr qint64 MaxImportBytes = 64 * 1024 * 1024;

// The command's work after the open dialog: reports every outcome itself ("导入成功",
// message 26, the schema's reason in a plain box). True once an insert was tried, so
// that the list searches again.
bool ImportRecordFile(const ImportJob &job);

// The values an exchange file's bytes give, by element name: the file deciphered under the
// exchange password and checked against the schema (the bytes of the kind's schema file).
// Every element of the list's set is present, empty when the document lacks it; other
// elements are ignored, and of two with one name the later wins. Raises XmlRefused for a
// document the schema refuses, Error (EAESError, XmlError) for other bad bytes.
QHash<QString, QString> ImportedRecordValues(const ListDescription &list, EditionKind edition,
                                             const QByteArray &fileBytes, const QByteArray &schema);

// What the import writes: the values of the document by element name (those of the
// list's element set), inserted as a new record of userNo in deptNo in one transaction.
// Empty dates are NULL; a date that is none, or a text longer than its column, is
// refused (Error naming the element) before anything is written. The new record's
// number; raises Error (DbError for the database) and keeps nothing.
QString InsertImportedRecord(const KindDescription &kind, EditionKind edition, const QSqlDatabase &db,
                             const QHash<QString, QString> &values, const QString &userNo, const QString &deptNo);

// 1 when content has the string cipher's form (at least 4 upper-case hexadecimal digits and
// nothing else: pairs, and the check digit of content enciphered by this program), else 0.
int ContentEncipheredFlag(const QString &content);

} // namespace bilu
