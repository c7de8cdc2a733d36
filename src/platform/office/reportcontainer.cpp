/*
 * Packs a Word document into the stored report container and takes it out again. WrapDocument
 * builds an OLE compound file and puts the 12-byte header in front of it. For a .doc the compound
 * file is the .doc itself, with a root class filled in; for a .docx, libgsf builds a new compound
 * file around it. UnwrapDocument checks that header and inspects the root entry by hand. It then
 * opens the compound file with libgsf and chooses the format by which stream the file holds. Each
 * libgsf path calls initGsf first, and each libgsf object sits in a GsfPtr, so it is released on
 * every exit, exceptions included.
 */
#include "platform/office/reportcontainer.h"

#include "core/librarytext.h"

#include <QtEndian>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace bilu::office {
namespace {

// Only its 4 characters are written, because WrapDocument copies exactly 4 bytes and leaves out
// the array's terminating zero.
constexpr char Signature[] = "BDOC";
// The signature, the aspect and the data length take four bytes each, so the length sits at offset
// 8.
constexpr int HeaderSize = 12;
constexpr quint32 ContentAspect = 1;
// 256 MiB: a cap on any stream read from a stored compound file, whatever size its directory
// claims.
constexpr qint64 MaxStreamBytes = qint64(256) * 1024 * 1024;

// Class ids as a compound file stores them (the first three fields little-endian).
// Word 97 document {00020906-0000-0000-C000-000000000046}.
const quint8 Word97Class[16] = {0x06, 0x09, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// Word 2007 document {F4754C9B-64F5-4B40-8AF4-679732AC0607}.
const quint8 Word2007Class[16] = {0x9B, 0x4C, 0x75, 0xF4, 0xF5, 0x64, 0x40, 0x4B,
                                  0x8A, 0xF4, 0x67, 0x97, 0x32, 0xAC, 0x06, 0x07};

const QByteArray CompoundSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");

// gsf_init runs once, on the first call, through the initialiser of a function-local static, which
// C++ runs exactly once.
void initGsf()
{
    static const bool done = [] {
        gsf_init();
        return true;
    }();
    (void)done;
}

// Deleter for GsfPtr. It skips null, so the result of a failed libgsf constructor can be wrapped
// before it is checked.
struct Unref
{
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <class T>
using GsfPtr = std::unique_ptr<T, Unref>;

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// A length-prefixed ANSI string with its terminating zero.
void appendAnsi(QByteArray &out, const char *text)
{
    const QByteArray s(text);
    // The length counts the terminating zero: "MSWordDoc" has 9 characters and is written as
    // length 10, followed by 10 bytes.
    appendLe32(out, quint32(s.size() + 1));
    out.append(s);
    out.append('\0');
}

// The "\1CompObj" stream of an embedded Word 2007 document: the header with the class,
// the user type, the clipboard format and the program id.
QByteArray compObj()
{
    QByteArray out;
    appendLe32(out, 0xFFFE0001);
    appendLe32(out, 0x00000A03);
    appendLe32(out, 0xFFFFFFFF);
    // The same Word 2007 class that packageCompoundFile sets on the root entry.
    out.append(reinterpret_cast<const char *>(Word2007Class), 16);
    appendAnsi(out, "Microsoft Word Document");
    appendAnsi(out, "MSWordDoc");
    appendAnsi(out, "Word.Document.12");
    appendLe32(out, 0x71B239F4); // the Unicode part follows, empty
    appendLe32(out, 0);
    appendLe32(out, 0);
    appendLe32(out, 0);
    return out;
}

void writeChild(GsfOutfile *outfile, const char *name, const QByteArray &bytes)
{
    // FALSE makes the child a stream, not a storage. A null child, a failed write or a failed
    // close each raise OfficeError, with the stream's name as library text.
    GsfPtr<GsfOutput> child(gsf_outfile_new_child(outfile, name, FALSE));
    if (!child || !gsf_output_write(child.get(), gsize(bytes.size()), reinterpret_cast<const guint8 *>(bytes.constData()))
        || !gsf_output_close(child.get()))
        throw WithLibraryText(OfficeError(QStringLiteral("无法保存文书")), QStringLiteral("cannot write the stream %1").arg(QString::fromLatin1(name)));
}

// A compound file with the .docx in its "Package" stream.
QByteArray packageCompoundFile(const QByteArray &docx)
{
    initGsf();
    // Everything written to ole lands in this memory sink. The inner block closes ole before the
    // sink's bytes are taken.
    GsfPtr<GsfOutput> sink(gsf_output_memory_new());
    {
        GsfPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
        if (!ole)
            throw OfficeError(QStringLiteral("无法保存文书"));
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), Word2007Class);
        writeChild(ole.get(), "\001CompObj", compObj());
        writeChild(ole.get(), "Package", docx);
        if (!gsf_output_close(GSF_OUTPUT(ole.get())))
            throw OfficeError(QStringLiteral("无法保存文书"));
    }
    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8 *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    // The bytes are copied here, before sink is released at the end of the function.
    return QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size));
}

