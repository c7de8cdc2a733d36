// The stored report container: a .docx in a compound file's "Package" stream, a .doc as it
// is, and every blob that is no container refused with its reason.
#include "platform/office/reportcontainer.h"
#include "platform/office/libreoffice.h"
#include "platform/office/officeerror.h"
#include "platform/office/reportdocument.h"
#include "support/docx_fixture.h"
#include "support/library_messages.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QStringList>
#include <QtEndian>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <gtest/gtest.h>

using namespace bilu::office;

namespace {

// A compound file with the named streams; the root class is left empty.
QByteArray compoundWith(const QList<std::pair<const char *, QByteArray>> &streams)
{
    gsf_init();
    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *ole = gsf_outfile_msole_new(sink);
    for (const auto &[name, bytes] : streams) {
        GsfOutput *child = gsf_outfile_new_child(ole, name, FALSE);
        gsf_output_write(child, gsize(bytes.size()), reinterpret_cast<const guint8 *>(bytes.constData()));
        gsf_output_close(child);
        g_object_unref(child);
    }
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    QByteArray out(reinterpret_cast<const char *>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink))),
                   qsizetype(gsf_output_size(sink)));
    g_object_unref(sink);
    return out;
}

struct Compound
{
    QStringList streams;
    QByteArray rootClass;
};

Compound readCompound(const QByteArray &bytes)
{
    Compound c;
    GsfInput *input = gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.constData()), gsf_off_t(bytes.size()), FALSE);
    GsfInfile *ole = gsf_infile_msole_new(input, nullptr);
    EXPECT_TRUE(ole);
    if (ole) {
        for (int i = 0; i < gsf_infile_num_children(ole); ++i)
            c.streams << QString::fromLatin1(gsf_infile_name_by_index(ole, i));
        guint8 cls[16];
        if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole), cls))
            c.rootClass = QByteArray(reinterpret_cast<const char *>(cls), 16);
        g_object_unref(ole);
    }
    g_object_unref(input);
    return c;
}

// The compound file with its root entry's left (0x44) or right (0x48) sibling set.
QByteArray withRootSibling(QByteArray compound, int field, quint32 sibling)
{
    const quint32 sector = qFromLittleEndian<quint32>(compound.constData() + 0x30);
    char n[4];
    qToLittleEndian(sibling, n);
    compound.replace(512 + 512 * qsizetype(sector) + field, 4, QByteArray(n, 4));
    return compound;
}

QByteArray header(const char *signature, quint32 aspect, quint32 length)
{
    QByteArray out(signature, 4);
    char n[4];
    qToLittleEndian(aspect, n);
    out.append(n, 4);
    qToLittleEndian(length, n);
    out.append(n, 4);
    return out;
}

const QByteArray Word2007Class = QByteArray::fromHex("9B4C75F4F564404B8AF4679732AC0607");
const QByteArray Word97Class = QByteArray::fromHex("0609020000000000C000000000000046");

} // namespace

TEST(ReportContainer, ADocxTravelsInAPackageStreamAndComesBackUnchanged)
{
    const QByteArray docx = bilu::test::MakeDocx(bilu::test::Para(QStringLiteral("呈请报告正文")));
    const QByteArray stored = WrapDocument({DocumentFormat::Docx, docx});

    EXPECT_EQ(stored.left(12), header("BDOC", 1, quint32(stored.size() - 12)));
    const Compound compound = readCompound(stored.mid(12));
    EXPECT_TRUE(compound.streams.contains(QStringLiteral("Package")));
    EXPECT_TRUE(compound.streams.contains(QStringLiteral("\001CompObj")));
    EXPECT_EQ(compound.rootClass, Word2007Class);

    const EmbeddedDocument back = UnwrapDocument(stored);
    EXPECT_EQ(back.format, DocumentFormat::Docx);
    EXPECT_EQ(back.bytes, docx);
    // Stored again, loaded again: still the same document.
    EXPECT_EQ(UnwrapDocument(WrapDocument(back)).bytes, docx);
    // Bytes after the stated length are not read.
    EXPECT_EQ(UnwrapDocument(stored + QByteArray("trailing")).bytes, docx);
}

