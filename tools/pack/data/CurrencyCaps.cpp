#include "pack/data/CurrencyCaps.h"

#include "engine/tags/RewardTag.h"
#include "managers/data/Macro.h"
#include "platform/core/ClassInfo.h"

namespace driftkin::pack {
namespace {

constexpr char kLunar[] = "currency";
constexpr char kDust[] = "dust";
/// Without a cosmic forge, the dust cap is the capacity of its first upgrade.
constexpr int kCosmicForgeTagId = 5;
/// What is sold or offered, and what missions and the daily bonus pay: a player may meet each of them with the ship
/// and the forge not yet upgraded.
const std::set<std::string> kGivers = {"StoreItemVO", "SkillPointTag", "DailyBonusVO", "DailyBonusItemVO"};

const char* nameOf(const std::string& gameVar) {
    return gameVar == kLunar ? "lunar" : gameVar.c_str();
}

}  // namespace

void CurrencyCaps::look(const std::string& className, const Tables::Row& row, const Value& record) {
    if (className == "MacroValVO" && record["name"].asText() == Macro::kGameVarCapCurrency) {
        // The rows are the space ship's levels, the lowest first.
        m_LowestCaps[kLunar] = record["valArr"][0][0].asInt();
    }
    if (className == "BuildingTagVO" && record["id"].asInt() == kCosmicForgeTagId) {
        m_LowestCaps[kDust] = record["upgrades"][0]["m_Capacity"].asInt();
    }
    if (kGivers.contains(className)) collectGrants(row.source.where, record);
}

void CurrencyCaps::collectGrants(const Location& where, const Value& value) {
    if (value.isList()) {
        for (const Value& entry : value.list()) collectGrants(where, entry);
        return;
    }
    if (!value.isMap()) return;
    const ValueMap& map = value.map();
    if (map.alias == classOf<RewardTag>().alias() && map["m_Type"].asInt() == RewardTag::kRewardTypeGameVar) {
        m_Grants.push_back({where, map["m_GameVar"].asText(), map["m_Value"].asInt()});
    }
    for (const auto& [key, entry] : map) collectGrants(where, entry);
}

void CurrencyCaps::check(Problems& problems) const {
    for (const Grant& grant : m_Grants) {
        const auto cap = m_LowestCaps.find(grant.gameVar);
        if (cap == m_LowestCaps.end() || grant.amount <= cap->second) continue;
        problems.add(grant.where, fmt::format("gives {} {}, more than the {} that a player may hold", grant.amount,
                                              nameOf(grant.gameVar), cap->second));
    }
}

}  // namespace driftkin::pack
