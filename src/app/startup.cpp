#include "app/startup.h"

#include "app/datasetup.h"
#include "core/privatefile.h"
#include "core/starttrace.h"
#include "services/datamodule.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"
#include "shell/loginwindow.h"
#include "widgets/qttranslations.h"
#include "widgets/skinwindow.h"
#include "widgets/windowrules.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <optional>

#include <fontconfig/fontconfig.h>

namespace bilu {

StartupPreparation::StartupPreparation() : m_fonts([] { FcInit(); })
{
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
    if (m_fonts.joinable())
        m_fonts.join();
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
    InstallWindowRules();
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
