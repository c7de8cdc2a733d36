/*
 * Two fixed libraries, laws and case guidance, each a folder beside the program with its own index
 * section, whose entries and texts are read through IndexedFolder. BuildCaseTree turns the flat
 * case index into a tree by key: keys of one or two characters form the top level, and under each
 * group hang the keys two characters longer that start with its key.
 */
#include "laws/lawlibrary.h"

#include "core/paths.h"

namespace bilu {

const LawLibrary &LawLibrary::laws()
{
    // A function static is built once, on the first call.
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
    // folderName is appended with no separator added here.
    return ProgramFolder() + folderName;
}

QString LawLibrary::indexPath() const
{
    return folder() + QStringLiteral("/zdxx.ini");
}

IndexedFolder LawLibrary::index() const
{
    return IndexedFolder(folder(), section, QStringLiteral(".txt"));
}

LibraryChanges &LibraryChanges::instance()
{
    static LibraryChanges changes;
    return changes;
}

QList<LibraryEntry> ReadLibraryIndex(const LawLibrary &library)
{
    return library.index().entries();
}

QString LibraryTextPath(const LawLibrary &library, const QString &name)
{
    return library.index().filePath(name);
}

std::optional<QString> ReadLibraryText(const LawLibrary &library, const QString &name)
{
    return library.index().readText(name);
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
    // Only entries after the parent are searched, so a child listed before its group is left out;
    // each call scans to the end of the list.
    for (qsizetype i = parent + 1; i < entries.size(); ++i) {
        const LibraryEntry &e = entries[i];
        if (e.key.size() != key.size() + 2 || !e.key.startsWith(key))
            continue;
        CaseNode node{e, {}};
        // Only values starting with 【 are groups that get children of their own; other matches
        // stay leaves.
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
        // Example: keys "A", "A01", "A0101": "A" is top and "A01" its child, whether or not "A" is
        // a group. "A0101" goes under "A01" only if "A01"'s value starts with 【.
        if (length == 1 || length == 2)
            top.append({entries[i], caseChildren(entries, i)});
    }
    return top;
}

} // namespace bilu
