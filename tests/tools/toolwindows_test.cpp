// Every tool window fits its controls into its fixed size, and a picture of each is
// written (build/tests/tools/screenshots) for people to look at.
#include "tools/backupwindow.h"
#include "tools/connectionwindows.h"
#include "tools/passwordwindows.h"
#include "tools/unitwindows.h"

#include "services/session.h"

#include "support/clean_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace bilu;

TEST(ToolWindows, EachWindowFitsItsControls)
{
    // CleanState starts the test from reset shared state. The session values below are set before
    // any window is built, so every window is made with a signed-in user and a user folder.
    test::CleanState state;
    Session().CurrentUserNo = QStringLiteral("admin");
    Session().CurrentUserName = QStringLiteral("系统管理员");
    Session().UserFolder = QStringLiteral("local");
    // Pictures go under the current directory, so where they land depends on where the test runs.
    // mkpath also succeeds when the folder already exists.
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // Each entry pairs a picture name with a maker. The windows are built one at a time inside the
    // loop, not here.
    const QList<std::pair<QString, std::function<QWidget *()>>> windows = {
        {QStringLiteral("TfrmSJLJSZ"), [] { return new ConnectionSettingsForm; }},
        {QStringLiteral("TfrmXTGX"), [] { return new UpdateCheckForm; }},
        {QStringLiteral("TfrmXTSD"), [] { return new SystemLockForm; }},
        {QStringLiteral("TfrmMMXG_bd"), [] { return new PasswordChangeForm(Edition::standalone()); }},
        {QStringLiteral("TfrmDWSZ_bd"), [] { return new UnitSettingsForm; }},
        {QStringLiteral("TfrmKPSZ"), [] { return new DiscBurnerSettingsForm; }},
        {QStringLiteral("TfrmSJBF_bd"), [] { return new BackupWindow(Edition::standalone()); }},
    };
    for (const auto &[name, make] : windows) {
        SCOPED_TRACE(name.toStdString());
        // The unique_ptr deletes each window at the end of its round, so only one window exists at
        // a time.
        std::unique_ptr<QWidget> window(make());
        window->show();
        // Pending show and layout events run here, before any size is read.
        QCoreApplication::processEvents();
        // The layout's minimum size is what its controls need. A width or height above the
        // window's own means a control would be cut off.
        const QSize needed = window->layout()->minimumSize();
        EXPECT_LE(needed.width(), window->width());
        EXPECT_LE(needed.height(), window->height());
        // save returns false when the file cannot be written, so a missing picture fails the
        // check.
        EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        window->hide();
    }
}
