/*
 * Runs the full-screen campaign map: its raid, inbox and party buttons, the zoomed planet panel,
 * and the music. Starting binds the buttons, measures the planet area and may open a planet
 * directly; each display update then matches the raid button and its lock text to the player's
 * state. The planets are enabled and disabled through CampaignManager as this dialog gains and
 * loses the front. Closing by button and cleaning up both go through CampaignManager::hideMap.
 */
#include "game/hud/dialog/campaign/CampaignHud.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/hud/dialog/campaign/PlanetMapScrollCollection.h"
#include "game/player/Player.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/data/UIManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

namespace {

constexpr char kPlaceholder[] = "pvePlanetsScrollArea";
constexpr char kPvpButton[] = "PvPAttackButtonMC";
constexpr char kInboxButton[] = "BattleLogButtonMC";
constexpr char kPartyButton[] = "createPartyButton";
constexpr char kUnlockText[] = "unlockText";
constexpr char kUnlockTextKey[] = "campaign_pvp_locked";
constexpr char kUnlockBg[] = "unlockBg";
constexpr char kNewBadge[] = "newObject";
constexpr int kDefaultParty = 0;

}  // namespace

CampaignHud::CampaignHud(const Ref<CampaignPlanetTag>& campaignTag, const Ref<CampaignBattleTag>& battleTag,
                         bool firstTimeBossDefeated)
    : Dialog(kSymbol, kDialogFlagAlwaysInBack | kDialogFlagFullScreenDialog),
      m_CampaignTag(campaignTag),
      m_BattleTag(battleTag),
      m_FirstTimeBossDefeated(firstTimeBossDefeated) {
    m_Display->setName(kInstanceName);
    m_HasBackdropClose = false;
}

void CampaignHud::describe(Members<CampaignHud>& m) {
    m.getter("totalStars", &CampaignHud::totalStars);
}

// The mission map is hidden before anything else can use it, because showZoomedPlanet may open it
// again further down. That happens only when a planet was handed in and its boss was not just
// beaten for the first time.
void CampaignHud::start() {
    Dialog::start();
    m_MissionMap = findChild<MissionMap>(MissionMap::kSymbol);
    if (m_MissionMap) m_MissionMap->setVisible(false);
    m_PvpButton = &bindButton(kPvpButton, &CampaignHud::onPvpClick);
    m_InboxButton = &bindButton(kInboxButton, &CampaignHud::onInboxClick);
    m_PartyButton = &bindButton(kPartyButton, &CampaignHud::onPartyClick);
    // Set once at start; updateDisplayInternal does not touch this button again.
    m_PartyButton->setEnabled(TutorialManager::canEditTeam());
    // The lock names the level at which raids open, as the tuning sets it.
    setChildText(kUnlockText, LocalizationManager::msg(kUnlockTextKey,
                                                       ValueList{toInt(Macro::getVal(Macro::kPvpUnlockPlayerLevel))}));
    measurePlanetArea();
    // The tree is set up by now.
    if (m_CampaignTag && !m_FirstTimeBossDefeated) showZoomedPlanet(*m_CampaignTag, m_BattleTag);
    SoundManager::playExclusive(kMusic, SoundManager::kAudioTypeLevelMusic);
    updateDisplay();
}

void CampaignHud::initVariablesInternal() {
    // Publishes the dialog itself, which makes members registered in describe, such as totalStars,
    // reachable through the variable.
    addVariable(this, kValueInfo);
    Dialog::initVariablesInternal();
}

// The placeholder only marks where the planets go and is removed on every opening. Its area is
// kept in statics, so later openings reuse the first measurement. The position comes from global
// bounds and is used as it is, while the size is scaled: 400 by 300 at a scale of 1.5 becomes 600
// by 450.
void CampaignHud::measurePlanetArea() {
    const auto container = getDisplayAsContainer();
    const Ref<display::DisplayObject> placeholder = container ? container->getChildByName(kPlaceholder) : nullptr;
    if (!placeholder) return;
    if (!s_PvePlanetClickArea || !s_PvePlanetStartHeight) {
        const Rect global = placeholder->getBounds(nullptr);
        const double scale = Globals::s_GlobalScale;
        s_PvePlanetClickArea = Rect{global.x, global.y, placeholder->width() * scale, placeholder->height() * scale};
        s_PvePlanetStartHeight = global.y;
    }
    placeholder->removeFromParent();
}

std::string CampaignHud::totalStars() const {
    return std::to_string(Player::player->getTotalStarRating());
}

// ---- The planet panel ----

