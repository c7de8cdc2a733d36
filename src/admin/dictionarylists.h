#pragma once

#include "services/dictionary.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <utility>

namespace bilu {

// One dictionary item as dictionary management edits it.
struct DictionaryEntry
{
    QString list;  // network: the list code (zdbh); standalone: the section name
    QString code;  // lbbh
    QString text;  // lbmc
    QString owner; // network only: yhbh
    bool valid = true;
};

enum class DictionaryWrite {
    Done,
    Duplicate,   // insert: the code exists in the list (standalone: the code or the text)
    NotOwner,    // another owner's item, or an owner change, by a user other than "admin"
    NotFound,    // no such item (changed or deleted meanwhile)
    WriteFailed, // standalone: the list file could not be written
};

// The server's dictionary (tables zdlb and zdxx) on behalf of the acting user: "admin"
// sees and changes every item; any other user sees his own items and the valid ones of
// "admin", and changes only his own, never their owner. Every write runs in one
// transaction; an insert or update also moves the acting user's zdxx_ver, so his next
// login copies his lists again, and for a law category every user's flfg_ver
// (StampCatalogue). Failures raise DbError and change nothing.
class DictionaryTable
{
public:
    DictionaryTable(QSqlDatabase db, QString actingUser);

    // Every kind of list (zdbh, zdmc), as the server holds them.
    QList<DictionaryKind> kinds() const;
    // The visible items of a list (empty: of all) whose text contains textPart, by list
    // and code, at most limit rows: columns of zdxx, ZDMC and "active" (是/否).
    QList<QSqlRecord> search(const QString &listCode, const QString &textPart, int limit) const;

    DictionaryWrite insert(const DictionaryEntry &entry);
    // Changes text, valid flag and (admin only) owner of the item that was shown.
    DictionaryWrite update(const DictionaryEntry &shown, const DictionaryEntry &changed);
    DictionaryWrite remove(const DictionaryEntry &shown);

    bool mayChange(const DictionaryEntry &shown) const;

private:
    void stampLists(const QString &list, const QString &owner);

    QSqlDatabase m_db;
    QString m_actingUser;
};

// A standalone list file (sections named by the list, key = item code, value = text).
class DictionaryListFile
{
public:
    explicit DictionaryListFile(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }
    // The sections in file order, but the officer histories "谈话人", "单位", "执法证号"
    // and "职务".
    QStringList lists() const;
    // The items of a list in file order: (code, text).
    QList<std::pair<QString, QString>> items(const QString &list) const;

    // A new item; refused when the list holds the code or the text already.
    DictionaryWrite insert(const QString &list, const QString &code, const QString &text);
    // A new text for an existing code.
    DictionaryWrite update(const QString &list, const QString &code, const QString &text);
    DictionaryWrite remove(const QString &list, const QString &code);

private:
    QString m_path;
};

// The standalone lists dictionary management edits: the administrator's list file,
// from which every new standalone user's lists are seeded.
QString AdministratorListFile();

} // namespace bilu
