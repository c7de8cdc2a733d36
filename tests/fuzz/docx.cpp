// The office layer on any .docx bytes: a template opened from a file as the document
// export opens it, its placeholders filled, a paragraph indented, the body appended, the
// result written and read again.
#include "fuzz_support.h"

#include "core/error.h"
#include "core/textfile.h"
#include "platform/office/documentfill.h"
#include "platform/office/officeerror.h"

#include <QDir>
#include <QFile>

using namespace bilu;
using namespace bilu::office;

namespace {

// Values hold a tab, a newline, XML-special characters, a control character and an empty string,
// and "#DW" is a prefix of "#DW1", so overlapping placeholder names meet. The paragraph to indent
// comes from the caller, and the indent kind is that number mod 3.
FillPlan plan(int indentParagraph)
{
    FillPlan p;
    p.replacements.set(QStringLiteral("#DW"), QStringLiteral("单位"));
    p.replacements.set(QStringLiteral("#DW1"), QStringLiteral("单位一\t二\n三"));
    p.replacements.set(QStringLiteral("#AJMC"), QStringLiteral("案件<&>\"'\x01名称"));
    p.replacements.set(QStringLiteral("#BLMC"), QString());
    p.replacements.set(QStringLiteral("{THDX}"), QStringLiteral("张三"));
    p.replacements.keep(QStringLiteral("#THNR"));
    p.indentParagraph = indentParagraph;
    p.indent = LineIndent(indentParagraph % 3);
    p.body = {QStringLiteral("问：你好？"), QStringLiteral("答：好。\t]]>"), QString()};
    return p;
}

} // namespace

int FuzzInitialize()
{
    return 0;
}

int FuzzOne(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString folder = fuzz::privateFolder() + QStringLiteral("/docx");
    QDir().mkpath(folder);
    const QString templatePath = folder + QStringLiteral("/模板.docx");
    const QString target = folder + QStringLiteral("/导出.docx");
    WriteWholeFile(templatePath, bytes);
    // Clears any output from an earlier input, so the existence check below sees only this run's
    // result.
    QFile::remove(target);

    LibreOffice office;
    try {
        DocxDocument document = OpenTemplate(templatePath, office);
        const int paragraphs = document.paragraphCount();
        document.paragraphTexts();
        try {
            Fill(document, plan(size % 4));
        } catch (const OfficeError &) {
            // Fill may refuse only when the paragraph chosen for indenting (size mod 4) is above
            // the template's paragraph count; any other OfficeError fails the check.
            FUZZ_CHECK(int(size % 4) > paragraphs, templatePath);
            return 0;
        }
        WriteDocument(document, target, office);
        // What was written opens again, with the body appended.
        const DocxDocument again = DocxDocument::open(target);
        FUZZ_CHECK(again.paragraphCount() >= paragraphs, target);
        // The reopened file must give the same paragraph texts as the filled document held in
        // memory.
        FUZZ_CHECK(again.paragraphTexts() == document.paragraphTexts(), target);
        fuzz::note(QStringLiteral("filled, %1 paragraphs").arg(again.paragraphCount()));
    } catch (const Error &e) {
        fuzz::note(QStringLiteral("refused: ") + e.message());
        // Whether the refusal comes from opening, filling or writing, no file may be left at the
        // target.
        FUZZ_CHECK(!QFile::exists(target), target);
    }
    QFile::remove(templatePath);
    QFile::remove(target);
    return 0;
}
