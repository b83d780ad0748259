#pragma once

#include "game/hud/main/LoadingScreen.h"

namespace driftkin {

/// The loading screen of a first start, which stays until its last tip has shown.
class FirstTimePlayerInitialLoadingScreen : public LoadingScreen {
public:
    FirstTimePlayerInitialLoadingScreen();

    bool isDone() const override;
};

}  // namespace driftkin
