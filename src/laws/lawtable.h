#pragma once

#include "laws/lawlibrary.h"

#include "platform/db/dialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace bilu {

// A law category: an item of the dictionary "FB FLFG-2020".
struct LawCategory
{
    QString code;
    QString name;
};

// One row of the server's law table FLFG.
struct LawRecord
{
    QString number; // FGBH
    QString name;   // FGMC
    QString text;   // FGNR
    QString category;
    QString categoryName;
    QString owner; // YHBH
    bool valid = true;
    bool isPublic = false;
};

// What the law list shows.
struct LawFilter
{
    QString category; // a category code; empty for every category
    QString name;     // part of the name, as typed; blank for any
    int rowLimit = 30;
};

// The laws of the server as one user maintains them. A user sees his own laws, the
// administrator's and the public laws of others; only the administrator and a law's owner
// change or delete it, and nobody but its owner's own rows are touched by an import.
// Every save moves every user's flfg_ver (StampCatalogue), so that each station copies the
// laws again at its next network login.
class LawTable
{
public:
    LawTable(QSqlDatabase db, QString user);

    const QString &user() const { return m_user; }
    bool isAdmin() const;
    // Whether the user may change or delete a law of that owner.
    bool mayChange(const QString &owner) const;

    // The categories the user sees: his own valid items and the administrator's.
    QList<LawCategory> categories() const;
    // The laws the user sees that pass the filter, by number. Raises DbError.
    QList<LawRecord> list(const LawFilter &filter) const;

    // Inserts a new law of the user with the next number of its category (the category
    // code and a four-digit serial) and returns the number. Raises Error when the
    // category's serials are used up, DbError when the database refuses.
    QString insert(const LawRecord &law) const;
    // Writes name, text, category and flags of an existing law; the owner stays. False
    // when the user may not change the law or it no longer exists. Raises DbError.
    bool update(const LawRecord &law) const;
    // Deletes a law; false when the user may not or it no longer exists. Raises DbError.
    bool remove(const QString &number) const;

    // Replaces the text of the user's own laws by the text files of the law folder, for
    // every entry of its index that has a file; the owner, the category and the public
    // flag stay. Returns the number of laws changed. Raises DbError (nothing is changed
    // then).
    int importTexts(const LawLibrary &library) const;

private:
    void stamp() const;

    QSqlDatabase m_db;
    Dialect m_dialect;
    QString m_user;
};

// Keeps a law just saved on the server in this station's law folder as well, under its
// category's heading (categoryName of the law), so that the station's law search finds it
// at once; other stations copy it at their next network login. An invalid law is not
// copied, as a login copies none. Returns false when its name or number cannot be kept
// in the folder; raises FileError when a file cannot be written.
bool KeepSavedLawInFolder(const LawRecord &law);

} // namespace bilu
