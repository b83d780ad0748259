/*
 * Sets up the alliance dialogs, one case for each, with fixed data to show. A case first puts what
 * its dialog needs into the game's state through DialogTable and the managers, then returns the
 * dialog that HudCreationManager builds. The list of alliances is the exception: it is handed to
 * the join panel after the dialog exists. The simpler notices need no state at all.
 */
#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceListPanels.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "wire/GameTexts.h"

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(AllianceScreen) {
    DialogTable::addBuilding(BuildingConstants::kBuildingTypeCommTower, 1);
    // The cast is needed to reach joinPanel(). If it yields null, the list is skipped and the case
    // returns null.
    const Ref<AllianceDialog> dialog = refCast<AllianceDialog>(HudCreationManager::allianceDialog());
    // The list as the server answers it, with the widest figures that its columns take.
    const auto alliance = [](int id, const char* name, const std::string& motto, int members, int medals,
                             int isPrivate) {
        // The two records built by this differ in privacy, 0 for the first and 1 for the second,
        // so the list shows an open and a private alliance together.
        const auto record = make<AllianceVO>(id);
        record->name = name;
        record->description = motto;
        record->iconId = 21;
        record->memberCount = members;
        record->trophies = medals;
        record->isPrivate = isPrivate;
        record->setMemberMinMedals(1500);
        return record;
    };
    // The server's own players' alliances, described in the player's language.
    if (dialog)
        dialog->joinPanel().setAllianceList(
            {alliance(51, "Lantern Keepers", LocalizationManager::msg("alliance_description_lanterns"), 50, 123456, 0),
             alliance(52, "Starwake Rovers", LocalizationManager::msg("alliance_description_starwake"), 12, 9870, 1)});
    return dialog;
}

// The player's own alliance, with its medals beside its points and its members below.
DRIFTKIN_DIALOG_CASE(AllianceOwnPage) {
    DialogTable::addBuilding(BuildingConstants::kBuildingTypeCommTower, 1);
    // The same id goes into each member, the reply and the alliance's own data, so that all three
    // agree.
    const int id = 41;
    // The others were last seen a while ago, so that their rows show the widest form, with the time.
    const auto member = [&](std::int64_t playerId, const char* name, int rank, int medals) {
        // The last visit is set 3 * 60 * 60 = 10,800 seconds back for whoever is built here, the
        // player's own row included.
        return ValueMap{{"player_id", playerId},  {"name", name},
                        {"alliance_id", id},      {"alliance_rank", rank},
                        {"medals", medals},       {"level", 12},
                        {"alliance_points", 310}, {"last_active", DialogTable::now() - 3 * 60 * 60}};
    };
    // The first member carries the player's own id and the leader's rank, which must match the
    // rank in the reply below. The medals add up to the alliance's trophies: 1250 + 1380 + 770 =
    // 3400, and the three entries match member_count.
    const ValueList members{
        member(DialogTable::player().playerID, "Mira", static_cast<int>(AllianceConstants::kAllianceRankLeader), 1250),
        member(901, "Juniper", static_cast<int>(AllianceConstants::kAllianceRankCaptain), 1380),
        member(902, "Tamsin", static_cast<int>(AllianceConstants::kAllianceRankCadet), 770)};
    // The data takes the path of a server reply through AllianceManager, not through the dialog,
    // so it has to be applied before the dialog is asked for.
    AllianceManager::applyPlayerAllianceReply(
        ValueMap{{"success", true},
                 {"alliance_id", id},
                 {"alliance_rank", static_cast<int>(AllianceConstants::kAllianceRankLeader)},
                 {"alliance_points", 310},
                 {"alliance_data", ValueMap{{"id", id},
                                            {"name", "Lantern Keepers"},
                                            {"description", gametexts::marked("alliance_description_lanterns")},
                                            {"leader_name", "Mira"},
                                            {"member_count", 3},
                                            {"points", 1240},
                                            {"trophies", 3400},
                                            {"member_min_medals", 150},
                                            {"members", members}}}});
    return HudCreationManager::allianceDialog();
}

DRIFTKIN_DIALOG_CASE(AllianceJoinMessage) {
    return HudCreationManager::createJoinMessage(nullptr);
}

DRIFTKIN_DIALOG_CASE(AllianceNotice) {
    // Both texts are passed as they stand, unlike the descriptions in the list, which are looked
    // up by key.
    return HudCreationManager::allianceInfoDialog("Alliance", "Your request to join has been sent.");
}

DRIFTKIN_DIALOG_CASE(AllianceMascotChoice) {
    DialogTable::addPet(3);
    DialogTable::addBuilding(BuildingConstants::kBuildingTypeHabitat, 1);
    // Homes can be found only once both the pet and the habitat exist, and this comes before the
    // dialog is built so that it meets a pet already housed.
    BuildingManager::findHomesForWaywardPets();
    return HudCreationManager::mascotSelectionDialog();
}

}  // namespace driftkin::test
