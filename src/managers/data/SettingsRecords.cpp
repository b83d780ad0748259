/*
 * Lists the fields of the patch, admin action and demo records, pairing each member with its name
 * in the data. `Settings` fetches the three main records in its `init`; the small setting records
 * are the elements of a demo set-up's lists.
 */
#include "managers/data/SettingsRecords.h"

#include "managers/missions/GameActionVO.h"
#include "managers/missions/GameConditionVO.h"

namespace driftkin {

// The header only declares the condition and action types, so their full definitions are included
// above for these two lists.
void PatchTagVO::describe(Members<PatchTagVO>& m) {
    m.field("name", &PatchTagVO::name)
        .field("id", &PatchTagVO::id)
        .field("levelID", &PatchTagVO::levelID)
        .field("conditions", &PatchTagVO::conditions)
        .field("actions", &PatchTagVO::actions);
}

// `name` keeps its spelling here; `Settings::init` lowers it only for the lookup key.
void CrmActionVO::describe(Members<CrmActionVO>& m) {
    m.field("name", &CrmActionVO::name)
        .field("id", &CrmActionVO::id)
        .field("type", &CrmActionVO::type)
        .field("gameVar", &CrmActionVO::gameVar);
}

void GameVarSettingVO::describe(Members<GameVarSettingVO>& m) {
    m.field("gameVar", &GameVarSettingVO::gameVar).field("val", &GameVarSettingVO::val);
}

// Unlike a game variable, whose `val` is an int, this one holds a `Value`.
void PlayerVarSettingVO::describe(Members<PlayerVarSettingVO>& m) {
    m.field("playerVar", &PlayerVarSettingVO::playerVar).field("val", &PlayerVarSettingVO::val);
}

void PetSettingVO::describe(Members<PetSettingVO>& m) {
    m.field("id", &PetSettingVO::id).field("level", &PetSettingVO::level);
}

void LootSettingVO::describe(Members<LootSettingVO>& m) {
    m.field("id", &LootSettingVO::id).field("count", &LootSettingVO::count);
}

// The variables, pets and loot are lists of nested records, while the last four lists hold plain
// ints.
void DemoTagVO::describe(Members<DemoTagVO>& m) {
    m.field("name", &DemoTagVO::name)
        .field("id", &DemoTagVO::id)
        .field("levelID", &DemoTagVO::levelID)
        .field("sectorUnlock", &DemoTagVO::sectorUnlock)
        .field("doAllTutorials", &DemoTagVO::doAllTutorials)
        .field("gameVarSettings", &DemoTagVO::gameVarSettings)
        .field("playerVarSettings", &DemoTagVO::playerVarSettings)
        .field("pets", &DemoTagVO::pets)
        .field("loot", &DemoTagVO::loot)
        .field("tutorialIDs", &DemoTagVO::tutorialIDs)
        .field("questIDs", &DemoTagVO::questIDs)
        .field("gearIDs", &DemoTagVO::gearIDs)
        .field("planetUnlocks", &DemoTagVO::planetUnlocks);
}

}  // namespace driftkin
