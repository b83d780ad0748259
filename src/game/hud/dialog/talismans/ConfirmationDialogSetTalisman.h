#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

class TalismanDataVO;

/// The question before the forge starts a craft, showing the materials that it will use up and the dust it costs.
class ConfirmationDialogSetTalisman final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogUseTalismanMC";

    ConfirmationDialogSetTalisman(ConfirmationCallback callback, const ConfirmationOptions& options);
    static void describe(Members<ConfirmationDialogSetTalisman>& m);

    /// The recipe's dust cost, in plain digits.
    std::string talismanDustCost() const;
    const std::vector<Ref<TalismanDataVO>>& talismans() const { return m_Talismans; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::vector<Ref<TalismanDataVO>> m_Talismans;
};

}  // namespace driftkin
