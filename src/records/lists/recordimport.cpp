/*
 * Imports one exchange file as a new record. ImportRecordFile reads the file under a size cap and
 * loads the kind's schema from the program's sys folder. ImportedRecordValues then deciphers and
 * checks the document into values keyed by element name. InsertImportedRecord converts every value
 * with boundValue before anything is written, then inserts them under a fresh BLBH number.
 * Failures while reading or checking return false, so the list does not search again; once the
 * insert has been tried, true is returned whatever its outcome.
 */
#include "records/lists/recordimport.h"

#include "core/aescipher.h"
#include "core/fileerror.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "platform/db/schema.h"
#include "platform/db/serialnumber.h"
#include "platform/db/sql.h"
#include "platform/xml/recordxml.h"
#include "services/edition.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"

#include <QFile>
#include <QRegularExpression>

namespace bilu {
namespace {

// The bytes of the chosen file; a read-only file is read like any other.
QByteArray readExchangeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileOpenError(path, file.errorString());
    // The read below asks for one byte past the cap, so content beyond what size() reported is
    // still caught.
    if (file.size() > MaxImportBytes)
        throw FileError(QStringLiteral("文件过大（超过64MB），不是笔录文件"));
    QByteArray bytes = file.read(MaxImportBytes + 1);
    if (bytes.size() > MaxImportBytes)
        throw FileError(QStringLiteral("文件过大（超过64MB），不是笔录文件"));
    // A read that flagged an error raises instead of returning partial bytes.
    if (file.error() != QFileDevice::NoError)
        throw StreamError::read();
    return bytes;
}

// The value bound for an element: dates strictly in the export's forms (NULL when
// empty), texts as they stand within their column's length.
QVariant boundValue(const RecordField &field, const QString &value, const schema::Table *table)
{
    if (field.form != RecordField::Form::Text) {
        if (value.isEmpty())
            return QVariant();
        // A DateTime value of 10 characters or fewer is parsed as a bare day at midnight, so
        // either fixed form is accepted. Any other form fails to parse and raises.
        const bool withTime = field.form == RecordField::Form::DateTime && value.size() > 10;
        const QDateTime moment = withTime ? QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                          : QDate::fromString(value, QStringLiteral("yyyy-MM-dd")).startOfDay();
        if (!moment.isValid())
            throw Error(QStringLiteral("%1的日期“%2”无效").arg(field.name, value));
        // Date fields bind a QDate; other non-text forms bind the QDateTime.
        if (field.form == RecordField::Form::Date)
            return moment.date();
        return moment;
    }
    if (table) {
        // Only text columns with a positive length are checked, matched by name without regard to
        // case. Length is counted in code points, so a character outside the BMP counts once.
        // Without a table, no length is checked.
        for (const schema::Column &c : table->columns) {
            if (c.type == schema::Type::Text && c.length > 0 && c.name.compare(field.column, Qt::CaseInsensitive) == 0
                && value.toUcs4().size() > c.length)
                throw Error(QStringLiteral("%1的内容过长（最多%2个字符）").arg(field.name).arg(c.length));
        }
    }
    return value;
}

} // namespace

int ContentEncipheredFlag(const QString &content)
{
    // Needs at least two upper-case hex pairs, with an optional single trailing digit: "ABCD" and
    // "ABCDE" give 1, while "ABC" and "abcd" give 0.
    static const QRegularExpression cipherText(QStringLiteral("\\A(?:[0-9A-F]{2}){2,}[0-9A-F]?\\z"));
    return cipherText.match(content).hasMatch() ? 1 : 0;
}

