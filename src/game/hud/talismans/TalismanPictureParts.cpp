/*
 * Draws the parts of a talisman from the variables bound for each widget, choosing frames, filters
 * and visibility anew on each display update. The jewel, type symbol and slot count share one
 * lookup that prefers a talisman reward, and the type symbol falls back to the talisman a beast
 * wears. The picture and the beast's marker instead bind what they found as "centerSelectItem"
 * before they update their child, so that order matters. Those two also remove that binding in
 * cleanup.
 */
#include "game/hud/talismans/TalismanPictureParts.h"

#include "engine/objects/Monster.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/talismans/TalismanForge.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/loot/LootManager.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

Ref<TalismanRecipeTag> recipeOf(const Ref<TalismanDataVO>& talisman) {
    return talisman ? TalismanManager::getRecipeTag(talisman->m_RecipeId) : nullptr;
}

/// The worn talisman of a beast bound as "pet", when the widget shows no talisman of its own.
Ref<TalismanDataVO> wornTalisman(const HudElement& widget) {
    const auto pet = widget.getObject<Monster>(HudValueNames::kValuePet);
    return pet ? pet->getEquipedTalisman() : nullptr;
}

}  // namespace

Ref<TalismanDataVO> findShownTalisman(const HudElement& widget) {
    if (const auto reward = widget.getObject<RewardTag>(HudValueNames::kValueReward)) {
        // A talisman reward ends the search even if its talisman is null; a reward of another type
        // falls through to "centerSelectItem".
        if (reward->m_Type == RewardTag::kRewardTypeTalisman) return reward->m_TalismanData;
    }
    return widget.getObject<TalismanDataVO>(HudValueNames::kValueCenterSelectItem);
}

// ---- The picture ----

Ref<HudImage> TalismanImage::picture() const {
    // A child is taken by its type first, whatever its name; the lookup by name is only the
    // fallback.
    for (const auto& element : childElements()) {
        if (auto image = refCast<HudImage>(element)) return image;
    }
    return findChild<HudImage>(kValueCenterSelectItem);
}

void TalismanImage::updateDisplayInternal() {
    const auto image = picture();
    if (!image) return;
    image->getDisplay()->setFilters({});
    image->getDisplay()->setAlpha(1);
    // Drops the binding of an earlier pass, so that the lookup below does not take it for a
    // talisman supplied to this widget. The filters and alpha are reset above for the same reason:
    // a placeholder may have faded the picture.
    removeVariable(kValueCenterSelectItem);
    showClaws(true);

    const Value rarity = getValue(kValueTalismanRarity);
    if (getObject<TalismanDataVO>(kValueCenterSelectItem)) {
        drawClaws(*image);
    } else if (const auto talisman = getObject<TalismanDataVO>(kValueTalisman)) {
        addVariable(talisman, kValueCenterSelectItem);
        drawClaws(*image);
    } else if (rarity.isNumber() && rarity.asInt() > 0) {
        // A placeholder has no claws. They are removed rather than hidden, so a later talisman
        // builds them again to fit the picture of that moment.
        removeClaws();
        const auto loot = LootManager::getTalismanLootByRarity(rarity.asInt());
        // Here the variable holds a file name instead of a talisman, or an empty value if the
        // rarity has no loot.
        addVariable(loot ? Value(loot->getFilename()) : Value(), kValueCenterSelectItem);
        image->getDisplay()->setAlpha(kPlaceholderAlpha);
    } else {
        showClaws(false);
        addVariable(nullptr, kValueCenterSelectItem);
    }
    image->updateDisplay();
}

void TalismanImage::drawClaws(HudImage& image) {
    // Claws are built once and then only redrawn; they keep the scale and position worked out when
    // they were built.
    if (m_LeftClaw && m_RightClaw) {
        m_LeftClaw->updateDisplay();
        m_RightClaw->updateDisplay();
        return;
    }
    const auto& box = *image.getDisplay();
    // The claws follow the picture's height: at 125 the scale is 0.5, so each reaches 5 past its
    // side. With a width of 100 and a scaled claw 20 wide, the left one starts at -5 and the right
    // one at 85, ending at 105.
    const double scale = image.m_Height / kClawDesignHeight;
    const double bottom = box.y() + image.m_Height;
    const auto container = getDisplayAsContainer();
    const auto make = [&](const char* symbol, bool left) {
        const Ref<display::MovieClip> claw = display::createSymbol(symbol);
        claw->setScale(scale, scale);
        const double x = left ? -kClawOverhang * scale : image.m_Width - claw->width() + kClawOverhang * scale;
        claw->setPosition(box.x() + x, bottom - claw->height());
        container->addChild(claw);
        HudManager::checkDisplay(claw, this);
        return getChildElementByDisplay(*claw);
    };
    m_LeftClaw = make(kLeftClawSymbol, true);
    m_RightClaw = make(kRightClawSymbol, false);
}

