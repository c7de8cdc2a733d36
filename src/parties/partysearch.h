#pragma once

#include "platform/db/dialect.h"

#include <QString>
#include <QVariantList>

namespace bilu {

// A search statement with its values.
struct BoundSql
{
    QString sql;
    QVariantList values;
};

// What the person picker searches for. A text term counts when it is not blank, and then
// matches as typed (blanks included); the type counts unless it is blank or "全部".
struct PersonCriteria
{
    QString name;
    QString idNumber;
    QString employer;
    QString type;
    int rowLimit = 20;
};

// The newest persons (by id) matching every term, at most rowLimit rows.
BoundSql PersonSearchSql(const Dialect &dialect, const PersonCriteria &criteria);

// What an enterprise search looks for, with the same rules; industry and level count
// unless blank or "全部".
struct EnterpriseCriteria
{
    QString name;
    QString legalPerson;
    QString industry;
    QString level;
    int rowLimit = 20;
};

// The newest enterprises (by id) matching every term, at most rowLimit rows.
BoundSql EnterpriseSearchSql(const Dialect &dialect, const EnterpriseCriteria &criteria);

} // namespace bilu
