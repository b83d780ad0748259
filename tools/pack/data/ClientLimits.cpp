#include "pack/data/ClientLimits.h"

#include "engine/tags/RewardTag.h"

namespace driftkin::pack {
namespace {

/// Its first column is how many gifts a player may have given at once.
constexpr char kGiftUpgrades[] = "GiftUpgradeValues";

}  // namespace

void ClientLimits::check(const std::string& className, const Tables::Row& row, const Value& record,
                         Problems& problems) {
    if (className == "StoreItemVO") checkStoreItem(row, record, problems);
    if (className == "MacroValVO") checkTuning(row, record, problems);
}

/// The save keeps the store item of each expansion bought, in a fixed number of places. A variant of an item for an
/// A/B test has the item's id, and takes no place of its own.
void ClientLimits::checkStoreItem(const Tables::Row& row, const Value& record, Problems& problems) {
    const ValueList& rewards = record["m_Rewards"].list();
    const bool opensExpansion = std::ranges::any_of(
        rewards, [](const Value& reward) { return reward["m_Type"].asInt() == RewardTag::kRewardTypeExpansion; });
    if (!opensExpansion || !m_Expansions.insert(record["id"].asInt()).second) return;
    if (std::ssize(m_Expansions) > kMostExpansions) {
        problems.add(row.source.where, fmt::format("the save has room for {} expansions", kMostExpansions));
    }
}

void ClientLimits::checkTuning(const Tables::Row& row, const Value& record, Problems& problems) {
    if (record["name"].asText() != kGiftUpgrades) return;
    for (const Value& level : record["valArr"].list()) {
        if (level[0].asInt() > kMostGivenGifts) {
            problems.add(row.source.where, fmt::format("the save has room for {} given gifts; {} asks for {}",
                                                       kMostGivenGifts, kGiftUpgrades, level[0].asInt()));
        }
    }
}

}  // namespace driftkin::pack
