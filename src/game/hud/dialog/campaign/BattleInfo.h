#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// A button that starts one campaign battle at once, paying the planet's fuel; a locked battle shows only its lock.
class BattleInfo : public ButtonElement {
public:
    static constexpr char kSymbol[] = "BattleInfoMC";
    /// Sent on the button once it has started its battle.
    static constexpr char kBattleInitiated[] = "battleInitiated";

    using ButtonElement::ButtonElement;
    void start() override;

    bool isLocked() const { return m_Locked; }

protected:
    void initCompletedInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onClick();
    bool m_Locked = false;
    bool m_IsTutorialTarget = false;
};

}  // namespace driftkin
