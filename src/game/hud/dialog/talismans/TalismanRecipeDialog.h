#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

struct TalismanRecipeTag;

/// The notice of a newly learnt talisman recipe.
class TalismanRecipeDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "NewTalismanDesignDialogMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInFront | kDialogFlagHaveBlackBackground | kDialogFlagEndBattleItem;
    static constexpr int kRaysFrame = 2;

    explicit TalismanRecipeDialog(TalismanRecipeTag& recipe);
    void start() override;

    const Ref<TalismanRecipeTag>& recipe() const { return m_Recipe; }

protected:
    void initVariablesInternal() override;
    void closeInternal() override;
    void cleanupInternal() override;

private:
    Ref<TalismanRecipeTag> m_Recipe;
    /// A recipe notice never ends the battle flow.
    bool m_Exit = false;
};

}  // namespace driftkin
