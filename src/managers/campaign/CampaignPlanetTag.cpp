/*
 * Supplies the computed values of a campaign planet and describes its stored fields by name to the
 * data system. Fuel cost and loot are kept as base numbers and scaled when asked for, so callers
 * should use the getters and not the fields. The text getters are registered beside the fields, so
 * that they can be reached by name as well.
 */
#include "managers/campaign/CampaignPlanetTag.h"

#include "engine/vo/FilenameTagVO.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/Macro.h"

namespace driftkin {

namespace {

constexpr char kFuelCostMultiplier[] = "campaignFuelCostMultiplier";
constexpr char kJackLootMultiplier[] = "jackLootMultiplier";

// The multiplier is looked up on each call and nothing is cached. Fractions are cut off, not
// rounded: 10 with a multiplier of 1.25 gives 12.
int scaled(int value, const std::string& multiplier) {
    return toInt(std::trunc(value * Macro::getVal(multiplier)));
}

}  // namespace

std::string CampaignPlanetTag::getFilename() const {
    // Only the first entry of the list is used.
    return FilenameTagVO::pathAt(m_Filenames, 0);
}

std::string CampaignPlanetTag::planetTitle() const {
    return m_LocName;
}

std::string CampaignPlanetTag::previousPlanetRequirement() const {
    if (m_PlanetRequirements.empty()) return "";
    // Of several requirements only the last is named, although `isUnlocked` checks them all. An id
    // without a planet gives the same empty text as no requirement.
    const Ref<CampaignPlanetTag> previous = CampaignManager::getCampaignPlanetTagById(m_PlanetRequirements.back());
    return previous ? previous->planetTitle() : "";
}

int CampaignPlanetTag::getBattleFuelCost() const {
    return scaled(m_BattleFuelCost, kFuelCostMultiplier);
}

int CampaignPlanetTag::getJackLoot() const {
    return scaled(m_JackLoot, kJackLootMultiplier);
}

void PointVO::describe(Members<PointVO>& m) {
    m.field("x", &PointVO::x).field("y", &PointVO::y);
}

void CampaignPlanetTag::describe(Members<CampaignPlanetTag>& m) {
    // The base's members are included first. The strings are the names used for lookup, so
    // renaming a member in C++ must leave its string unchanged.
    m.include<DefsTag>()
        .field("m_X", &CampaignPlanetTag::m_X)
        .field("m_Y", &CampaignPlanetTag::m_Y)
        .field("m_LocName", &CampaignPlanetTag::m_LocName)
        .field("m_Filenames", &CampaignPlanetTag::m_Filenames)
        .field("m_Scale", &CampaignPlanetTag::m_Scale)
        .field("m_BattleIds", &CampaignPlanetTag::m_BattleIds)
        .field("m_BattleIdPositions", &CampaignPlanetTag::m_BattleIdPositions)
        .field("m_StarRequirement", &CampaignPlanetTag::m_StarRequirement)
        .field("m_BattleFuelCost", &CampaignPlanetTag::m_BattleFuelCost)
        .field("m_PlanetRequirements", &CampaignPlanetTag::m_PlanetRequirements)
        .field("m_JackLoot", &CampaignPlanetTag::m_JackLoot)
        .field("m_PlanetOrder", &CampaignPlanetTag::m_PlanetOrder)
        // What the campaign map's texts show.
        .getter("planetTitle", &CampaignPlanetTag::planetTitle)
        .getter("previousPlanetRequirement", &CampaignPlanetTag::previousPlanetRequirement)
        .getter("starRequirement", &CampaignPlanetTag::starRequirement);
}

void CampaignMapPlanetVO::describe(Members<CampaignMapPlanetVO>& m) {
    m.field("m_X", &CampaignMapPlanetVO::m_X).field("m_Y", &CampaignMapPlanetVO::m_Y);
}

}  // namespace driftkin
