#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/buttons/ButtonElement.h"

// The small widgets that together draw a talisman: its picture with claws, its jewel, its type and slot-count symbols,
// and the markers that a beast's screens show for the talisman it wears.

namespace driftkin {

class HudImage;
class TalismanDataVO;

/// The talisman that a widget shows: a talisman reward bound as "reward", else a talisman bound as
/// "centerSelectItem".
Ref<TalismanDataVO> findShownTalisman(const HudElement& widget);

/// A talisman's picture between two claws, or the faded picture of a rarity's talisman as a placeholder.
class TalismanImage : public HudElement {
public:
    static constexpr char kSymbol[] = "TalismanImageMC";
    static constexpr char kLeftClawSymbol[] = "TalismanLeftClawMC";
    static constexpr char kRightClawSymbol[] = "TalismanRightClawMC";
    /// The height for which the claws are drawn.
    static constexpr double kClawDesignHeight = 250;
    /// How far each claw reaches past the picture's side, at the design height.
    static constexpr double kClawOverhang = 10;
    static constexpr double kPlaceholderAlpha = 0.4;

    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    Ref<HudImage> picture() const;
    void drawClaws(HudImage& picture);
    void showClaws(bool visible);
    void removeClaws();

    Ref<HudElement> m_LeftClaw;
    Ref<HudElement> m_RightClaw;
};

/// The jewel of a talisman, tinted by the rarity of its recipe.
class TalismanJewel : public HudElement {
public:
    static constexpr char kSymbol[] = "TalismanJewelMC";

    static constexpr display::ColorMatrixFilter s_ColorCommon{
        {1, 0, 0, 0, -15, 0, 0.95, 0, 0, 40, 0, 0, 0.83, 0, -27, 0, 0, 0, 1, 0}};
    static constexpr display::ColorMatrixFilter s_ColorRare{
        {0.5, 0, 0, 0, 119, 0, 1, 0, 0, -36, 0, 0, 1, 0, 199, 0, 0, 0, 1, 0}};
    static constexpr display::ColorMatrixFilter s_ColorElite{
        {1, 0, 0, 0, 255, 0, 1, 0, 0, -25, 0, 0, 1, 0, -63, 0, 0, 0, 1, 0}};
    static constexpr display::ColorMatrixFilter s_ColorEpic{
        {1, 0, 0, 0, 255, 0, 1, 0, 0, -6, 0, 0, 1, 0, -230, 0, 0, 0, 1, 0}};
    static constexpr display::ColorMatrixFilter s_ColorLegendary{
        {1, 0, 0, 0, 169, 0, 0.92, 0, 0, 30, 0, 0, 1, 0, -241, 0, 0, 0, 1, 0}};

    using HudElement::HudElement;

    /// The tint of a rarity order; none for uncommon, which keeps the symbol's own colours.
    static std::optional<display::ColorMatrixFilter> filterForOrder(int order);

protected:
    void updateDisplayInternal() override;
};

/// The symbol of a talisman's type, one frame for each type, labelled by its name.
class TalismanSymbols : public HudElement {
public:
    static constexpr char kSymbol[] = "TalismanSymbolsMC";
    /// The type that has no symbol of its own.
    static constexpr char kTypeElemental[] = "elemental";

    using HudElement::HudElement;
    void start() override;

protected:
    void updateDisplayInternal() override;
};

/// How many crystal slots a talisman has: frames 1 to 4 for none to three.
class TalismanNumbers : public HudElement {
public:
    static constexpr char kSymbol[] = "TalismanNumbersMC";

    using HudElement::HudElement;
    void start() override;

protected:
    void updateDisplayInternal() override;
};

/// The marker of the talisman that a beast wears, with its type symbol; hidden for a beast that wears none.
class PetTalismanSymbol : public HudElement {
public:
    static constexpr char kSymbol[] = "PetTalismanSymbolMC";

    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

/// The talisman button of a beast's card: the worn talisman, or the way to equip one.
class TalismanPetButton : public ButtonElement {
public:
    static constexpr char kSymbol[] = "TalismanPetInfoButtonMC";

    using ButtonElement::ButtonElement;

protected:
    void updateDisplayInternal() override;
};

}  // namespace driftkin
