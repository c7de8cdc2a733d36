#pragma once

#include "core/indexedfolder.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace bilu {

// One of the two libraries of the data root: a folder holding an index file "zdxx.ini"
// with one section, and a GBK text file per entry, named by the entry's name. Entries of
// the same name share one file.
struct LawLibrary
{
    QString folderName; // "法律法规" or "类案指导"
    QString section;    // "法规类别" or "典型类案"

    static const LawLibrary &laws();
    static const LawLibrary &cases();

    QString folder() const;    // in the data root, without a final '/'
    QString indexPath() const; // folder() + "/zdxx.ini"
    // The folder with its index; an entry's text is the file "<name>.txt".
    IndexedFolder index() const;
};

// Announces, within the program, that a library's index or texts were just written, so
// that open law searches read the index again and find a law saved a moment ago.
class LibraryChanges : public QObject
{
    Q_OBJECT

public:
    static LibraryChanges &instance();
    static void announce(const LawLibrary &library) { emit instance().changed(library.folderName); }

signals:
    void changed(const QString &folderName);
};

// One index entry: key (number or code, trailing blanks removed) and value (the name).
using LibraryEntry = IndexEntry;

// The entries of the library's index section in file order; none when the index or its
// section is missing.
QList<LibraryEntry> ReadLibraryIndex(const LawLibrary &library);

// The text file of an entry name; empty when the name cannot name a file of the folder
// (empty, a separator, "..", control characters).
QString LibraryTextPath(const LawLibrary &library, const QString &name);

// The text of an entry name with LF line ends; nothing when there is no such file.
std::optional<QString> ReadLibraryText(const LawLibrary &library, const QString &name);

// The case tree of an index: entries whose key has 1 or 2 characters are top-level; an
// entry is the child of an earlier entry when its key begins with that entry's key and is
// exactly two characters longer; below the top level only groups (values beginning with
// "【") have children. Entries that no parent claims are left out.
struct CaseNode
{
    LibraryEntry entry;
    QList<CaseNode> children;
};
QList<CaseNode> BuildCaseTree(const QList<LibraryEntry> &entries);

// True for a case-index value that names a group rather than a case.
bool IsCaseGroup(const QString &value);

// The index and text files of a library as its standalone maintenance writes them.
class LibraryFolder : public IndexedFolder
{
public:
    explicit LibraryFolder(const LawLibrary &library) : IndexedFolder(library.index()), m_library(library) {}

    const LawLibrary &library() const { return m_library; }

private:
    LawLibrary m_library;
};

} // namespace bilu
