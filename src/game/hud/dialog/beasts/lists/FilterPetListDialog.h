#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Monster;

/// Lets the player restrict a list to some elements and some rarities. It edits an element word and a rarity word (one
/// bit per choice, 0 for no restriction) and hands both to its callback when it closes. For talisman lists it hides
/// the element choices.
class FilterPetListDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "ScrollCollectionFilterOptionsMC";
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInFront | kDialogFlagHaveBlackBackground;

    FilterPetListDialog(PetFilterCallback callback, std::uint32_t elements, std::uint32_t rarity, bool forPets = true);

    /// The element ids that the word lets through, in the order aquatic, flame, flora, lightning, snow, terra; all six
    /// for 0, and null for a word that sets none of the six bits.
    static std::optional<std::vector<int>> getElementIdsFromFlag(std::uint32_t elements);
    /// The localized rarity names that the word lets through, common first; all six for 0, and null for a word that
    /// sets none of the six bits.
    static std::optional<std::vector<std::string>> getRarityStringsFromFlag(std::uint32_t rarity);
    /// Whether the beast passes both words. A null translation restricts nothing.
    static bool petPassesFilters(const Monster& pet, std::uint32_t elements, std::uint32_t rarity);

    std::uint32_t elementsFilter() const { return m_ElementsFilter; }
    std::uint32_t rarityFilter() const { return m_RarityFilter; }

protected:
    void initVariablesInternal() override;
    void onCloseClick() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    Ref<ButtonElement> initButton(const std::string& symbol, std::uint32_t bit, bool isElement);
    void toggle(ButtonMouseEvent& event, bool isElement);

    std::uint32_t m_ElementsFilter;
    std::uint32_t m_RarityFilter;
    PetFilterCallback m_ReturnFunction;
    bool m_ForPets;

    Ref<ButtonElement> m_SnowElement;
    Ref<ButtonElement> m_FlameElement;
    Ref<ButtonElement> m_FloraElement;
    Ref<ButtonElement> m_TerraElement;
    Ref<ButtonElement> m_LightningElement;
    Ref<ButtonElement> m_AquaticElement;
    Ref<ButtonElement> m_CommonButton;
    Ref<ButtonElement> m_UncommonButton;
    Ref<ButtonElement> m_RareButton;
    Ref<ButtonElement> m_EliteButton;
    Ref<ButtonElement> m_EpicButton;
    Ref<ButtonElement> m_LegendaryButton;
};

}  // namespace driftkin
