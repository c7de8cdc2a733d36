// The INI reader on any bytes, and the one-call writer on any names and value: what it
// wrote reads back, and every other value stays as it was.
#include "fuzz_support.h"

#include "core/gbk.h"
#include "core/inifile.h"
#include "core/textfile.h"

#include <QDir>
#include <QFile>

using namespace bilu;

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// \r\n is replaced first, so "a\r\nb" becomes "a b" rather than two spaces.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

bool survivesGbk(const QString &text)
{
    return Gbk::decode(Gbk::encode(text)) == text;
}

// Cuts to the same GBK byte cap that every read value is checked against.
QString cut(const QString &value)
{
    return Gbk::truncateToBytes(value, IniFile::MaxValueBytes).toString();
}

} // namespace

int FuzzInitialize()
{
    return 0;
}

int FuzzOne(const uint8_t *data, size_t size)
{
    // The pieces are the file bytes, the section, the key and the value.
    const QList<QByteArray> parts = fuzz::split(data, size, 4);
    const QByteArray &fileBytes = parts[0];

    // Reading.
    const IniFile read = IniFile::fromBytes(fileBytes);
    QList<std::tuple<QString, QString, QString>> before;
    for (const QString &section : read.sections()) {
        for (const auto &[key, value] : read.entries(section)) {
            // Every value read must fit the GBK byte cap, hold no newline, and be what a lookup by
            // its own section and key returns.
            FUZZ_CHECK(Gbk::byteLength(value) <= IniFile::MaxValueBytes, value);
            FUZZ_CHECK(!value.contains(u'\n'), value);
            FUZZ_CHECK(read.value(section, key) == value, section + u'/' + key);
            before.append({section, key, value});
        }
    }

    // Writing into a file of those bytes.
    const QString path = fuzz::privateFolder() + QStringLiteral("/ini/t.ini");
    QDir().mkpath(fuzz::privateFolder() + QStringLiteral("/ini"));
    QFile::remove(path);
    WriteWholeFile(path, fileBytes);
    const QString section = QString::fromUtf8(parts[1]);
    const QString key = QString::fromUtf8(parts[2]);
    const QString value = QString::fromUtf8(parts[3]);
    // The writer must report success for any section, key and value, even over a malformed file.
    FUZZ_CHECK(WriteIniString(path, section, key, value), path);
    const IniFile written(path);

    // The names as the checks expect them to be stored: line breaks turned to spaces, and outer
    // spaces trimmed.
    const QString s = oneLine(section).trimmed();
    const QString k = oneLine(key).trimmed();
    // Every earlier entry except the one matching the written names, case-insensitively, must read
    // back unchanged.
    for (const auto &[bs, bk, bv] : before) {
        if (sameName(bs, s) && sameName(bk, k))
            continue;
        FUZZ_CHECK(written.value(bs, bk) == bv, bs + u'/' + bk);
    }

    // A name or value the format can hold reads back as written.
    const QString v = oneLine(value);
    // Values wrapped in a matching pair of quotes, values with outer spaces, and text that GBK
    // cannot round-trip are left unchecked, as are keys that are empty, hold '=', or start with
    // ';' or '['.
    const bool quoted = v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front();
    const bool plainSection = !s.contains(u']') && survivesGbk(s);
    const bool plainKey = !k.isEmpty() && !k.contains(u'=') && !k.startsWith(u';') && !k.startsWith(u'[')
                          && survivesGbk(k);
    const bool plainValue = v == v.trimmed() && !quoted && survivesGbk(v);
    if (plainSection && plainKey && plainValue) {
        // Both the parsed file and the one-call reader must return the value cut to the byte cap.
        FUZZ_CHECK(written.value(s, k) == cut(v), s + u'/' + k);
        FUZZ_CHECK(ReadIniString(path, s, k) == cut(v), s + u'/' + k);
    }
    QFile::remove(path);
    return 0;
}
