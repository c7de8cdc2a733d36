#pragma once

#include "platform/db/dialect.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace bilu {

struct KindDescription;
class RecordSnapshot;

// Who saves: the owner of a new record and the number series it takes.
struct SaveContext
{
    QString userNo;  // CurrentUserNo: owner of a new record, and of every row it may update
    QString deptNo;  // CurrentDeptNo
    QString adminNo; // UnitInfo.AdminNo: the standalone person number series
};

struct SaveResult
{
    QString number;       // BLBH of the record written
    QString personNumber; // RYBH of the person written, or the one still bound when none
                          // was; empty for a kind without a person
    bool inserted = false;
};

// Reading and writing the records of one kind in one edition's database.
class RecordStore
{
public:
    RecordStore(const KindDescription &kind, QSqlDatabase db, EditionKind edition);

    // The row with that id; none when the id is not a number or names no row.
    std::optional<QSqlRecord> fetch(const QString &id) const;

    // Writes a record in one transaction. A record with a number updates its row (only a
    // row of the saving owner; columns the insert alone writes stay); one without inserts a
    // new row under the next number, with its content. The person fields then go into the
    // person register, where the kind keeps its person (PersonRegister::keeps). Nothing is kept
    // when a step fails: raises Error (DbError for the database) and leaves the database
    // as it was. A number drawn by another workstation meanwhile is drawn again.
    SaveResult save(const RecordSnapshot &record, const SaveContext &context) const;

    // The record number series of a department: kind letters, department and the
    // database's date "yyyyMMdd".
    QString numberSeries(const QString &deptNo, const QString &today) const;

    // The conversation as stored (lines joined by CR LF) and as an editor holds it.
    static QString storedText(const QString &editorText);
    static QString editorText(const QString &storedText);

private:
    SaveResult saveOnce(const RecordSnapshot &record, const SaveContext &context, bool &drewNumber) const;

    const KindDescription &m_kind;
    QSqlDatabase m_db;
    mutable SqlStatements m_sql;
    EditionKind m_edition;
    Dialect m_dialect;
};

} // namespace bilu
