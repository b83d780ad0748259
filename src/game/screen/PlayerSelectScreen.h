#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class DebugPlayerSelectDialog;

/// A developer's switch of the session to another stored player of this device, with its debug, trace and spoofing
/// flags and its A/B group; the server takes it only from a session that may act as another player.
class PlayerSelectScreen {
public:
    enum SelectPlayerFlags : std::uint32_t {
        kSelectPlayerFlagsNone = 0,
        kSelectPlayerFlagsDebug = 1,
        kSelectPlayerFlagsTrace = 2,
        kSelectPlayerFlagsSpoofing = 4,
    };

    static void init();
    static bool inited();

    static void selectPlayer(std::int64_t playerId, const std::string& uuid, const std::string& playerName,
                             std::uint32_t platformIdHashCrc, const std::string& platformIdHashMd5, std::uint32_t flags,
                             int abTestId, int abTestGroupId);

    /// The open selection dialog, which `selectPlayer` closes.
    static void setDialog(const Ref<DebugPlayerSelectDialog>& dialog);
};

}  // namespace driftkin
