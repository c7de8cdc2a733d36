/*
 * Runs caller work on a QThread while a local event loop keeps the GUI live, and a file-wide flag
 * marks that such work is under way. The calling widget and its parents up to the window get a
 * HoldOpen filter for the duration. The filters are removed afterwards through QPointers, in case
 * any widget was destroyed meanwhile.
 */
#include "widgets/backgroundwork.h"

#include "services/messages.h"

#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <exception>

namespace bilu {
namespace {

bool g_running = false;

// Keeps a waiting window open: its close requests and Esc are refused.
class HoldOpen : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Ignoring the event and filtering it stops the close. Esc is swallowed as well, since
        // dialogs close on it.
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        return false;
    }
};

} // namespace

bool BackgroundWorkRunning()
{
    return g_running;
}

bool RefuseWhileBackgroundWorkRuns(QWidget *parent)
{
    if (!g_running)
        return false;
    showMessage({QStringLiteral("提示"), QStringLiteral("正在导出，请稍后..."), MsgButtons::Ok, MsgIcon::Information, parent});
    return true;
}

void RunWhilePainting(QWidget *window, const std::function<void()> &work)
{
    g_running = true;
    HoldOpen holder;
    QList<QPointer<QWidget>> held;
    for (QWidget *w = window; w; w = w->parentWidget()) {
        w->installEventFilter(&holder);
        held.append(w);
        if (w->isWindow())
            break;
    }

    // An exception cannot cross threads by itself, so it is stored here. It is rethrown only after
    // the filters are removed and the flag is cleared.
    std::exception_ptr failure;
    QEventLoop loop;
    QThread *thread = QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // An application quitting meanwhile ends the loop early; the work is still waited for.
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
    // QThread::create gives an unowned thread, deleted once wait has ensured it ended.
    delete thread;

    for (const QPointer<QWidget> &w : held) {
        if (w)
            w->removeEventFilter(&holder);
    }
    g_running = false;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace bilu
