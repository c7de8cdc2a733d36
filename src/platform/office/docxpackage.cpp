#include "platform/office/docxpackage.h"

#include "core/lazylibrary.h"
#include "core/librarytext.h"
#include "platform/office/officeerror.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace bilu::office {
namespace {

// libzip's functions, from the library opened when a .docx is first read or written: it
// loads libcrypto and compression libraries that the start does not need.
struct Zip
{
    decltype(&zip_close) close = nullptr;
    decltype(&zip_dir_add) dir_add = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_error_fini) error_fini = nullptr;
    decltype(&zip_error_init) error_init = nullptr;
    decltype(&zip_error_strerror) error_strerror = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_file_add) file_add = nullptr;
    decltype(&zip_file_set_mtime) file_set_mtime = nullptr;
    decltype(&zip_file_strerror) file_strerror = nullptr;
    decltype(&zip_fopen_index) fopen_index = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_get_num_entries) get_num_entries = nullptr;
    decltype(&zip_open_from_source) open_from_source = nullptr;
    decltype(&zip_set_file_compression) set_file_compression = nullptr;
    decltype(&zip_source_buffer) source_buffer = nullptr;
    decltype(&zip_source_buffer_create) source_buffer_create = nullptr;
    decltype(&zip_source_close) source_close = nullptr;
    decltype(&zip_source_error) source_error = nullptr;
    decltype(&zip_source_free) source_free = nullptr;
    decltype(&zip_source_keep) source_keep = nullptr;
    decltype(&zip_source_open) source_open = nullptr;
    decltype(&zip_source_read) source_read = nullptr;
    decltype(&zip_stat_index) stat_index = nullptr;
    decltype(&zip_stat_init) stat_init = nullptr;
    decltype(&zip_strerror) strerror = nullptr;
};

const Zip &libZip()
{
    static const LazyApi<Zip> api("libzip.so.4", [](LazyLibrary &lib, Zip &z) {
        return lib.bind(z.close, "zip_close") && lib.bind(z.dir_add, "zip_dir_add")
               && lib.bind(z.discard, "zip_discard") && lib.bind(z.error_fini, "zip_error_fini")
               && lib.bind(z.error_init, "zip_error_init") && lib.bind(z.error_strerror, "zip_error_strerror")
               && lib.bind(z.fclose, "zip_fclose") && lib.bind(z.file_add, "zip_file_add")
               && lib.bind(z.file_set_mtime, "zip_file_set_mtime") && lib.bind(z.file_strerror, "zip_file_strerror")
               && lib.bind(z.fopen_index, "zip_fopen_index") && lib.bind(z.fread, "zip_fread")
               && lib.bind(z.get_num_entries, "zip_get_num_entries")
               && lib.bind(z.open_from_source, "zip_open_from_source")
               && lib.bind(z.set_file_compression, "zip_set_file_compression")
               && lib.bind(z.source_buffer, "zip_source_buffer")
               && lib.bind(z.source_buffer_create, "zip_source_buffer_create")
               && lib.bind(z.source_close, "zip_source_close") && lib.bind(z.source_error, "zip_source_error")
               && lib.bind(z.source_free, "zip_source_free") && lib.bind(z.source_keep, "zip_source_keep")
               && lib.bind(z.source_open, "zip_source_open") && lib.bind(z.source_read, "zip_source_read")
               && lib.bind(z.stat_index, "zip_stat_index") && lib.bind(z.stat_init, "zip_stat_init")
               && lib.bind(z.strerror, "zip_strerror");
    });
    return api.get([] { return OfficeError(QStringLiteral("无法处理Word文档（.docx）：压缩组件libzip无法加载")); });
}

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(libZip().error_strerror(error));
}

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { libZip().discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser
{
    void operator()(zip_file_t *file) const { libZip().fclose(file); }
};

struct SourceFree
{
    void operator()(zip_source_t *source) const { libZip().source_free(source); }
};

} // namespace

