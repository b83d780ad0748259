// The eggs and crystals won in battle, which wait in the ship until the player has decided on them.

#include "engine/events/CustomEvent.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/DialogCodes.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/AppointmentOptions.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

// Keeps eggs and crystals won in battle in two queues backed by the save data, and opens the
// dialogs in which the player decides on them. Entries are reused: removing one resets it in
// place, and a later prize fills the first free entry. The check methods show the last occupied
// entry and report whether there was one. Selling an egg pays its value but leaves the queue
// alone, so removal is a separate step.
constexpr int kNoIncubatorTutorialDialog = 505;
constexpr std::size_t kFewestPetsToSellEgg = 3;

template <class Entry>
Ref<Entry> lastOccupied(const std::vector<Ref<Entry>>& queue) {
    // Last means by position, not by time. If the entries are full, free, full, the third is
    // returned, and it still is after a newer prize fills the second.
    const auto found = std::find_if(queue.rbegin(), queue.rend(), [](const auto& entry) { return entry->isValid(); });
    return found == queue.rend() ? nullptr : *found;
}

template <class Entry, class Records>
Ref<Entry> takeFreeEntry(std::vector<Ref<Entry>>& queue, Records& records) {
    const auto found = std::ranges::find_if(queue, [](const auto& entry) { return !entry->isValid(); });
    // The queue and its saved records grow only when no entry is free, so a new object and its
    // record are added together.
    return found == queue.end() ? queue.emplace_back(make<Entry>(records.add())) : *found;
}

void refreshCargoButton() {
    if (const auto game = Game::getInstance(); game && game->m_MainHud) game->m_MainHud->checkCargo();
}

}  // namespace

Ref<EggDataVO> Player::addEggToBattleEggQueue(int monsterId) {
    const auto egg = takeFreeEntry(m_BattleEggQueue, m_PlayerSaveData->m_BattleEggQueue);
    const auto loot = LootManager::getBreedEggByMonsterId(monsterId);
    egg->setMonsterId(monsterId);
    egg->setLootId(loot ? loot->id : -1);
    // Sent after both ids are set, so that listeners find the egg filled in.
    dispatchEvent(CustomEvent(kEventNewBattleEgg));
    return egg;
}

Ref<EggDataVO> Player::getFirstEggData() const {
    return lastOccupied(m_BattleEggQueue);
}

bool Player::checkBattleEggQueue(Callback<void()> afterKeeping) {
    const auto egg = getFirstEggData();
    if (!egg) return false;
    // The callback holds references to the player and the egg, which keeps both alive for as long
    // as the dialog may call it.
    HudCreationManager::newBattleEggDialog(
        *egg, "wild battle victory", [owner = Ref<Player>(this), egg] { owner->removeEggFromBattleEggQueue(*egg); },
        std::move(afterKeeping));
    // The egg's dialog is requested first; the tutorial follows if no incubator is found for this
    // egg, and is marked as viewed at once.
    if (!BuildingManager::getBestIncubator({.eggData = egg})) {
        TutorialManager::showTutorialDialog(kNoIncubatorTutorialDialog);
        TutorialManager::setTutorialDialogViewed(kNoIncubatorTutorialDialog);
    }
    return true;
}

bool Player::checkBattleEggQueueWithoutWindow() const {
    return hasBattleEgg();
}

bool Player::hasBattleEgg() const {
    return getFirstEggData() != nullptr;
}

void Player::removeEggFromBattleEggQueue(EggDataVO& egg) {
    // The entry stays in the queue as a free one, so references to it remain valid.
    egg.reset();
    refreshCargoButton();
}

bool Player::canSellEgg() const {
    // Three pets are enough and two are not. The selling methods do not test this themselves, so
    // callers must ask first.
    return pets.size() >= kFewestPetsToSellEgg;
}

void Player::sellEgg(const EggDataVO& egg) {
    sellEggByMonsterTag(MonsterManager::getTagByID(egg.getMonsterId()));
}

void Player::sellEggByMonsterTag(const Ref<MonsterTag>& species) {
    // An egg made here would have no record to hold the species.
    if (species) grantGameVar("currency", EggDataVO::sellValueOf(species), "egg");
}

Ref<CrystalDataVO> Player::addCrystalToBattleQueue(const CrystalDataVO& crystal) {
    const auto entry = takeFreeEntry(m_BattleCrystalQueue, m_PlayerSaveData->m_BattleCrystalQueue);
    // Copies the contents into the queue's own entry; the caller's crystal does not become part of
    // the queue.
    entry->copy(crystal);
    return entry;
}

Ref<CrystalDataVO> Player::getFirstCrystalData() const {
    return lastOccupied(m_BattleCrystalQueue);
}

bool Player::checkBattleCrystalQueue(Callback<void()> afterKeeping) {
    const auto crystal = getFirstCrystalData();
    if (!crystal) return false;
    HudCreationManager::newCrystalDialog(*crystal, [afterKeeping = std::move(afterKeeping)](DialogResult result) {
        // The follow-up runs only when the player chose cargo, and may be empty. Other results end
        // here without it.
        if (result == kReturnTypeCargo && afterKeeping) afterKeeping();
    });
    return true;
}

bool Player::isCrystalInQueue(const CrystalDataVO& crystal) const {
    // Compares addresses, not contents: a copy of a queued crystal is not in the queue.
    return std::ranges::any_of(m_BattleCrystalQueue, [&](const auto& entry) { return entry == &crystal; });
}

bool Player::hasBattleCrystal() const {
    return getFirstCrystalData() != nullptr;
}

void Player::removeCrystalFromBattleEggQueue(CrystalDataVO& crystal) {
    crystal.reset();
    refreshCargoButton();
}

}  // namespace driftkin
