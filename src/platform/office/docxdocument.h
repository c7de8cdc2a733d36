#pragma once

#include "platform/office/docxpackage.h"
#include "platform/office/replacements.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace bilu::office {

// How a paragraph's first line stands to its other lines.
enum class LineIndent {
    None,       // left as the template has it
    FirstLine,  // the first line starts further in
    Hanging,    // the other lines start further in; the first stays where it was
};

// A Word document (.docx) opened in memory: its main story is filled in place and the
// whole package written back. The main story is the body with its table cells and content
// controls; text boxes, headers, footers, notes and comments are other stories and are
// never touched. No macro or field is ever run.
class DocxDocument
{
public:
    // Raises OfficeError when the bytes are no Word document, or one that carries macros.
    static DocxDocument fromBytes(const QByteArray &bytes, const QString &source);
    static DocxDocument open(const QString &path);

    DocxDocument(DocxDocument &&) noexcept;
    DocxDocument &operator=(DocxDocument &&) noexcept;
    ~DocxDocument();

    // The paragraphs of the main story in document order, as text (a tab as '\t', a line
    // break as '\n').
    int paragraphCount() const;
    QStringList paragraphTexts() const;

    // Replaces the placeholders in every paragraph of the main story in one pass, also
    // where a placeholder is split over runs: a value takes the formatting of the run that
    // holds the placeholder's first character. Tabs and line breaks in a value become
    // Word tabs and breaks; other control characters are dropped. Returns the number of
    // placeholders replaced (kept ones not counted).
    int replace(const Replacements &replacements);

    // Gives the paragraph (counted from 1) an indent of `characters` characters of its
    // own font size, as Word's character-unit indent does. Raises OfficeError when the
    // document has fewer paragraphs, whatever the indent.
    void indentParagraph(int number, LineIndent indent, int characters = 2);

    // The text of the paragraph the next append continues: the last paragraph directly in
    // the body; empty when the body ends otherwise (a table), so that a new one would start.
    QString appendedText() const;

    // Appends text at the end of the document: the first entry continues the last
    // paragraph in the formatting of its last run, every further entry is a new paragraph
    // with the last paragraph's paragraph and run formatting.
    void append(const QStringList &paragraphs);

    // The document as .docx bytes; only the main part differs from what was opened.
    // Raises OfficeError.
    QByteArray toBytes() const;

private:
    struct Data;
    explicit DocxDocument(std::unique_ptr<Data> data);
    void load();
    std::unique_ptr<Data> d;
};

} // namespace bilu::office
