#pragma once

#include <QStringList>

#include <optional>

namespace bilu {

// The installation's choice of edition: "bilu --edition network" or "bilu --edition
// standalone" writes [Login] type of the program INI file ("1" or "0") as a login does, so
// the next start shows that edition's login, and ends. Returns the exit code when the
// arguments (the program name first) ask for the command: 0 when stored, 1 when the file
// cannot be written, 2 with a usage line on stderr for a missing or unknown edition;
// nothing when they do not ask for it.
std::optional<int> RunEditionCommand(const QStringList &arguments);

} // namespace bilu
