#pragma once

// Eight officers saving at once: each writer station saves new records of one kind on a
// connection of its own through the record store, as the editor's save does. Shared by
// the concurrency test and the save benchmark.

#include "records/editors/kinddescription.h"
#include "records/editors/recordsnapshot.h"
#include "records/editors/recordstore.h"

#include "core/error.h"
#include "platform/db/connection.h"

#include "support/stations.h"

#include <QSqlDatabase>

#include <atomic>
#include <functional>
#include <memory>

namespace bilu::test {

// A new record of a kind, as an editor would hand it to the save: the person's name and ID
// number where the kind has a person (the record's name otherwise), the rest as a new
// record starts.
inline RecordSnapshot NewRecordSnapshot(const KindDescription &kind, const QString &name, const QString &idNumber,
                                        const QString &content)
{
    RecordSnapshot record;
    const QDateTime moment(QDate(2024, 5, 6), QTime(9, 30));
    const QString nameField = kind.hasPerson ? QStringLiteral("edtXM") : QStringLiteral("edtBLMC");
    const QString idField = kind.hasPerson ? kind.person.idObjectName : QString();
    for (const FieldDescription *f : kind.fields()) {
        if (!f->isStored() || !f->present[EditionKind::Network])
            continue;
        RecordSnapshot::Field field{f->objectName, f->column, QString(), QString(), QDateTime()};
        if (f->control[EditionKind::Network] == FieldDescription::Control::DateTime) {
            field.moment = moment;
            field.stored = moment;
        } else if (f->control[EditionKind::Network] == FieldDescription::Control::Date) {
            field.moment = moment;
            field.stored = moment.date();
        } else if (f->objectName == nameField) {
            field.stored = name;
        } else if (f->objectName == idField) {
            field.stored = idNumber;
        } else {
            field.stored = f->newRecordText.isEmpty() ? f->initialText : f->newRecordText;
        }
        field.text = field.stored.toString();
        record.fields << field;
    }
    record.content = content;
    return record;
}

struct ConcurrentSaves
{
    int saved = 0;
    QStringList errors;
    double seconds = 0;
};

// One writer's way of saving a record for a department, made on the writer's own
// connection.
using SaveRecord = std::function<void(const RecordSnapshot &, const QString &deptNo)>;
using SaverFactory = std::function<SaveRecord(const QSqlDatabase &)>;

// The program's save: the record store, as the editor's save runs it.
inline SaverFactory StoreSaver(const KindDescription &kind)
{
    return [&kind](const QSqlDatabase &db) -> SaveRecord {
        auto store = std::make_shared<RecordStore>(kind, db, EditionKind::Network);
        return [store](const RecordSnapshot &record, const QString &deptNo) {
            store->save(record, SaveContext{QStringLiteral("admin"), deptNo, QString()});
        };
    };
}

// Runs `writers` threads each saving `perWriter` new records of the kind (each of a new
// person, where the kind has one) for department deptNo, by the store unless another
// saver is given.
inline ConcurrentSaves RunConcurrentSaves(const KindDescription &kind, const ServerAddress &address, int writers,
                                          int perWriter, const QString &deptNo = QStringLiteral("3201"),
                                          const SaverFactory &saver = {})
{
    std::atomic<int> saved{0};
    const SaverFactory makeSaver = saver ? saver : StoreSaver(kind);
    const StationsRun run = RunStations(address, writers, [&](int w, const QSqlDatabase &db) -> StationWork {
        SaveRecord save = makeSaver(db);
        if (!save)
            return {};
        return [&kind, &saved, &deptNo, perWriter, w, save](const StationReport &report) {
            for (int i = 0; i < perWriter; ++i) {
                const QString id = QStringLiteral("W%1D%2N%3").arg(w).arg(deptNo).arg(i, 5, 10, QLatin1Char('0'));
                try {
                    save(NewRecordSnapshot(kind, QStringLiteral("张%1").arg(id), id, QStringLiteral("问：%1？\n答：是。").arg(id)),
                         deptNo);
                    ++saved;
                } catch (const Error &e) {
                    report(e.message());
                }
            }
        };
    });
    return {saved, run.errors, run.seconds};
}

} // namespace bilu::test
