#include "app/startup.h"

#include "app/datasetup.h"
#include "core/privatefile.h"
#include "core/starttrace.h"
#include "services/datamodule.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"
#include "shell/loginwindow.h"
#include "widgets/dialogpresenter.h"
#include "widgets/qttranslations.h"
#include "widgets/skinwindow.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <optional>

#include <malloc.h>
#include <sys/mman.h>

#include <fontconfig/fontconfig.h>

namespace bilu {

namespace {

// Memory the login window's first drawing takes (its pictures, the tables FreeType builds
// for a font) is touched on a thread beside Qt's start: on a virtual machine the first
// touch of a page costs tens of microseconds, which the window would otherwise pay on the
// GUI thread. Large blocks stay in malloc's heap (as glibc's own threshold would have them
// after the first large free) so that the window is given these pages. The whole 2 MiB
// stretches of the block are asked for as huge pages: one first touch makes each resident
// instead of 512, and the thread then disturbs Qt's start far less.
constexpr size_t WarmHeapBytes = size_t(6) << 20;
constexpr uintptr_t HugePage = uintptr_t(2) << 20;

void askForHugePages(char *memory, size_t size)
{
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(memory) + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + size) & ~(HugePage - 1);
    // Without transparent huge pages the pages are touched one by one, as before.
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

// Stops when asked: pages the window needs and this thread has not reached yet cost the
// GUI thread the same whether it waits for them here or touches them itself.
void touchPages(std::stop_token stop, char *memory, size_t size)
{
    constexpr size_t Page = 4096;
    volatile char *page = memory;
    for (size_t i = 0; i < size; i += Page) {
        if (i % (64 * Page) == 0 && stop.stop_requested())
            return;
        page[i] = 0;
    }
}

} // namespace

StartupPreparation::StartupPreparation()
{
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    // Heaps grow 2 MiB at a time rather than by 128 KiB: every growth is a change of the
    // memory map, which stalls the other threads of the start for a moment.
    mallopt(M_TOP_PAD, 2 << 20);
    m_fonts = std::jthread([] { FcInit(); });
    m_heap = static_cast<char *>(std::malloc(WarmHeapBytes));
    if (m_heap) {
        askForHugePages(m_heap, WarmHeapBytes);
        m_warmHeap = std::jthread(touchPages, m_heap, WarmHeapBytes);
    }
}

StartupPreparation::~StartupPreparation()
{
    finish();
}

void StartupPreparation::continueWithApplication()
{
    if (m_continued)
        return;
    m_continued = true;
    LoginWindow::Prepare();
}

void StartupPreparation::finish()
{
    m_warmHeap.request_stop();
    for (std::jthread *thread : {&m_fonts, &m_warmHeap}) {
        if (thread->joinable())
            thread->join();
    }
    std::free(m_heap);
    m_heap = nullptr;
}

int RunProgram(QApplication &app, StartupWindows &windows, StartupPreparation *preparation)
{
    std::optional<StartupPreparation> own;
    if (!preparation)
        preparation = &own.emplace();
    preparation->continueWithApplication();
    // A picture no window took is waited for while the application still exists.
    const auto dropPictures = qScopeGuard(DropPreparedSkinPictures);
    UsePrivateFileModes();
    InstallDialogPresenter();
    InstallQtTranslations();
    LoadSystemInfo();
    QApplication::setApplicationDisplayName(QStringLiteral("执法笔录系统"));
    TraceStart("settings read");

    QString error;
    std::shared_future<void> tidying;
    if (!PrepareDataRoot(&error, &tidying)) {
        ShowMsg(26, error);
        return 1;
    }
    const auto tidied = [tidying] {
        if (tidying.valid())
            tidying.wait();
    };
    // The tidying ends before the program goes, and before the officer can act in the
    // login window: this runs in its first turn of events, ahead of any input.
    const auto endTidying = qScopeGuard(tidied);
    QTimer::singleShot(0, &app, tidied);
    TraceStart("data root checked");

    dm_share = new Tdm_share(&app);
    TraceStart("data module");
    preparation->finish();
    TraceStart("preparation finished");

    if (!windows.runLogin())
        return 0;
    tidied();
    QWidget *main = windows.createMainWindow(Session().LoginType == QLatin1String("1"));
    if (!main)
        return 0;
    return app.exec();
}

} // namespace bilu
