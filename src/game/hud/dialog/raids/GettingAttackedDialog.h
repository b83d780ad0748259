#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

/// Keeps the player out, with a countdown, while another player raids the homeworld.
class GettingAttackedDialog : public Dialog {
public:
    static constexpr char kSymbol[] = "GettingAttackedDialogMC";
    static constexpr char kMessageKey[] = "getting_attacked";

    GettingAttackedDialog();
    void start() override;

    /// In seconds of server time.
    void updateEndTime(int endTime) { m_EndTime = endTime; }
    int endTime() const { return m_EndTime; }

protected:
    void cleanupInternal() override;

private:
    void onFrame();

    int m_EndTime = 0;
    /// The whole seconds shown last.
    int m_TimeUntilCache = 0;
};

}  // namespace driftkin
