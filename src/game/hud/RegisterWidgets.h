#pragma once

namespace driftkin {

/// Calls each of the functions below. A feature defines its own beside its widgets.
void registerWidgets();

void registerButtonWidgets();
void registerCampaignWidgets();
void registerCommonWidgets();
void registerMainWidgets();
void registerHomeworldWidgets();
void registerBeastWidgets();
void registerBreedingWidgets();
void registerBeastListWidgets();
void registerCrystalWidgets();
void registerBattleDialogWidgets();
void registerMissionWidgets();
void registerSocialWidgets();
void registerStoreWidgets();
void registerTalismanWidgets();
void registerBuildingWidgets();
void registerRaidWidgets();
void registerArenaWidgets();
void registerChallengeWidgets();
void registerAllianceWidgets();

}  // namespace driftkin
