#pragma once

namespace bilu {

// Makes Qt message boxes, with the system's own button captions, the default presenter of
// every message (services/messages.h). Programs with widgets call it once at start.
void InstallDialogPresenter();

} // namespace bilu
