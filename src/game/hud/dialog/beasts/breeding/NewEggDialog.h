#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class EggDataVO;
class Tile;

/// The egg that a breeding building has finished. The player incubates it, sells it, or goes to the incubator that
/// will be free first. Closing it without a choice leaves the egg in the breeder, where the next tap finds it.
class NewEggDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "NewEggDialogMC";
    static constexpr char kSellButton[] = "SellEggDialogButtonMC";
    static constexpr char kIncubatorFullButton[] = "IncubatorFullDialogButtonMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// `callback` completes the breeding, once the egg is incubated or sold; it may be empty. `breeder` may be null.
    NewEggDialog(EggDataVO& egg, std::string source, Callback<void()> callback, const Ref<Tile>& breeder);
    void start() override;

    void onSaleAnswer(DialogResult result);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void incubate();
    void sell();
    void goToIncubator();
    /// From now on the breeding dialog shows this child element for the parents' elements.
    void markElementAsSeen();
    Ref<EggDataVO> egg() const;

    Ref<EggDataVO> m_NewEgg;
    Ref<Tile> m_FromBreeder;
    Callback<void()> m_Callback;
    std::string m_Source;
    Ref<ButtonElement> m_SellButton;
    Ref<ButtonElement> m_IncubateButton;
    Ref<ButtonElement> m_IncubatorFullButton;
};

}  // namespace driftkin
