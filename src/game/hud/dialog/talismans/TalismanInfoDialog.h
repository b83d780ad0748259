#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class TalismanDataVO;

/// The card of one talisman: its skill, its crystals, the beast that wears it, and the way on to fitting crystals.
class TalismanInfoDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "TalismanInfoDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInFront | kDialogFlagHaveBlackBackground;
    static constexpr char kWearerPanel[] = "equipPet";

    /// `stopRecursion`: the card was opened from the wearer's own screen, so it does not show the wearer.
    explicit TalismanInfoDialog(TalismanDataVO& talisman, bool showButtons = false, bool stopRecursion = false);
    void start() override;
    static void describe(Members<TalismanInfoDialog>& m);

    std::string getTalismanName() const;
    std::string getSkillName() const;
    std::string getSkillDescription() const;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onModify();

    Ref<TalismanDataVO> m_Talisman;
    bool m_ShowButtons;
    bool m_StopRecursion;
};

}  // namespace driftkin
