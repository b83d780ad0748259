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
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// `callback` takes the egg out of the cargo, once it is incubated or sold.
    NewBattleEggDialog(EggDataVO& egg, std::string source, Callback<void()> callback);
    void start() override;

    void onSaleAnswer(DialogResult result);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void closeInternal() override;
    void setDialogFlags() override;

private:
    void incubate();
    void sell();
    Ref<EggDataVO> egg() const;

    Ref<EggDataVO> m_NewEgg;
    Callback<void()> m_Callback;
    std::string m_Source;
    Ref<ButtonElement> m_SellButton;
    Ref<ButtonElement> m_IncubateButton;
    Ref<ButtonElement> m_SendToCargoButton;
};

}  // namespace driftkin
