/*
 * Tests that ContentHighlighter loads colouring rules from a rule file and applies them to a
 * QTextDocument. The first test loads the shipped rules and takes the first two rules' foreground
 * colours as the question and answer colours. It then checks the colour at one position in each of
 * several one-line documents. The second test checks that a missing rule file gives no rules and
 * no colouring, and that a pattern which fails to compile is dropped while the rest still load.
 * colourAt reads the layout formats that the highlighter leaves behind, so a document must be
 * attached and rehighlighted before it is queried.
 */
#include "records/editors/contenthighlighter.h"

#include "services/shippedfiles.h"

#include "support/temp_data_root.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// The colour the highlighter gives the character at a position of a one-line document.
QColor colourAt(QTextDocument &doc, int position)
{
    // Only the first block is read, so this gives meaningful answers only for one-line documents.
    const QTextBlock block = doc.firstBlock();
    // A range covers the half-open span [start, start + length); a position that lies in no range
    // falls through to the end.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (position >= range.start && position < range.start + range.length)
            return range.format.foreground().color();
    }
    // An invalid QColor means "not coloured", and the cases compare against exactly this value.
    return QColor();
}

} // namespace

TEST(ContentHighlighter, ShippedRulesColourQuestionsAnswersAndRemarks)
{
    ContentHighlighter highlighter;
    ASSERT_TRUE(highlighter.loadRules(ShippedPath(QStringLiteral("sys/ini.mdb"))));
    ASSERT_FALSE(highlighter.rules().isEmpty());
    // The test relies on the shipped file's order: rule 0 is the question label and rule 1 is the
    // answer label.
    const QColor question = highlighter.rules().at(0).format.foreground().color();
    const QColor answer = highlighter.rules().at(1).format.foreground().color();
    ASSERT_NE(question, answer);

    // In the grey case, position 4 lies inside the bracketed part after "答：", so a grey (0x7F,
    // 0x7F, 0x7F) is expected there rather than the answer colour.
    struct Case { QString line; int position; QColor colour; };
    const QList<Case> cases = {
        {QStringLiteral("问：你叫什么名字？"), 3, question},
        {QStringLiteral("答：我问：为什么？"), 5, answer},      // a label inside the text does not count
        {QStringLiteral("    问：前缀之后"), 6, question},       // after the user's line prefix
        {QStringLiteral("答：（沉默不语）。"), 4, QColor(0x7F, 0x7F, 0x7F)},
        {QStringLiteral("没有标签的一行"), 2, QColor()},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        doc.setPlainText(c.line);
        // One highlighter is moved onto each fresh document and rehighlighted, so every check sees
        // formats made from that line alone.
        highlighter.setDocument(&doc);
        highlighter.rehighlight();
        EXPECT_EQ(colourAt(doc, c.position), c.colour) << qPrintable(c.line);
        // The highlighter is detached before the document is destroyed at the end of the
        // iteration.
        highlighter.setDocument(nullptr);
    }
}

TEST(ContentHighlighter, MissingOrBrokenRulesOnlyDisableColouring)
{
    test::TempDataRoot root;
    ContentHighlighter highlighter;
    // Under the temporary data root there is no rule file yet at rulePath(), so loadRules fails
    // and leaves the rule list empty.
    EXPECT_FALSE(highlighter.loadRules(ContentHighlighter::rulePath()));
    EXPECT_TRUE(highlighter.rules().isEmpty());

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("问：你好"));
    highlighter.setDocument(&doc);
    highlighter.rehighlight();
    EXPECT_EQ(colourAt(doc, 1), QColor());

    // A pattern that does not compile is skipped, the others stay.
    root.writeBytes(QStringLiteral("sys/ini.mdb"), "[bad]\r\nPattern=(\r\nColor=#FF0000\r\n"
                                                   "[good]\r\nPattern=x+\r\nColor=#00FF00\r\n");
    // The load still succeeds even though the [bad] section's pattern "(" does not compile.
    EXPECT_TRUE(highlighter.loadRules(ContentHighlighter::rulePath()));
    // Exactly one rule survives, and it is named after its section header.
    ASSERT_EQ(highlighter.rules().size(), 1);
    EXPECT_EQ(highlighter.rules().at(0).name, QStringLiteral("good"));
}
