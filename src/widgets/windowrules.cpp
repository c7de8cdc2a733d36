/*
 * Installs the dialog presenter, the box wheel rule and window placement, in that order.
 */
#include "widgets/windowrules.h"

#include "widgets/boxwheel.h"
#include "widgets/dialogpresenter.h"
#include "widgets/placement.h"

namespace bilu {

void InstallWindowRules()
{
    InstallDialogPresenter();
    InstallBoxWheelRule();
    InstallWindowPlacement();
}

} // namespace bilu
