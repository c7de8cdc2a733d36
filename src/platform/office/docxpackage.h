#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace bilu::office {

// The entries of a zip package (a .docx), in their order, as bytes. Reading refuses what
// is no zip, is enciphered, or unpacks to more than MaxUnpackedBytes; writing deflates
// every entry anew and keeps names, order and times.
class DocxPackage
{
public:
    struct Entry
    {
        QString name;
        QByteArray bytes;
        QDateTime modified;   // invalid: now
    };

    static constexpr qint64 MaxUnpackedBytes = qint64(256) * 1024 * 1024;

    DocxPackage() = default;
    // Raises OfficeError naming `source` (a path or a description) when the bytes are no
    // readable package.
    static DocxPackage fromBytes(const QByteArray &bytes, const QString &source);
    // Raises OfficeError when the file cannot be read or is no package.
    static DocxPackage readFile(const QString &path);

    const QList<Entry> &entries() const { return m_entries; }
    bool contains(const QString &name) const;
    // The entry's bytes; empty for a missing entry.
    QByteArray entry(const QString &name) const;
    // Replaces the entry's bytes, or appends a new entry (modified now unless given).
    void setEntry(const QString &name, const QByteArray &bytes, const QDateTime &modified = QDateTime());

    // The package as zip bytes. Raises OfficeError.
    QByteArray toBytes() const;

private:
    QList<Entry> m_entries;
};

} // namespace bilu::office
