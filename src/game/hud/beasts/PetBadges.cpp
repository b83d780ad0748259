/*
 * Shows echelon, rarity, element and attack shape by moving each symbol to a labelled frame. On a
 * redraw a badge reads its bindings, derives a label from them and jumps there if the symbol has
 * it. Where a badge accepts both a beast and a species, the beast comes first.
 */
#include "game/hud/beasts/PetBadges.h"

#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/battle/ElementVO.h"
#include "managers/beasts/MonsterModShape.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

constexpr std::array<const char*, 6> kElementFrames = {"aquatic", "flame", "flora", "lightning", "snow", "terra"};

/// Only a label that the symbol has; anything else leaves the frame as it is.
void showLabel(display::MovieClip& clip, const std::string& label) {
    if (clip.hasLabel(label)) clip.gotoAndStop(label);
}

}  // namespace

// ---- Echelon ----

void PetEchelonElement::updateDisplayInternal() {
    const auto pet = getObject<Monster>(kValuePet);
    const int echelon = pet ? pet->getEchelon() : 0;
    // The clip is parked on its first frame before it is hidden. The echelon 3 would lead to the
    // label "level3".
    if (echelon <= 0) {
        clip().gotoAndStop(1);
        setVisible(false);
        return;
    }
    showLabel(clip(), "level" + std::to_string(echelon));
    setVisible(true);
}

// ---- Rarity border ----

PetRarityBorder::PetRarityBorder(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {
    // Fetches the localized names when the first border is built rather than on its first redraw.
    // They are static, so a later change of language does not reach them.
    rarityNames();
}

const std::vector<std::string>& PetRarityBorder::rarityNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> localized;
        // Keeps the order of kRarityKeys, since updateDisplayInternal uses an index into the names
        // for the keys.
        for (const char* key : kRarityKeys) localized.push_back(LocalizationManager::msg(key));
        return localized;
    }();
    return names;
}

void PetRarityBorder::updateDisplayInternal() {
    const auto pet = getObject<Monster>(kValuePet);
    const auto species = pet ? pet->tag : getObject<MonsterTag>(kValueMonsterTag);
    if (getValue(kValueOverride).asBool() || !species) return showLabel(clip(), kNoneFrame);
    const std::string name = MonsterRarityManager::idToName(species->rarityId);
    const auto& names = rarityNames();
    // The manager gives a name, while the frames are labelled by key, so the position translates
    // between them: a match at index 2 shows the frame "rare". A name that matches nothing leaves
    // the frame unchanged.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return showLabel(clip(), kRarityKeys[i]);
    }
}

// ---- Element background ----

void PetElementBG::updateDisplayInternal() {
    const auto pet = getObject<Monster>(kValuePet);
    const auto species = getObject<MonsterTag>(kValueMonsterTag);
    if (getValue(kValueOverride).asBool() || (!pet && !species)) return showLabel(clip(), kNoneFrame);
    const auto element = ElementManager::getElement(pet ? pet->getElementId() : species->elementId);
    if (!element) return showLabel(clip(), kNoneFrame);
    // An element outside the six known frames leaves the background as it was, unlike a missing
    // element, which shows "none".
    if (std::ranges::find(kElementFrames, element->m_Name) != kElementFrames.end()) showLabel(clip(), element->m_Name);
}

// ---- Element icon ----

int ElementIcon::boundElementId() const {
    // An id of 0 means that no beast gives an element, and the search goes on to the species and
    // then to the plain id.
    int id = getValue("pet$getElementId").asInt();
    if (id != 0) return id;
    if (const auto species = getObject<MonsterTag>(kValueMonsterTag)) return species->elementId;
    return getValue(kValueMonsterElement).asInt();
}

void ElementIcon::updateDisplayInternal() {
    const std::string name = ElementManager::idToName(boundElementId());
    showLabel(clip(), name != "none" ? name : kMysteryElementName);
}

// ---- Attack shape ----

void AttackShapeIcon::initVariablesInternal() {
    // Redraws the icon when the beast announces changed skills, since the shape is derived from
    // them.
    HudVariableManager::addListener(*this, "pet$skills");
    HudElement::initVariablesInternal();
}

void AttackShapeIcon::updateDisplayInternal() {
    // A published index wins even with the override set, which only blocks the shape taken from
    // the beast. An index of 4 leads to the label "s4"; 0 counts as no index.
    if (const int index = getValue(kValueIndex).asInt(); index != 0) {
        setVisible(true);
        return moveTo("s" + std::to_string(index));
    }
    if (!getValue(kValueOverride).asBool()) {
        const auto pet = getObject<Monster>(kValuePet);
        if (const auto shape = pet ? pet->getAttackShapeFromSkills() : nullptr) {
            setVisible(true);
            return moveTo("s" + std::to_string(shape->m_Id));
        }
    }
    moveTo(kNoneFrame);
}

// Skips a jump to the label already shown. The label is remembered only after a jump, so one that
// the symbol lacks is tried again on the next redraw.
void AttackShapeIcon::moveTo(const std::string& label) {
    if (label == m_LastLabel || !Utils::clipHasLabel(m_Display, label)) return;
    clip().gotoAndStop(label);
    m_LastLabel = label;
}

}  // namespace driftkin
