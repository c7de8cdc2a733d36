#pragma once

#include "widgets/desktop.h"

#include <QStringList>

namespace bilu::test {

// Installs itself as the desktop opener for its lifetime and records what would have been
// opened.
class RecordedDesktop final : public DesktopOpener
{
public:
    RecordedDesktop() { setDesktopOpener(this); }
    ~RecordedDesktop() override { setDesktopOpener(nullptr); }
    bool openFile(const QString &path) override
    {
        opened.append(path);
        return answer;
    }
    QStringList opened;
    bool answer = true; // false: the desktop could not take it
};

} // namespace bilu::test
