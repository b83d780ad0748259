/*
 * Pairs display symbol names with the element classes that serve them, for battle records, the
 * friend panel, gifting and the debug screens, all in one function.
 */
#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/buttons/GiftingButton.h"
#include "game/hud/common/BattleAttackRecord.h"
#include "game/hud/common/FriendPanel.h"
#include "game/hud/dialog/debug/DebugPlayerSelectorInfoLight.h"
#include "game/hud/dialog/debug/DebugPlayerVerticalContainer.h"
#include "game/hud/dialog/debug/NumPad.h"

namespace driftkin {

void registerRaidWidgets() {
    WidgetRegistry::add<ButtonElement>(
        {"PvpSearchButtonMC", "BattleReplayButtonMC", "BattleShareButtonMC", "BattleRevengeButtonMC"});
    // Paired with the base HudElement itself, so this symbol gets no behaviour beyond what the
    // base class has.
    WidgetRegistry::add<HudElement>({"BattleRecordPetMC"});
    WidgetRegistry::add<BattleAttackRecord>({BattleAttackRecord::kSymbol});
    WidgetRegistry::add<LoginBattleReportObject>({LoginBattleReportObject::kSymbol});
    WidgetRegistry::add<FriendPanel>({FriendPanel::kSymbol});
    // A second list for ButtonElement. The keys of the number pad are plain buttons, while the pad
    // around them has its own class, NumPad, below.
    WidgetRegistry::add<ButtonElement>(
        {"AdminGiftOptionMC", "AdminGiftLootOptionMC", "AdminGiftElementMC", "NumPadKeyMC"});
    WidgetRegistry::add<GiftingButton>({GiftingButton::kSymbol});
    // The developer player selection, for a developer screen built from these symbols.
    WidgetRegistry::add<DebugPlayerVerticalContainer>({DebugPlayerVerticalContainer::kSymbol});
    WidgetRegistry::add<DebugPlayerSelectorInfoLight>({DebugPlayerSelectorInfoLight::kSymbol});
    WidgetRegistry::add<NumPad>({NumPad::kSymbol});
}

}  // namespace driftkin
