#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class EggDataVO;

/// An egg won in battle that waits in the ship's cargo. The player incubates it, sells it, or leaves it there.
class NewBattleEggDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "NewEggFromBattleDialogMC";
    static constexpr char kSellButton[] = "SellDialogButtonMC";
    static constexpr char kSendToCargoButton[] = "SendToCargoButtonMC";
    static constexpr char kInfoText[] = "eggInfo";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// `callback` takes the egg out of the cargo, once it is incubated or sold.
    NewBattleEggDialog(EggDataVO& egg, std::string source, Callback<void()> callback);
    void start() override;
    /// What the player meant to do when the egg came up, done once they keep the egg in the cargo: the campaign
    /// button shows the cargo first and goes on to battle from there.
    void setAfterKeeping(Callback<void()> afterKeeping) { m_AfterKeeping = std::move(afterKeeping); }

    void onSaleAnswer(DialogResult result);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void closeInternal() override;
    void setDialogFlags() override;

private:
    void incubate();
    void sell();
    void keepInCargo();
    Ref<EggDataVO> egg() const;

    Ref<EggDataVO> m_NewEgg;
    Callback<void()> m_Callback;
    Callback<void()> m_AfterKeeping;
    std::string m_Source;
    Ref<ButtonElement> m_SellButton;
    Ref<ButtonElement> m_IncubateButton;
    Ref<ButtonElement> m_SendToCargoButton;
};

}  // namespace driftkin
