#pragma once

#include "game/hud/dialog/InfoDialog.h"

namespace driftkin {

/// How an alliance request turned out. It waits for the homeworld, where the alliance screen is.
class AllianceInfoDialog final : public InfoDialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground;

    AllianceInfoDialog(std::string title, std::string info) : InfoDialog(std::move(title), std::move(info)) {
        m_DialogFlag = kFlags;
    }
};

}  // namespace driftkin
