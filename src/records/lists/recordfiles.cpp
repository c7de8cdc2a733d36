#include "records/lists/recordfiles.h"

#include "records/lists/listexports.h"
#include "records/lists/recordimport.h"

#include "core/aescipher.h"
#include "core/gbk.h"
#include "core/jsontokener.h"
#include "core/textfile.h"
#include "core/textutils.h"
#include "platform/db/sql.h"
#include "platform/xml/recordxml.h"
#include "services/systeminfo.h"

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
        const qsizetype units = c.isHighSurrogate() && i + 1 < json.size() && json.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(json).mid(i, units);
        if (c.unicode() < 0x80 || (units == 1 && !c.isSurrogate() && Gbk::canEncode(character))) {
            out += character;
        } else {
            for (QChar unit : character)
                out += QStringLiteral("\\u%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
        }
        i += units - 1;
    }
    return Gbk::encode(out);
}

WriteResult writeExchangeFile(const ExportJob &job)
{
    WriteWholeFile(job.path, RecordExchangeBytes(job.kind, job.edition, job.record));
    return WriteResult::Written;
}

} // namespace

QString RecordFieldText(const QSqlRecord &record, const RecordField &field)
{
    const int index = record.indexOf(field.column);
    if (index < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(field.column));
    if (field.form == RecordField::Form::Text) {
        const QString value = fieldText(record, field.column);
        return TrimBlanks(value).isEmpty() ? QString() : value;
    }
    const QVariant value = record.value(index);
    if (record.isNull(index) || (value.typeId() == QMetaType::QString && TrimBlanks(value.toString()).isEmpty()))
        return {};
    const QDateTime moment = storedMoment(value);
    if (!moment.isValid())
        throw Error(QStringLiteral("'%1' is not a valid date").arg(value.toString()));
    return moment.toString(field.form == RecordField::Form::Date ? QStringLiteral("yyyy-MM-dd")
                                                                  : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QByteArray RecordXmlDocument(const QList<RecordField> &fields, const QSqlRecord &record)
{
    XmlElements elements;
    for (const RecordField &f : fields)
        elements.append({f.name, RecordFieldText(record, f)});
    return RecordXmlBytes(elements);
}

QByteArray RecordXmlDocument(const KindDescription &kind, EditionKind edition, const QSqlRecord &record)
{
    return RecordXmlDocument(kind.list.xmlFields[edition], record);
}

QByteArray RecordExchangeBytes(const KindDescription &kind, EditionKind edition, const QSqlRecord &record)
{
    return EncryptBytesAES(RecordXmlDocument(kind, edition, record), SystemInfo().ExchangePassword, 0);
}

QByteArray RecordXmlExportBytes(const KindDescription &kind, EditionKind edition, const QSqlRecord &record)
{
    const QList<RecordField> &own = kind.list.xmlExportFields[edition];
    const QByteArray document = RecordXmlDocument(own.isEmpty() ? kind.list.xmlFields[edition] : own, record);
    return EncryptBytesAES(document, SystemInfo().ExchangePassword, 0);
}

QByteArray RecordJsonBytes(const KindDescription &kind, EditionKind edition, const QSqlRecord &record)
{
    TJSONTokener members;
    for (const RecordField &f : kind.list.jsonFields[edition])
        members.Add(f.name, RecordFieldText(record, f));
    return gbkJson(QStringLiteral("{\"record\":") + members.ToString() + QStringLiteral("}\r\n"));
}

void RegisterRecordFileCommands()
{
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
