/*
 * Holds the groups of base parameters, of which one is current, and applies data-driven patches
 * when levels load. `init` fetches the lists from `GlobalDataManager`, builds the lookups and
 * selects the main group; until then `settings` serves a group with built-in defaults.
 * `applyPatches` either runs a patch's actions at once or registers `onPatchProgress`, which runs
 * them when the conditions are complete. All state is static to this code and shared by all
 * callers.
 */
#include "managers/data/Settings.h"

#include "engine/tags/TagLookup.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/screen/Game.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/data/SettingsRecords.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameActionVO.h"
#include "managers/missions/GameConditionVO.h"
#include "platform/core/Unicode.h"

namespace driftkin {

namespace {

constexpr char kMainGroup[] = "main";
constexpr char kPatchSource[] = "patch";

std::vector<Ref<Settings>> s_Groups;
Ref<Settings> s_Current;
std::vector<Ref<DemoTagVO>> s_DemoTags;
// Names are stored here in lower case, see `init`.
TagLookup<CrmActionVO> s_CrmLookup;
/// The patches that no level load has applied yet.
std::vector<Ref<PatchTagVO>> s_PendingPatches;
TagLookup<PatchTagVO> s_PatchLookup;
bool s_Inited = false;

// The first matching group wins. Without a match `s_Current` stays as it was, and `asked` serves
// only for the error text.
void chooseGroup(const std::string& asked, const Callback<bool(const Settings&)>& matches) {
    for (const Ref<Settings>& group : s_Groups) {
        if (!matches(*group)) continue;
        Debug::log("Changing settings to " + group->name + "...");
        s_Current = group;
        return;
    }
    Debug::error("Tried to set settings to invalid name or ID: " + asked);
}

void onPatchProgress(const CustomEvent* /*event*/, int patchId, EventManager::Progress progress,
                     const Ref<Object>& /*callbackData*/) {
    // The listener receives just an id, so the patch is found through the lookup, which keeps
    // patches that have left the pending list.
    const Ref<PatchTagVO> patch = s_PatchLookup.get(patchId);
    if (!patch || progress != EventManager::CONDITION_PROGRESS_COMPLETE) return;
    for (const Ref<GameConditionVO>& condition : patch->conditions) condition->m_Status = nullptr;
    EventManager::doGameActions(patch->actions, kPatchSource);
}

}  // namespace

void Settings::registerClassAliases() {
    RegisterClassAliases::add<Settings>("game.Settings");
    RegisterClassAliases::add<DemoTagVO>("game.vo.DemoTagVO");
    RegisterClassAliases::add<PatchTagVO>("game.vo.PatchTagVO");
    RegisterClassAliases::add<CrmActionVO>("managers.vo.CrmActionVO");
    RegisterClassAliases::add<GameActionVO>("managers.vo.GameActionVO");
}

void Settings::init() {
    s_DemoTags = GlobalDataManager::getList<DemoTagVO>("Settings.demoTags");
    s_PendingPatches = GlobalDataManager::getList<PatchTagVO>("Settings.patchTags");
    s_Groups = GlobalDataManager::getList<Settings>("Settings.allSettingsGroups");
    // Each patch can be found by id as well as by name; `onPatchProgress` relies on the id.
    for (const Ref<PatchTagVO>& patch : s_PendingPatches) s_PatchLookup.put(patch->id, patch->name, patch);
    for (const Ref<CrmActionVO>& action : GlobalDataManager::getList<CrmActionVO>("Settings.crmTags")) {
        s_CrmLookup.put(action->id, unicode::toLower(action->name), action);
    }
    // Needs `s_Groups` to be filled. If the data has no such group, an error is logged and
    // `settings` goes on serving the defaults.
    changeSettings(kMainGroup);
    s_Inited = true;
}

bool Settings::inited() {
    return s_Inited;
}

// Creates the default group on first use, so a caller before `init` reads, for example, a
// `baseMaxAura` of 150. Fetch the reference anew after `changeSettings`, which makes `s_Current`
// point to another group.
Settings& Settings::settings() {
    if (!s_Current) s_Current = make<Settings>();
    return *s_Current;
}

void Settings::changeSettings(const std::string& nameOrID) {
    // "3" is compared with the ids and "main" with the names, so a group whose name reads as a
    // number cannot be chosen by that name.
    const bool byId = Utils::isNumeric(nameOrID);
    chooseGroup(nameOrID, [&](const Settings& group) {
        return byId ? group.id == toInt(parseNumber(nameOrID)) : Utils::stringsMatch(group.name, nameOrID);
    });
}

// Goes through the text form: 3 becomes "3", which is then read back as an id.
void Settings::changeSettings(int groupId) {
    changeSettings(std::to_string(groupId));
}

Ref<CrmActionVO> Settings::getCrmTag(int actionId) {
    return s_CrmLookup.get(actionId);
}

// The name is passed on unchanged, while `init` stored "Give Loot" as "give loot", so the caller
// has to lower it first.
Ref<CrmActionVO> Settings::getCrmTag(const std::string& lowerCaseName) {
    return s_CrmLookup.get(lowerCaseName);
}

// Searches the list in order: the first set-up with the id is returned, or null if there is none.
Ref<DemoTagVO> Settings::getTagByID(int demoId) {
    for (const Ref<DemoTagVO>& demo : s_DemoTags) {
        if (demo->id == demoId) return demo;
    }
    return nullptr;
}

void Settings::applyPatches() {
    applyAdHocPatches();
    // Walks a copy, because the loop removes applied patches from `s_PendingPatches`.
    for (const Ref<PatchTagVO>& patch : std::vector(s_PendingPatches)) {
        // Comes before the level check so that a wait begun on an earlier level ends. A patch for
        // level 7 that still waits when level 9 loads loses its listener but stays pending, and is
        // tried again when level 7 returns.
        EventManager::removeConditionListener(&onPatchProgress, patch->id);
        if (patch->levelID != PatchTagVO::kAnyLevel && patch->levelID != Game::getCurLevel()) continue;

        if (EventManager::checkConditionsComplete(patch->conditions)) {
            // Taken off the list before its actions run, so a level load that they might cause
            // would not find the patch pending.
            Utils::removeElement(s_PendingPatches, patch);
            EventManager::doGameActions(patch->actions, kPatchSource);
        } else {
            EventManager::addConditionListener(&onPatchProgress, patch->id, patch->conditions);
        }
    }
}

void Settings::applyAdHocPatches() {
    // The place for a correction that data cannot express; none is needed.
}

// Ties the field names of the data to the members. Renaming a member must leave its quoted name
// alone.
void Settings::describe(Members<Settings>& m) {
    m.field("name", &Settings::name)
        .field("id", &Settings::id)
        .field("demoID", &Settings::demoID)
        .field("demoRestartFlag", &Settings::demoRestartFlag)
        .field("initialMaxPetsInParty", &Settings::initialMaxPetsInParty)
        .field("baseMaxAura", &Settings::baseMaxAura)
        .field("tutorialLevelID", &Settings::tutorialLevelID)
        .field("tutorialSectorID", &Settings::tutorialSectorID)
        .field("dailyBonusResetHour", &Settings::dailyBonusResetHour)
        .field("baseMaxPets", &Settings::baseMaxPets)
        .field("defaultLootCurrencyScaling", &Settings::defaultLootCurrencyScaling)
        .field("defaultLootXpScaling", &Settings::defaultLootXpScaling)
        .field("monsterLootCurrencyScaling", &Settings::monsterLootCurrencyScaling)
        .field("monsterLootXpScaling", &Settings::monsterLootXpScaling)
        .field("gameplayTipsRewardBase", &Settings::gameplayTipsRewardBase)
        .field("gameplayTipsRewardScaling", &Settings::gameplayTipsRewardScaling)
        .field("featuredItemCooldown", &Settings::featuredItemCooldown)
        .field("petValueMultiplier", &Settings::petValueMultiplier)
        .field("analyticsSecretKey", &Settings::analyticsSecretKey)
        .field("analyticsGameKey", &Settings::analyticsGameKey)
        .field("attributionAppToken", &Settings::attributionAppToken)
        .field("attributionLaunchEventToken", &Settings::attributionLaunchEventToken)
        .field("adNetworkAppId", &Settings::adNetworkAppId)
        .field("adNetworkAppSignature", &Settings::adNetworkAppSignature);
}

}  // namespace driftkin
