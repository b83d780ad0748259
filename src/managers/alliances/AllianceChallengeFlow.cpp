// The course of play of the alliance challenge: its map, the map screen, looking at a planet, the attack party,
// starting a battle once the server agrees, reporting its result, and giving up planets without defenders.

#include "engine/display/Display.h"
#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/util/Rand.h"
#include "game/Debug.h"
#include "game/battle/Battle.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/challenge/ChallengeHud.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "game/challenge/ChallengePlanetsScrollMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/network/TransactionManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

// Passed to flushDialogs when the map is left, after the game mode is back at play.
constexpr std::uint32_t kHomeworldOnlyDialogs = 1;
constexpr int kChallengeParty = 1;
constexpr int kPlayerSide = 1;
// The party reported to the server has one entry for each of these slots, filled or not.
constexpr int kPartySlots = 6;
constexpr int kMapTutorialDialog = 142;
constexpr char kChallengeTitle[] = "challenge_occupation_title";
// Each of these ids is started in one call and ended in a later one, after an answer or a
// transition. Both ends have to use the same constant, or the loading state that was started is
// not the one that is ended.
constexpr char kRefreshLoadingId[] = "showChallengeMap:refreshChallenge";
constexpr char kShowLoadingId[] = "showChallengeMap:showChallengeMapInternal";
constexpr char kPlanetLoadingId[] = "viewChallengePlanet:refreshChallengePlanet";
constexpr char kDefenderLoadingId[] = "showOccupationPreBattleDialog:refreshChallengePlanetPlayer";
constexpr char kStartLoadingId[] = "startChallengeBattle:onStartChallengeBattleComplete";

// The HUD and the map view are held strongly, and null means not shown. hideInner is the place
// that lets go of them.
Ref<ChallengeHud> s_ChallengeHud;
Ref<ChallengePlanetsScrollMap> s_ChallengePlanetScrollMap;
// Set by loadoutForChallengeBattle and read later by the dialog listeners, which have no other way
// to learn which planet the party is for.
Ref<ChallengePlanet> s_CurrentChallengePlanet;
// Dialogs are held weakly: these variables do not keep one alive, so every use first turns the
// reference into a strong one and tests it.
Weak<Dialog> s_PartyEditor;
Weak<Dialog> s_PlanetDialog;
Weak<Dialog> s_PreBattleDialog;

// The strong reference keeps the dialog alive while close() runs. A dialog that is gone or already
// closed is left alone.
void closeIfOpen(const Weak<Dialog>& held) {
    if (const Ref<Dialog> dialog = held; dialog && !dialog->isClosed()) dialog->close();
}

// Takes the screen down at once, without a transition. It may be called when nothing is shown, and
// showChallengeMap does so on each pass.
void hideInner() {
    // Forgotten before it closes, so that its own clean-up, which asks to hide the map again, finds nothing.
    const Ref<ChallengeHud> hud = std::exchange(s_ChallengeHud, nullptr);
    if (hud && !hud->isClosed()) hud->close();
    // The view follows the same pattern as the HUD: the shared variable is emptied first, then the
    // view leaves its parent before it is disposed of.
    if (const Ref<ChallengePlanetsScrollMap> view = std::exchange(s_ChallengePlanetScrollMap, nullptr)) {
        view->removeFromParent();
        view->dispose();
    }
}

