/*
 * Manages a folder of text files listed in an index INI file, one section per folder. Each call
 * reads the index from disk again, so no state is kept between calls. save writes the item's file
 * before the index. remove updates the index first and then decides from the entries read again
 * whether the shared file can go. Paths are built through SafeChildPath, and an empty result stops
 * any file access.
 */
#include "core/indexedfolder.h"

#include "core/error.h"
#include "core/fileerror.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/safenames.h"
#include "core/textfile.h"

#include <QFile>

namespace bilu {

IndexedFolder::IndexedFolder(QString folder, QString section, QString suffix, QStringList readSuffixes)
    : m_folder(std::move(folder)), m_section(std::move(section)), m_suffix(std::move(suffix)),
      m_readSuffixes(std::move(readSuffixes))
{
}

QString IndexedFolder::indexPath() const
{
    return joinPath(m_folder, QStringLiteral("zdxx.ini"));
}

QList<IndexEntry> IndexedFolder::entries() const
{
    QList<IndexEntry> entries;
    for (const auto &[key, value] : IniFile(indexPath()).entries(m_section)) {
        QString k = key;
        // Only trailing blanks are removed from keys; values are kept as the INI reader returns
        // them.
        while (!k.isEmpty() && k.back().isSpace())
            k.chop(1);
        entries.append({k, value});
    }
    return entries;
}

QStringList IndexedFolder::values() const
{
    QStringList values;
    for (const IndexEntry &e : entries())
        values << e.value;
    return values;
}

QString IndexedFolder::FindIniEntry(const QString &key, const QString &name) const
{
    if (name.trimmed().isEmpty())
        return QString();
    QString found;
    for (const IndexEntry &e : entries()) {
        // The loop runs to the end, so when several entries match, the last one's key is returned.
        if (e.key == key || e.value == name)
            found = e.key;
    }
    return found;
}

QString IndexedFolder::filePath(const QString &name) const
{
    // A suffix alone (".txt") would be a valid file name: an empty name names no file.
    if (name.isEmpty())
        return QString();
    return SafeChildPath(m_folder, name + m_suffix);
}

std::optional<QString> IndexedFolder::readText(const QString &name) const
{
    // The name is first checked with the folder's own suffix, so an unusable name returns nothing
    // without trying the other suffixes.
    if (filePath(name).isEmpty())
        return std::nullopt;
    for (const QString &suffix : QStringList{m_suffix} + m_readSuffixes) {
        const QString path = SafeChildPath(m_folder, name + suffix);
        if (!path.isEmpty() && QFile::exists(path))
            return ReadGbkTextFile(path);
    }
    return std::nullopt;
}

void IndexedFolder::save(const QString &key, const QString &name, const std::optional<QString> &text) const
{
    const QString path = filePath(name);
    // Both checks come before any write, so an unusable key or name leaves every file as it was.
    if (path.isEmpty() || !IsSafeIniKey(key))
        throw Error(QStringLiteral("“%1”不能用作文件名").arg(name));
    if (text)
        WriteWholeFile(path, GbkTextLines(*text));
    IniFile index(indexPath());
    index.setValue(m_section, key, name);
    if (!index.save())
        throw FileCreateError(index.path(), QStringLiteral("The file could not be written."));
}

void IndexedFolder::remove(const QString &key, const QString &name) const
{
    IniFile index(indexPath());
    index.removeKey(m_section, key);
    // The index is written only when the key was present, so an unchanged index is not rewritten.
    if (index.isModified() && !index.save())
        throw FileCreateError(index.path(), QStringLiteral("The file could not be written."));
    // Entries of the same name share the file: it goes with the last of them.
    for (const IndexEntry &e : entries()) {
        if (e.value == name)
            return;
    }
    const QString path = filePath(name);
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace bilu
