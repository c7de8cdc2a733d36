#include "records/lists/listexports.h"

#include <QHash>

namespace bilu {
namespace {

struct Plugged
{
    QHash<QString, RecordWriter> writers;
    RecordImporter importer;
    bool pauses = true;
};

Plugged &plugged()
{
    static Plugged p;
    return p;
}

} // namespace

void RegisterRecordWriter(const QString &exportId, RecordWriter writer)
{
    plugged().writers.insert(exportId, std::move(writer));
}

void UnregisterRecordWriter(const QString &exportId)
{
    plugged().writers.remove(exportId);
}

bool IsRecordWriterRegistered(const QString &exportId)
{
    return plugged().writers.contains(exportId);
}

RecordWriter RecordWriterFor(const QString &exportId)
{
    return plugged().writers.value(exportId);
}

void RegisterRecordImporter(RecordImporter importer)
{
    plugged().importer = std::move(importer);
}

bool IsRecordImporterRegistered()
{
    return bool(plugged().importer);
}

RecordImporter RecordImporterFor()
{
    return plugged().importer;
}

void SetExportPauses(bool enabled)
{
    plugged().pauses = enabled;
}

bool ExportPausesEnabled()
{
    return plugged().pauses;
}

} // namespace bilu
