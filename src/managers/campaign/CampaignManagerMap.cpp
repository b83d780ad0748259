/*
 * Opens and closes the campaign map, which consists of a HUD and a scrolling planet view held in
 * the statics `s_CampaignHud` and `s_CampaignPlanets`. `showMap` and `hideMap` hand their work to
 * a HUD transition, which runs `showMapNow` or `initHideMap`. Showing builds whichever of the two
 * objects is missing, and hiding empties both statics, so the other methods test them for null
 * before use. `s_EnteredPvp` outlives the map and decides whether the next showing goes on to the
 * raid screen.
 */
#include "engine/display/Display.h"
#include "game/Globals.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/scene/Stage.h"

namespace driftkin {

namespace {

constexpr int kTutorialBreedingParty = 309;
constexpr int kTutorialTotalControl = 173;
/// From this level on, the breeding notice is marked as seen once shown.
constexpr int kBreedingNoticeSeenLevel = 3;

// An open HUD or planet view is reused as it is; the tags and the boss flag count only for an
// object that has to be created here.
void showMapNow(const Ref<CampaignPlanetTag>& campaignTag, const Ref<CampaignBattleTag>& battleTag, bool removePvpFlag,
                bool firstTimeBossDefeated) {
    // This must come before the raid test below, or a caller that asks for the plain map would be
    // sent on to the raid screen.
    if (removePvpFlag) CampaignManager::s_EnteredPvp = false;
    Game::setGameMode(GameMode::GAME_MODE_MAP);

    if (!CampaignManager::s_CampaignHud)
        CampaignManager::s_CampaignHud =
            refCast<CampaignHud>(HudCreationManager::campaignHud(campaignTag, battleTag, firstTimeBossDefeated));
    if (!CampaignManager::s_CampaignPlanets)
        CampaignManager::s_CampaignPlanets = make<CampaignPlanetsScrollMap>(campaignTag, firstTimeBossDefeated);

    // This is an alias of the static and not a second owner, so nothing between here and
    // `initPlanets` may clear `s_CampaignPlanets`.
    const Ref<CampaignPlanetsScrollMap>& map = CampaignManager::s_CampaignPlanets;
    if (const Ref<Display> display = Display::getInstance()) {
        if (const Ref<scene::Container> layer = display->resolveClip(Display::kLayerCampaign)) layer->addChild(map);
    }
    const double width = Globals::stage ? Globals::stage->stageWidth() : Globals::s_UIStageWidth;
    map->setPosition(width / 2, CampaignHud::s_PvePlanetStartHeight.value_or(0));
    map->initPlanets();

    Player& player = *Player::player;
    // The flag stays set on this path and the notices below are skipped. A player who cannot pay
    // for a raid stays on the map and loses the flag.
    if (CampaignManager::s_EnteredPvp && player.canPayFuel(player.getPvpBattleCost())) {
        CampaignManager::showPvpScreen();
        return;
    }
    CampaignManager::s_EnteredPvp = false;
    // At most one notice appears for each showing, and a party that cannot fight comes before the
    // two tutorials.
    if (!player.partyCanBattle()) {
        if (CampaignManager::s_CampaignHud) CampaignManager::s_CampaignHud->startMapWithPartySelect();
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_18_title"),
                                       LocalizationManager::msg("infodialog_26_info"));
    } else if (player.partyMonsterInBreeding()) {
        TutorialManager::showTutorialDialog(kTutorialBreedingParty);
        if (player.getLevel() >= kBreedingNoticeSeenLevel)
            TutorialManager::setTutorialDialogViewed(kTutorialBreedingParty);
    } else if (TutorialManager::showTotalControlButton()) {
        TutorialManager::showTutorialDialog(kTutorialTotalControl);
        TutorialManager::setTutorialDialogViewed(kTutorialTotalControl);
    }
}

}  // namespace

void CampaignManager::showMap(const Ref<CampaignPlanetTag>& campaignTag, const Ref<CampaignBattleTag>& battleTag,
                              bool removePvpFlag, bool firstTimeBossDefeated) {
    if (Game::isLoading()) return;
    // The lambda captures copies, so it holds the tags itself and stays valid even if it runs
    // after `showMap` has returned.
    HudManager::onTransitionHudElements([campaignTag, battleTag, removePvpFlag, firstTimeBossDefeated] {
        showMapNow(campaignTag, battleTag, removePvpFlag, firstTimeBossDefeated);
    });
}

void CampaignManager::hideMap() {
    HudManager::onTransitionHudElements(&CampaignManager::initHideMap);
}

void CampaignManager::initHideMap() {
    // In another game mode only the two objects are closed; mode, dialogs and music stay as they
    // are.
    if (Game::gameMode() == GameMode::GAME_MODE_MAP) {
        Game::setGameMode(GameMode::GAME_MODE_PLAY);
        DialogManager::flushDialogs(kDialogFlagHomeworldOnly);
        if (const Ref<Game> game = Game::getInstance()) game->startLevelMusic();
    }
    // The static is emptied before `close` runs, so code reached from there finds no open HUD and
    // a repeated call does nothing. The local reference keeps the object alive meanwhile.
    if (const Ref<CampaignHud> hud = std::exchange(s_CampaignHud, nullptr)) hud->close();
    if (const Ref<CampaignPlanetsScrollMap> map = std::exchange(s_CampaignPlanets, nullptr)) {
        map->cleanupPlanets();
        map->removeFromParent();
    }
}

void CampaignManager::showSelectedPlanet(CampaignPlanetTag& planet) {
    if (s_CampaignHud) s_CampaignHud->showZoomedPlanet(planet, nullptr);
}

bool CampaignManager::isCampaignHudCovered() {
    return s_CampaignHud && DialogManager::dialogIsCovered(*s_CampaignHud);
}

void CampaignManager::showPvpScreen(bool) {
    // Remembered so that the next `showMap` returns to the raid screen, unless the flag is cleared
    // first.
    s_EnteredPvp = true;
    HudCreationManager::pvpPreBattleDialog();
}

void CampaignManager::hidePvpScreen() {
    s_EnteredPvp = false;
}

void CampaignManager::disableCampaignPlanets() {
    if (s_CampaignPlanets) s_CampaignPlanets->disable();
}

void CampaignManager::enableCampaignPlanets() {
    if (!s_CampaignPlanets) return;
    // While the mission map is active the planets stay disabled, whoever asks for them;
    // `disableCampaignPlanets` has no such condition.
    if (s_CampaignHud && s_CampaignHud->getMissionMapActive()) return;
    s_CampaignPlanets->enable();
}

}  // namespace driftkin
