#pragma once

#include "platform/db/dialect.h"

#include <QSqlDatabase>
#include <QString>

namespace bilu {

// What a screen needs to know of the edition it serves: which shared connection it
// uses, that connection's SQL dialect, and where its lookup lists live. Screens are
// written once and constructed with an Edition; the "_bd" names are the Standalone one.
class Edition
{
public:
    using Kind = EditionKind;

    explicit Edition(Kind kind) : m_kind(kind) {}
    static Edition network() { return Edition(Kind::Network); }
    static Edition standalone() { return Edition(Kind::Standalone); }
    // The edition of this run: network exactly when LoginType is "1".
    static Edition current();

    Kind kind() const { return m_kind; }
    bool isNetwork() const { return m_kind == Kind::Network; }

    // The shared connection of the edition (GetServerConnection or GetLocalConnection).
    QSqlDatabase connection() const;
    Dialect dialect() const { return Dialect(isNetwork() ? Engine::MariaDb : Engine::Sqlite); }

    // Lookup lists: the network edition reads table zdxx (the user's items and admin's);
    // the standalone edition reads the sections of the user's list file, named by the
    // list's name (DictionaryName).
    bool listsInDatabase() const { return isNetwork(); }
    QString listFile() const; // <user folder>/sys/zdxx.ini

private:
    Kind m_kind;
};

} // namespace bilu
