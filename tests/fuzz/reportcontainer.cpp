// The stored report container on any blob: the compound file read as the report editor
// reads a stored report, the document opened and filled, and what it holds wrapped and
// read again.
#include "fuzz_support.h"

#include "core/error.h"
#include "platform/office/reportcontainer.h"
#include "platform/office/reportdocument.h"

using namespace bilu;
using namespace bilu::office;

int FuzzInitialize()
{
    return 0;
}

int FuzzOne(const uint8_t *data, size_t size)
{
    const QByteArray blob(reinterpret_cast<const char *>(data), qsizetype(size));
    EmbeddedDocument stored;
    try {
        stored = UnwrapDocument(blob);
    } catch (const Error &e) {
        fuzz::note(QStringLiteral("refused: ") + e.message());
        return 0;
    }
    // A container holds what it was made of (a .doc may get its root class set).
    try {
        const EmbeddedDocument again = UnwrapDocument(WrapDocument(stored));
        FUZZ_CHECK(again.format == stored.format, QStringLiteral("wrapped again"));
        FUZZ_CHECK(stored.format == DocumentFormat::Doc || again.bytes == stored.bytes, QStringLiteral("wrapped again"));
    } catch (const Error &e) {
        FUZZ_CHECK(stored.format == DocumentFormat::Doc, e.message());
    }
    try {
        ReportDocument document = ReportDocument::fromEmbedded(stored);
        if (document.format() == DocumentFormat::Docx) {
            Replacements replacements;
            replacements.set(QStringLiteral("#QYMC"), QStringLiteral("企业\t名称"));
            replacements.set(QStringLiteral("#RQ"), QStringLiteral("2024年5月6日"));
            document.fill(replacements);
        }
        const EmbeddedDocument out = document.embedded();
        FUZZ_CHECK(out.format == stored.format, QStringLiteral("format"));
        fuzz::note(QStringLiteral("opened, %1 bytes").arg(out.bytes.size()));
    } catch (const Error &e) {
        fuzz::note(QStringLiteral("not opened: ") + e.message());
    }
    return 0;
}
