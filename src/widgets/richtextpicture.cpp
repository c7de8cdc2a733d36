#include "widgets/richtextpicture.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QUrl>

#include <atomic>

namespace bilu {

bool InsertBitmapToRichEdit(QTextEdit *richEdit, const QImage &bitmap)
{
    if (!richEdit || bitmap.isNull())
        return false;
    static std::atomic<quint64> serial{0};
    const QString name = QStringLiteral("bilu-picture:%1").arg(++serial);

    // A deep copy: an image built over the caller's own pixel buffer would otherwise
    // follow later changes to that buffer.
    const QImage picture = bitmap.copy();
    richEdit->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);

    QTextImageFormat format;
    format.setName(name);
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    QTextCursor cursor = richEdit->textCursor();
    cursor.insertImage(format); // replaces the selection, if any
    richEdit->setTextCursor(cursor);
    return true;
}

} // namespace bilu
