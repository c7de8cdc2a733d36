/*
 * Keeps one RecordingWindow per kind key and edition in a static map of guarded pointers, so an
 * entry whose window was deleted reads as null. ShowRecordingWindow reuses an entry or fills it,
 * and replaces a window whose editor has closed. CloseRecordingWindow and ForgetRecordingWindow
 * take the entry out. dispose stops the recordings before it hides the window and defers its
 * deletion. The first window made connects aboutToQuit, so the program's end closes every window.
 */
#include "recording/recordingwindows.h"

#include "recording/recordingkind.h"
#include "recording/recordingwindow.h"

#include "widgets/screenregistry.h"

#include <QCoreApplication>
#include <QMap>
#include <QPointer>

namespace bilu {

namespace {

using Key = std::pair<QString, EditionKind>;

QMap<Key, QPointer<RecordingWindow>> &windows()
{
    static QMap<Key, QPointer<RecordingWindow>> all;
    return all;
}

Key keyOf(const RecordingKind &kind, EditionKind edition)
{
    return {kind.key, edition};
}

void dispose(RecordingWindow *window)
{
    window->stopAll();
    window->hide();
    // Deletion waits for the event loop, so a window disposed from inside one of its own handlers
    // outlives that call.
    window->deleteLater();
}

// The program's end finishes the recordings while the connections still work.
void watchProgramEnd()
{
    static bool watching = false;
    if (watching || !QCoreApplication::instance())
        return;
    watching = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { CloseRecordingWindows(); });
}

} // namespace

RecordingWindow *RecordingWindowOf(const RecordingKind &kind, EditionKind edition)
{
    return windows().value(keyOf(kind, edition));
}

RecordingWindow *ShowRecordingWindow(const RecordingKind &kind, EditionKind edition, const EditorReader &editor)
{
    // operator[] inserts an empty entry when the key is new, so the window made below is stored
    // through this reference.
    QPointer<RecordingWindow> &window = windows()[keyOf(kind, edition)];
    if (window && !window->editorOpen()) {
        dispose(window);
        window = nullptr;
    }
    if (!window) {
        watchProgramEnd();
        window = new RecordingWindow(kind, edition, editor);
    }
    BringWindowForward(window);
    return window;
}

void CloseRecordingWindow(const RecordingKind &kind, EditionKind edition)
{
    if (QPointer<RecordingWindow> window = windows().take(keyOf(kind, edition)))
        dispose(window);
}

void ForgetRecordingWindow(RecordingWindow *window)
{
    if (!window)
        return;
    const Key key = keyOf(window->kind(), window->edition());
    // The entry is removed only while it still points at this window, so a newer window of the
    // same kind and edition stays registered.
    if (windows().value(key) == window)
        windows().remove(key);
    window->deleteLater();
}

void CloseRecordingWindows()
{
    // The map is emptied before any window is disposed, so lookups made during stopAll find
    // nothing.
    const auto all = std::exchange(windows(), {});
    for (const QPointer<RecordingWindow> &window : all) {
        if (window)
            dispose(window);
    }
}

} // namespace bilu
