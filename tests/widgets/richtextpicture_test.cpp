// Pictures put into rich text.
#include "widgets/richtextpicture.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace bilu;

namespace {

// A 24x10 red picture with one blue pixel at (3, 4), so a comparison would catch a lost, moved or
// altered pixel.
QImage sample()
{
    QImage image(24, 10, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    image.setPixelColor(3, 4, Qt::blue);
    return image;
}

// The image format of the one picture in the document, and the text around it.
struct Found
{
    QString text;
    QTextImageFormat format;
};

// Walks every fragment of every block. If several pictures were present, the last one's format
// would be kept.
Found findPicture(QTextEdit &edit)
{
    Found found;
    found.text = edit.toPlainText();
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                found.format = it.fragment().charFormat().toImageFormat();
        }
    }
    return found;
}

QImage stored(QTextEdit &edit, const QTextImageFormat &format)
{
    // The inserted pixels live in the document as an image resource keyed by the format's name
    // read as a URL. This reads them back for comparison.
    return edit.document()->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
}

TEST(RichTextPicture, ReplacesTheSelectionOrGoesInAtTheCaret)
{
    struct Case { const char *what; int from; int to; QString expected; };
    const Case cases[] = {
        {"caret", 1, 1, QStringLiteral("甲\uFFFC乙丙")},
        {"selection", 1, 2, QStringLiteral("甲\uFFFC丙")},
    };
    for (const Case &c : cases) {
        QTextEdit edit;
        edit.setPlainText(QStringLiteral("甲乙丙"));
        QTextCursor cursor(edit.document());
        cursor.setPosition(c.from);
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);

        // A successful insertion returns true, and the image format records the picture's own size
        // of 24 by 10.
        ASSERT_TRUE(InsertBitmapToRichEdit(&edit, sample())) << c.what;
        const Found found = findPicture(edit);
        EXPECT_EQ(found.text, c.expected) << c.what;
        EXPECT_EQ(found.format.width(), 24) << c.what;
        EXPECT_EQ(found.format.height(), 10) << c.what;
        // The stored resource must equal a fresh sample pixel for pixel.
        EXPECT_EQ(stored(edit, found.format), sample()) << c.what;
        // In both cases the caret ends just after the one inserted character, at from + 1.
        EXPECT_EQ(edit.textCursor().position(), c.from + 1) << c.what;
    }
}

TEST(RichTextPicture, LaterChangesToTheCallersPictureDoNotReachTheText)
{
    QTextEdit edit;
    QImage picture = sample();
    ASSERT_TRUE(InsertBitmapToRichEdit(&edit, picture));
    // The caller's copy is painted black after insertion; the stored resource must keep the red
    // picture.
    picture.fill(Qt::black);

    // A picture over the caller's own pixel buffer, changed in place afterwards.
    std::vector<uchar> pixels(8 * 8 * 4, 0x80);
    // This QImage wraps the vector's memory without copying it, so overwriting the vector changes
    // the image in place. original is a deep copy taken first.
    QImage overBuffer(pixels.data(), 8, 8, QImage::Format_ARGB32);
    const QImage original = overBuffer.copy();
    ASSERT_TRUE(InsertBitmapToRichEdit(&edit, overBuffer));
    std::fill(pixels.begin(), pixels.end(), 0xFF);

    QList<QTextImageFormat> formats;
    // Both pictures went into the first block at the advancing caret, so iterating that block's
    // fragments finds them in insertion order.
    for (auto it = edit.document()->begin().begin(); !it.atEnd(); ++it)
        formats << it.fragment().charFormat().toImageFormat();
    // One fragment is expected per picture, since each has its own resource name.
    ASSERT_EQ(formats.size(), 2);
    EXPECT_EQ(stored(edit, formats[0]), sample());
    EXPECT_EQ(stored(edit, formats[1]), original);
}

TEST(RichTextPicture, NothingToInsertInto)
{
    QTextEdit edit;
    // A null editor and a null image both give false, and the document stays empty.
    EXPECT_FALSE(InsertBitmapToRichEdit(nullptr, sample()));
    EXPECT_FALSE(InsertBitmapToRichEdit(&edit, QImage()));
    EXPECT_TRUE(edit.toPlainText().isEmpty());
}

} // namespace
