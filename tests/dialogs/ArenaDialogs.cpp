#include "dialogs/DialogCase.h"
#include "engine/objects/Pet.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentTag.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/network/TimeManager.h"

namespace driftkin::test {
namespace {

Ref<TournamentTag> firstLadder() {
    return ChallengeManager::getTournamets().front();
}

/// The multiplayer tab on an elite event of flame and snow beasts, open for registration, whose rule is the longest.
Ref<Dialog> tournamentSignUpPage() {
    constexpr int kEvent = 10;
    constexpr int kFlameAndSnow = 2;
    const double now = TimeManager::getServerTime();
    const auto event = make<TournamentEvent>(ValueMap{{"id", kEvent},
                                                      {"rarity", "elite"},
                                                      {"status", 1},
                                                      {"restrict_id", kFlameAndSnow},
                                                      {"registration_started_at", now - 60},
                                                      {"started_at", now + 7200},
                                                      {"finished_at", now + 9000}});
    if (!MPTournamentManager::inited()) MPTournamentManager::init();  // the rules of the events
    MPTournamentManager::s_CurrentTournaments = {{kEvent, event}};
    MPTournamentManager::s_Player = make<TournamentPlayer>(ValueMap{{"player_id", Globals::playerID}});
    return HudCreationManager::tournamentDialog({.mode = kTournamentModeMultiplayer, .event = event});
}

}  // namespace

DRIFTKIN_DIALOG_CASE(TournamentWindow) {
    return HudCreationManager::tournamentDialog();
}

// With the first trial beaten, whose reward its row shows as claimed.
DRIFTKIN_DIALOG_CASE(TournamentWindowWithAClaimedTrial) {
    ChallengeManager::completeChallenge(*ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front()),
                                        ChallengeManager::kDifficultyNormal);
    return HudCreationManager::tournamentDialog();
}

// The player came first in an ended rare pool: its title names the place.
DRIFTKIN_DIALOG_CASE(TournamentReward) {
    const auto pool = make<TournamentPool>(ValueMap{{"tournamentPoolId", 12},
                                                    {"tournamentId", 5},
                                                    {"id", 5},
                                                    {"rarity", "rare"},
                                                    {"status", MPTournamentManager::kTournamentStatusEnded},
                                                    {"cup", 0},
                                                    {"tier", 1}});
    pool->updatePlayer(ValueMap{{"player_id", Globals::playerID}, {"username", "Mira"}, {"token", 9}, {"wins", 6}});
    pool->updatePlayer(ValueMap{{"player_id", 905}, {"username", "Zed"}, {"token", 4}, {"wins", 2}});
    pool->sort();
    return HudCreationManager::tournamentRewardDialog(1, *pool);
}

// Every keeper with an arena reads it, so its words of what signing up takes must fit.
DRIFTKIN_DIALOG_CASE(TournamentSignupNotice) {
    return HudCreationManager::tournamentSignupAnnounceDialog();
}

DRIFTKIN_DIALOG_CASE(TournamentSignUpPage) {
    return tournamentSignUpPage();
}

DRIFTKIN_DIALOG_CASE(TrialCard) {
    const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front());
    return HudCreationManager::tournyChallengeInfoDialog(*trial, ChallengeManager::kDifficultyNormal);
}

// Beaten once, so that it shows its reward as claimed.
DRIFTKIN_DIALOG_CASE(TrialCardClaimed) {
    const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front());
    ChallengeManager::completeChallenge(*trial, ChallengeManager::kDifficultyNormal);
    return HudCreationManager::tournyChallengeInfoDialog(*trial, ChallengeManager::kDifficultyNormal);
}

// The party editor for a trial, whose room is the trial's own and says so. The back key confirms the party there.
DRIFTKIN_DIALOG_CASE(TrialPartyEditor) {
    DialogTable::addBuilding(BuildingManager::kBuildingTypeHabitat);
    for (const int slot : {0, 1})
        DialogTable::player().setPartySlot(slot, DialogTable::addPet(5 + slot)->getIndex(), Player::kPartyIdChallenge);
    DialogTable::addPet(9);
    BuildingManager::findHomesForWaywardPets();
    const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front());
    return HudCreationManager::spaceshipDialog(Player::kPartyIdChallenge, false, {.arenaChallenge = trial});
}

// The same with the trial's room full: the beast left in the list is marked as one that does not fit.
DRIFTKIN_DIALOG_CASE(TrialPartyEditorFull) {
    for (int habitat = 0; habitat < 3; ++habitat) DialogTable::addBuilding(BuildingManager::kBuildingTypeHabitat);
    for (int slot = 0; slot < Player::kMaxPetsInParty; ++slot)
        DialogTable::player().setPartySlot(slot, DialogTable::addPet(5)->getIndex(), Player::kPartyIdChallenge);
    DialogTable::addPet(9);
    BuildingManager::findHomesForWaywardPets();
    const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front());
    return HudCreationManager::spaceshipDialog(Player::kPartyIdChallenge, false, {.arenaChallenge = trial});
}

DRIFTKIN_DIALOG_CASE(TrialPreBattle) {
    const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front());
    return HudCreationManager::challengePreBatleDialog(*trial, ChallengeManager::kDifficultyHard);
}

DRIFTKIN_DIALOG_CASE(HeroicTrialsNotice) {
    return HudCreationManager::unlockNextChallengeDifficultyDialog(*firstLadder(), ChallengeManager::kDifficultyHard);
}

DRIFTKIN_DIALOG_CASE(Leaderboards) {
    return HudCreationManager::leaderboardsDialog();
}

}  // namespace driftkin::test
