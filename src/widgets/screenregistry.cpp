#include "widgets/screenregistry.h"

#include "widgets/placement.h"

#include <QDialog>
#include <QHash>
#include <QVariant>
#include <QWidget>

namespace bilu {
namespace {

QHash<QString, ScreenFactory> &factories()
{
    static QHash<QString, ScreenFactory> all;
    return all;
}

} // namespace

void RegisterScreen(const QString &name, ScreenFactory factory)
{
    factories().insert(name, std::move(factory));
}

void RegisterScreenTwins(const QString &name, const std::function<QWidget *(const Edition &)> &factory)
{
    RegisterScreen(name, [factory] { return factory(Edition::network()); });
    RegisterScreen(name + QStringLiteral("_bd"), [factory] { return factory(Edition::standalone()); });
}

void UnregisterScreen(const QString &name)
{
    factories().remove(name);
}

bool IsScreenRegistered(const QString &name)
{
    return factories().contains(name);
}

QStringList RegisteredScreenNames()
{
    QStringList names = factories().keys();
    names.sort();
    return names;
}

ScreenFactory ScreenFactoryOf(const QString &name)
{
    return factories().value(name);
}

QWidget *CreateScreen(const QString &name)
{
    const auto it = factories().constFind(name);
    return it == factories().cend() ? nullptr : (*it)();
}

QWidget *ScreenInstance(QPointer<QWidget> &instance, const QString &name)
{
    if (!instance) {
        instance = CreateScreen(name);
        if (instance)
            instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    return instance;
}

QWidget *ShowScreenWindow(QPointer<QWidget> &instance, const QString &name)
{
    QWidget *window = ScreenInstance(instance, name);
    if (window)
        BringWindowForward(window);
    return window;
}

void BringWindowForward(QWidget *window)
{
    // A window left open before the modal window now up (a second picker) comes to stand
    // over that window as it is shown anew: the window manager reads which window another
    // one belongs to only as it maps it.
    if (window->isVisible() && IsApartFromModalWindow(window))
        window->hide();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

int ExecAndFree(QDialog *dialog)
{
    const QPointer<QDialog> shown = dialog;
    const int result = dialog->exec();
    delete shown.data();
    return result;
}

QString PickWithScreen(const QString &name, const char *resultProperty)
{
    const QPointer<QWidget> screen = CreateScreen(name);
    auto *dialog = qobject_cast<QDialog *>(screen.data());
    if (!dialog) {
        delete screen.data();
        return QString();
    }
    dialog->setProperty(resultProperty, QString());
    // A dialog that frees itself on closing would be gone when exec returns, its result
    // with it: it is freed here once the result is read.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->exec();
    const QString result = screen ? screen->property(resultProperty).toString() : QString();
    delete screen.data();
    return result;
}

} // namespace bilu