// Builds only the parts that do not exist yet, so the caller must have run hideInner if the map is
// to open with new arguments; an existing view would keep the old planet.
void showInner(const Ref<ChallengePlanet>& returnToPlanet, AllianceManager::ShowChallengeMap showPlanetInfo) {
    const Ref<ChallengeStateVO> challenge = AllianceManager::getChallengeState();
    // The HUD is made from the challenge record. Without a record only the map view is built, so
    // later uses of the HUD test it for null.
    if (!s_ChallengeHud && challenge)
        s_ChallengeHud = refCast<ChallengeHud>(HudCreationManager::challengeHud(*challenge));
    if (!s_ChallengePlanetScrollMap)
        s_ChallengePlanetScrollMap =
            make<ChallengePlanetsScrollMap>(AllianceManager::getChallengeMap(), returnToPlanet, showPlanetInfo);
    if (s_ChallengeHud) s_ChallengeHud->updateScores();
    if (const Ref<Display> display = Display::getInstance()) {
        if (const Ref<scene::Container> layer = display->resolveClip(Display::kLayerChallenge))
            layer->addChild(s_ChallengePlanetScrollMap);
    }
    // The planet is refreshed before its dialog opens. A null returnToPlanet is harmless here,
    // because viewChallengePlanet returns at once for it.
    if (showPlanetInfo == AllianceManager::kShowChallengeMapShowPlanetInfo)
        AllianceManager::viewChallengePlanet(returnToPlanet, true);
    // Marked as viewed right after it is shown, so the next opening of the map skips it.
    if (!TutorialManager::isTutorialDialogViewed(kMapTutorialDialog)) {
        TutorialManager::showTutorialDialog(kMapTutorialDialog);
        TutorialManager::setTutorialDialogViewed(kMapTutorialDialog);
    }
}

// The second half of exitChallengeUi, run as a transition callback.
void exitInner() {
    // The mode is tested again although exitChallengeUi has tested it, because this code runs from
    // a callback and must not pull the game out of another mode.
    if (Game::gameMode() == GameMode::GAME_MODE_CHALLENGE_MAP) {
        closeIfOpen(s_PreBattleDialog);
        AllianceManager::cancelLoadoutForChallengeBattle();
        if (const Ref<Dialog> editor = s_PartyEditor) {
            // The listeners go before the editor closes. Otherwise closing it would run
            // onLoadoutComplete or onLoadoutCancelled, which open the pre-battle or planet dialog
            // over a screen that is being left.
            editor->removeEventListeners(Dialog::kEventTypeClose);
            if (!editor->isClosed()) editor->close();
        }
        closeIfOpen(s_PlanetDialog);
        Player::purgeNonMainPlayers();
        Game::setGameMode(GameMode::GAME_MODE_PLAY);
        DialogManager::flushDialogs(kHomeworldOnlyDialogs);
    }
    // Outside the mode test, so that a map still standing is taken down whatever the mode is. With
    // no map up the call does nothing.
    AllianceManager::hideChallengeMap();
}

// Works in two passes. With refreshPlayer set and a defending player present it only asks for that
// player's data and returns; the callback then calls it again with false, and that pass opens the
// dialog. A planet whose defender id is 0 goes straight to the dialog.
void showOccupationPreBattleDialog(bool refreshPlayer) {
    const Ref<ChallengePlanet> planet = s_CurrentChallengePlanet;
    if (!planet) return;
    if (refreshPlayer && planet->getDefendingPlayerId() > 0) {
        HudManager::startLoading(kDefenderLoadingId);
        return AllianceManager::refreshChallengePlanetPlayer(*planet->m_PlanetState,
                                                             [] { showOccupationPreBattleDialog(false); });
    }
    HudManager::doneLoading(kDefenderLoadingId);
    s_PreBattleDialog = HudCreationManager::occPreBattleDialog(*planet);
}

// Runs when the party editor closes without having been cancelled, which counts as a finished
// party. The listener is removed so that it answers one closing only.
void onLoadoutComplete() {
    if (const Ref<Dialog> editor = s_PartyEditor) editor->removeEventListeners(Dialog::kEventTypeClose);
    showOccupationPreBattleDialog(true);
}

// Runs in place of onLoadoutComplete once cancelLoadoutForChallengeBattle has swapped the
// listeners, and leads back to the planet's information instead of on to the battle.
void onLoadoutCancelled() {
    if (const Ref<Dialog> editor = s_PartyEditor) editor->removeEventListeners(Dialog::kEventTypeClose);
    AllianceManager::viewChallengePlanet(s_CurrentChallengePlanet, true);
}

