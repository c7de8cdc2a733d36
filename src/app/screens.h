#pragma once

namespace bilu {

// Registers the factory of every screen the program has, so that the login and main
// windows can open them (shell/screenregistry.h). Each screen's issue adds its lines.
void RegisterProgramScreens();
// Registers only the screens the login window's labels open: the program registers the
// rest once the login is done, so that the login window shows sooner.
void RegisterLoginScreens();

} // namespace bilu
