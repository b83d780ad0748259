#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class TalismanDataVO;

/// The notice of a talisman that the player has just received, with the ways on to equipping it and to fitting
/// crystals into it.
class TalismanDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "TalismanCraftedDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagEndBattleItem;

    explicit TalismanDialog(TalismanDataVO& talisman);
    void start() override;

    const Ref<TalismanDataVO>& talisman() const { return m_Talisman; }
    /// The player left through Modify or Equip.
    bool exits() const { return m_Exit; }

protected:
    void initVariablesInternal() override;
    void closeInternal() override;
    void cleanupInternal() override;

private:
    void onModify();
    void onEquip();

    Ref<TalismanDataVO> m_Talisman;
    bool m_Exit = false;
};

}  // namespace driftkin
