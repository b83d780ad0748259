#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/buttons/GiftingButton.h"
#include "game/hud/common/BattleAttackRecord.h"
#include "game/hud/common/FriendPanel.h"

namespace driftkin {

void registerRaidWidgets() {
    WidgetRegistry::add<ButtonElement>(
        {"PvpSearchButtonMC", "BattleReplayButtonMC", "BattleShareButtonMC", "BattleRevengeButtonMC"});
    WidgetRegistry::add<HudElement>({"BattleRecordPetMC"});
    WidgetRegistry::add<BattleAttackRecord>({BattleAttackRecord::kSymbol});
    WidgetRegistry::add<LoginBattleReportObject>({LoginBattleReportObject::kSymbol});
    WidgetRegistry::add<FriendPanel>({FriendPanel::kSymbol});
    WidgetRegistry::add<ButtonElement>({"AdminGiftOptionMC", "AdminGiftLootOptionMC", "AdminGiftElementMC"});
    WidgetRegistry::add<GiftingButton>({GiftingButton::kSymbol});
}

}  // namespace driftkin
