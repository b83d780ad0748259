/*
 * Shows recipes in a vertical list whose centred row is the current choice, and supplies the texts
 * of its rows. The rarity filter stored by setFilters decides in canShowElement which recipes may
 * appear. A tap centres a row, and centredRecipe reads the choice back from the list's own
 * variable. Each row finds its recipe under the same variable key on itself, and marks an unseen
 * recipe as seen while setting itself up.
 */
#include "game/hud/dialog/talismans/RecipeScrollCollection.h"

#include "engine/tags/TalismanRecipeTag.h"
#include "game/hud/dialog/beasts/lists/FilterPetListDialog.h"
#include "game/hud/talismans/TalismanForge.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {

// kRowSymbol holds the same text as RecipeScrollCollectionObject::kSymbol, odd spelling included,
// so the two have to change together.
RecipeScrollCollection::RecipeScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollectionCenterSelect(display, parent, kDirectionY, false, kRowSymbol, &classOf<TalismanRecipeTag>()) {}

void RecipeScrollCollection::setFilters(std::uint32_t rarity) {
    m_RarityFilter = rarity;
    // Turned into names once here, so that canShowElement does not decode the flag for every
    // entry. Rows already listed stay as they are until the list is rebuilt.
    m_GoodRarities = FilterPetListDialog::getRarityStringsFromFlag(rarity);
}

bool RecipeScrollCollection::canShowElement(const Ref<Object>& entry) {
    const auto recipe = refCast<TalismanRecipeTag>(entry);
    if (!recipe) return false;
    // No list at all means no filter, so every recipe passes. An empty list would match nothing
    // and hide them all. With two names in the list, a recipe of either rarity counts 1 and shows,
    // and one of a third rarity counts 0 and does not.
    return !m_GoodRarities || std::ranges::count(*m_GoodRarities, recipe->rarityName()) > 0;
}

// A tap on a recipe that is not on the line brings it there, so that choosing one does not take a drag.
void RecipeScrollCollection::onClick(display::MouseEvent& event) {
    if (m_FlickInterrupted) return;
    const auto target = refCast<display::DisplayObject>(event.target());
    if (!target) return;
    for (const auto& element : m_SelectableObjects) {
        const auto item = element->getDisplay();
        const auto container = refCast<display::DisplayObjectContainer>(item);
        // The tap may land on a text or picture inside the row, so a row also matches when it
        // contains the target.
        if (item != target && !(container && container->contains(*target))) continue;
        if (element != m_SelectedObject) centreElement(*element);
        return;
    }
}

Ref<TalismanRecipeTag> RecipeScrollCollection::centredRecipe() const {
    return getObject<TalismanRecipeTag>(kValueCenterSelectItem);
}

// ---- An entry ----

void RecipeScrollCollectionObject::describe(Members<RecipeScrollCollectionObject>& m) {
    m.getter("getTalismanSkill", &RecipeScrollCollectionObject::getTalismanSkill)
        .getter("getTalismanRarity", &RecipeScrollCollectionObject::getTalismanRarity)
        .getter("getTalismanName", &RecipeScrollCollectionObject::getTalismanName);
}

Ref<TalismanRecipeTag> RecipeScrollCollectionObject::recipe() const {
    return getObject<TalismanRecipeTag>(kValueCenterSelectItem);
}

void RecipeScrollCollectionObject::initVariablesInternal() {
    addVariable(this, kValueInfo);
    const auto shown = recipe();
    // Read before setSeenRecipe runs, so the badge does not depend on what that call does to the
    // status.
    const bool isNew = shown && shown->m_ProgressStatus == TalismanRecipeTag::kStatusOwnedUnseen;
    if (isNew) TalismanManager::setSeenRecipe(shown->id);
    if (const auto badge = namedPart(*this, "newObject")) badge->setVisible(isNew);
    HudElement::initVariablesInternal();
}

void RecipeScrollCollectionObject::selected() {
    if (const auto background = namedPart(*this, "selectionBackground")) background->gotoAndStop("selected");
}

void RecipeScrollCollectionObject::deselected() {
    if (const auto background = namedPart(*this, "selectionBackground")) background->gotoAndStop("deselected");
}

std::string RecipeScrollCollectionObject::getTalismanSkill() const {
    const auto shown = recipe();
    return shown ? shown->skillName() : "";
}

std::string RecipeScrollCollectionObject::getTalismanRarity() const {
    const auto shown = recipe();
    const auto rarity = shown ? MonsterRarityManager::getRarity(shown->m_Rarity) : nullptr;
    // The rarity's name is fitted to the noun for a recipe, as some languages inflect the
    // adjective. A row without a recipe, or with an unknown rarity, gives an empty text.
    return rarity ? MonsterRarityManager::nameAgreeingWith(rarity->m_Name, MonsterRarityManager::kRecipeNoun) : "";
}

std::string RecipeScrollCollectionObject::getTalismanName() const {
    const auto shown = recipe();
    return shown ? shown->recipeName() : "";
}

void RecipeScrollCollectionObject::cleanupInternal() {
    removeVariable(kValueInfo);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
