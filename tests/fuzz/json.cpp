// The JSON writer on any names and values: its text, and the record JSON export's GBK
// bytes, parse as JSON and give back what was written.
#include "fuzz_support.h"

#include "core/gbk.h"
#include "core/jsontokener.h"
#include "records/editors/kinddescription.h"
#include "records/lists/recordfiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlField>
#include <QSqlRecord>

using namespace bilu;

namespace {

QJsonObject parsed(const QByteArray &utf8)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError && document.isObject(),
               error.errorString() + u' ' + QString::fromUtf8(utf8));
    return document.object();
}

// The writer's text as JSON readers take it, for Qt's: a byte order mark (U+FEFF) as an
// escape. Qt 6.4's reader drops a raw one at the start of a string; the record export never
// writes one raw (every character outside GBK travels escaped). It can stand only inside a
// string, where the escape means the same character.
QString markEscaped(QString text)
{
    return text.replace(QChar(0xFEFF), QLatin1String("\\ufeff"));
}

bool wellFormed(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

} // namespace

int FuzzInitialize()
{
    return 0;
}

int FuzzOne(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::split(data, size, 2);
    // Any UTF-16 units, lone surrogates included.
    const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(parts[0].constData()), parts[0].size() / 2);
    const QString value = QString::fromUtf8(parts[1]);

    TJSONTokener tokener;
    tokener.Add(name, value);
    tokener.Add(QStringLiteral("b"), name);
    const QString text = tokener.ToString();
    const QJsonObject object = parsed(markEscaped(text).toUtf8());
    if (wellFormed(name)) {
        FUZZ_CHECK(object.value(QStringLiteral("b")).toString() == name, text);
        // Members are found by walking them: Qt 6.4's QJsonObject::value() misses some
        // parsed keys with private-use characters that keys() returns intact.
        bool found = name == u"b";
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            found = found || (it.key() == name && it.value().toString() == value);
        FUZZ_CHECK(found, text);
    }

    // The record export: every text column holds the value.
    const KindDescription &kind = InquiryKind();
    const QList<RecordField> &fields = kind.list.jsonFields[EditionKind::Standalone];
    QSqlRecord record;
    for (const RecordField &f : fields) {
        QSqlField field(f.column, QMetaType(QMetaType::QString));
        if (f.form == RecordField::Form::Text)
            field.setValue(value);
        record.append(field);
    }
    const QByteArray bytes = RecordJsonBytes(kind, EditionKind::Standalone, record);
    const QJsonObject exported = parsed(Gbk::decode(bytes).toUtf8()).value(QStringLiteral("record")).toObject();
    for (const RecordField &f : fields) {
        if (f.form == RecordField::Form::Text && !exported.value(f.name).toString().isEmpty())
            FUZZ_CHECK(exported.value(f.name).toString() == value, f.name);
    }
    return 0;
}
