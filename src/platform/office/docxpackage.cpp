/*
 * Reads a .docx (a zip) into an ordered list of named entries held in memory, and writes such a
 * list back out as zip bytes, with libzip working on memory buffers in both directions. Each entry
 * is checked before it is kept: it must be unencrypted, and neither its unpacked size nor the
 * running total may pass MaxUnpackedBytes. Between reading and writing, callers look up and
 * replace entries by their exact name. Writing adds the entries in list order, deflating files
 * anew and creating names that end in "/" as directories.
 */
#include "platform/office/docxpackage.h"

#include "core/librarytext.h"
#include "platform/office/officeerror.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace bilu::office {
namespace {

// libzip's message for a zip_error_t, used on the paths where there is no archive yet to ask for
// its error.
QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Deleter for the read-only archive: discarding closes it without writing anything back.
struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// Deleter for the memory source in toBytes; each call drops one reference.
struct SourceFree
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};

} // namespace

DocxPackage DocxPackage::fromBytes(const QByteArray &bytes, const QString &source)
{
    // What the officer reads names the file; the zip library's words go to the log.
    auto fail = [&source](const QString &why) {
        return WithLibraryText(OfficeError(QStringLiteral("%1：不是有效的Word文档（.docx），或已损坏").arg(source)), why);
    };

    zip_error_t error;
    zip_error_init(&error);
    // The source reads the caller's bytes in place (freep 0, so libzip frees nothing), so `bytes`
    // must outlive the archive, which is discarded when this function returns.
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!src) {
        const QString why = zipErrorText(&error);
        zip_error_fini(&error);
        throw fail(why);
    }
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening, so a damaged
    // package fails here rather than partway through reading.
    Archive archive(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        // When the open fails the source still belongs to this code and is freed here; on success
        // the archive owns it.
        zip_source_free(src);
        const QString why = zipErrorText(&error);
        zip_error_fini(&error);
        throw fail(why);
    }
    zip_error_fini(&error);

    DocxPackage package;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    qint64 total = 0;
    // Entries are kept in index order, which toBytes writes back unchanged.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0)
            throw fail(QString::fromUtf8(zip_strerror(archive.get())));
        const QString name = QString::fromUtf8(st.name);
        if (st.encryption_method != ZIP_EM_NONE)
            throw OfficeError(QStringLiteral("%1：内容已加密，无法读取").arg(source));
        // Example: with the limit at 256 MiB, entries of 200 MiB and 100 MiB each pass the
        // per-entry test, but the total reaches 300 MiB at the second entry and the read stops
        // there.
        total += qint64(st.size);
        if (qint64(st.size) > MaxUnpackedBytes || total > MaxUnpackedBytes)
            throw OfficeError(QStringLiteral("%1：解压后超过%2MB，无法读取").arg(source).arg(MaxUnpackedBytes / (1024 * 1024)));
        Entry entry;
        entry.name = name;
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        // Names ending in "/" are directories: they keep their name and time but get no bytes.
        if (!name.endsWith(QLatin1Char('/'))) {
            std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
            if (!file)
                throw fail(QString::fromUtf8(zip_strerror(archive.get())));
            // The buffer is sized from the recorded size up front, and the loop fills it with as
            // many reads as libzip needs; a read that returns 0 before the recorded size is
            // reached counts as a damaged entry, rather than leaving zeros at the end.
            entry.bytes.resize(qsizetype(st.size));
            qint64 done = 0;
            while (done < qint64(st.size)) {
                const zip_int64_t n = zip_fread(file.get(), entry.bytes.data() + done, zip_uint64_t(st.size - done));
                if (n < 0)
                    throw fail(QString::fromUtf8(zip_file_strerror(file.get())));
                if (n == 0)
                    throw fail(QStringLiteral("the entry %1 ends early").arg(name));
                done += n;
            }
        }
        package.m_entries.append(std::move(entry));
    }
    return package;
}

