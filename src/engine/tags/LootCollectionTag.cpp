/*
 * Builds the reward line of a loot collection and describes the collection and its items for the
 * data layer. The text joins the names of the reward items with the amounts of xp and the two
 * currencies, in that order.
 */
#include "engine/tags/LootCollectionTag.h"

#include <fmt/format.h>

#include "engine/tags/LootTag.h"
#include "engine/vo/MonsterRecords.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/loot/LootManager.h"

namespace driftkin {

std::string LootCollectionTag::getRewardText() const {
    std::vector<std::string> entries;
    for (const int itemId : rewardItems) {
        // An id that LootManager doesn't know is left out of the text without a gap.
        if (const Ref<LootTag> item = LootManager::getTagById(itemId)) entries.push_back(item->name);
    }
    // Zero amounts are skipped, so the text names only what is really given. The amount is also
    // passed to the localization, which lets the wording depend on the count.
    const auto addAmount = [&entries](int amount, const char* key) {
        if (amount != 0)
            entries.push_back(std::to_string(amount) + " " + LocalizationManager::msgForCount(key, amount));
    };
    addAmount(xp, "xp");
    addAmount(currency, "currency");
    addAmount(currency2, "currency2");
    // Joining at the end puts commas only between entries. One item named Fang and 50 xp give the
    // translated prefix, then "Fang, 50 " and the text for "xp". With no rewards only the prefix
    // is left.
    return fmt::format("{}{}", LocalizationManager::msg("Trade in for: "), fmt::join(entries, ", "));
}

void LootCollectionTag::registerClassAliases() {
    RegisterClassAliases::add<LootCollectionItemVO>("engine.vo.LootCollectionItemVO");
    RegisterClassAliases::add<MonsterSpawnChanceVO>("engine.vo.MonsterSpawnChanceVO");
}

void LootCollectionItemVO::describe(Members<LootCollectionItemVO>& m) {
    m.field("rarity", &LootCollectionItemVO::rarity)
        .field("lootItem", &LootCollectionItemVO::lootItem)
        .field("cost", &LootCollectionItemVO::cost);
}

void LootCollectionTag::describe(Members<LootCollectionTag>& m) {
    // Including GameObjTag also brings in the fields of DefsTag, so id and name aren't repeated
    // here.
    m.include<GameObjTag>()
        .field("dropType", &LootCollectionTag::dropType)
        .field("dropMonsterType", &LootCollectionTag::dropMonsterType)
        .field("dropEnvironmentType", &LootCollectionTag::dropEnvironmentType)
        .field("items", &LootCollectionTag::items)
        .field("monsters", &LootCollectionTag::monsters)
        .field("rewardItems", &LootCollectionTag::rewardItems)
        .field("xp", &LootCollectionTag::xp)
        .field("currency", &LootCollectionTag::currency)
        .field("currency2", &LootCollectionTag::currency2);
}

}  // namespace driftkin
