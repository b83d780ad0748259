/*
 * Binds the main HUD's buttons to the dialogs and the campaign map they open, and decides when
 * some of them show. The shop, friends and leaderboards buttons share one gate: each display
 * update asks isUnlocked() and listens to the player's tutorial events while the answer is no. The
 * achievements button does the same with a count and an event of its own. Player listeners and
 * tutorial targets taken on here are given back in cleanupInternal().
 */
#include "game/hud/homeworld/MainHudButtons.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/MovieClip.h"

namespace driftkin {

namespace {

constexpr const char* kTutorialEvents[] = {Player::kEventStartTutorial, Player::kEventUnstartTutorial,
                                           Player::kEventFinishTutorial};

}  // namespace

// ---- Buttons that wait for a tutorial ----

void TutorialGatedButton::updateDisplayInternal() {
    // Read once, so that visibility and listening agree. An event that unlocks the button arrives
    // through updateDisplay(), which shows it and drops the listeners in one pass; if the rule
    // fails again, the next update hides it and listens anew.
    const bool unlocked = isUnlocked();
    setVisible(unlocked);
    listen(!unlocked);
    ButtonElement::updateDisplayInternal();
}

void TutorialGatedButton::listen(bool on) {
    const Ref<Player> player = Player::player;
    // Without a player the flag stays as it is, so a later update can still register. An unchanged
    // state returns too, or repeated updates would register the same listeners again.
    if (on == m_Listening || !player) return;
    m_Listening = on;
    for (const char* type : kTutorialEvents) {
        if (on) {
            player->addEventListener(type, this, &TutorialGatedButton::onTutorialEvent);
        } else {
            player->removeEventListener(type, this, &TutorialGatedButton::onTutorialEvent);
        }
    }
}

void TutorialGatedButton::cleanupInternal() {
    removeClickFunction();
    listen(false);
    ButtonElement::cleanupInternal();
}

void ShopButton::start() {
    TutorialGatedButton::start();
    addClickFunction([](ButtonMouseEvent&) { HudCreationManager::storeDialog(); });
    TutorialManager::addTarget(kTutorialTarget, m_Display);
}

bool ShopButton::isUnlocked() const {
    return TutorialManager::showShopButton();
}

void ShopButton::cleanupInternal() {
    TutorialManager::removeTarget(kTutorialTarget, m_Display);
    TutorialGatedButton::cleanupInternal();
}

void FriendsButton::start() {
    TutorialGatedButton::start();
    addClickFunction([](ButtonMouseEvent&) { HudCreationManager::friendsDialog(); });
}

bool FriendsButton::isUnlocked() const {
    return TutorialManager::showSocialButton();
}

void LeaderboardsButton::start() {
    TutorialGatedButton::start();
    addClickFunction([](ButtonMouseEvent&) { HudCreationManager::leaderboardsDialog(); });
}

bool LeaderboardsButton::isUnlocked() const {
    // The same rule as FriendsButton, so both unlock together.
    return TutorialManager::showSocialButton();
}

// ---- Achievements ----

void AchievementsButton::start() {
    ButtonElement::start();
    addClickFunction([](ButtonMouseEvent&) { HudCreationManager::achievementsDialog(); });
}

void AchievementsButton::updateDisplayInternal() {
    const Ref<Player> player = Player::player;
    const bool any = player && player->getCompletedAndCollectedAchievementsCount() > 0;
    setVisible(any);
    // With a count of 0, two updates in a row still add one listener, because the first sets
    // m_Listening.
    if (!any && player && !m_Listening) {
        m_Listening = true;
        player->addEventListener(Player::EVENT_SKILLPOINT_COMPLETE, this, &AchievementsButton::onAchievementComplete);
    }
    ButtonElement::updateDisplayInternal();
}

void AchievementsButton::onAchievementComplete() {
    // The listener goes before updateDisplay() runs: if the count is still 0, the update finds
    // m_Listening false and registers again. The player check comes first, so the flag is cleared
    // only when the listener is removed.
    if (const Ref<Player> player = Player::player; player && std::exchange(m_Listening, false))
        player->removeEventListener(Player::EVENT_SKILLPOINT_COMPLETE, this,
                                    &AchievementsButton::onAchievementComplete);
    updateDisplay();
}

void AchievementsButton::cleanupInternal() {
    removeClickFunction();
    if (const Ref<Player> player = Player::player; player && std::exchange(m_Listening, false))
        player->removeEventListener(Player::EVENT_SKILLPOINT_COMPLETE, this,
                                    &AchievementsButton::onAchievementComplete);
    ButtonElement::cleanupInternal();
}

// ---- Bestiary and options ----

void BestiaryButton::start() {
    ButtonElement::start();
    addClickFunction([](ButtonMouseEvent&) { HudCreationManager::bestiaryDialog(); });
}

void OptionsButton::start() {
    ButtonElement::start();
    addClickFunction([](ButtonMouseEvent&) { HudCreationManager::gameOptionsDialog(); });
}

// ---- Campaign ----

void AttackButton::start() {
    ButtonElement::start();
    // Halted so that the clip stays on the frame showToggleFrame() picks.
    if (const auto movie = refCast<display::MovieClip>(m_Display)) movie->stop();
    addClickFunction(ClickFunction(weakly(this, &AttackButton::onTap)));
    TutorialManager::addTarget(kTutorialTarget, m_Display);
}

void AttackButton::onTap() {
    // The map opens on no planet, and leaves the raid screen behind.
    const auto openMap = [] { CampaignManager::showMap(nullptr, nullptr, true); };
    // What waits in the cargo comes up first. Keeping it there goes on to the map, or an egg that no incubator can
    // take, or a crystal with no storage slot, would stand between the player and every battle.
    const Ref<Player> player = Player::player;
    // Eggs go ahead of crystals: with both waiting, this tap starts the egg queue alone.
    if (player && player->hasBattleEgg()) {
        player->checkBattleEggQueue(openMap);
    } else if (player && player->hasBattleCrystal()) {
        player->checkBattleCrystalQueue(openMap);
    } else {
        openMap();
    }
}

void AttackButton::updateDisplayInternal() {
    const Ref<Player> player = Player::player;
    // The same two conditions as in onTap(), so that the face matches what a tap does; change them
    // together.
    const bool cargo = player && (player->hasBattleEgg() || player->hasBattleCrystal());
    showToggleFrame(cargo ? kFrameCargo : kFrameAttack);
    offerCargoTarget(cargo);
    ButtonElement::updateDisplayInternal();
}

void AttackButton::offerCargoTarget(bool cargo) {
    // std::exchange stores the new state and returns the old one. Going from false to true adds
    // the target once; a second true stops here, as does the false from cleanup when nothing was
    // offered.
    if (std::exchange(m_CargoTarget, cargo) == cargo) return;
    if (cargo) {
        TutorialManager::addTarget(TutorialManager::kTargetCargoButton, m_Display);
    } else {
        TutorialManager::removeTarget(TutorialManager::kTargetCargoButton, m_Display);
    }
}

void AttackButton::cleanupInternal() {
    removeClickFunction();
    TutorialManager::removeTarget(kTutorialTarget, m_Display);
    offerCargoTarget(false);
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
