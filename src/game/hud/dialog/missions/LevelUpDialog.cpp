/*
 * Shows what a new level brought: the payout, the items it unlocks and their pictures. The
 * constructor takes the level, loss and items from the player once, and the texts are built from
 * those copies. initVariablesInternal() publishes one file name per picture and counts the places
 * in m_Pictures; start() then hides the unused places and centres the rest, and cleanup uses the
 * same count to withdraw the variables.
 */
#include "game/hud/dialog/missions/LevelUpDialog.h"

#include <algorithm>

#include "engine/util/Utils.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/raids/PvpManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

LevelUpDialog::LevelUpDialog() : Dialog(kSymbol, kFlags) {
    if (!Player::player) return;
    m_Level = Player::player->level();
    m_PayoutLost = Player::player->lastLevelPayoutLost();
    m_Items = Player::player->getStoreItemsByLevel(m_Level);
}

void LevelUpDialog::describe(Members<LevelUpDialog>& m) {
    m.getter("newPlayerLevel", &LevelUpDialog::newPlayerLevel)
        .getter("lunarGain", &LevelUpDialog::lunarGain)
        .getter("lunarLost", &LevelUpDialog::lunarLost)
        .getter("newStuff", &LevelUpDialog::newStuff);
}

std::string LevelUpDialog::newPlayerLevel() const {
    return std::to_string(m_Level) + "!";
}

std::string LevelUpDialog::payoutText(int lost) {
    // A payout of 1,500 with 200 lost reads "+1,300"; a loss above the payout reads "+0", never a
    // negative amount.
    return "+" + Utils::numberWithCommas(std::max(Macro::currencyPayoutPerLevelUp() - lost, 0));
}

std::string LevelUpDialog::payoutLostText(int lost) {
    if (lost <= 0) return "";
    return LocalizationManager::msgForCount("reward_lunar_over_cap_info", lost, {Utils::numberWithCommas(lost)});
}

std::string LevelUpDialog::newStuff() const {
    // With no item, "New in the store:" would stand alone.
    std::string text = m_Items.empty() ? "" : LocalizationManager::msg("level_up_unlock") + " ";
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        if (i > 0) text += ", ";
        text += m_Items[i]->getLocName();
    }
    if (!m_Items.empty()) text += ".\n";
    // True only at the very level where raids open, so later levels don't announce them again.
    if (PvpManager::canPvpAtLevel(m_Level) && !PvpManager::canPvpAtLevel(m_Level - 1)) {
        text += LocalizationManager::msg("unlocked_pvp_at_level");
    }
    return text;
}

std::string LevelUpDialog::pictureName(std::size_t index) {
    return kUnlockPicture + std::to_string(index);
}

void LevelUpDialog::initVariablesInternal() {
    addVariable(Player::player, kValuePlayer);
    addVariable(this, kValueInfo);
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        addVariable(m_Items[i]->getFilename(), kValueFilename, pictureName(i));
    }
    // The places that no item fills stay empty.
    for (m_Pictures = m_Items.size(); findChild(pictureName(m_Pictures)); ++m_Pictures) {
        addVariable(Value(), kValueFilename, pictureName(m_Pictures));
    }
    const auto& done = bindButton(kDoneButton, &LevelUpDialog::onCloseClick);
    TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, done.getDisplay());
    Dialog::initVariablesInternal();
}

void LevelUpDialog::start() {
    Dialog::start();
    // Needs m_Pictures, which is counted while the variables are set up.
    centrePictures();
    if (const Ref<display::DisplayObject> unlocks = Utils::getChildByName(getDisplay(), kUnlocks)) {
        unlocks->setVisible(!newStuff().empty());
    }
}

void LevelUpDialog::centrePictures() {
    std::vector<Ref<display::DisplayObject>> places;
    for (std::size_t i = 0; i < m_Pictures; ++i) {
        // m_Pictures may exceed the places when there are many items, so each place is looked up
        // and missing ones are skipped.
        if (const auto place = findChild(pictureName(i))) places.push_back(place->getDisplay());
    }
    const std::size_t filled = std::min(m_Items.size(), places.size());
    for (std::size_t i = filled; i < places.size(); ++i) places[i]->setVisible(false);
    // Past this line at least one place is filled and one empty, so places[1] below exists.
    if (filled == 0 || filled == places.size()) return;
    // The places stand evenly spaced in a centred row; the filled ones move by half the room of the empty ones.
    const double step = places[1]->x() - places[0]->x();
    // With 4 places at 0, 50, 100 and 150 and 2 items, the shift is 50 * 2 / 2 = 50: the pictures
    // move to 50 and 100, and the row's centre stays at 75.
    const double shift = step * static_cast<double>(places.size() - filled) / 2;
    for (std::size_t i = 0; i < filled; ++i) places[i]->setX(places[i]->x() + shift);
}

void LevelUpDialog::cleanupInternal() {
    if (const auto done = findChild<ButtonElement>(kDoneButton)) {
        TutorialManager::removeTarget(TutorialManager::kTargetCloseDialog, done->getDisplay());
    }
    removeVariable(kValuePlayer);
    removeVariable(kValueInfo);
    // Covers the item pictures and the blanked places alike, since both were published under these
    // names.
    for (std::size_t i = 0; i < m_Pictures; ++i) removeVariable(kValueFilename, pictureName(i));
    Dialog::cleanupInternal();
}

}  // namespace driftkin