QString InsertImportedRecord(const KindDescription &kind, EditionKind edition, const QSqlDatabase &db,
                             const QHash<QString, QString> &values, const QString &userNo, const QString &deptNo)
{
    const ListDescription &list = kind.list;
    const schema::Table *table = schema::findTable(kind.table);
    // Every value is checked before anything is written.
    QStringList columns;
    QVariantList bound;
    for (const RecordField &f : list.xmlFields[edition]) {
        // BLBH is left out of both the columns and the bound values; the statement adds it itself,
        // after SFJM.
        if (f.column.compare(QLatin1String("BLBH"), Qt::CaseInsensitive) == 0)
            continue; // the document's number is replaced by a new one
        QString value = values.value(f.name);
        // A fixed import value for the column overrides what the document gave; with several
        // matches, the last one wins.
        for (const auto &[column, text] : list.importFixed[edition]) {
            if (f.column.compare(column, Qt::CaseInsensitive) == 0)
                value = text;
        }
        columns << f.column;
        bound << boundValue(f, value, table);
    }
    // The bound order must follow the statement: the element values, then the user, the department
    // and THNR's enciphered flag, with the number appended last by the callback.
    bound << userNo << deptNo << ContentEncipheredFlag(values.value(QStringLiteral("THNR")));

    SqlStatements sql(db);
    const Dialect dialect = Edition(edition).dialect();
    // With an own series the kind's prefix is dropped, leaving the department number followed by
    // the database's today value.
    const QString series = (list.importOwnSeries[edition] ? QString() : kind.numberPrefix[edition]) + deptNo
                           + DatabaseToday(sql, dialect);
    // One ? per element column plus four, while CJSJ takes the dialect's expression for now:
    // columns A,B give VALUES(?,?,?,?,?,?,now).
    const QString insert = QStringLiteral("INSERT INTO %1(%2,YHBH,BMBH,SFJM,BLBH,CJSJ) VALUES(%3?,?,?,?,%4)")
                               .arg(kind.table, columns.join(u','), QStringLiteral("?,").repeated(columns.size()),
                                    dialect.now());
    // bound + QVariantList{number} makes a new list on each call, so bound itself never grows.
    return InsertWithSeriesNumber(sql, dialect, kind.table, QStringLiteral("BLBH"), series, kind.serialWidth[edition],
                                  [&](const QString &number) { sql.execCount(insert, bound + QVariantList{number}); });
}

QHash<QString, QString> ImportedRecordValues(const ListDescription &list, EditionKind edition,
                                             const QByteArray &fileBytes, const QByteArray &schema)
{
    const QByteArray plain = DecryptBytesAES(fileBytes, SystemInfo().ExchangePassword, 0);
    const XmlElements elements = ReadCheckedRecordXml(plain, schema);
    // Only the list's own elements count, by exact name; the later of two wins.
    QHash<QString, QString> values;
    // Pre-filling every element with an empty string both makes absent elements present and limits
    // the loop below to the list's names.
    for (const RecordField &f : list.xmlFields[edition])
        values.insert(f.name, QString());
    for (const auto &[name, text] : elements) {
        if (values.contains(name))
            values.insert(name, text);
    }
    return values;
}

bool ImportRecordFile(const ImportJob &job)
{
    const ListDescription &list = job.kind.list;
    QHash<QString, QString> values;
    try {
        const QByteArray bytes = readExchangeFile(job.path);
        const QString schemaPath = ProgramFolder() + QStringLiteral("sys/") + list.importSchema;
        const std::optional<QByteArray> schema = ReadFileBytes(schemaPath);
        if (!schema)
            throw FileOpenError(schemaPath, QStringLiteral("No such file or directory"));
        values = ImportedRecordValues(list, job.edition, bytes, *schema);
    } catch (const XmlRefused &refused) {
        showPlainMessage(refused.message(), job.list);
        return false;
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }

    try {
        const SessionState &session = Session();
        InsertImportedRecord(job.kind, job.edition, Edition(job.edition).connection(), values, session.CurrentUserNo,
                             session.CurrentDeptNo);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        // The insert was tried, so the list still searches again after reporting the failure.
        return true;
    }
    ShowMsg(24, QStringLiteral("导入成功"));
    return true;
}

} // namespace bilu