// Shared by the battle report and the abandoning of planets; context only tells the error handler
// which of them failed. A success without a "challenge" entry changes nothing here, and a reply
// with neither success nor error is ignored.
void onReportComplete(const char* context, const Value& item) {
    const Value reply = item[1];
    if (reply["success"].asBool()) {
        if (reply.has("challenge")) AllianceManager::parseChallengeResponse(reply);
    } else if (reply["error"].asBool()) {
        AllianceManager::onAllianceRequestError(AllianceManager::kAllianceRequestChallengeMap, reply,
                                                {.context = context, .title = kChallengeTitle});
    }
}

// The values after the callback are the request's parameters, so their order is part of the
// agreement with the server. party is a null Value after a loss. The planet must have its name
// tag, which is read without a test.
void reportChallengeBattleResult(ChallengePlanet& planet, int result, const Value& party, int battleId) {
    TransactionManager::queue(
        "reportChallengeBattleResult",
        [](const Value& item) { onReportComplete("onReportChallengeBattleComplete", item); }, planet.getId(), result,
        party, planet.getStars(), planet.getRarityOrderCap(), planet.m_PlanetTagForName->id, battleId);
    TransactionManager::flush();
}

/// The index of the player's beast in each battle slot, -1 where there is none.
ValueList newDefendingParty(Battle& battle) {
    // The list has six entries in slot order, so the position tells the slot. Beasts 14 and 3 in
    // slots 0 and 2 give 14, -1, 3, -1, -1, -1.
    ValueList party;
    for (int slot = 0; slot < kPartySlots; ++slot) {
        const Ref<BattleEntity> entity = battle.getEntity(kPlayerSide, slot);
        BattleMonster* fighter = entity ? entity->asMonster() : nullptr;
        const Ref<Pet> pet = fighter ? refCast<Pet>(fighter->getMonster()) : nullptr;
        party.emplace_back(pet ? pet->getIndex() : -1);
    }
    return party;
}

// The list can hold null entries, so its length says nothing about defenders; one non-null monster
// is enough.
bool hasDefenders(ChallengePlanet& planet) {
    return std::ranges::any_of(planet.getBattleMonsters(), [](const Ref<Monster>& monster) { return bool(monster); });
}

}  // namespace

// ---- The map ----

void AllianceManager::createChallengeMap() {
    const Ref<ChallengeStateVO> challenge = getChallengeState();
    // Leaves s_ChallengeMap as it was when the player is not taking part, which is why callers of
    // getChallengeMap must be ready for null.
    if (!isInAllianceChallenge() || !challenge) return;
    // The challenge id is the seed, so the layout follows from the id and the challenge's data and
    // need not be stored. Changing the seed or the order of draws would give a different map for
    // the same challenge.
    Rand rand(static_cast<std::uint32_t>(challenge->m_ChallengeId), Rand::kRandSeedInitializeSpin);
    const auto map = make<ChallengeMap>(*challenge);
    // Without the definitions there is no map, rather than an endless deal from empty decks.
    if (!map->generateFromRandom(rand)) return;
    s_ChallengeMap = map;
    // Logged so that the maps generated in two sessions can be compared by one number.
    Debug::log("ChallengeMap checksum: " + std::to_string(map->getChecksum(Rand::kRandSeedInitializeSpin)));
}

// Builds the map on first use. A failed attempt is not remembered, so the next call tries again,
// and clearChallengeData empties the variable so that a new challenge gets its own map.
Ref<ChallengeMap> AllianceManager::getChallengeMap() {
    if (!s_ChallengeMap) createChallengeMap();
    return s_ChallengeMap;
}

// ---- The map screen ----

