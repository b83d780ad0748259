/*
 * Shows talismans in a vertical list with one selected row, and draws and describes each row. The
 * list type is read once when variables are initialised, while the rarity filter can be set
 * separately; canShowElement weighs both for an entry. The selection lives in two places, the
 * selected row and the list's "centerSelectItem" variable, and ScrollToTalisman changes them
 * together before it sends its event. A row looks up its talisman and recipe at initialisation,
 * and its texts, crystals and tap all work from those stored references.
 */
#include "game/hud/talismans/TalismanScrollCollection.h"

#include "engine/tags/TalismanRecipeTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/beasts/lists/FilterPetListDialog.h"
#include "game/hud/talismans/TalismanForge.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/talismans/TalismanManager.h"

namespace driftkin {
// ---- The list ----

TalismanScrollCollection::TalismanScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollectionCenterSelect(display, parent, kDirectionY, false, kRowSymbol, &classOf<TalismanDataVO>()) {}

void TalismanScrollCollection::initVariablesInternal() {
    const Value type = getValue(kValueTalismanListType);
    // Read before the base class initialises, so the type is already set if entries are tested
    // during that step. A missing or non-numeric type means no culling.
    m_CullingType = type.isNumber() ? type.asInt() : kTalismanListTypeNone;
    ScrollCollectionCenterSelect::initVariablesInternal();
}

void TalismanScrollCollection::setFilters(std::uint32_t rarity) {
    // Only stores the filter; it takes effect when entries are next tested.
    m_RarityFilter = rarity;
    m_GoodRarities = FilterPetListDialog::getRarityStringsFromFlag(rarity);
}

bool TalismanScrollCollection::passesFilter(const TalismanDataVO& talisman) const {
    // With no rarity list set, every talisman passes; a list that is set but empty lets none
    // through.
    return !m_GoodRarities || std::ranges::count(*m_GoodRarities, talisman.getRarityName()) > 0;
}

bool TalismanScrollCollection::canShowElement(const Ref<Object>& entry) {
    const auto talisman = refCast<TalismanDataVO>(entry);
    if (!talisman) return false;
    // The plain list ignores the rarity filter, the other two apply it, and an unknown type shows
    // nothing. An m_EquipedPet of -1 means that no beast wears the talisman.
    switch (m_CullingType) {
        case kTalismanListTypeNone: return true;
        case kTalismanListTypeCrystals: return talisman->canAddCrystals() && passesFilter(*talisman);
        case kTalismanListTypeEquiped: return talisman->m_EquipedPet == -1 && passesFilter(*talisman);
        default: return false;
    }
}

Ref<TalismanDataVO> TalismanScrollCollection::centredTalisman() const {
    return getObject<TalismanDataVO>(kValueCenterSelectItem);
}

void TalismanScrollCollection::ScrollToTalisman(const TalismanDataVO& talisman) {
    for (const auto& row : m_SelectableObjects) {
        const auto shown = row->getObject<TalismanDataVO>(kValueCenterSelectItem);
        // Rows are matched by talisman index, so the argument need not be the same object as the
        // row's. If no row matches, the list and its selection stay as they are.
        if (!shown || shown->getIndex() != talisman.getIndex()) continue;
        scrollToObject(*row->getDisplay());
        protrudeElementsFromCenter();
        // The row is already selected, so it is only protruded again and no event is sent.
        if (m_SelectedObject == row) return protrudeSelectedElement();
        // The old row must be deselected before m_SelectedObject is overwritten, as that is the
        // reference used to reach it.
        if (const auto old = refCast<CenterSelectElement>(m_SelectedObject)) old->deselected();
        m_SelectedObject = row;
        // Bound before the event goes out, so that a listener asking for centredTalisman gets the
        // new one.
        addVariable(shown, kValueCenterSelectItem);
        protrudeSelectedElement();
        dispatchEventWith(kEventNewCenterSelected);
        return;
    }
}

void TalismanScrollCollection::enable() {
    // A repeated call stops here and does not run the base class's enabling again.
    if (m_Enabled) return;
    ScrollCollectionCenterSelect::enable();
}

// ---- A row ----

TalismanScrollCollectionObject::TalismanScrollCollectionObject(display::DisplayObject& display,
                                                               const Ref<HudElement>& parent)
    : ButtonElement(display, parent) {
    setScaleWithClick(false);
}

void TalismanScrollCollectionObject::describe(Members<TalismanScrollCollectionObject>& m) {
    m.getter("getTalismanSkill", &TalismanScrollCollectionObject::getTalismanSkill)
        .getter("getTalismanRarity", &TalismanScrollCollectionObject::getTalismanRarity)
        .getter("getTalismanName", &TalismanScrollCollectionObject::getTalismanName);
}

void TalismanScrollCollectionObject::initVariablesInternal() {
    m_TargetTalisman = getObject<TalismanDataVO>(kValueCenterSelectItem);
    m_Recipe = m_TargetTalisman ? m_TargetTalisman->getRecipe() : nullptr;
    // The row binds itself, so that its getters can be reached through the "info" value;
    // cleanupInternal removes the binding.
    addVariable(this, kValueInfo);
    addClickFunction(weakly(this, &TalismanScrollCollectionObject::onTap));
    ButtonElement::initVariablesInternal();
}

std::string TalismanScrollCollectionObject::getTalismanSkill() const {
    return m_Recipe ? m_Recipe->skillName() : "";
}

std::string TalismanScrollCollectionObject::getTalismanRarity() const {
    const auto rarity = m_Recipe ? MonsterRarityManager::getRarity(m_Recipe->m_Rarity) : nullptr;
    // A missing recipe or an unknown rarity gives an empty text.
    return rarity ? MonsterRarityManager::nameAgreeingWith(rarity->m_Name, MonsterRarityManager::kTalismanNoun) : "";
}

std::string TalismanScrollCollectionObject::getTalismanName() const {
    return m_TargetTalisman ? m_TargetTalisman->describeTalismanName() : "";
}

void TalismanScrollCollectionObject::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    // Bound on each update, so the pictures follow changes in the talisman's slots; a row without
    // a talisman hides them all.
    bindTalismanCrystals(*this, m_TargetTalisman);
    if (const auto equip = findChild(kEquipSymbol))
        equip->setVisible(m_TargetTalisman && m_TargetTalisman->m_EquipedPet > -1);
}

void TalismanScrollCollectionObject::onTap() {
    if (m_TargetTalisman) HudCreationManager::talismanInfoDialog(*m_TargetTalisman);
}

void TalismanScrollCollectionObject::selected() {
    showBackground("selected");
}

void TalismanScrollCollectionObject::deselected() {
    showBackground("deselected");
}

void TalismanScrollCollectionObject::showBackground(const std::string& label) {
    // The label picks the background's frame; a row whose symbol lacks this part is left
    // unchanged.
    if (const auto background = namedPart(*this, kSelectionBackground)) background->gotoAndStop(label);
}

void TalismanScrollCollectionObject::cleanupInternal() {
    // Undoes the bindings made by the row before the base class cleans up.
    unbindTalismanCrystals(*this);
    removeVariable(kValueInfo);
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
