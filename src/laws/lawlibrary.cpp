#include "laws/lawlibrary.h"

#include "core/error.h"
#include "core/fileerror.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/safenames.h"
#include "core/textfile.h"

#include <QFile>

namespace bilu {

const LawLibrary &LawLibrary::laws()
{
    static const LawLibrary library{QStringLiteral("法律法规"), QStringLiteral("法规类别")};
    return library;
}

const LawLibrary &LawLibrary::cases()
{
    static const LawLibrary library{QStringLiteral("类案指导"), QStringLiteral("典型类案")};
    return library;
}

QString LawLibrary::folder() const
{
    return ProgramFolder() + folderName;
}

QString LawLibrary::indexPath() const
{
    return folder() + QStringLiteral("/zdxx.ini");
}

QList<LibraryEntry> ReadLibraryIndex(const LawLibrary &library)
{
    QList<LibraryEntry> entries;
    for (const auto &[key, value] : IniFile(library.indexPath()).entries(library.section)) {
        QString k = key;
        while (!k.isEmpty() && k.back().isSpace())
            k.chop(1);
        entries.append({k, value});
    }
    return entries;
}

QString LibraryTextPath(const LawLibrary &library, const QString &name)
{
    // ".txt" alone would be a valid file name: an empty name names no file.
    if (name.isEmpty())
        return QString();
    return SafeChildPath(library.folder(), name + QStringLiteral(".txt"));
}

std::optional<QString> ReadLibraryText(const LawLibrary &library, const QString &name)
{
    const QString path = LibraryTextPath(library, name);
    if (path.isEmpty())
        return std::nullopt;
    return ReadGbkTextFile(path);
}

bool IsCaseGroup(const QString &value)
{
    return value.startsWith(QStringLiteral("【"));
}

namespace {

// The children of the entry at `parent`: later entries whose key extends its key by two
// characters; groups among them get theirs in turn.
QList<CaseNode> caseChildren(const QList<LibraryEntry> &entries, qsizetype parent)
{
    QList<CaseNode> children;
    const QString &key = entries[parent].key;
    for (qsizetype i = parent + 1; i < entries.size(); ++i) {
        const LibraryEntry &e = entries[i];
        if (e.key.size() != key.size() + 2 || !e.key.startsWith(key))
            continue;
        CaseNode node{e, {}};
        if (IsCaseGroup(e.value))
            node.children = caseChildren(entries, i);
        children.append(node);
    }
    return children;
}

} // namespace

QList<CaseNode> BuildCaseTree(const QList<LibraryEntry> &entries)
{
    QList<CaseNode> top;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const qsizetype length = entries[i].key.size();
        if (length == 1 || length == 2)
            top.append({entries[i], caseChildren(entries, i)});
    }
    return top;
}

QString LibraryFolder::FindIniEntry(const QString &key, const QString &name) const
{
    if (name.trimmed().isEmpty())
        return QString();
    QString found;
    for (const LibraryEntry &e : entries()) {
        if (e.key == key || e.value == name)
            found = e.key;
    }
    return found;
}

void LibraryFolder::save(const QString &key, const QString &name, const std::optional<QString> &text) const
{
    const QString path = LibraryTextPath(m_library, name);
    if (path.isEmpty() || !IsSafeIniKey(key))
        throw Error(QStringLiteral("“%1”不能用作文件名").arg(name));
    if (text)
        WriteWholeFile(path, GbkTextLines(*text));
    IniFile index(m_library.indexPath());
    index.setValue(m_library.section, key, name);
    if (!index.save())
        throw FileCreateError(index.path(), QStringLiteral("The file could not be written."));
}

void LibraryFolder::remove(const QString &key, const QString &name) const
{
    IniFile index(m_library.indexPath());
    index.removeKey(m_library.section, key);
    if (index.isModified() && !index.save())
        throw FileCreateError(index.path(), QStringLiteral("The file could not be written."));
    // Entries of the same name share the file: it goes with the last of them.
    for (const LibraryEntry &e : entries()) {
        if (e.value == name)
            return;
    }
    const QString path = LibraryTextPath(m_library, name);
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace bilu