// The .doc with its root entry's class set to Word 97's when it has none. The root entry
// is the first entry of the first directory sector.
QByteArray withRootClass(QByteArray doc)
{
    // doc is a copy, so the caller's bytes stay untouched. Under 512 bytes there is no full header
    // to read the fields below from.
    if (!IsCompoundFile(doc) || doc.size() < 512)
        throw OfficeError(QStringLiteral("文书不是有效的Word文档（.doc），或已损坏"));
    const auto *header = reinterpret_cast<const uchar *>(doc.constData());
    // The sector size is stored as a power of two. Only 9 (512 bytes) and 12 (4096 bytes) are
    // accepted.
    const quint16 shift = qFromLittleEndian<quint16>(header + 0x1E);
    const quint32 firstDirectorySector = qFromLittleEndian<quint32>(header + 0x30);
    if ((shift != 9 && shift != 12) || firstDirectorySector >= 0xFFFFFFFA)
        throw OfficeError(QStringLiteral("文书不是有效的Word文档（.doc），或已损坏"));
    // The header takes the first sector, so directory sector s starts at (s + 1) << shift, and the
    // root entry's class lies 0x50 bytes in. For example, shift 9 and sector 0 give 512 + 80 =
    // 592.
    const qint64 classAt = ((qint64(firstDirectorySector) + 1) << shift) + 0x50;
    if (classAt + 16 > doc.size())
        throw OfficeError(QStringLiteral("文书不是有效的Word文档（.doc），或已损坏"));
    // Only an all-zero class is replaced. A .doc that already names a class keeps it.
    if (doc.mid(classAt, 16).count('\0') == 16)
        doc.replace(classAt, 16, QByteArray(reinterpret_cast<const char *>(Word97Class), 16));
    return doc;
}

// Returns nullopt when no stream has that name. A size below zero, above limit or above
// MaxStreamBytes raises before any buffer is allocated. An empty stream is returned without a read
// call.
std::optional<QByteArray> readStream(GsfInfile *ole, const char *name, qint64 limit)
{
    GsfPtr<GsfInput> child(gsf_infile_child_by_name(ole, name));
    if (!child)
        return std::nullopt;
    const gsf_off_t size = gsf_input_size(child.get());
    if (size < 0 || size > limit || size > MaxStreamBytes)
        throw WithLibraryText(OfficeError(QStringLiteral("存储的文书已损坏，无法读取")),
                              QStringLiteral("stream %1 has %2 bytes").arg(QString::fromLatin1(name)).arg(qint64(size)));
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && !gsf_input_read(child.get(), gsize(size), reinterpret_cast<guint8 *>(bytes.data())))
        throw WithLibraryText(OfficeError(QStringLiteral("存储的文书已损坏，无法读取")),
                              QStringLiteral("stream %1 cannot be read").arg(QString::fromLatin1(name)));
    return bytes;
}