DocxPackage DocxPackage::fromBytes(const QByteArray &bytes, const QString &source)
{
    // What the officer reads names the file; the zip library's words go to the log.
    auto fail = [&source](const QString &why) {
        return WithLibraryText(OfficeError(QStringLiteral("%1：不是有效的Word文档（.docx），或已损坏").arg(source)), why);
    };

    const Zip &z = libZip();
    zip_error_t error;
    z.error_init(&error);
    zip_source_t *src = z.source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!src) {
        const QString why = zipErrorText(&error);
        z.error_fini(&error);
        throw fail(why);
    }
    Archive archive(z.open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        z.source_free(src);
        const QString why = zipErrorText(&error);
        z.error_fini(&error);
        throw fail(why);
    }
    z.error_fini(&error);

    DocxPackage package;
    const zip_int64_t count = z.get_num_entries(archive.get(), 0);
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        z.stat_init(&st);
        if (z.stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0)
            throw fail(QString::fromUtf8(z.strerror(archive.get())));
        const QString name = QString::fromUtf8(st.name);
        if (st.encryption_method != ZIP_EM_NONE)
            throw OfficeError(QStringLiteral("%1：内容已加密，无法读取").arg(source));
        total += qint64(st.size);
        if (qint64(st.size) > MaxUnpackedBytes || total > MaxUnpackedBytes)
            throw OfficeError(QStringLiteral("%1：解压后超过%2MB，无法读取").arg(source).arg(MaxUnpackedBytes / (1024 * 1024)));
        Entry entry;
        entry.name = name;
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        if (!name.endsWith(QLatin1Char('/'))) {
            std::unique_ptr<zip_file_t, FileCloser> file(z.fopen_index(archive.get(), zip_uint64_t(i), 0));
            if (!file)
                throw fail(QString::fromUtf8(z.strerror(archive.get())));
            entry.bytes.resize(qsizetype(st.size));
            qint64 done = 0;
            while (done < qint64(st.size)) {
                const zip_int64_t n = z.fread(file.get(), entry.bytes.data() + done, zip_uint64_t(st.size - done));
                if (n < 0)
                    throw fail(QString::fromUtf8(z.file_strerror(file.get())));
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
    if (file.size() > MaxUnpackedBytes)
        throw OfficeError(QStringLiteral("%1：文件超过%2MB，无法读取").arg(path).arg(MaxUnpackedBytes / (1024 * 1024)));
    return fromBytes(file.readAll(), path);
}

bool DocxPackage::contains(const QString &name) const
{
    for (const Entry &e : m_entries) {
        if (e.name == name)
            return true;
    }
    return false;
}

QByteArray DocxPackage::entry(const QString &name) const
{
    for (const Entry &e : m_entries) {
        if (e.name == name)
            return e.bytes;
    }
    return {};
}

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

    const Zip &z = libZip();
    zip_error_t error;
    z.error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(z.source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        const QString why = zipErrorText(&error);
        z.error_fini(&error);
        throw fail(why);
    }
    // The archive takes a reference of its own and drops it when closed; ours keeps the
    // written bytes readable afterwards.
    z.source_keep(buffer.get());
    zip_t *archive = z.open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        z.source_free(buffer.get());
        const QString why = zipErrorText(&error);
        z.error_fini(&error);
        throw fail(why);
    }
    z.error_fini(&error);

    const time_t now = time(nullptr);
    for (const Entry &e : m_entries) {
        const QByteArray name = e.name.toUtf8();
        zip_int64_t index = -1;
        if (e.name.endsWith(QLatin1Char('/'))) {
            index = z.dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The bytes stay alive in the entry until the archive is closed below.
            zip_source_t *data = z.source_buffer(archive, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
            if (!data) {
                const QString why = QString::fromUtf8(z.strerror(archive));
                z.discard(archive);
                throw fail(why);
            }
            index = z.file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8);
            if (index < 0)
                z.source_free(data);
            else
                z.set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
        }
        if (index < 0) {
            const QString why = QString::fromUtf8(z.strerror(archive));
            z.discard(archive);
            throw fail(why);
        }
        z.file_set_mtime(archive, zip_uint64_t(index), e.modified.isValid() ? time_t(e.modified.toSecsSinceEpoch()) : now, 0);
    }
    if (z.close(archive) != 0) {
        const QString why = QString::fromUtf8(z.strerror(archive));
        z.discard(archive);
        throw fail(why);
    }

    if (z.source_open(buffer.get()) != 0)
        throw fail(zipErrorText(z.source_error(buffer.get())));
    QByteArray out;
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = z.source_read(buffer.get(), chunk, sizeof chunk);
        if (n < 0) {
            const QString why = zipErrorText(z.source_error(buffer.get()));
            z.source_close(buffer.get());
            throw fail(why);
        }
        if (n == 0)
            break;
        out.append(chunk, qsizetype(n));
    }
    z.source_close(buffer.get());
    return out;
}

} // namespace bilu::office
