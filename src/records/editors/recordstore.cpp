/*
 * Reads one kind's records by numeric id and saves them. save hands saveOnce to RunDrawingNumbers,
 * which runs it again when a drawn number collides. saveOnce reads the database date, opens a
 * transaction, locks the person's ID check, then updates or inserts the record and writes the
 * person register before it commits. saveOnce sets drewNumber when it draws a number, for
 * RunDrawingNumbers to read.
 */
#include "records/editors/recordstore.h"

#include "platform/db/serialnumber.h"
#include "records/editors/kinddescription.h"
#include "records/editors/personregister.h"
#include "records/editors/recordsnapshot.h"

#include "platform/db/sql.h"
#include "platform/db/transaction.h"

namespace bilu {

RecordStore::RecordStore(const KindDescription &kind, QSqlDatabase db, EditionKind edition)
    : m_kind(kind), m_db(db), m_sql(db), m_edition(edition),
      m_dialect(edition == EditionKind::Network ? Engine::MariaDb : Engine::Sqlite)
{
}

QString RecordStore::storedText(const QString &editorText)
{
    QString text = editorText;
    // Turning CR LF into LF first keeps existing pairs from becoming CR CR LF: "a\r\nb\nc" becomes
    // "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString RecordStore::editorText(const QString &storedText)
{
    QString text = storedText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A lone CR left after the first pass also ends a line, so "a\rb" reads as two lines.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::optional<QSqlRecord> RecordStore::fetch(const QString &id) const
{
    bool ok = false;
    // Trimmed, so " 42 " finds row 42; text that is not a number returns none without a query.
    const qlonglong rowId = id.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return m_sql.selectRow(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(m_kind.table), {rowId});
}

QString RecordStore::numberSeries(const QString &deptNo, const QString &today) const
{
    // The edition picks the kind letters; department and date follow, so each department has its
    // own series for each day.
    return m_kind.numberPrefix[m_edition] + deptNo + today;
}

SaveResult RecordStore::save(const RecordSnapshot &record, const SaveContext &context) const
{
    // Without this check, an edit-mode record with no number would insert a new record instead of
    // updating.
    if (record.editingNumber.isEmpty() && record.openMode == QLatin1String("1"))
        throw Error(QStringLiteral("要修改的笔录没有编号，未能保存"));
    SaveResult result;
    RunDrawingNumbers(m_sql, m_dialect, [&](bool &drewNumber) { result = saveOnce(record, context, drewNumber); });
    return result;
}

SaveResult RecordStore::saveOnce(const RecordSnapshot &record, const SaveContext &context, bool &drewNumber) const
{
    SaveResult result;
    // What needs no lock comes first, so that the number series are held (from their
    // draw to the commit) only for the writes.
    const QString today = DatabaseToday(m_sql, m_dialect);
    Transaction transaction(m_db);
    const PersonRegister people(m_sql, m_edition);
    // The register is touched only when the kind has a person and keeps() accepts this record.
    const bool registers = m_kind.hasPerson && PersonRegister::keeps(m_kind.person, record);
    if (registers)
        people.lockIdCheck(m_kind.person, record);
    const QString person = registers ? people.personOf(m_kind.person, record, record.personNumber) : QString();

    // An update writes what the first save wrote, less the columns the insert alone writes.
    const bool update = !record.editingNumber.isEmpty();
    QStringList columns;
    QVariantList values;
    for (const FieldDescription *f : m_kind.fields()) {
        const RecordSnapshot::Field *field = record.field(f->objectName);
        // Skips fields that are not stored, fields missing from the snapshot, and, on update,
        // fields marked Never.
        if (!f->isStored() || !field || (update && f->update == FieldDescription::Update::Never))
            continue;
        columns << f->column;
        // On insert, a KindName field stores the kind's name, not its shown text.
        values << (!update && f->insert == FieldDescription::Insert::KindName ? QVariant(m_kind.kindName) : field->stored);
    }
    const QString content = storedText(record.storedContent());
    // A value other than 0 and 1 (written elsewhere) is kept as it was stored.
    const int enciphered = record.enciphered;

    if (update) {
        QStringList assignments;
        for (const QString &c : std::as_const(columns))
            assignments << c + QStringLiteral("=?");
        // Order follows the placeholders: the column values, then THNR and SFJM, then BLBH and
        // YHBH of the WHERE clause.
        values << content << enciphered << record.editingNumber << context.userNo;
        const int rows = m_sql.execCount(QStringLiteral("UPDATE %1 SET %2,THNR=?,SFJM=? WHERE BLBH=? AND YHBH=?")
                                       .arg(m_kind.table, assignments.join(u',')),
                                   values);
        // A number that is not there and a row of another owner both update zero rows and give
        // this one error.
        if (rows == 0)
            throw Error(QStringLiteral("笔录%1不存在或不属于当前用户，未能保存").arg(record.editingNumber));
        result.number = record.editingNumber;
    } else {
        // Set before the draw, so the retry sees the flag even when the draw or the insert throws.
        drewNumber = true;
        result.number = DrawSeriesNumber(m_sql, m_dialect, m_kind.table, QStringLiteral("BLBH"),
                                         numberSeries(context.deptNo, today), m_kind.serialWidth[m_edition]);
        values << result.number << context.userNo << context.deptNo << content << enciphered;
        // Each "?," opens a placeholder that the literal "?,?,?,?,?" continues; two columns give
        // seven placeholders for seven values. CJSJ takes the dialect's current time.
        m_sql.execCount(QStringLiteral("INSERT INTO %1(%2,BLBH,YHBH,BMBH,THNR,SFJM,CJSJ) VALUES(%3?,?,?,?,?,%4)")
                    .arg(m_kind.table, columns.join(u','), QStringLiteral("?,").repeated(columns.size()),
                         m_dialect.now()),
                values);
        result.inserted = true;
    }

    // A person the register does not keep stays bound as it was.
    result.personNumber = record.personNumber;
    if (registers) {
        // The register can also draw a person number, so it sets the same flag.
        result.personNumber =
            people.write(m_kind.person, record, person,
                         PersonRegister::numberSeries(m_edition, context.deptNo, context.adminNo, today), context.userNo,
                         &drewNumber);
    }
    // The record and its person are committed together, only after every step has succeeded.
    transaction.commit();
    return result;
}

} // namespace bilu
