#pragma once

#include "archive/documents.h"

#include "platform/db/dialect.h"
#include "platform/db/paging.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

namespace bilu {

// What the lending dialog writes of a lending. JYRQ is a QDate or null.
struct Lending
{
    QVariant JYRQ;
    QString XM, XB, ZJMC, ZJHM, LXDH, LXDZ, DWMC, WJJH, WJZH, WJTM, JDR, BZ;
    QVariant WJID; // the id of the lent document's row when it was picked; null otherwise
};

// A stored lending. GHRQ is null until the document came back.
struct StoredLending
{
    qint64 id = 0;
    QString JYBH;
    Lending fields;
    QVariant GHRQ;
    std::optional<QString> GHDJR;
};

// What a lending takes of a picked document: its file number, reference and title; nullopt
// for a null column.
struct PickedDocument
{
    std::optional<QString> GDWJJH, WJZH, WJTH;
};

// What a lending takes of an earlier borrower; nullopt for a null column.
struct EarlierBorrower
{
    std::optional<QString> XM, DWMC, XB, ZJMC, ZJHM, LXDH, LXDZ;
};

// The lending list's filters, as typed: "全部" and blank texts filter nothing. The days
// apply to the return date when `returned` is set, else to the lending date.
struct LendingFilter
{
    QString unit, borrower, fileNumber, reference; // DWMC, XM, WJJH, WJZH, each matched anywhere
    bool returned = false;
    std::optional<QDate> first, last;
};

// The archived-file picker's filters.
struct ArchivedFileFilter
{
    QString unit, title, reference, kind, direction; // SFWDW, WJTH, WJZH, GWZL, LB
    std::optional<QDate> first, last;                // days of SFWRQ
};

// The borrower picker's filters.
struct BorrowerFilter
{
    QString unit, sex, name; // DWMC, XB, XM
};

// The officer's lendings: every load, change, return and delete is of his own rows only.
class LendingStore
{
public:
    LendingStore(QSqlDatabase db, EditionKind edition, QString owner, QString department = QString());

    // The officer's lending with that id (text that is not a whole number names none).
    // Raises DbError.
    std::optional<StoredLending> load(const QString &rowId);
    // The officer's lending with that number. Raises DbError.
    std::optional<StoredLending> loadNumber(const QString &number);

    // The officer's archived document with that id, for a lending.
    std::optional<PickedDocument> archivedDocument(qint64 documentId);
    // The borrower of the officer's lending with that number.
    std::optional<EarlierBorrower> borrower(const QString &number);

    // Registers a new lending under the next number "JY" + the database's date + a
    // three-digit serial of the day, and returns that number. Raises Error when the day's
    // serials are used up and DbError when a statement fails; then nothing is written.
    QString add(const Lending &lending);
    // Writes the lending's columns, the number shown and the change time; the owner, the
    // department and the return stay. Raises Error when the officer has no such lending.
    void change(const QString &rowId, const QString &number, const Lending &lending);
    // Writes the return: its day, its registrar and the change time, nothing else.
    void giveBack(const QString &rowId, const QDate &day, const QString &registrar);
    // Deletes the officer's lending; false when he has none with that id.
    bool remove(const QString &rowId);

    // Whether the document is lent and not back: a lending of its row, or an older lending
    // (made before lendings named their row) of its file number among the officer's.
    bool lentUnreturned(qint64 documentId, const QString &fileNumber);

    // The officer's lendings for the lending list; empty when the last day lies before
    // the first.
    std::optional<PagedQuery> listQuery(const LendingFilter &filter) const;
    // The officer's lendings for the borrower picker.
    PagedQuery borrowerQuery(const BorrowerFilter &filter) const;
    // The officer's archived documents of both directions for the archived-file picker;
    // empty when the last day lies before the first.
    std::optional<PagedQuery> archivedQuery(const ArchivedFileFilter &filter) const;

private:
    std::optional<StoredLending> loadWhere(const QString &condition, const QVariant &value);

    QSqlDatabase m_db;
    SqlStatements m_sql;
    Dialect m_dialect;
    QString m_owner;
    QString m_department;
};

} // namespace bilu
