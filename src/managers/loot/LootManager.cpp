// The loot catalogue, the rolls of its tables, the lookups of the items that stand for other things, and the pipeline
// through which every reward reaches the player.

#include "managers/loot/LootManager.h"

#include <cmath>

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/tags/LevelTag.h"
#include "engine/tags/LootCollectionTag.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterRecords.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/loot/LootRewardVO.h"
#include "managers/loot/LootTableVO.h"
#include "managers/loot/UnclaimedRewardVO.h"
#include "managers/missions/EventManager.h"
#include "platform/core/Random.h"
#include "utils/RollDataVO.h"
#include "utils/RollTable.h"

namespace driftkin {
namespace {

// Loads the loot catalogue and its tables from the global data, answers lookups over them, and
// turns every grant into a reward that is offered to registered handlers. init loads, translates
// and then empties the pipeline, so handlers have to register after it. A grant goes through
// giveReward, which rolls a loot table into one concrete reward, asks the handlers in order of
// registration, and puts what none of them takes on the unclaimed list. evaluateUnclaimedRewards
// offers that list again. Grants share one scratch reward and one record, both overwritten by the
// next use, so whatever must outlast a grant is cloned.
constexpr char kTagsKey[] = "LootManager.lootTags";
constexpr char kCollectionsKey[] = "LootManager.lootCollectionTags";
constexpr char kTablesKey[] = "LootManager.lootTableDozads";

struct UnclaimedRewardHandler {
    int m_Id = 0;
    // Reward types are single bits, so one handler can serve several: a mask of 6 takes the types
    // 2 and 4 and passes over 8.
    std::uint32_t m_RewardTagTypeMask = 0;
    LootManager::RewardHandler m_Function;
};

bool s_Inited = false;
bool s_GameLoaded = false;
std::vector<Ref<LootTableVO>> s_LootTables;
// Index of lootTags by id, built by loadLocal. A change made to the public list afterwards does
// not reach it.
std::unordered_map<int, Ref<LootTag>> s_LootTagsById;
std::vector<UnclaimedRewardHandler> s_UnclaimedRewardHandlers;
std::vector<UnclaimedRewardVO> s_UnclaimedRewards;
// Not reset by init, so an id handed out before init cannot unregister a handler that registers
// after it.
int s_HandlerCounter = 0;
// Shared by giveReward, giveLoot and expandRewards. Each use overwrites it, so a reward that is to
// be kept needs a clone.
Ref<RewardTag> s_RewardTagTemp;
UnclaimedRewardVO s_UnclaimedRewardVOTemp;
/// Lists of rolled loot; nothing fills them.
std::vector<std::vector<RolledLootVO>> s_RolledLootQueue;

// Tests the loot type as well as the inventory type, which the egg and crystal lookups below do
// not.
bool isInventoryOf(const LootTag& tag, std::string_view invenType) {
    return tag.type == LootManager::LOOT_TYPE_INVENTORY && tag.invenType == invenType;
}

// Walks the catalogue in its order and returns the first match, so among several matching items
// the earlier one wins. Entries are dereferenced unchecked and must not be null.
template <class Matches>
Ref<LootTag> firstTag(Matches matches) {
    for (const Ref<LootTag>& tag : LootManager::lootTags) {
        if (matches(*tag)) return tag;
    }
    return nullptr;
}

// Decides whether a text is an id or a name for the lookups that accept both. No value means that
// it is to be taken as a name; an empty text counts as a name too.
std::optional<int> numericId(const std::string& text) {
    if (text.empty() || !Utils::isNumeric(Value(text))) return std::nullopt;
    return toInt(Value(text).asNumber());
}

// Creates the scratch reward on first use, with spawn info attached so that giveLoot can fill in
// an egg.
Ref<RewardTag> scratchReward() {
    if (!s_RewardTagTemp) {
        s_RewardTagTemp = make<RewardTag>();
        s_RewardTagTemp->m_SpawnInfoVO = make<SpawnInfoVO>();
    }
    return s_RewardTagTemp;
}

/// Offers a reward to the handlers of its type, in `record`; true when one took it.
bool offer(UnclaimedRewardVO& record, const Ref<RewardTag>& reward, const std::string& source, const SourceInfo& info) {
    // The handlers present now: a handler that registers or leaves meanwhile does not disturb the walk.
    const std::vector<UnclaimedRewardHandler> handlers = s_UnclaimedRewardHandlers;
    // Made unsigned to match the handlers' masks for the bit test.
    const auto type = static_cast<std::uint32_t>(reward->m_Type);
    for (const UnclaimedRewardHandler& handler : handlers) {
        if ((handler.m_RewardTagTypeMask & type) == 0) continue;
        // A handler that declined may have granted something else through the same record meanwhile.
        record.m_RewardTag = reward;
        record.m_Location = UnclaimedRewardVO::kInvalidLocation;
        record.m_Source = source;
        record.m_SourceInfo = info;
        // The first handler to answer true ends the walk, so handlers registered later do not see
        // that reward.
        if (handler.m_Function(record)) return true;
    }
    return false;
}

}  // namespace

// ---- Start-up ----

void LootManager::registerClassAliases() {
    RegisterClassAliases::add<LootTag>("engine.LootTag");
    RegisterClassAliases::add<LootCollectionTag>("engine.LootCollectionTag");
    RegisterClassAliases::add<RewardTag>("engine.RewardTag");
    RegisterClassAliases::add<BattleItemUpgradeVO>("engine.vo.BattleItemUpgradeVO");
    RegisterClassAliases::add<CostVO>("engine.vo.CostVO");
    RegisterClassAliases::add<RollDataVO>("utils.vo.RollDataVO");
    RegisterClassAliases::add<LootRewardVO>("managers.vo.LootRewardVO");
    RegisterClassAliases::add<CrystalDataVO>("game.tracked.CrystalDataVO");
    registerClassAlias<LootTableDozad>("LootManager.LootTableDozad");
    // The alias names the row of the stored data, which is read as LootTableRowDozad; loadLocal
    // then builds the LootTableRowVO objects from it.
    registerClassAlias<LootTableRowDozad>("LootManager.LootTableRowVO");
    registerClassAlias<LootTableVO>("LootManager.LootTableVO");
}

// Loads before it translates, since the texts are written into the loaded tags. Running it again
// drops all handlers and all unclaimed rewards.
void LootManager::init() {
    loadLocal();
    for (const Ref<LootTag>& tag : lootTags) {
        // A tag without a name key keeps the name that came with the data. getTagByName compares
        // with the result of this step, so it finds translated names only once init has run.
        if (!tag->nameTag.empty()) tag->name = LocalizationManager::msg(tag->nameTag);
        tag->description = LocalizationManager::msg(tag->descTag);
        // The name and description keep their keys; an item level's description does not.
        for (const Ref<BattleItemUpgradeVO>& upgrade : tag->battleUpgradeInfo) {
            // The check has to come before the assignment, because the text overwrites the key in
            // the same field and a second lookup would use the translated text as a key.
            if (LocalizationManager::firstLocalization(upgrade))
                upgrade->m_Description = LocalizationManager::msg(upgrade->m_Description);
        }
    }
    s_UnclaimedRewardHandlers.clear();
    s_UnclaimedRewards.clear();
    s_RolledLootQueue.clear();
    // Replaced by a new object instead of being cleared, so a holder of the old one does not see
    // it change.
    s_RewardTagTemp = nullptr;
    scratchReward();
    s_Inited = true;
}

bool LootManager::inited() {
    return s_Inited;
}

// Rebuilds the lists, the tables and the id index from the global data. It translates nothing and
// leaves the handlers and the unclaimed rewards as they are.
void LootManager::loadLocal() {
    lootTags = GlobalDataManager::getList<LootTag>(kTagsKey);
    lootCollectionTags = GlobalDataManager::getList<LootCollectionTag>(kCollectionsKey);
    s_LootTables.clear();
    for (const Ref<LootTableDozad>& record : GlobalDataManager::getList<LootTableDozad>(kTablesKey)) {
        const Ref<LootTableVO> table = record->m_LootTableVO;
        if (!table) continue;
        // The table object belongs to the loaded record. If a second load hands back the same
        // object, its rows would double without this.
        table->m_Rows.clear();
        for (const Ref<LootTableRowDozad>& rowRecord : record->m_Rows) {
            const auto row = make<LootTableRowVO>();
            // The row shares the reward object with its record, so a roll has to copy the reward
            // out and not write into it.
            row->m_RewardTag = rowRecord->m_RewardTag;
            row->m_Min = rowRecord->m_Min;
            row->m_Max = rowRecord->m_Max;
            row->m_Chance = rowRecord->m_Chance;
            row->m_Rarity = rowRecord->m_Rarity;
            row->m_TableMultiplier = rowRecord->m_TableMultiplier;
            table->m_Rows.push_back(row);
        }
        s_LootTables.push_back(table);
    }
    s_LootTagsById.clear();
    // With a duplicate id the later tag replaces the earlier one in the index.
    for (const Ref<LootTag>& tag : lootTags) s_LootTagsById[tag->id] = tag;
}

void LootManager::onGameLoadComplete() {
    s_GameLoaded = true;
}

// ---- Catalogue ----

Ref<LootTag> LootManager::getTagById(int id) {
    const auto found = s_LootTagsById.find(id);
    return found == s_LootTagsById.end() ? nullptr : found->second;
}

Ref<LootTag> LootManager::getTagByName(const std::string& name) {
    return firstTag([&name](const LootTag& tag) { return tag.name == name; });
}

// Scans the list instead of the index that getTagById uses. The two differ when an id occurs
// twice: this one returns the first tag, the index the last.
Ref<LootTag> LootManager::getLootTag(int id) {
    return firstTag([id](const LootTag& tag) { return tag.id == id; });
}

Ref<LootTag> LootManager::getLootTag(const std::string& idOrName) {
    // A numeric text is not tried as a name afterwards, so an item named "42" cannot be found by
    // that name here.
    if (const std::optional<int> id = numericId(idOrName)) return getLootTag(*id);
    return getTagByName(idOrName);
}

Ref<LootTableVO> LootManager::getLootTable(int id) {
    for (const Ref<LootTableVO>& table : s_LootTables) {
        if (table->id == id) return table;
    }
    return nullptr;
}

Ref<LootTableVO> LootManager::getLootTable(const std::string& idOrName) {
    if (const std::optional<int> id = numericId(idOrName)) return getLootTable(*id);
    for (const Ref<LootTableVO>& table : s_LootTables) {
        if (table->name == idOrName) return table;
    }
    return nullptr;
}

std::vector<std::string> LootManager::getAllTableNames() {
    std::vector<std::string> names;
    for (const Ref<LootTableVO>& table : s_LootTables) {
        // Nameless tables are left out, so a position in the result is not a position in the table
        // list.
        if (!table->name.empty()) names.push_back(table->name);
    }
    return names;
}

std::vector<std::string> LootManager::getAllLootNames() {
    std::vector<std::string> names;
    for (const Ref<LootTag>& tag : lootTags) {
        if (!tag->name.empty()) names.push_back(tag->name);
    }
    return names;
}

Ref<LootCollectionTag> LootManager::getCollectionTagByID(int id) {
    for (const Ref<LootCollectionTag>& collection : lootCollectionTags) {
        if (collection->id == id) return collection;
    }
    return nullptr;
}

// An item that belongs to several collections gives the first of them. Collection entries without
// an item are skipped.
Ref<LootCollectionTag> LootManager::getCollectionTagByLootID(int lootId) {
    for (const Ref<LootCollectionTag>& collection : lootCollectionTags) {
        for (const Ref<LootCollectionItemVO>& item : collection->items) {
            if (item->lootItem && item->lootItem->id == lootId) return collection;
        }
    }
    return nullptr;
}

// Builds one line for each reward item, then one for each amount that is not zero. Two items and
// 50 xp with no currency give three lines, the last one starting with "50 ". An unknown collection
// gives an empty text.
std::string LootManager::getCollectionRewardToolTip(int collectionId) {
    const Ref<LootCollectionTag> collection = getCollectionTagByID(collectionId);
    if (!collection) return "";
    std::vector<std::string> lines;
    for (const int itemId : collection->rewardItems) {
        const Ref<LootTag> item = getTagById(itemId);
        // An id that the catalogue lacks still takes up a line, an empty one.
        lines.push_back(item ? item->name : "");
    }
    const auto addAmount = [&lines](int amount, const char* key) {
        if (amount != 0) lines.push_back(std::to_string(amount) + " " + LocalizationManager::msgForCount(key, amount));
    };
    addAmount(collection->xp, "xp");
    addAmount(collection->currency, "currency");
    addAmount(collection->currency2, "currency2");
    std::string text;
    // The break goes in front of every line but the first, so the text does not end with one.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    return text;
}

// ---- Items that stand for other things ----

std::vector<Ref<LootTag>> LootManager::getAllInventoryItems(const std::string& invenType) {
    std::vector<Ref<LootTag>> items;
    for (const Ref<LootTag>& tag : lootTags) {
        if (tag->type == LOOT_TYPE_INVENTORY && (invenType.empty() || tag->invenType == invenType)) {
            items.push_back(tag);
        }
    }
    return items;
}

int LootManager::getEggIdByRarityAndElement(int rarityId, int elementId, double (*draw)()) {
    const std::size_t n = lootTags.size();
    // Leaves before the draw, so an empty catalogue uses up no random number.
    if (n == 0) return -1;
    // From a random start, so that each matching egg turns up in its turn.
    const auto start = static_cast<std::size_t>(draw() * static_cast<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
        const LootTag& tag = *lootTags[(start + k) % n];
        if (tag.invenType == INVEN_TYPE_EGG && (rarityId == -1 || tag.eggRarityTypeId == rarityId) &&
            (elementId == -1 || tag.eggElementId == elementId)) {
            return tag.id;
        }
    }
    return -1;
}

int LootManager::getEggIdByMonsterId(int monsterId, double (*draw)()) {
    const Ref<MonsterTag> species = MonsterManager::getTagById(monsterId);
    // An unknown species gives -1 without drawing.
    if (!species) return -1;
    return getEggIdByRarityAndElement(species->rarityId, species->elementId, draw);
}

Ref<LootTag> LootManager::getBreedEggByMonsterId(int monsterId) {
    // The store sells eggs of the same rarity and element, so the breeding one is looked for among them.
    if (const Ref<MonsterTag> species = MonsterManager::getTagById(monsterId)) {
        // Takes the first breeding egg in catalogue order, so this path draws nothing at random;
        // only the fallback below does.
        const Ref<LootTag> breeding = firstTag([&species](const LootTag& tag) {
            return tag.invenType == INVEN_TYPE_EGG && tag.eggBreeding && tag.eggRarityTypeId == species->rarityId &&
                   tag.eggElementId == species->elementId;
        });
        if (breeding) return breeding;
    }
    const Ref<LootTag> egg = getTagById(getEggIdByMonsterId(monsterId));
    // The error is only logged. An egg that is not for breeding is still returned, and the result
    // is null when no egg matches at all.
    if (!egg || !egg->eggBreeding) {
        Debug::error("tried to find egg for pet id (" + std::to_string(monsterId) + ") but it didn't exist");
    }
    return egg;
}

int LootManager::rollEggMonsterID(const LootTag& egg) {
    const Ref<MonsterTag> species =
        MonsterManager::rollBreedingMonsterWithRarityAndElement(egg.eggRarityTypeId, egg.eggElementId);
    // Zero stands for no species, which hatchEgg reads as nothing to hatch.
    return species ? species->id : 0;
}

Ref<Pet> LootManager::hatchEgg(const LootTag& egg) {
    const int monsterId = rollEggMonsterID(egg);
    // A roll without a species gives null, and the player receives no pet.
    if (monsterId <= 0) return nullptr;
    return Player::player->newPetById(monsterId, 1, "egg");
}

std::vector<Ref<LootTag>> LootManager::getAllEvoRunesItems() {
    return getAllInventoryItems(INVEN_TYPE_RUNE);
}

// Looks for the exact rarity first and moves one step down whenever the element has no rune there.
// If rarity 4 has none and its less rare neighbour is 3, the search repeats with 3.
Ref<LootTag> LootManager::getEvoRuneByElementAndRarity(int elementId, int rarityId) {
    int rarity = rarityId;
    while (true) {
        const Ref<LootTag> rune = firstTag([&](const LootTag& tag) {
            return isInventoryOf(tag, INVEN_TYPE_RUNE) && tag.m_ItemElementId == elementId &&
                   tag.m_ItemRarityId == rarity;
        });
        if (rune) return rune;
        const int lessRare = MonsterRarityManager::getLessRareId(rarity);
        // The most common rarity is recognised by its less rare id being its own. This is the one
        // way out of the loop when no rune exists, so getLessRareId has to reach such an id from
        // any rarity passed in.
        if (lessRare == rarity) return nullptr;
        rarity = lessRare;
    }
}

Ref<LootTag> LootManager::getCrystalForCrystalData(const CrystalDataVO& crystal) {
    return firstTag([&crystal](const LootTag& tag) {
        // The element alone decides; the crystal's attack and defense play no part.
        return tag.invenType == INVEN_TYPE_CRYSTAL && tag.crystalElementId == crystal.getElementId();
    });
}

Ref<LootTag> LootManager::getRecipeLootByRarity(int rarityId) {
    return firstTag([rarityId](const LootTag& tag) {
        return isInventoryOf(tag, kInvenTypeRecipe) && tag.m_ItemRarityId == rarityId;
    });
}

Ref<LootTag> LootManager::getTalismanLootByRarity(int rarityId) {
    return firstTag([rarityId](const LootTag& tag) {
        return isInventoryOf(tag, kInvenTypeTalisman) && tag.m_ItemRarityId == rarityId;
    });
}

// ---- Worth ----

int LootManager::gameVarToStarGems(const std::string& gameVar, int amount) {
    // Only this conversion depends on the player's level. A variable that is not listed here,
    // currency2 included, is worth 0.
    if (gameVar == "currency") return Macro::lunarToStarGems(amount, Player::player->getLevel());
    if (gameVar == "fuel") return Macro::fuelToStarGems(amount);
    if (gameVar == "dust") return Macro::dustToStarGems(amount);
    return 0;
}

int LootManager::getFillAmount(const std::string& gameVar, double fraction) {
    const Player& player = *Player::player;
    double most = 0;
    double room = 0;
    if (gameVar == "currency") {
        most = player.getMaxCurrency();
        room = most - player.currency();
    } else if (gameVar == "fuel") {
        most = player.getMaxFuel();
        room = most - player.getFuelInt();
    } else if (gameVar == "dust") {
        most = player.getMaxDust();
        room = most - player.getDust();
    } else {
        return 0;
    }
    // Both sides become whole numbers before the smaller is taken. With a cap of 1005, a fraction
    // of 0.25 and 900 in hand, the share is 251 and the room 105, so the result is 105.
    return toInt(std::min(std::floor(most * fraction), std::trunc(room)));
}

int LootManager::getCurrency2Value(const RewardTag& reward) {
    return reward.m_Type == RewardTag::kRewardTypeGameVar && reward.m_GameVar == "currency2" ? reward.m_Value : 0;
}

// ---- Rolls ----

bool LootManager::rollRandomRewardFromTable(RewardTag& dest, const LootTableVO& table) {
    // Returns with the destination untouched. The failed reward below also relies on there being a
    // first row.
    if (table.m_Rows.empty()) return false;
    // The chance is a percentage: with 30, a draw of 0.45 becomes 45 and misses, while 0.2 becomes
    // 20 and goes on. At 100 or more nothing is drawn, so such a table uses up one random number
    // less.
    if (table.m_LootChance < 100 && Random::next() * 100 > table.m_LootChance) {
        // A miss is reported through the type while the method still returns true, so a caller has
        // to check the type before it treats the result as a prize. The id comes from the first
        // row's reward, or is 0 without one.
        dest.m_Type = RewardTag::kRewardTypeFailedReward;
        dest.m_Id = table.m_Rows.front()->m_RewardTag ? table.m_Rows.front()->m_RewardTag->m_Id : 0;
        dest.m_Count = -1;
        return true;
    }
    RollTable roll;
    for (std::size_t i = 0; i < table.m_Rows.size(); ++i) {
        // Elements are entered by row index and not by reward id, so the picks lead straight back
        // to their rows.
        roll.addElem(static_cast<int>(i), table.m_Rows[i]->m_Rarity, table.m_Rows[i]->m_Chance);
    }
    const std::vector<int> picked = roll.multiRoll(table.rollData ? *table.rollData : RollDataVO{});
    if (picked.empty()) return false;
    // The roll may pick several rows, and one of them is taken with equal odds: with three picks,
    // a draw of 0.7 gives 2.1 and so the third. The min below keeps the index inside the list even
    // for a draw of 1.
    const auto pick = static_cast<std::size_t>(Random::next() * static_cast<double>(picked.size()));
    const LootTableRowVO& row = *table.m_Rows[static_cast<std::size_t>(picked[std::min(pick, picked.size() - 1)])];
    if (!row.m_RewardTag) return false;
    // Every field of the row's reward comes along, the star mark, shield time and talisman included.
    dest.copyFrom(*row.m_RewardTag);
    // A bound of -1 means that no range is set, and then the crystal keeps the values of the row's
    // reward.
    if (dest.m_Type == RewardTag::kRewardTypeCrystal && dest.m_CrystalData && row.m_Min != -1 && row.m_Max != -1) {
        const int low = toInt(row.m_Min);
        const int high = toInt(row.m_Max);
        // Both ends can come up, which is what the added 1 is for: for 10 to 14, a draw of 0 gives
        // 10 and a draw of 0.99 gives 10 + 4. One draw serves both stats, so attack and defense
        // are equal.
        const int value = low + toInt(std::floor(Random::next() * (high - low + 1)));
        dest.m_CrystalData->setAttack(value);
        dest.m_CrystalData->setDefense(value);
    }
    return true;
}

Ref<LootTag> LootManager::rollLootTagFromCollection(int collectionId) {
    const Ref<LootCollectionTag> collection = getCollectionTagByID(collectionId);
    if (!collection || collection->items.empty()) return nullptr;
    RollTable roll;
    for (std::size_t i = 0; i < collection->items.size(); ++i) {
        // The weight comes from the item's rarity, with no chance of its own given. The index is
        // the element's id, so the roll can be used directly to find the item.
        roll.addElem(static_cast<int>(i), collection->items[i]->rarity, 0);
    }
    return collection->items[static_cast<std::size_t>(roll.roll())]->lootItem;
}

Ref<Monster> LootManager::getMonsterFromEnvironment(const std::string& environmentType) {
    Ref<LootCollectionTag> collection;
    for (const Ref<LootCollectionTag>& candidate : lootCollectionTags) {
        if (candidate->dropType == COLLECTION_DROP_TYPE_ENVIRONMENT &&
            candidate->dropEnvironmentType == environmentType) {
            collection = candidate;
            break;
        }
    }
    if (!collection) return nullptr;
    for (const Ref<MonsterSpawnChanceVO>& entry : collection->monsters) {
        // Entries are tried in order and the first to pass wins, so earlier ones take precedence:
        // two with a chance of 0.5 each and their conditions met come up in 50 and 25 percent of
        // cases. The chance is a fraction of 1, not a percentage. The draw precedes the
        // conditions, so an entry uses up a random number even when its conditions are not met.
        if (Random::next() > entry->spawnChance || !EventManager::checkConditionsComplete(entry->conditions)) continue;
        // A level of 0 or less in the data asks for the average monster level instead.
        const int level = entry->monsterLevel > 0 ? entry->monsterLevel : toInt(LevelTag::getAvgMonsterLevel());
        return MonsterManager::createMonster(entry->monsterID, level);
    }
    return nullptr;
}

// ---- The reward pipeline ----

int LootManager::registerUnclaimedRewardHandler(int rewardTypes, RewardHandler handler) {
    // The counter is raised first, so ids start at 1. Registering the same function twice gives
    // two independent entries.
    s_UnclaimedRewardHandlers.push_back({++s_HandlerCounter, static_cast<std::uint32_t>(rewardTypes), handler});
    return s_HandlerCounter;
}

// An unknown id does nothing. Since offer walks a copy of the list, a handler that is removed
// during an offer may still be called once in it.
void LootManager::unregisterUnclaimedRewardHandler(int id) {
    const auto found = std::ranges::find(s_UnclaimedRewardHandlers, id, &UnclaimedRewardHandler::m_Id);
    if (found != s_UnclaimedRewardHandlers.end()) s_UnclaimedRewardHandlers.erase(found);
}

bool LootManager::hasHandlerFor(const RewardTag& reward) {
    if (reward.m_Type == RewardTag::kRewardTypeLootTable) return !s_UnclaimedRewardHandlers.empty();
    const auto type = static_cast<std::uint32_t>(reward.m_Type);
    return std::ranges::any_of(s_UnclaimedRewardHandlers, [type](const UnclaimedRewardHandler& handler) {
        return (handler.m_RewardTagTypeMask & type) != 0;
    });
}

void LootManager::giveReward(RewardTag& reward, const std::string& source, const SourceInfo& info) {
    // This reference may end up in the unclaimed list, so the reward has to be an object that Refs
    // own and not a local variable. It is kept there without a copy, and a later change to it also
    // changes what is waiting.
    Ref<RewardTag> offered(&reward);
    if (reward.m_Type == RewardTag::kRewardTypeLootTable) {
        const Ref<LootTableVO> table = getLootTable(reward.m_Id);
        const Ref<RewardTag> scratch = scratchReward();
        // An unknown table and a roll without a result both end here. Nothing is offered and
        // nothing joins the unclaimed list.
        if (!table || !rollRandomRewardFromTable(*scratch, *table)) {
            Debug::log("Invalid loot table specified: " + std::to_string(reward.m_Id));
            return;
        }
        // A missed chance is an ordinary outcome, but it has to stop here, or the failed reward
        // would go to the handlers or onto the list.
        if (scratch->m_Type == RewardTag::kRewardTypeFailedReward) {
            Debug::log("failed to roll for value on loot table: " + std::to_string(reward.m_Id));
            return;
        }
        offered = scratch;
    }
    if (offer(s_UnclaimedRewardVOTemp, offered, source, info)) return;
    UnclaimedRewardVO kept{UnclaimedRewardVO::kInvalidLocation, offered, source, info};
    // The scratch reward is written by the next grant, so the list keeps a copy of it.
    if (offered == s_RewardTagTemp) kept.m_RewardTag = offered->clone();
    s_UnclaimedRewards.push_back(std::move(kept));
}

void LootManager::giveRewards(const std::vector<Ref<RewardTag>>& rewards, const std::string& source,
                              const SourceInfo& info) {
    for (const Ref<RewardTag>& reward : rewards) {
        if (reward) giveReward(*reward, source, info);
    }
}

// Translates an item into the scratch reward: a resource becomes a game variable, an egg becomes a
// spawn description, and other inventory becomes a counted item.
void LootManager::giveLoot(const LootTag& tag, int amount, const std::string& source, const SourceInfo& info) {
    RewardTag& reward = *scratchReward();
    if (tag.type == LOOT_TYPE_RESOURCE) {
        reward.m_Type = RewardTag::kRewardTypeGameVar;
        reward.m_GameVar = tag.gameVar;
        reward.m_Value = amount;
    } else if (tag.type == LOOT_TYPE_INVENTORY && tag.invenType == INVEN_TYPE_EGG) {
        reward.m_Type = RewardTag::kRewardTypeEgg;
        // An earlier table roll copies a whole reward into the scratch one and may have left it
        // without spawn info.
        if (!reward.m_SpawnInfoVO) reward.m_SpawnInfoVO = make<SpawnInfoVO>();
        SpawnInfoVO& spawn = *reward.m_SpawnInfoVO;
        // The egg is described by element and rarity; its species stays open until something
        // resolves the spawn info.
        spawn.m_SpawnType = MonsterManager::kSpawnTypeElemental;
        spawn.m_ElementId = tag.eggElementId;
        spawn.m_RarityId = tag.eggRarityTypeId;
        spawn.m_MinLevel = 1;
        spawn.m_MaxLevel = 1;
        spawn.m_Crystals = 0;
        spawn.m_Echelon = 0;
        reward.m_Id = tag.id;
        reward.m_Count = amount;
    } else if (tag.type == LOOT_TYPE_INVENTORY) {
        reward.m_Type = RewardTag::kRewardTypeLoot;
        reward.m_Id = tag.id;
        reward.m_Count = amount;
    } else {
        // Instant and collection loot gives nothing through this path.
        return;
    }
    giveReward(reward, source, info);
}

// Swaps entries of the list for new objects, so the original rewards, which others may share, are
// not rewritten. An entry that cannot be resolved stays as it was.
void LootManager::expandRewards(std::vector<Ref<RewardTag>>& rewards, Player& player) {
    for (Ref<RewardTag>& reward : rewards) {
        if (!reward) continue;
        if (reward->m_Type == RewardTag::kRewardTypeEgg && reward->m_SpawnInfoVO) {
            const Ref<MonsterTag> species =
                MonsterManager::getMonsterTagFromSpawnInfo(*reward->m_SpawnInfoVO, Ref<Player>(&player), 0);
            if (!species) continue;
            // A full copy, so that the star mark and every other field stay with the resolved egg.
            const Ref<RewardTag> egg = reward->clone();
            // Naming the species here is what stops a later grant from choosing another one.
            egg->m_SpawnInfoVO->m_SpawnType = MonsterManager::kSpawnTypeSpecific;
            egg->m_SpawnInfoVO->m_MonsterId = species->id;
            reward = egg;
        } else if (reward->m_Type == RewardTag::kRewardTypeLootTable) {
            const Ref<LootTableVO> table = getLootTable(reward->m_Id);
            // A missed chance counts as a result here as well, so the entry then becomes the
            // failed reward.
            if (!table || !rollRandomRewardFromTable(*scratchReward(), *table)) continue;
            const Ref<RewardTag> rolled = scratchReward()->clone();
            // The star mark follows the entry that was listed, not the row that was rolled.
            rolled->m_StarReward = reward->m_StarReward;
            reward = rolled;
        }
    }
}

// Goes by index and reads the size anew each time, because a handler may grant more and make the
// list grow. Registering a handler does not start this pass.
void LootManager::evaluateUnclaimedRewards() {
    for (std::size_t i = 0; i < s_UnclaimedRewards.size();) {
        // A copy, since growth of the list during the offer would leave a reference to the element
        // dangling.
        const UnclaimedRewardVO waiting = s_UnclaimedRewards[i];
        // A record of its own, so that a grant made inside a handler, which fills the shared
        // record, does not overwrite this one.
        UnclaimedRewardVO record;
        if (offer(record, waiting.m_RewardTag, waiting.m_Source, waiting.m_SourceInfo)) {
            // The index stays put because the next reward moves into the freed place.
            s_UnclaimedRewards.erase(s_UnclaimedRewards.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void LootManager::spawnLootRewards(const IsoVec& /*pos*/, const std::vector<Ref<RewardTag>>& rewards,
                                   const SpawnLootOptions& options) {
    for (const Ref<RewardTag>& reward : rewards) {
        if (reward) giveReward(*reward, options.source);
    }
}

}  // namespace driftkin
