#pragma once

#include "game/hud/main/LoadingScreen.h"

namespace driftkin {

/// The loading screen of a first start, which shows the first-time tips in turn and is done at the last of them.
class FirstTimePlayerInitialLoadingScreen : public LoadingScreen {
public:
    static constexpr int s_MilliSecondsPerTip = 4000;

    FirstTimePlayerInitialLoadingScreen();

    std::optional<std::string> tip() override { return m_Tip; }
    bool isDone() const override;

protected:
    void onFrame() override;

private:
    /// The next first-time tip, or none while the tips are not ready.
    std::optional<std::string> nextTip();

    std::int64_t m_StartTick = 0;
    int m_TipNumber = -1;
    /// -1 until counted.
    int m_NumTips = -1;
};

}  // namespace driftkin
