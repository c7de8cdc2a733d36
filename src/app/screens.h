#pragma once

namespace bilu {

// Registers the factory of every screen the program has, so that the login and main
// windows can open them (shell/screenregistry.h). Each screen's issue adds its lines.
void RegisterProgramScreens();

} // namespace bilu