// True when the root directory entry has a left or right sibling. A root entry has none;
// libgsf reads such siblings as entries of no directory and never frees them, so each
// file of that kind would leak. The root entry is the first of the first directory
// sector, which lies after the header sector (512 bytes, or one sector when larger).
bool rootHasSiblings(const QByteArray &compound)
{
    // Input that is too short, or has an implausible shift, answers false here and is left for
    // libgsf to judge.
    if (compound.size() < 512)
        return false;
    const auto *header = reinterpret_cast<const uchar *>(compound.constData());
    const quint16 shift = qFromLittleEndian<quint16>(header + 0x1E);
    if (shift < 6 || shift >= 31)
        return false;
    const qint64 sector = qFromLittleEndian<quint32>(header + 0x30);
    // The header sector is 512 bytes or one sector, whichever is larger. Shift 12 with sector 0
    // puts the root at 4096; shift 9 with sector 3 puts it at 512 + 1536 = 2048. The sibling ids
    // sit at 0x44 and 0x48 of the entry.
    const qint64 root = std::max<qint64>(512, qint64(1) << shift) + (sector << shift);
    if (root + 0x50 > compound.size())
        return false;
    const auto *entry = reinterpret_cast<const uchar *>(compound.constData() + root);
    constexpr quint32 NoStream = 0xFFFFFFFF;
    return qFromLittleEndian<quint32>(entry + 0x44) != NoStream || qFromLittleEndian<quint32>(entry + 0x48) != NoStream;
}

} // namespace

bool IsCompoundFile(const QByteArray &bytes)
{
    return bytes.startsWith(CompoundSignature);
}

QByteArray WrapDocument(const EmbeddedDocument &document)
{
    const QByteArray compound =
        document.format == DocumentFormat::Doc ? withRootClass(document.bytes) : packageCompoundFile(document.bytes);
    // Four signature bytes, then the aspect, then the compound file's length: HeaderSize bytes in
    // front of the data.
    QByteArray out(Signature, 4);
    appendLe32(out, ContentAspect);
    appendLe32(out, quint32(compound.size()));
    out.append(compound);
    return out;
}

EmbeddedDocument UnwrapDocument(const QByteArray &stored)
{
    // Bytes past the declared length are ignored, and the aspect at offset 4 is not checked.
    if (stored.size() < HeaderSize || !stored.startsWith(Signature))
        throw ContainerError(QStringLiteral("Invalid stream format"));
    const quint32 length = qFromLittleEndian<quint32>(stored.constData() + 8);
    // The comparison is done in 64 bits, so a length near 0xFFFFFFFF cannot wrap.
    if (qint64(length) > stored.size() - HeaderSize)
        throw ContainerError(QStringLiteral("Invalid stream format"));
    const QByteArray compound = stored.mid(HeaderSize, qsizetype(length));
    if (!IsCompoundFile(compound))
        throw OfficeError(QStringLiteral("存储的文书不是Word文档"));

    // This check runs on the raw bytes before libgsf opens them, because libgsf would leak the
    // entries it reads from such a file.
    if (rootHasSiblings(compound))
        throw WithLibraryText(OfficeError(QStringLiteral("存储的文书已损坏，无法读取")), QStringLiteral("the root entry has siblings"));

    initGsf();
    // The memory input does not own the buffer (FALSE), so compound must outlive input. compound
    // is declared earlier and is therefore destroyed later.
    GsfPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8 *>(compound.constData()),
                                                gsf_off_t(compound.size()), FALSE));
    GError *error = nullptr;
    GsfPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &error));
    if (!ole) {
        // libgsf may leave error null. Its message, if there is one, becomes the library text, and
        // the GError is freed before the throw.
        const QString why = error ? QString::fromUtf8(error->message) : QString();
        if (error)
            g_error_free(error);
        throw WithLibraryText(OfficeError(QStringLiteral("存储的文书已损坏，无法读取")), why);
    }
    // Package is tried first, so a file with both streams is read as a .docx. No stream may claim
    // more bytes than the whole compound file.
    if (std::optional<QByteArray> package = readStream(ole.get(), "Package", compound.size()))
        return {DocumentFormat::Docx, *package};
    // For a .doc the whole compound file is the document, so only the stream's presence is tested.
    // The temporary GsfPtr releases the child at once.
    if (GsfPtr<GsfInput>(gsf_infile_child_by_name(ole.get(), "WordDocument")))
        return {DocumentFormat::Doc, compound};
    throw OfficeError(QStringLiteral("不支持的文档格式：存储的文档既不是 Word 文档（.doc）也不是 .docx 文档"));
}

} // namespace bilu::office
