/*
 * Builds a reward from a type text and a set of options, then turns it into an amount, a name, a
 * tooltip or a serialized form. The type text alone decides which other fields count, and each of
 * those methods branches on it, so a new kind needs a branch in each. Names are looked up at the
 * time of the call and not stored. An unknown type raises no error but gives -1, an empty text or
 * an object holding just the type.
 */
#include "managers/loot/LootRewardVO.h"

#include <algorithm>

#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootTableVO.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

// An id without a species gives an empty name, so the callers need no null check of their own.
std::string speciesName(int id) {
    const Ref<MonsterTag> species = MonsterManager::getTagById(id);
    return species ? species->name : "";
}

}  // namespace

// Copies the options as given, without checking them against the type. With default options the id
// is -1 and the count 0, unlike a reward made directly, which starts with id 0 and count 1.
Ref<LootRewardVO> LootRewardVO::create(const std::string& type, const LootRewardOptions& options) {
    const auto reward = make<LootRewardVO>();
    reward->type = type;
    reward->gameVar = options.gameVar;
    reward->val = options.val;
    reward->id = options.id;
    reward->count = options.count;
    reward->monsterLevel = options.monsterLevel;
    reward->monsterSellable = options.monsterSellable;
    return reward;
}

// With count 5, a loot reward gives 5 but a monster reward gives 1, since count matters for loot
// alone. A game variable gives val, which may itself be -1, so -1 does not prove that the kind is
// unknown.
int LootRewardVO::amount() const {
    if (type == LootManager::REWARD_TYPE_LOOT) return count;
    if (type == LootManager::REWARD_TYPE_GAME_VAR) return val;
    if (type == LootManager::REWARD_TYPE_LOOT_TABLE || type == LootManager::REWARD_TYPE_MONSTER) return 1;
    return -1;
}

std::string LootRewardVO::getRewardLocName() const {
    if (type == LootManager::REWARD_TYPE_LOOT) {
        const Ref<LootTag> item = LootManager::getTagById(id);
        return item ? item->name : "";
    }
    if (type == LootManager::REWARD_TYPE_LOOT_TABLE) {
        const Ref<LootTableVO> table = LootManager::getLootTable(id);
        return table ? table->name : "";
    }
    // The variable's name serves as the message key, while the other kinds show the name of the
    // record found by id.
    if (type == LootManager::REWARD_TYPE_GAME_VAR) return LocalizationManager::msg(gameVar);
    if (type == LootManager::REWARD_TYPE_MONSTER) return speciesName(id);
    return "";
}

// Unlike getRewardLocName, this gives an empty text for a loot table.
std::string LootRewardVO::getTooltip() const {
    if (type == LootManager::REWARD_TYPE_GAME_VAR) return LocalizationManager::msg(gameVar);
    if (type == LootManager::REWARD_TYPE_LOOT) {
        const Ref<LootTag> item = LootManager::getTagById(id);
        return item ? item->name : "";
    }
    if (type == LootManager::REWARD_TYPE_MONSTER) return speciesName(id);
    return "";
}

// Writes just the keys that belong to the kind, so a reader must look at type first. Numbers go in
// as text, but monsterSellable stays a bool.
Value LootRewardVO::toObject() const {
    ValueMap object;
    object.set("type", type);
    if (type == LootManager::REWARD_TYPE_LOOT) {
        object.set("id", std::to_string(id));
        object.set("count", std::to_string(count));
    } else if (type == LootManager::REWARD_TYPE_LOOT_TABLE) {
        object.set("id", std::to_string(id));
    } else if (type == LootManager::REWARD_TYPE_GAME_VAR) {
        object.set("gameVar", gameVar);
        object.set("val", std::to_string(val));
    } else if (type == LootManager::REWARD_TYPE_MONSTER) {
        object.set("id", std::to_string(id));
        object.set("monsterLevel", std::to_string(monsterLevel));
        object.set("monsterSellable", monsterSellable);
    }
    return object;
}

// Picks the same keys as toObject, so the two must be changed together. Here monsterSellable
// becomes text as well. A loot reward with id 7 and count 2 ends in "id":"7","count":"2"}.
std::string LootRewardVO::toJsonString() const {
    std::vector<std::pair<std::string, std::string>> fields{{"type", type}};
    if (type == LootManager::REWARD_TYPE_LOOT) {
        fields.emplace_back("id", std::to_string(id));
        fields.emplace_back("count", std::to_string(count));
    } else if (type == LootManager::REWARD_TYPE_LOOT_TABLE) {
        fields.emplace_back("id", std::to_string(id));
    } else if (type == LootManager::REWARD_TYPE_GAME_VAR) {
        fields.emplace_back("gameVar", gameVar);
        fields.emplace_back("val", std::to_string(val));
    } else if (type == LootManager::REWARD_TYPE_MONSTER) {
        fields.emplace_back("id", std::to_string(id));
        fields.emplace_back("monsterLevel", std::to_string(monsterLevel));
        fields.emplace_back("monsterSellable", monsterSellable ? "true" : "false");
    }
    std::string text = "{";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The comma goes before each field but the first, so none trails at the end.
        if (i > 0) text += ',';
        text += '"' + fields[i].first + "\":\"" + fields[i].second + '"';
    }
    return text + "}";
}

Ref<display::MovieClip> LootRewardVO::loadIcon(double /*width*/, double /*height*/) {
    return nullptr;
}

void LootRewardVO::onIconLoaded(double width, double height, display::MovieClip& clip) {
    const Utils::NativeObject object(&clip);
    Utils::resetRegPoint(object);
    // The smaller ratio makes both sides fit and keeps the proportions: a 200 by 100 clip in a 50
    // by 50 box gets min(0.25, 0.5) = 0.25 and becomes 50 by 25.
    const double scale = std::min(width / clip.width(), height / clip.height());
    // Multiplies the scale that the clip already has, because the ratio was measured on its
    // present size.
    clip.setScaleX(clip.scaleX() * scale);
    clip.setScaleY(clip.scaleY() * scale);
    clip.setX(0);
    clip.setY(0);
}

void LootRewardVO::destroy() {
    // No kind loads an icon, so there is nothing to unload.
}

// The list is spelled out by hand, so a new field stays out of the description until it is added
// here.
void LootRewardVO::describe(Members<LootRewardVO>& m) {
    m.field("type", &LootRewardVO::type)
        .field("gameVar", &LootRewardVO::gameVar)
        .field("monsterSellable", &LootRewardVO::monsterSellable)
        .field("val", &LootRewardVO::val)
        .field("id", &LootRewardVO::id)
        .field("count", &LootRewardVO::count)
        .field("monsterLevel", &LootRewardVO::monsterLevel)
        .getter("amount", &LootRewardVO::amount)
        .getter("getRewardLocName", &LootRewardVO::getRewardLocName)
        .getter("getTooltip", &LootRewardVO::getTooltip);
}

}  // namespace driftkin
