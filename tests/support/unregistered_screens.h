#pragma once

#include "widgets/screenregistry.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace bilu::test {

// Screens a test needs without a factory, whatever the tests before it in the same process
// registered; each comes back as it was when the test ends.
class UnregisteredScreens
{
public:
    explicit UnregisteredScreens(const QStringList &names)
    {
        for (const QString &name : names) {
            m_saved.append({name, ScreenFactoryOf(name)});
            UnregisterScreen(name);
        }
    }
    ~UnregisteredScreens()
    {
        for (const auto &[name, factory] : std::as_const(m_saved)) {
            if (factory)
                RegisterScreen(name, factory);
            else
                UnregisterScreen(name);
        }
    }
    UnregisteredScreens(const UnregisteredScreens &) = delete;
    UnregisteredScreens &operator=(const UnregisteredScreens &) = delete;

private:
    QList<std::pair<QString, ScreenFactory>> m_saved;
};

} // namespace bilu::test
