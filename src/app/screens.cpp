#include "app/screens.h"

#include "shell/screenregistry.h"

namespace bilu {

// Screens are registered by the class names the menus use, docked, modeless or modal
// as the menus say:
//
//   RegisterScreenTwins(QStringLiteral("TfrmBLXX_CX"),
//                       [](const Edition &edition) { return new TfrmBLXX_CX(edition); });
//   RegisterScreen(QStringLiteral("TfrmBMGL"), [] { return new TfrmBMGL; });
void RegisterProgramScreens()
{
}

} // namespace bilu
