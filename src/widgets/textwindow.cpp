/*
 * Reads a file's bytes, decodes them as UTF-8 or, if the decoder reports an error, as GBK, and
 * shows the text in a read-only, self-deleting, modeless dialog brought to the front.
 */
#include "widgets/textwindow.h"

#include "core/gbk.h"
#include "core/textfile.h"
#include "widgets/screenregistry.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace bilu {

QDialog *ShowTextFileWindow(const QString &path, const QString &title, QWidget *parent)
{
    const std::optional<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes)
        return nullptr;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(*bytes);
    // Any invalid UTF-8 sequence sends the whole file to GBK; valid UTF-8 is never decoded a
    // second way.
    if (utf8.hasError())
        text = Gbk::decode(*bytes);

    auto *window = new QDialog(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("TextFileWindow"));
    window->setWindowTitle(title);
    window->resize(760, 560);
    auto *view = new QPlainTextEdit(window);
    view->setObjectName(QStringLiteral("TextFileView"));
    view->setReadOnly(true);
    view->setPlainText(text);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    BringWindowForward(window);
    return window;
}

} // namespace bilu