void AllianceManager::showChallengeMap(const Ref<ChallengePlanet>& returnToPlanet, ShowChallengeMap showPlanetInfo,
                                       bool refreshFirst) {
    // With refreshFirst this runs twice: the first pass asks the server and returns, and the
    // callback comes back with false to open the screen. The loading test applies to both passes.
    if (Game::isLoading()) return;
    // The old view has to go first, because showInner would otherwise reuse it with the planet and
    // mode it was built for.
    hideInner();
    if (refreshFirst) {
        HudManager::startLoading(kRefreshLoadingId);
        return refreshChallenge(
            [returnToPlanet, showPlanetInfo] { showChallengeMap(returnToPlanet, showPlanetInfo, false); });
    }
    HudManager::doneLoading(kRefreshLoadingId);
    // Tested after the refresh, since its answer may have ended the player's part in the
    // challenge.
    if (!isInAllianceChallenge()) {
        // The challenge ended while a battle on it was being fought: its end screen leads home instead.
        if (Game::gameMode() == GameMode::GAME_MODE_END_OF_BATTLE) {
            Game::setGameMode(GameMode::GAME_MODE_PLAY);
            if (const Ref<Game> game = Game::getInstance()) game->startLevelMusic();
        }
        return;
    }
    // Set before the transition, since exitChallengeUi and exitInner act only in this mode.
    Game::setGameMode(GameMode::GAME_MODE_CHALLENGE_MAP);
    HudManager::startLoading(kShowLoadingId);
    // The arguments are captured by value, so the callback does not depend on the caller's
    // references.
    HudManager::onTransitionHudElements([returnToPlanet, showPlanetInfo] {
        showInner(returnToPlanet, showPlanetInfo);
        HudManager::doneLoading(kShowLoadingId);
    });
}

void AllianceManager::hideChallengeMap() {
    // A transition is started only if there is something to hide.
    if (s_ChallengeHud || s_ChallengePlanetScrollMap) HudManager::onTransitionHudElements(&hideInner);
}

void AllianceManager::hideChallengeMapWithoutTransition() {
    hideInner();
}

void AllianceManager::enterChallengeUi(const Ref<ChallengePlanet>& /*returnToPlanet*/, bool /*refreshFirst*/) {}

void AllianceManager::exitChallengeUi() {
    // parseChallengeResponse calls this whenever its data asks for the screen to close, also while
    // the player is elsewhere, so outside the map it must do nothing.
    if (Game::gameMode() != GameMode::GAME_MODE_CHALLENGE_MAP) return;
    HudManager::onTransitionHudElements(&exitInner);
    HudManager::doneLoadingHard();
}

// Either part may be absent, so each is tested on its own. parseChallengeResponse calls this when
// the scores moved and the screen stays open.
void AllianceManager::updateChallengeMap() {
    if (s_ChallengeHud) s_ChallengeHud->updateDisplay();
    if (s_ChallengePlanetScrollMap) s_ChallengePlanetScrollMap->updateDisplay();
}

// Without a map view there is nothing to switch, so a planet can also be viewed when the map is
// not up.
void AllianceManager::setChallengeMapEnabled(bool enabled) {
    if (!s_ChallengePlanetScrollMap) return;
    if (enabled) {
        s_ChallengePlanetScrollMap->enable();
    } else {
        s_ChallengePlanetScrollMap->disable();
    }
}

void AllianceManager::scrollToPlanetOnMap(ChallengePlanet& planet) {
    if (s_ChallengeHud) s_ChallengeHud->retractChatWindow();
    if (s_ChallengePlanetScrollMap) s_ChallengePlanetScrollMap->scrollToPlanet(planet);
}

// With refreshFirst the planet, its battle record and its defender are fetched before the dialog
// opens. The callback also runs after a failed request, so the dialog then opens with the data
// already held.
void AllianceManager::viewChallengePlanet(const Ref<ChallengePlanet>& planet, bool refreshFirst) {
    if (!planet) return;
    if (refreshFirst) {
        HudManager::startLoading(kPlanetLoadingId);
        // The captured reference keeps the planet alive until the answer arrives.
        return refreshChallengePlanet(planet->getId(), [planet] { viewChallengePlanet(planet, false); }, true);
    }
    HudManager::doneLoading(kPlanetLoadingId);
    setChallengeMapEnabled(false);
    s_PlanetDialog = HudCreationManager::challengePlanetInfoDialog(*planet);
}

// ---- Battles ----

void AllianceManager::loadoutForChallengeBattle(ChallengePlanet& planet) {
    // Stored before the editor opens, because the close listeners read it.
    s_CurrentChallengePlanet = &planet;
    const Ref<Dialog> editor = HudCreationManager::spaceshipDialog(
        kChallengeParty, false, {.challengePlanet = &planet, .challengePlayerState = getChallengePlayerState()});
    s_PartyEditor = editor;
    if (editor) editor->addEventListener(Dialog::kEventTypeClose, &onLoadoutComplete);
}