void CampaignHud::showZoomedPlanet(CampaignPlanetTag& planet, const Ref<CampaignBattleTag>& battleTag) {
    if (m_MissionMap) m_MissionMap->showPlanet(planet, battleTag);
}

// False also when the layout has no mission map, which lets callers use m_MissionMap directly
// after a true result.
bool CampaignHud::getMissionMapActive() const {
    return m_MissionMap && m_MissionMap->isShown();
}

void CampaignHud::battleSelectedFromPlanet() {
    close();
}

// Returning from the zoom is left to the planet list, if there is one; this dialog stays open.
void CampaignHud::nothingSelectedFromPlanet() {
    if (const auto list = findChild<PlanetMapScrollCollection>(PlanetMapScrollCollection::kSymbol))
        list->backFromZoomPlanet();
}

// An open planet panel takes the back button first; only without one does it leave the campaign.
void CampaignHud::onAndroidBackButton() {
    if (getMissionMapActive()) return m_MissionMap->onAndroidBackButton();
    onCloseClick();
}

// ---- Buttons ----

void CampaignHud::onCloseClick() {
    SoundManager::stopSoundByName(kMusic);
    SoundManager::playById(UIManager::getDefaultButtonSound());
    CampaignManager::hideMap();
}

// Raiding needs a player name. Without one the name dialog opens and is given the rest of the path
// as its callback, so the shield check is still made afterwards.
void CampaignHud::onPvpClick() {
    if (!Player::sessionHasName()) {
        HudCreationManager::setPlayerNameDialog(weakly(this, &CampaignHud::continuePvpAfterName));
        return;
    }
    continuePvpAfterName();
}

// A shielded player is asked first, and the raid screen opens only from onShieldAnswer; without a
// shield it opens at once.
void CampaignHud::continuePvpAfterName() {
    if (Player::player->hasShield()) {
        HudCreationManager::confirmationDialogRemoveShield(
            weakly(this, &CampaignHud::onShieldAnswer),
            {.title = LocalizationManager::msg("start_pvp_break_shield_title"),
             .info = LocalizationManager::msg("start_pvp_break_shield_info")});
        return;
    }
    CampaignManager::showPvpScreen();
}

void CampaignHud::onShieldAnswer(DialogResult result) {
    if (result == kReturnTypeTrue) {
        CampaignManager::showPvpScreen();
    } else {
        // Every answer but a plain yes keeps the player on the map, so its planets are enabled
        // again.
        CampaignManager::enableCampaignPlanets();
    }
}

void CampaignHud::onInboxClick() {
    // The callback captures nothing and calls a static function, so it does not depend on this
    // dialog still existing.
    HudCreationManager::inboxDialog([] { CampaignManager::enableCampaignPlanets(); });
}

void CampaignHud::onPartyClick() {
    startMapWithPartySelect();
}

void CampaignHud::startMapWithPartySelect() {
    HudCreationManager::spaceshipDialog(kDefaultParty, true, {.closeCampaignOnBadParty = true});
}

void CampaignHud::updateDisplayInternal() {
    Dialog::updateDisplayInternal();
    const Player& player = *Player::player;
    const bool pvpOpen = player.canPvP();
    if (m_PvpButton) {
        m_PvpButton->setVisible(pvpOpen);
        m_PvpButton->setEnabled(pvpOpen);
        if (const auto badge = Utils::getChildByName(m_PvpButton->getDisplay(), kNewBadge))
            badge->setVisible(player.getTotalPvpBattlesWon() + player.getTotalPvpBattlesLost() == 0);
    }
    // The lock text and its background are the exact opposite of the raid button, so one or the
    // other is visible.
    for (const char* name : {kUnlockText, kUnlockBg}) {
        if (const auto element = Utils::getChildByName(m_Display, name)) element->setVisible(!pvpOpen);
    }
}

// ---- Being in front ----

void CampaignHud::onGainedActive() {
    Dialog::onGainedActive();
    CampaignManager::enableCampaignPlanets();
}

void CampaignHud::onLostActive() {
    Dialog::onLostActive();
    CampaignManager::disableCampaignPlanets();
}

void CampaignHud::cleanupInternal() {
    // Closed some other way than by hiding the map: hide it as well.
    if (CampaignManager::s_CampaignHud.get() == this) CampaignManager::hideMap();
    if (m_PvpButton) m_PvpButton->removeClickFunction();
    if (m_InboxButton) m_InboxButton->removeClickFunction();
    if (m_PartyButton) m_PartyButton->removeClickFunction();
    removeVariable(kValueInfo);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
