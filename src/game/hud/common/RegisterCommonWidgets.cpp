/*
 * Ties the names of display symbols to the widget classes that drive them, through WidgetRegistry.
 * One call names one class and lists its symbols, so several pieces of art can share a behaviour.
 * The names are plain strings: the compiler catches no misspelling, and their capitals vary, as in
 * FusionIconMc beside FusionModalMC.
 */
#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudDynamicImage.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/LockElement.h"
#include "game/hud/common/NotificationAmountElement.h"
#include "game/hud/dialog/FusionModal.h"
#include "game/hud/dialog/ModalSize.h"

namespace driftkin {

// The long HudElement list at the end matters to other widgets despite its plain class.
// ScrollCollection looks up MaskParentObjectMC, MaskObjectMC and ScrollCollectionTargetAreaMC as
// child elements by exactly these names, and without the first it logs an error and its list stays
// empty.
void registerCommonWidgets() {
    // Three symbols share one class here; no symbol name stands in more than one of the lists in
    // this function.
    WidgetRegistry::add<BasicFillBar>({"BasicFillBarTransparentMC", "BasicFillBarMC", "BattleFillBarMC"});
    WidgetRegistry::add<HudImage>({"BaseImageMC"});
    WidgetRegistry::add<HudDynamicImage>({"DynamicTextureImageMC"});
    WidgetRegistry::add<LockElement>({"LockMC"});
    WidgetRegistry::add<NotificationAmountElement>({"NotificationAmountCompleteMC", "NotificationAmountObjectMC"});
    WidgetRegistry::add<ModalSize>({"ModalSizeMC"});
    WidgetRegistry::add<FullScreenBackground>(
        {"FullScreenSpaceModalSquareMC", "FullScreenSpaceModalMC", "MissionMapCoverMC"});
    WidgetRegistry::add<FusionModal>({"FusionModalMC"});

    // These have no behaviour. Each is a binding scope, and a group that its owner can find, show or hide.
    // clang-format off
    WidgetRegistry::add<HudElement>({
        "AchievementMaskMC", "AchievementRewardObjectMC", "BaseNewTagOrangeMC", "BattlefieldPreviewMC",
        "BuildingNameMC", "coinBarWithOutButtonMC", "CraftItemClickAreaMC", "CurrentStandingsScrollItemMC",
        "DefendingPlanetShieldIcon", "discountPercentageObjectMC", "EventButtonTypeFilterMC", "facebookSymbol",
        "FilenameImageFrameMC", "FilenameImageMC", "FusionIconMc", "GameCenterSymbol", "HeartIcon", "jewelBgMC",
        "joinAllianceReminder", "LaboratoryQueueObjectMC", "LeaderboardChallengeAllianceObjectMC",
        "LockedChallengeInfoMC", "LockIcon", "LootImageMC", "LunarMC", "MaskObjectMC", "MaskParentObjectMC",
        "PetInfoAttackShapeMC", "PetMC", "PromotionImageMC", "PromotionInfoMC", "ScrollCollectionTargetAreaMC",
        "SmallEvoRuneSetMC", "SpaceModalMC", "SpaceshipIcon", "stargemBarWithOutButtonMC", "StarGemMC",
        "StoreItemImageMC", "SwordSelectedMC", "TalismanClawsMC", "TalismanCrystalDividerMC", "TalismanEquipSymbolMC",
        "TalismanLeftClawMC", "TalismanPetEquipButtonMC", "TalismanRightClawMC", "TimesTwoMC",
        "tokenBarWithOutButtonMC"});
    // clang-format on
}

}  // namespace driftkin
