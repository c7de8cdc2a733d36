#include "app/startup.h"

#include "app/datasetup.h"
#include "core/privatefile.h"
#include "core/starttrace.h"
#include "services/datamodule.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"
#include "widgets/dialogpresenter.h"
#include "widgets/qttranslations.h"

#include <QApplication>
#include <QWidget>

namespace bilu {

int RunProgram(QApplication &app, StartupWindows &windows)
{
    UsePrivateFileModes();
    InstallDialogPresenter();
    InstallQtTranslations();
    LoadSystemInfo();
    QApplication::setApplicationDisplayName(QStringLiteral("执法笔录系统"));
    TraceStart("settings read");

    QString error;
    if (!PrepareDataRoot(&error)) {
        ShowMsg(26, error);
        return 1;
    }
    TraceStart("data root checked");

    dm_share = new Tdm_share(&app);
    TraceStart("data module");

    if (!windows.runLogin())
        return 0;
    QWidget *main = windows.createMainWindow(Session().LoginType == QLatin1String("1"));
    if (!main)
        return 0;
    return app.exec();
}

} // namespace bilu
