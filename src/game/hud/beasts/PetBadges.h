#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

// Small widgets that show one aspect of the beast published as "pet", or of the species published as "monsterTag", by
// the frame label of their symbol. Each follows its bindings on every redraw of its owner.

/// The beast's fusion echelon: hidden at echelon 0, else the frame "level" followed by the echelon.
class PetEchelonElement : public HudElement {
public:
    static constexpr char kSymbol[] = "EchelonLevelsMC";
    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
};

/// The rarity of the beast's species or of the bound species; "none" with "overrrider" set or nothing bound.
class PetRarityBorder : public HudElement {
public:
    static constexpr char kSymbol[] = "PetRarityBorderMC";
    static constexpr char kNoneFrame[] = "none";
    /// The keys of the six rarities, which are also the frame labels.
    static constexpr std::array<const char*, 6> kRarityKeys = {"common", "uncommon", "rare",
                                                               "elite",  "epic",     "legendary"};

    PetRarityBorder(display::DisplayObject& display, const Ref<HudElement>& parent = nullptr);

protected:
    void updateDisplayInternal() override;

private:
    /// The localized names of the six rarities, taken once.
    static const std::vector<std::string>& rarityNames();
};

/// The element of the beast or of the bound species as a coloured background; "none" with "overrrider" set or nothing
/// bound.
class PetElementBG : public HudElement {
public:
    static constexpr char kSymbol[] = "ElementBgColorMC";
    static constexpr char kNoneFrame[] = "none";
    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
};

/// An element picture: of the bound beast, else of the bound species, else of "monsterElement"; "mystery" for none.
class ElementIcon : public HudElement {
public:
    static constexpr char kSymbol[] = "ElementMC";
    static constexpr char kMysteryElementName[] = "mystery";
    using HudElement::HudElement;

    /// The element id that the bindings give, 0 for none.
    int boundElementId() const;

protected:
    void updateDisplayInternal() override;
};

/// An attack formation: the shape id published as "index", else the beast's shape attack, else "none".
class AttackShapeIcon : public HudElement {
public:
    static constexpr char kSymbol[] = "ShapeAttackFormationsMC";
    static constexpr char kNoneFrame[] = "none";
    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;

private:
    void moveTo(const std::string& label);

    std::string m_LastLabel;
};

}  // namespace driftkin
