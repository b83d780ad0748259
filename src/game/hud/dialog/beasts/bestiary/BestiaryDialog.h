#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class BeastTypesScrollList;

/// The journal of every species, one element at a time, narrowed by rarity. A toggle in full colour is a chosen one.
class BestiaryDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "PetJournalMC";
    static constexpr std::uint32_t kFlags = kDialogFlagFullScreenDialog;

    static constexpr std::uint32_t kRarityFlagCommon = 1;
    static constexpr std::uint32_t kRarityFlagUncommon = 2;
    static constexpr std::uint32_t kRarityFlagRare = 4;
    static constexpr std::uint32_t kRarityFlagElite = 8;
    static constexpr std::uint32_t kRarityFlagEpic = 16;
    static constexpr std::uint32_t kRarityFlagLegendary = 32;
    static constexpr std::uint32_t kRarityFlagMythic = 64;

    /// By element index: aquatic, flame, flora, lightning, snow, terra.
    static constexpr std::array<const char*, 6> kElementToggles = {"AquaticTypeButtonMC", "FlameTypeButtonMC",
                                                                   "FloraTypeButtonMC",   "LightningTypeButtonMC",
                                                                   "SnowTypeButtonMC",    "TerraTypeButtonMC"};
    /// By rarity rank, common to legendary; the rank's bit is 2 to its power.
    static constexpr std::array<const char*, 6> kRarityToggles = {"commonBeastButtonMC", "UncommonBeastButtonMC",
                                                                  "RareBeastButtonMC",   "EliteBeastButtonMC",
                                                                  "EpicBeastButtonMC",   "LegendaryBeastButtonMC"};

    BestiaryDialog();
    void start() override;

    std::uint32_t selectedRarityMask() const { return m_SelectedBeastsMask; }
    int selectedElement() const { return m_SelectedBeastElement; }
    Ref<BeastTypesScrollList> beastList() const { return m_BeastList; }
    /// A species card stands over the journal without hiding it; while one does, the journal's own close button
    /// stands aside, so that the card's is the one close button in sight.
    void setViewingSpecies(bool viewing);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void onRarityClick(int rank);
    void onElementClick(int index);

    std::array<Ref<ButtonElement>, 6> m_ElementToggles;
    std::array<Ref<ButtonElement>, 6> m_RarityToggles;
    Ref<BeastTypesScrollList> m_BeastList;
    std::uint32_t m_SelectedBeastsMask = 0;
    int m_SelectedBeastElement = 0;
};

}  // namespace driftkin
