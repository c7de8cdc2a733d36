/*
 * Turns a record row into the lists' export files. Each field's value is rendered by
 * RecordFieldText and named in messages by RecordFieldWord. The XML writers build an element list
 * from the kind's field sets and encipher the document in memory. The JSON writer gathers members
 * with TJSONTokener and re-encodes the text to GBK. RegisterRecordFileCommands plugs the three
 * writers and the importer into the lists' registry.
 */
#include "records/lists/recordfiles.h"

#include "records/lists/listexports.h"
#include "records/lists/recordimport.h"

#include "core/aescipher.h"
#include "core/gbk.h"
#include "core/jsontokener.h"
#include "core/librarytext.h"
#include "core/textfile.h"
#include "core/textutils.h"
#include "platform/db/sql.h"
#include "platform/xml/recordxml.h"
#include "services/systeminfo.h"

#include <QRegularExpression>

namespace bilu {
namespace {

// The JSON text in GBK. Only string contents can hold characters outside ASCII, so a
// character GBK cannot hold becomes a \u escape of its UTF-16 units there.
QByteArray gbkJson(const QString &json)
{
    QString out;
    out.reserve(json.size());
    for (qsizetype i = 0; i < json.size(); ++i) {
        const QChar c = json.at(i);
        // A valid surrogate pair is handled as one character of two units; a lone surrogate stays
        // a single unit.
        const qsizetype units = c.isHighSurrogate() && i + 1 < json.size() && json.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(json).mid(i, units);
        if (c.unicode() < 0x80 || (units == 1 && !c.isSurrogate() && Gbk::canEncode(character))) {
            out += character;
        } else {
            for (QChar unit : character)
                out += QStringLiteral("\\u%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
        }
        // Steps past the low surrogate already consumed with its pair.
        i += units - 1;
    }
    return Gbk::encode(out);
}

// The document of the given elements of the kind's records.
QByteArray xmlDocument(const KindDescription &kind, const QList<RecordField> &fields, const QSqlRecord &record)
{
    XmlElements elements;
    for (const RecordField &f : fields)
        elements.append({f.name, RecordFieldText(record, f, RecordFieldWord(kind, f))});
    return RecordXmlBytes(elements);
}

// The caption an editor control is known by: its suffix without the brackets
// ("（询问开始时间）"), else its label without the colon ("出生日期:").
QString controlWord(const FieldDescription &field)
{
    // The suffix wins over the label when it is set. The expression strips leading blanks and
    // opening brackets, and trailing blanks, closing brackets and colons, in both ASCII and
    // full-width forms: "（询问开始时间）" gives "询问开始时间".
    static const QRegularExpression brackets(QStringLiteral("^[\\s(（]+|[\\s)）:：]+$"));
    QString word = field.suffix.isEmpty() ? field.label : field.suffix;
    return word.remove(brackets);
}

WriteResult writeExchangeFile(const ExportJob &job)
{
    WriteWholeFile(job.path, RecordExchangeBytes(job.kind, job.edition, job.record));
    return WriteResult::Written;
}

} // namespace

QString RecordFieldText(const QSqlRecord &record, const RecordField &field, const QString &word)
{
    const QString name = word.isEmpty() ? field.name : word;
    const int index = record.indexOf(field.column);
    // The message names the field by its caption, and the English text names the raw column.
    if (index < 0) {
        throw WithLibraryText(Error(QStringLiteral("笔录没有“%1”字段").arg(name)),
                              QStringLiteral("Field '%1' not found").arg(field.column));
    }
    // A text value made only of blanks gives an empty string; any other value is returned
    // untrimmed.
    if (field.form == RecordField::Form::Text) {
        const QString value = fieldText(record, field.column);
        return TrimBlanks(value).isEmpty() ? QString() : value;
    }
    const QVariant value = record.value(index);
    // For date forms, a NULL or a blank string gives empty text before any conversion is tried.
    if (record.isNull(index) || (value.typeId() == QMetaType::QString && TrimBlanks(value.toString()).isEmpty()))
        return {};
    const QDateTime moment = storedMoment(value);
    if (!moment.isValid()) {
        // A moment the database driver could not read (a zero date) has no text.
        const QString text = TrimBlanks(value.toString());
        const QString message = text.isEmpty() ? QStringLiteral("%1不是有效的日期").arg(name)
                                                : QStringLiteral("%1“%2”不是有效的日期").arg(name, text);
        throw WithLibraryText(Error(message), QStringLiteral("'%1' is not a valid date").arg(value.toString()));
    }
    // Only the Date form drops the time; every other non-text form appends HH:mm:ss to the day.
    return moment.toString(field.form == RecordField::Form::Date ? QStringLiteral("yyyy-MM-dd")
                                                                  : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString RecordFieldWord(const KindDescription &kind, const RecordField &field)
{
    if (!field.word.isEmpty())
        return field.word;
    // When no control exists for the column, or its caption strips to nothing, the field's own
    // name is used.
    const FieldDescription *control = kind.fieldForColumn(field.column);
    const QString word = control ? controlWord(*control) : QString();
    return word.isEmpty() ? field.name : word;
}

QByteArray RecordXmlDocument(const KindDescription &kind, EditionKind edition, const QSqlRecord &record)
{
    return xmlDocument(kind, kind.list.xmlFields[edition], record);
}

QByteArray RecordExchangeBytes(const KindDescription &kind, EditionKind edition, const QSqlRecord &record)
{
    return EncryptBytesAES(RecordXmlDocument(kind, edition, record), SystemInfo().ExchangePassword, 0);
}

QByteArray RecordXmlExportBytes(const KindDescription &kind, EditionKind edition, const QSqlRecord &record)
{
    const QList<RecordField> &own = kind.list.xmlExportFields[edition];
    // When the export has no elements of its own, it falls back to the exchange elements, so its
    // content then matches the exchange document's.
    const QByteArray document = xmlDocument(kind, own.isEmpty() ? kind.list.xmlFields[edition] : own, record);
    return EncryptBytesAES(document, SystemInfo().ExchangePassword, 0);
}

QByteArray RecordJsonBytes(const KindDescription &kind, EditionKind edition, const QSqlRecord &record)
{
    TJSONTokener members;
    for (const RecordField &f : kind.list.jsonFields[edition])
        members.Add(f.name, RecordFieldText(record, f, RecordFieldWord(kind, f)));
    // The members are wrapped as {"record":...} on one line ending in CR LF before the GBK
    // conversion.
    return gbkJson(QStringLiteral("{\"record\":") + members.ToString() + QStringLiteral("}\r\n"));
}

void RegisterRecordFileCommands()
{
    // Each writer returns Written only after WriteWholeFile returns. An exception from building
    // the bytes or from writing them passes up to the list.
    RegisterRecordWriter(QStringLiteral("bl"), writeExchangeFile);
    RegisterRecordWriter(QStringLiteral("xml"), [](const ExportJob &job) {
        WriteWholeFile(job.path, RecordXmlExportBytes(job.kind, job.edition, job.record));
        return WriteResult::Written;
    });
    RegisterRecordWriter(QStringLiteral("json"), [](const ExportJob &job) {
        WriteWholeFile(job.path, RecordJsonBytes(job.kind, job.edition, job.record));
        return WriteResult::Written;
    });
    RegisterRecordImporter(ImportRecordFile);
}

} // namespace bilu
