/*
 * Keeps the table of battle effects and answers questions about single ones. The table is filled
 * from the global data by init, and the lookups by id and name scan it from the front, so before
 * init they find nothing. Name lookups go through the id, which makes the id the real key of the
 * table.
 */
#include "engine/tags/EffectTag.h"

#include "engine/util/Utils.h"
#include "engine/vo/AbilityRecords.h"
#include "engine/vo/FilenameTagVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/core/Unicode.h"

namespace driftkin {

namespace {

std::vector<Ref<EffectTag>> s_Tags;
// Set by init even when the list came back empty, so inited and tagsLoaded can give different
// answers.
bool s_Inited = false;

}  // namespace

// Cuts the string at commas, trims each piece and cuts it at colons. "a:1, b:2" gives a=1 and b=2;
// without the trim the second key would start with a space. A piece without a colon is dropped, a
// third part is ignored, and a repeated key keeps its last value.
std::map<std::string, std::string> EffectTag::getOptions() const {
    std::map<std::string, std::string> options;
    for (const std::string& piece : Utils::split(codeEffectOptions, ',')) {
        const std::vector<std::string> parts = Utils::split(unicode::trim(piece), ':');
        if (parts.size() > 1) options[parts[0]] = parts[1];
    }
    return options;
}

// Projectile art alone counts as complete. Otherwise target and attack art give 50 each, so an
// effect with only attack art returns 50 and one with no art returns 0.
double EffectTag::animsComplete() const {
    constexpr double kAll = 100;
    if (!projectileFilenames.empty()) return kAll;
    return (targetFilenames.empty() ? 0 : kAll / 2) + (attackFilenames.empty() ? 0 : kAll / 2);
}

void EffectTag::registerClassAliases() {
    RegisterClassAliases::add<EffectTag>("engine.EffectTag");
    FilenameTagVO::registerClassAliases();
    RegisterClassAliases::add<AbilityStageVO>("engine.vo.AbilityStageVO");
    RegisterClassAliases::add<AbilityUpgradeVO>("engine.vo.AbilityUpgradeVO");
    RegisterClassAliases::add<GameplayEffectVO>("engine.vo.GameplayEffectVO");
    RegisterClassAliases::add<AttackMultiplierVO>("managers.vo.AttackMultiplierVO");
}

void EffectTag::init() {
    s_Tags = GlobalDataManager::getList<EffectTag>("EffectTag.tagsArray");
    s_Inited = true;
}

bool EffectTag::inited() {
    return s_Inited;
}

bool EffectTag::tagsLoaded() {
    return !s_Tags.empty();
}

Ref<EffectTag> EffectTag::getTagByID(int tagId) {
    for (const Ref<EffectTag>& tag : s_Tags) {
        if (tag->id == tagId) return tag;
    }
    return nullptr;
}

// The argument is lowered but the stored name is not, so the case of the argument never matters.
// Of several tags with the same name, the first in the table wins.
int EffectTag::getTagIdByName(const std::string& tagName) {
    const std::string wanted = unicode::toLower(tagName);
    for (const Ref<EffectTag>& tag : s_Tags) {
        if (tag->name == wanted) return tag->id;
    }
    return -1;
}

// Searches twice, first for the id and then for the tag. If two tags shared an id, the first of
// them would be returned, whichever name matched.
Ref<EffectTag> EffectTag::getTagByName(const std::string& tagName) {
    const int tagId = getTagIdByName(tagName);
    return tagId == -1 ? nullptr : getTagByID(tagId);
}

void EffectTag::describe(Members<EffectTag>& m) {
    m.field("id", &EffectTag::id)
        .field("name", &EffectTag::name)
        .field("sound", &EffectTag::sound)
        .field("targetSound", &EffectTag::targetSound)
        .field("filenames", &EffectTag::filenames)
        .field("codeEffectClassName", &EffectTag::codeEffectClassName)
        .field("codeEffectOptions", &EffectTag::codeEffectOptions)
        .field("contactDelay", &EffectTag::contactDelay)
        .field("scale", &EffectTag::scale)
        .field("attackFilenames", &EffectTag::attackFilenames)
        .field("targetFilenames", &EffectTag::targetFilenames)
        .field("projectileFilenames", &EffectTag::projectileFilenames)
        .field("projectileArc", &EffectTag::projectileArc)
        .field("projectileSpeed", &EffectTag::projectileSpeed)
        .field("projectileRotation", &EffectTag::projectileRotation)
        .field("projectileAmount", &EffectTag::projectileAmount)
        .field("projectileReverse", &EffectTag::projectileReverse)
        .field("projectileAlignment", &EffectTag::projectileAlignment)
        .field("projectileSpecial", &EffectTag::projectileSpecial)
        .field("attackerMaskedAnimation", &EffectTag::attackerMaskedAnimation)
        .field("targetMaskedAnimation", &EffectTag::targetMaskedAnimation);
}

}  // namespace driftkin
