#include "game/hud/RegisterWidgets.h"

namespace driftkin {

void registerWidgets() {
    registerButtonWidgets();
    registerCommonWidgets();
    registerMainWidgets();
    registerHomeworldWidgets();
    registerBattleDialogWidgets();
}

}  // namespace driftkin
