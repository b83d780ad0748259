#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Pet;

/// The choice of an alliance's mascot among the player's habitat beasts, one for each species and stage. However it
/// closes, it announces `kEventSelectedMascot` once, with the chosen beast or none.
class BrowseMascotsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "BrowseMascotMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;
    static constexpr char kEventSelectedMascot[] = "kEventSelectedMascot";

    BrowseMascotsDialog();

    /// The habitat beasts without a second beast of the same species and stage; the later one of two stays.
    static std::vector<Ref<Pet>> mascotCandidates(const std::vector<Ref<Pet>>& habitatPets);

    void closeAfterSelection(const Ref<Pet>& pet);
    const std::vector<Ref<Pet>>& candidates() const { return m_Candidates; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void closeInternal() override;

private:
    std::vector<Ref<Pet>> m_Candidates;
    Ref<Pet> m_SelectedMascot;
};

/// The mascots' grid, three to a line; a tap on one chooses it.
class MascotListVerticalSelect final : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "MascotListVerticalSelectMC";
    static constexpr char kCellSymbol[] = "MascotSelectorMC";
    static constexpr int kMascotsPerLine = 3;
    static constexpr double kCellGapX = 10;
    static constexpr double kCellGapY = 20;

    MascotListVerticalSelect(display::DisplayObject& display, const Ref<HudElement>& parent);

    const std::vector<Ref<display::MovieClip>>& cells() const { return m_Cells; }

protected:
    void initVariablesInternal() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    void onSelect(const Ref<Pet>& pet);

    std::vector<Ref<display::MovieClip>> m_Cells;
};

}  // namespace driftkin