TEST(ReportContainer, ADocIsStoredAsItIsWithWord97sClassWhenItHasNone)
{
    const QByteArray doc = compoundWith({{"WordDocument", QByteArray(600, 'w')}, {"1Table", QByteArray(100, 't')}});
    ASSERT_TRUE(readCompound(doc).rootClass.count('\0') == 16 || readCompound(doc).rootClass.isEmpty());

    const QByteArray stored = WrapDocument({DocumentFormat::Doc, doc});
    EXPECT_EQ(stored.size(), doc.size() + 12);
    const EmbeddedDocument back = UnwrapDocument(stored);
    EXPECT_EQ(back.format, DocumentFormat::Doc);
    EXPECT_EQ(readCompound(back.bytes).rootClass, Word97Class);
    // Only the class changed.
    int differing = 0;
    for (qsizetype i = 0; i < doc.size(); ++i)
        differing += doc[i] != back.bytes[i];
    EXPECT_LE(differing, 16);
    // A class already there stays, and the bytes stay as they are.
    EXPECT_EQ(WrapDocument(back).mid(12), back.bytes);

    EXPECT_THROW(WrapDocument({DocumentFormat::Doc, QByteArray("not a compound file")}), OfficeError);
}

TEST(ReportContainer, BlobsThatAreNoContainerAreRefused)
{
    const QByteArray docx = bilu::test::MakeDocx(bilu::test::Para(QStringLiteral("x")));
    const QByteArray good = WrapDocument({DocumentFormat::Docx, docx});
    const QByteArray compound = good.mid(12);
    struct Case
    {
        const char *what;
        QByteArray blob;
        bool invalidStream; // the container's own refusal; otherwise the document's
    };
    const Case cases[] = {
        {"empty", QByteArray(), true},
        {"shorter than the header", QByteArray("BDOC\1\0\0"), true},
        {"another signature", header("XDOC", 1, quint32(compound.size())) + compound, true},
        {"a plain .docx", docx, true},
        {"a length past the end", header("BDOC", 1, quint32(compound.size() + 1)) + compound, true},
        {"a length of 4 GiB", header("BDOC", 1, 0xFFFFFFFF) + compound, true},
        {"no compound file inside", header("BDOC", 1, 5) + QByteArray("hello"), false},
        {"a truncated compound file", header("BDOC", 1, 1024) + compound.left(1024), false},
        {"a compound file of another program",
         [] {
             const QByteArray other = compoundWith({{"Contents", QByteArray(700, 'c')}});
             return header("BDOC", 1, quint32(other.size())) + other;
         }(),
         false},
    };
    QList<Case> all(std::begin(cases), std::end(cases));
    // A root entry with a sibling (libgsf would keep the sibling's entries, leaked, and
    // still find the Package stream).
    for (const int field : {0x44, 0x48}) {
        for (const quint32 sibling : {1u, 2u}) {
            const QByteArray damaged = withRootSibling(compound, field, sibling);
            all.append({"a root entry with a sibling", header("BDOC", 1, quint32(damaged.size())) + damaged, false});
        }
    }
    for (const Case &c : all) {
        try {
            UnwrapDocument(c.blob);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContainerError &e) {
            EXPECT_TRUE(c.invalidStream) << c.what;
            EXPECT_EQ(e.message(), QStringLiteral("Invalid stream format")) << c.what;
        } catch (const OfficeError &e) {
            EXPECT_FALSE(c.invalidStream) << c.what;
            // Chinese, whatever libgsf said about it.
            EXPECT_TRUE(bilu::test::LatinWords(e.message()).isEmpty()) << c.what << ": " << e.what();
        }
    }
}

// A document the officer chooses for a report is refused by its size before it is read.
TEST(ReportDocument, AChosenDocumentOver64MiBIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("报告.docx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(64) * 1024 * 1024 + 1)); // sparse: nothing written
    file.close();
    LibreOffice office;
    try {
        ReportDocument::fromFile(path, office);
        ADD_FAILURE() << "opened";
    } catch (const OfficeError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("文件“报告.docx”大于64MB，不能使用！"));
    }
}
