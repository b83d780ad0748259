// What the player has learnt about beasts: species seen and owned, runes, and the history of breeding.

#include "engine/events/CustomEvent.h"
#include "engine/tags/MonsterTag.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"

namespace driftkin {
namespace {

// Encounters are stored in pages, each with a list of keys and two sets of bits, seen and owned,
// that share the key's slot number. A key packs species and stage into one int, so one search with
// a mask answers for an exact stage or for any stage. Recording finds the key's page or claims a
// free slot, adding a page when none has room, and the journal totals are counted from those bits.
// Evolution items, a small stack of bred pairs and a table of elements seen in breeding are kept
// in the save beside them.
constexpr int kStageShift = 29;
constexpr int kSpeciesMask = (1 << kStageShift) - 1;
// Marks an unused slot. Species 0 at stage 0 would produce this same key, so it cannot be
// recorded.
constexpr int kFreeKey = 0;
constexpr int kBitsPerWord = 32;
// Index of the last pair. Pairs start at even indexes from 0 to 8, so the stack needs ten entries
// for its five pairs.
constexpr int kLastBredTop = 8;

/// By the number of the bit that stands for each in the save.
constexpr std::array<std::string_view, 6> kBredElements{"aquatic", "flame", "flora", "lightning", "snow", "terra"};

// The species takes the low 29 bits and the stage the three above, which fits stages 0 to 7.
// Species 5 at stage 1 becomes 536870912 + 5 = 536870917. These keys are saved, so changing the
// shift would misread existing journals.
int encounterKey(int monsterId, int stage) {
    return (stage << kStageShift) | (monsterId & kSpeciesMask);
}

bool isBitSet(const VEZValueArray<int>& words, int slot) {
    // Slot 37 is bit 5 of word 1. The final mask keeps the answer right even when the word is
    // negative.
    return ((words[slot / kBitsPerWord] >> (slot % kBitsPerWord)) & 1) != 0;
}

void setBit(VEZValueArray<int>& words, int slot) {
    words.set(slot / kBitsPerWord, words[slot / kBitsPerWord] | (1 << (slot % kBitsPerWord)));
}

// Called with kFreeKey it finds a page that still has room; null means that there is none.
Ref<EncounterSaveData> pageHolding(const PlayerSaveData& save, int key) {
    return save.m_Monsters.find([&](const EncounterSaveData& page) { return page.m_Ids.indexOf(key) >= 0; });
}

// Recording the same encounter again sets bits that are already set, so repeats are harmless.
void recordEncounter(Player& player, int key, Player::Encounter kind) {
    const PlayerSaveData& save = *player.m_PlayerSaveData;
    Ref<EncounterSaveData> page = pageHolding(save, key);
    if (!page) {
        page = pageHolding(save, kFreeKey);
        if (!page) page = player.addMonsterEncounterData();
        // Relies on the page having a free slot, which for a new page means that its ids start out
        // as 0.
        page->m_Ids.set(page->m_Ids.indexOf(kFreeKey), key);
    }
    // Owning implies having seen, so the seen bit is set for both kinds.
    setBit(page->m_SeenBits, page->m_Ids.indexOf(key));
    if (kind == Player::kEncounterSeenAndOwn) setBit(page->m_OwnedBits, page->m_Ids.indexOf(key));
}

/// Whether a key that equals `key` in the bits of `mask` has been encountered in that way.
bool hasEncounter(const PlayerSaveData& save, int key, int mask, Player::Encounter kind) {
    for (const auto& page : save.m_Monsters.values()) {
        const auto& bits = kind == Player::kEncounterSeen ? page->m_SeenBits : page->m_OwnedBits;
        for (int slot = 0; slot < page->m_Ids.length(); ++slot) {
            // With a mask of ~0 the whole key must match. With kSpeciesMask the stage is stripped
            // first, so 536870917 matches species 5.
            if ((page->m_Ids[slot] & mask) == key && isBitSet(bits, slot)) return true;
        }
    }
    return false;
}

Ref<EvoItemSaveData> findEvoItem(const PlayerSaveData& save, int itemId) {
    return save.m_EvoItems.find([&](const EvoItemSaveData& item) { return item.getId() == itemId; });
}

// Walks down from the last pair past empty ones: 4, 9, 2, 7 followed by -1 entries gives 2. An
// empty stack gives 0, where the entry is -1.
int topOfBreedingStack(const VEZValueArray<int>& stack) {
    int top = kLastBredTop;
    while (top > 0 && stack[top] == -1) top -= 2;
    return top;
}

int bitOfElement(int elementId) {
    const auto found = std::ranges::find(kBredElements, ElementManager::idToName(elementId));
    // Lightning is fourth in the list, so its bit is 8. An unknown element gives 0, which adds
    // nothing when merged and matches nothing when tested.
    return found == kBredElements.end() ? 0 : 1 << (found - kBredElements.begin());
}

std::optional<int> entryOfParents(int elementOneId, int elementTwoId) {
    // Sorting the two positions makes the order of the parents irrelevant. With an initializer
    // list std::minmax returns values, so nothing here refers to a dead temporary.
    const auto [low, high] = std::minmax(
        {ElementManager::getPositionOfElement(elementOneId), ElementManager::getPositionOfElement(elementTwoId)});
    // Testing the lower for a negative and the higher for the upper bound covers both parents.
    if (low < 0 || high >= std::ssize(kBredElements)) return std::nullopt;
    // Positions 1 and 4 give 6 * 1 + 4 = 10, and the highest entry is 35.
    return static_cast<int>(kBredElements.size()) * low + high;
}

}  // namespace

void Player::setMonsterEncounterDataSeen(int monsterId, int stage) {
    recordEncounter(*this, encounterKey(monsterId, stage), kEncounterSeen);
}

void Player::setMonsterEncounterDataOwned(int monsterId, int stage) {
    recordEncounter(*this, encounterKey(monsterId, stage), kEncounterSeenAndOwn);
    player->dispatchEvent(CustomEvent(kEventAddedJournalOwnedProgress));
    // Any stage above the first counts as an evolution and sends a second event.
    if (stage != 0) player->dispatchEvent(CustomEvent(kEventEvolveBeast));
}

bool Player::hasSeenMonsterByIdAndEvolution(int monsterId, int stage) const {
    return hasEncounter(*m_PlayerSaveData, encounterKey(monsterId, stage), ~0, kEncounterSeen);
}

bool Player::hasOwnedMonsterByIdAndEvolution(int monsterId, int stage) const {
    return hasEncounter(*m_PlayerSaveData, encounterKey(monsterId, stage), ~0, kEncounterSeenAndOwn);
}

// The bare id serves as the key, because the mask removes the stage from the stored ones.
bool Player::hasSeenMonsterId(int monsterId) const {
    return hasEncounter(*m_PlayerSaveData, monsterId, kSpeciesMask, kEncounterSeen);
}

bool Player::hasOwnedMonsterById(int monsterId) const {
    return hasEncounter(*m_PlayerSaveData, monsterId, kSpeciesMask, kEncounterSeenAndOwn);
}

Ref<EncounterSaveData> Player::addMonsterEncounterData() {
    return m_PlayerSaveData->m_Monsters.add();
}

void Player::resetMonsterEncounterData() {
    m_PlayerSaveData->m_Monsters.eraseAll();
}

// An empty rarity or element name leaves that filter out. For a species with three stages, two of
// them owned, perStage counts 2 of 3; otherwise the species counts 1 of 1, owned at any stage.
JournalProgressVO Player::getBeastJournalProgress(const std::string& rarityName, const std::string& elementName,
                                                  bool perStage) const {
    JournalProgressVO progress;
    for (const Ref<MonsterTag>& species : MonsterManager::tagsArray) {
        if (!rarityName.empty() && rarityName != MonsterRarityManager::idToName(species->rarityId)) continue;
        if (!elementName.empty() && elementName != ElementManager::idToName(species->elementId)) continue;
        for (int stage = 0; stage < (perStage ? std::ssize(species->m_Evos) : 1); ++stage) {
            ++progress.m_TotalCount;
            if (perStage ? hasOwnedMonsterByIdAndEvolution(species->id, stage) : hasOwnedMonsterById(species->id))
                ++progress.m_CountedProgress;
        }
    }
    return progress;
}

// Without create, an item that has no record gives null, so callers have to check.
Ref<EvoItemSaveData> Player::getEvoItem(int itemId, bool create) {
    Ref<EvoItemSaveData> item = findEvoItem(*m_PlayerSaveData, itemId);
    if (!item && create) {
        item = m_PlayerSaveData->m_EvoItems.add();
        item->setId(itemId);
    }
    return item;
}

// Reads without creating a record; a missing one counts as 0.
int Player::getEvoItemCount(int itemId) const {
    const auto item = findEvoItem(*m_PlayerSaveData, itemId);
    return item ? item->getCount() : 0;
}

void Player::incEvoItemCount(int itemId, int amount) {
    getEvoItem(itemId, true)->setCount(getEvoItemCount(itemId) + amount);
    dispatchEvent(CustomEvent(EVENT_ADDED_EVO_ITEM, {.id = itemId, .changeCount = static_cast<double>(amount)}));
}

void Player::decEvoItemCount(int itemId, int amount) {
    // Stops at 0: taking 5 from 2 leaves 0, while the event below still carries 5. An item without
    // a record gets one here.
    getEvoItem(itemId, true)->setCount(std::max(0, getEvoItemCount(itemId) - amount));
    dispatchEvent(CustomEvent(EVENT_SUBTRACTED_EVO_ITEM, {.id = itemId, .changeCount = static_cast<double>(amount)}));
}

// Takes the first free pair from the bottom. When all five are taken the search stops at index 8,
// and the new pair replaces the last one.
void Player::setNewLastBredPetIds(int firstPetIndex, int secondPetIndex) {
    auto& stack = m_PlayerSaveData->m_PlayerStatsSaveData->m_LastBredPetsIds;
    int free = 0;
    while (free < kLastBredTop && stack[free] != -1) free += 2;
    stack.set(free, firstPetIndex);
    stack.set(free + 1, secondPetIndex);
}

Ref<Pet> Player::getLastBredFirstPetFromStack() const {
    const auto& stack = m_PlayerSaveData->m_PlayerStatsSaveData->m_LastBredPetsIds;
    // On an empty stack the lookup is made with -1.
    return getPetByPetIndex(stack[topOfBreedingStack(stack)]);
}

Ref<Pet> Player::getLastBredSecondPetFromStack() const {
    const auto& stack = m_PlayerSaveData->m_PlayerStatsSaveData->m_LastBredPetsIds;
    return getPetByPetIndex(stack[topOfBreedingStack(stack) + 1]);
}

void Player::removeLastBredPair() {
    auto& stack = m_PlayerSaveData->m_PlayerStatsSaveData->m_LastBredPetsIds;
    const int top = topOfBreedingStack(stack);
    // Both halves are cleared, since -1 in the first is what marks a pair as free.
    stack.set(top, -1);
    stack.set(top + 1, -1);
}

// Bits are added to those already learned, so the entry collects the children seen from this pair.
// Parents without an entry are ignored.
void Player::markElementAsSeenInBreeding(int childElementId, int parentOneElementId, int parentTwoElementId) {
    auto& learned = m_PlayerSaveData->m_LearnedElementsFromBreeding;
    if (const auto entry = entryOfParents(parentOneElementId, parentTwoElementId))
        learned.set(*entry, learned[*entry] | bitOfElement(childElementId));
}

// -1 means that the parents have no entry. Test for it before handing the result to
// hasThisElementBeenSeenInThisData, as -1 has all bits set.
int Player::getElementsSeenInBreeding(int elementOneId, int elementTwoId) const {
    const auto entry = entryOfParents(elementOneId, elementTwoId);
    return entry ? m_PlayerSaveData->m_LearnedElementsFromBreeding[*entry] : -1;
}

bool Player::hasThisElementBeenSeenInThisData(int elementId, int seenBits) {
    return (bitOfElement(elementId) & seenBits) != 0;
}

// Expects the bit's value, not its position: 8 gives "lightning", while 0 or a mix such as 3 gives
// an empty string.
std::string Player::elementPositionInSeenBreedingListToName(int bit) {
    for (std::size_t i = 0; i < kBredElements.size(); ++i) {
        if (bit == 1 << i) return std::string(kBredElements[i]);
    }
    return "";
}

}  // namespace driftkin
