/*
 * Starts a campaign battle from a single click, using the planet and battle published to the
 * button as variables. Each display update works out the lock and shows or hides the children
 * accordingly; the click handler relies on that stored result. The button of the first campaign
 * battle also registers itself as a tutorial target and withdraws on cleanup.
 */
#include "game/hud/dialog/campaign/BattleInfo.h"

#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTargets.h"

namespace driftkin {

namespace {

constexpr char kValuePlanet[] = "planet";
constexpr char kValueBattleTag[] = "battleTag";
constexpr char kLockIcon[] = "lockicon";
constexpr char kModalBackground[] = "ModalBackgroundMC";

}  // namespace

void BattleInfo::start() {
    ButtonElement::start();
    addClickFunction(weakly(this, &BattleInfo::onClick));
}

void BattleInfo::initCompletedInternal() {
    ButtonElement::initCompletedInternal();
    const Ref<CampaignBattleTag> battle = getObject<CampaignBattleTag>(kValueBattleTag);
    if (battle && battle->id == TutorialTargets::kTargetFirstCampaignBattleId) {
        TutorialManager::addTarget(TutorialTargets::kTargetFirstCampaignStart, this);
        m_IsTutorialTarget = true;
    }
}

// Only a button that registered itself withdraws the target, so cleaning up any other battle's
// button leaves the tutorial alone.
void BattleInfo::cleanupInternal() {
    if (m_IsTutorialTarget) TutorialManager::removeTarget(TutorialTargets::kTargetFirstCampaignStart, this);
    m_IsTutorialTarget = false;
    ButtonElement::cleanupInternal();
}

void BattleInfo::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    const Ref<CampaignPlanetTag> planet = getObject<CampaignPlanetTag>(kValuePlanet);
    const Ref<CampaignBattleTag> battle = getObject<CampaignBattleTag>(kValueBattleTag);
    // A missing planet or battle counts as locked, so a button without its data cannot be played.
    m_Locked = !planet || !battle || !CampaignManager::isBattleUnlocked(*planet, *battle);
    const auto container = getDisplayAsContainer();
    if (!container) return;
    const Ref<display::DisplayObject> lock = Utils::getChildByName(container, kLockIcon);
    if (!m_Locked) {
        if (lock) lock->setVisible(false);
        return;
    }
    // Everything is hidden first and the cover and lock are shown afterwards; in the reverse order
    // the loop would hide them again.
    for (const auto& each : container->children()) each->setVisible(false);
    if (const auto cover = Utils::getChildByType(container, kModalBackground)) cover->setVisible(true);
    if (lock) lock->setVisible(true);
}

void BattleInfo::onClick() {
    if (m_Locked) return;
    const Ref<CampaignPlanetTag> planet = getObject<CampaignPlanetTag>(kValuePlanet);
    const Ref<CampaignBattleTag> battle = getObject<CampaignBattleTag>(kValueBattleTag);
    const Ref<Game> game = Game::getInstance();
    if (!planet || !battle || !game) return;
    // Payment follows the checks for planet, battle and game, so a click that lacks one of them
    // costs nothing. If the fuel cannot be paid, the player gets the fuel dialog and no enemies
    // are made.
    if (!Player::player->payBattleCosts(planet->getBattleFuelCost())) {
        HudCreationManager::showNoFuelDialog();
        return;
    }
    // The game screen fights the enemies prepared last, which are this battle's only once they are made here.
    game->createMonstersWithBattleTagBeforeBattle(*battle);
    // Listeners hear of the battle only if the game reports that it started.
    if (game->startBattleWithBattleTag(*planet, *battle)) dispatchEvent(HudEvent(kBattleInitiated));
}

}  // namespace driftkin
