/*
 * Keeps the process-wide registry that the record lists consult: writers and their optional
 * extension functions keyed by export id, one importer, and the pause switch. Registering an id
 * again replaces both its writer and its extension, because QHash::insert overwrites.
 * Unregistering drops both, so the two hashes always hold the same ids.
 */
#include "records/lists/listexports.h"

#include <QHash>

namespace bilu {
namespace {

struct Plugged
{
    QHash<QString, RecordWriter> writers;
    QHash<QString, std::function<QString()>> extensions;
    RecordImporter importer;
    bool pauses = true;
};

// Built on the first call, so registrations made from other translation units before main still
// find it constructed.
Plugged &plugged()
{
    static Plugged p;
    return p;
}

} // namespace

void RegisterRecordWriter(const QString &exportId, RecordWriter writer, std::function<QString()> extension)
{
    plugged().writers.insert(exportId, std::move(writer));
    plugged().extensions.insert(exportId, std::move(extension));
}

void UnregisterRecordWriter(const QString &exportId)
{
    plugged().writers.remove(exportId);
    plugged().extensions.remove(exportId);
}

QString RecordWriterExtension(const QString &exportId, const QString &fallback)
{
    // A missing id, or one registered without an extension, yields an empty std::function, which
    // tests false and so gives the fallback.
    const std::function<QString()> extension = plugged().extensions.value(exportId);
    return extension ? extension() : fallback;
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