// Only swaps what closing the editor will lead to, and does not close it: whoever calls this
// closes the editor afterwards, and onLoadoutCancelled then runs.
void AllianceManager::cancelLoadoutForChallengeBattle() {
    const Ref<Dialog> editor = s_PartyEditor;
    if (!editor || editor->isClosed()) return;
    editor->removeEventListeners(Dialog::kEventTypeClose);
    editor->addEventListener(Dialog::kEventTypeClose, &onLoadoutCancelled);
}

void AllianceManager::startChallengeBattle(ChallengePlanet& planet) {
    HudManager::startLoading(kStartLoadingId);
    // The answer comes after this function has returned, so the lambda holds a counted reference
    // and not the plain one it was given.
    const Ref<ChallengePlanet> held = &planet;
    TransactionManager::queue(
        "startChallengeBattle", [held](const Value& item) { onStartChallengeBattleComplete(*held, item); },
        planet.getId(), planet.getDefendingPlayerId());
    TransactionManager::flush();
}

void AllianceManager::onStartChallengeBattleComplete(ChallengePlanet& planet, const Value& item) {
    // Ended before the reply is examined, so the loading state goes away on success and on failure
    // alike.
    HudManager::doneLoading(kStartLoadingId);
    const Value reply = item[1];
    if (reply["success"].asBool()) {
        // The map closes only for a battle that has really started, or a party that cannot fight would leave the
        // player with no map and no way back; and the fuel pays for a battle, so it is spent only then too.
        const Ref<Game> game = Game::getInstance();
        if (!game || !game->startBattleWithChallengePlanet(planet)) return;
        hideInner();
        if (Player::player) Player::player->consumeChallengeFuel(planet.getChallengeFuelCost());
    } else if (reply["error"].asBool()) {
        onAllianceRequestError(kAllianceRequestChallengeMap, reply,
                               {.context = "onStartChallengeBattleComplete", .title = kChallengeTitle});
    }
}

std::vector<Ref<RewardTag>> AllianceManager::endChallengeBattleCallback(Battle& battle,
                                                                        const std::vector<Ref<Monster>>& /*monsters*/,
                                                                        int /*starRating*/, ChallengePlanet& planet,
                                                                        int battleId) {
    // Returns no reward tags for either outcome; the challenge's own rewards are granted in
    // claimChallengeRewards.
    if (battle.isVictory()) {
        const ValueList party = newDefendingParty(battle);
        // The previous holder is read before the report goes out, since its reply may bring a new
        // defender. This message is queued first and goes out with the flush in
        // reportChallengeBattleResult. An id of 0 means there is nobody to tell.
        if (const std::int64_t previous = planet.getDefendingPlayerId(); previous > 0)
            TransactionManager::queue("planetStolen", nullptr, previous, planet.getName());
        reportChallengeBattleResult(planet, kChallengeBattleResultVictory, party, battleId);
    } else {
        reportChallengeBattleResult(planet, kChallengeBattleResultLoss, Value(), battleId);
    }
    return {};
}

// Listens to the player's pet events while the player has a challenge record. Removing the only
// beast left on a planet leaves it without defenders, and it is then given up.
void AllianceManager::onChallengePetChanged() {
    const Ref<ChallengeMap> map = getChallengeMap();
    const Ref<Player> player = Player::player;
    if (!map || !player) return;
    for (const Ref<ChallengePlanet>& planet : map->getPlanets()) {
        // Planets of other players are passed over, and so are the player's own that still have at
        // least one defender. With three planets held and one of them empty, a single request is
        // sent.
        if (planet->getDefendingPlayerId() != player->playerID || hasDefenders(*planet)) continue;
        TransactionManager::queue(
            "abandonChallengePlanet",
            [](const Value& item) { onReportComplete("onAbandonChallengePlanetComplete", item); }, planet->getId());
        TransactionManager::flush();
    }
}

}  // namespace driftkin
