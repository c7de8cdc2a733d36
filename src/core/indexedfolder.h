#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace bilu {

// One entry of a folder index: its key (the item number, trailing blanks removed) and its
// value (the item's name).
struct IndexEntry
{
    QString key;
    QString value;
};

// A folder whose index file "zdxx.ini" lists its items in one section, in file order: a
// key per item number, the item's name as its value. An item's file is named by its name
// and the folder's suffix (a law "<name>.txt", a question template "<name>模板.txt"; the
// submission templates' values are whole file names, suffix empty). Entries of the same
// name share one file. Names reach file names only when they are safe file names.
class IndexedFolder
{
public:
    // readSuffixes: further suffixes a file written by another program may carry, tried in
    // order when the folder's own is missing.
    IndexedFolder(QString folder, QString section, QString suffix, QStringList readSuffixes = {});

    const QString &folder() const { return m_folder; }
    const QString &section() const { return m_section; }
    QString indexPath() const;

    // The entries in file order; none when the index or its section is missing.
    QList<IndexEntry> entries() const;
    // The values in file order.
    QStringList values() const;

    // The key of the last entry whose key equals `key` or whose value equals `name` (both
    // exactly); empty when none does or the trimmed name is empty.
    QString FindIniEntry(const QString &key, const QString &name) const;

    // The file of a name, with the folder's suffix; empty when the name cannot name a file
    // of the folder (empty, a separator, "..", control characters).
    QString filePath(const QString &name) const;
    // The text of a name's GBK text file with LF line ends: the folder's own file, else one
    // with a further suffix; nothing when there is none.
    std::optional<QString> readText(const QString &name) const;

    // Writes key = name into the index (a new key at the end of the section, an existing
    // key in place) and, when `text` is given, the text as the name's GBK text file. Raises
    // Error for a key or name that cannot be used, FileError when a file cannot be written;
    // the text is written first, so a failure leaves the index as it was.
    void save(const QString &key, const QString &name, const std::optional<QString> &text = std::nullopt) const;

    // Removes the key from the index, and the name's file unless another entry still shows
    // that name. Raises FileError when the index cannot be written.
    void remove(const QString &key, const QString &name) const;

private:
    QString m_folder;
    QString m_section;
    QString m_suffix;
    QStringList m_readSuffixes;
};

} // namespace bilu