DocxPackage DocxPackage::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WithLibraryText(OfficeError(QStringLiteral("%1：无法读取文件").arg(path)), file.errorString());
    // The file's own size is checked against the same limit before anything is loaded, so a file
    // over 256 MiB is refused without being read.
    if (file.size() > MaxUnpackedBytes)
        throw OfficeError(QStringLiteral("%1：文件超过%2MB，无法读取").arg(path).arg(MaxUnpackedBytes / (1024 * 1024)));
    return fromBytes(file.readAll(), path);
}

// A linear scan by exact, case-sensitive name.
bool DocxPackage::contains(const QString &name) const
{
    for (const Entry &e : m_entries) {
        if (e.name == name)
            return true;
    }
    return false;
}

// An existing empty entry also gives empty bytes; contains tells it apart from a missing one.
QByteArray DocxPackage::entry(const QString &name) const
{
    for (const Entry &e : m_entries) {
        if (e.name == name)
            return e.bytes;
    }
    return {};
}

// An existing entry keeps its place and keeps its time unless a valid one is given; a new entry
// goes to the end, and an invalid time makes toBytes stamp it with the time of writing.
void DocxPackage::setEntry(const QString &name, const QByteArray &bytes, const QDateTime &modified)
{
    for (Entry &e : m_entries) {
        if (e.name == name) {
            e.bytes = bytes;
            if (modified.isValid())
                e.modified = modified;
            return;
        }
    }
    m_entries.append({name, bytes, modified});
}

QByteArray DocxPackage::toBytes() const
{
    auto fail = [](const QString &why) { return WithLibraryText(OfficeError(QStringLiteral("无法生成Word文档")), why); };

    zip_error_t error;
    zip_error_init(&error);
    // An empty memory source that the archive writes into.
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        const QString why = zipErrorText(&error);
        zip_error_fini(&error);
        throw fail(why);
    }
    // The archive takes a reference of its own and drops it when closed; ours keeps the
    // written bytes readable afterwards.
    zip_source_keep(buffer.get());
    zip_t *archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        // Drops the reference added by zip_source_keep; the unique_ptr drops the last one on the
        // way out.
        zip_source_free(buffer.get());
        const QString why = zipErrorText(&error);
        zip_error_fini(&error);
        throw fail(why);
    }
    zip_error_fini(&error);

    // The time is taken once for the whole call, so every entry without a time gets the same
    // stamp.
    const time_t now = time(nullptr);
    for (const Entry &e : m_entries) {
        const QByteArray name = e.name.toUtf8();
        zip_int64_t index = -1;
        if (e.name.endsWith(QLatin1Char('/'))) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The bytes stay alive in the entry until the archive is closed below.
            zip_source_t *data = zip_source_buffer(archive, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
            if (!data) {
                const QString why = QString::fromUtf8(zip_strerror(archive));
                zip_discard(archive);
                throw fail(why);
            }
            index = zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8);
            // When the add fails, the data source still belongs to this code and is freed; each
            // added file is set to deflate at level 6.
            if (index < 0)
                zip_source_free(data);
            else
                zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
        }
        if (index < 0) {
            const QString why = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            throw fail(why);
        }
        zip_file_set_mtime(archive, zip_uint64_t(index), e.modified.isValid() ? time_t(e.modified.toSecsSinceEpoch()) : now, 0);
    }
    // zip_close writes the whole archive into the buffer, and only then are the bytes there; if it
    // fails the archive stays open and is discarded.
    if (zip_close(archive) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        throw fail(why);
    }

    // The buffer is read back as a source, in 64 KiB chunks, until a read returns 0.
    if (zip_source_open(buffer.get()) != 0)
        throw fail(zipErrorText(zip_source_error(buffer.get())));
    QByteArray out;
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(buffer.get(), chunk, sizeof chunk);
        if (n < 0) {
            const QString why = zipErrorText(zip_source_error(buffer.get()));
            zip_source_close(buffer.get());
            throw fail(why);
        }
        if (n == 0)
            break;
        out.append(chunk, qsizetype(n));
    }
    zip_source_close(buffer.get());
    return out;
}

} // namespace bilu::office
