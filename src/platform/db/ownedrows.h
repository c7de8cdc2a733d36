#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace bilu {

// The owner rule of the shared tables that carry an owner column YHBH and a public flag
// SFGK (question and document templates, laws): a user sees his own rows, the
// administrator's and the public ones; the administrator changes every row, anybody else
// only his own. The owner goes into the statement itself, so a change by anybody else
// touches no row whatever the screen let through.

bool IsAdministrator(const QString &user);
bool MayChangeRow(const QString &user, const QString &owner);

// Appends the visibility condition on the columns of `alias` ("a." or empty) for anybody
// but the administrator.
void RestrictToVisible(QString &sql, QVariantList &values, const QString &user, const QString &alias);

// "UPDATE <table> SET <assignments> WHERE <keyColumn> = ?" under the owner rule, within the
// caller's transaction; the number of rows it matched. Table and column names are the
// program's own; values are parameters.
int UpdateOwnedRow(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QString &assignments,
                   QVariantList values, const QVariant &key, const QString &user);

// Deletes the row of a key under the owner rule, in its own transaction; whether a row went.
bool DeleteOwnedRow(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
                    const QString &user);

} // namespace bilu