void TalismanImage::showClaws(bool visible) {
    if (m_LeftClaw) m_LeftClaw->setVisible(visible);
    if (m_RightClaw) m_RightClaw->setVisible(visible);
}

void TalismanImage::removeClaws() {
    // Loops over the members' addresses so that the members themselves become null, which is how
    // drawClaws knows to build new claws.
    for (auto* claw : {&m_LeftClaw, &m_RightClaw}) {
        if (!*claw) continue;
        (*claw)->cleanup();
        removeChildElement(**claw);
        (*claw)->getDisplay()->removeFromParent();
        *claw = nullptr;
    }
}

void TalismanImage::cleanupInternal() {
    removeVariable(kValueCenterSelectItem);
    HudElement::cleanupInternal();
}

// ---- The jewel ----

std::optional<display::ColorMatrixFilter> TalismanJewel::filterForOrder(int order) {
    // Order 1 and any order without a case give no tint.
    switch (order) {
        case 0: return s_ColorCommon;
        case 2: return s_ColorRare;
        case 3: return s_ColorElite;
        case 4: return s_ColorEpic;
        case 5: return s_ColorLegendary;
        default: return std::nullopt;
    }
}

void TalismanJewel::updateDisplayInternal() {
    const auto recipe = recipeOf(findShownTalisman(*this));
    const int order = recipe ? MonsterRarityManager::getRarityOrder(recipe->m_Rarity) : -1;
    if (order < 0) return;
    const auto filter = filterForOrder(order);
    // The empty list clears a tint left from another talisman, which a recipe of order 1 relies
    // on.
    m_Display->setFilters(filter ? display::FilterList{*filter} : display::FilterList{});
}

// ---- The type and the slot count ----

void TalismanSymbols::start() {
    HudElement::start();
    clip().gotoAndStop(1);
}

void TalismanSymbols::updateDisplayInternal() {
    auto talisman = findShownTalisman(*this);
    if (!talisman) talisman = wornTalisman(*this);
    const auto recipe = recipeOf(talisman);
    // A type whose label the clip lacks hides the symbol, so the jump below only goes to a frame
    // that exists.
    const bool shown = recipe && !recipe->m_TalismanType.empty() && recipe->m_TalismanType != kTypeElemental &&
                       clip().hasLabel(recipe->m_TalismanType);
    setVisible(shown);
    if (shown) clip().gotoAndStop(recipe->m_TalismanType);
}

void TalismanNumbers::start() {
    HudElement::start();
    clip().gotoAndStop(1);
}

void TalismanNumbers::updateDisplayInternal() {
    const auto talisman = findShownTalisman(*this);
    setVisible(talisman != nullptr);
    // Frames count from 1, hence the added one: a talisman with two slots shows frame 3.
    if (talisman) clip().gotoAndStop(static_cast<int>(talisman->m_CrystalSlots.size()) + 1);
}

// ---- A beast's talisman ----

void PetTalismanSymbol::updateDisplayInternal() {
    // This null stays bound when the beast wears nothing, so no talisman from an earlier pass is
    // left for the symbols.
    addVariable(nullptr, kValueCenterSelectItem);
    const auto talisman = wornTalisman(*this);
    if (talisman) addVariable(talisman, kValueCenterSelectItem);
    if (const auto symbols = findChild("symbols")) {
        symbols->setVisible(talisman != nullptr);
        symbols->updateDisplay();
    }
    if (const auto background = namedPart(*this, "bg")) background->setVisible(talisman != nullptr);
}

void PetTalismanSymbol::cleanupInternal() {
    removeVariable(kValueCenterSelectItem);
    HudElement::cleanupInternal();
}

void TalismanPetButton::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    // The same name serves for the bound talisman and for the child that draws it. Either that
    // child or the equip sign shows, never both.
    const bool hasTalisman = getObject<TalismanDataVO>(kValueTalisman) != nullptr;
    // The equip sign is plain art, not a widget of its own.
    showDisplayChild("equipButton", !hasTalisman);
    if (const auto talisman = findChild(kValueTalisman)) {
        talisman->setVisible(hasTalisman);
        talisman->updateDisplay();
    }
}

}  // namespace driftkin
