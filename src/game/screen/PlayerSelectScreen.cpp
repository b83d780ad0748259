/*
 * Switches the running session to another player by overwriting the player fields in `Globals`,
 * then queues the old save's changes and the new id and flushes them together. The dialog is kept
 * in a file-level reference, which `setDialog` fills and `selectPlayer` empties. The readiness
 * flag is file-level too: both `init` and the callback of the queued id set it.
 */
#include "game/screen/PlayerSelectScreen.h"

#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/dialog/debug/DebugPlayerSelectDialog.h"
#include "managers/network/PlatformManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"

namespace driftkin {
namespace {

constexpr char kSetPlayerId[] = "setPlayerID";

bool s_Inited = false;
Ref<DebugPlayerSelectDialog> s_Dialog;

void onPlayerSet(const Value&) {
    s_Inited = true;
}

}  // namespace

void PlayerSelectScreen::init() {
    s_Inited = true;
}

bool PlayerSelectScreen::inited() {
    return s_Inited;
}

void PlayerSelectScreen::setDialog(const Ref<DebugPlayerSelectDialog>& dialog) {
    s_Dialog = dialog;
}

void PlayerSelectScreen::selectPlayer(std::int64_t playerId, const std::string& uuid, const std::string& playerName,
                                      std::uint32_t platformIdHashCrc, const std::string& platformIdHashMd5,
                                      std::uint32_t flags, int abTestId, int abTestGroupId) {
    Globals::playerID = playerId;
    Globals::playerName = playerName;
    Globals::s_IsSpoofing = (flags & kSelectPlayerFlagsSpoofing) != 0;
    Globals::setUuid(uuid);
    Globals::s_GameCenterPlayerIdHashCrc = platformIdHashCrc;
    Globals::s_GameCenterPlayerIdHashMd5 = platformIdHashMd5;
    Globals::m_AbTestId = abTestId;
    Globals::m_AbTestGroupId = abTestGroupId;
    // Debug wins over trace: flags 1 or 3 turn on both the debug runtime and tracing, 2 turns on
    // tracing alone, and 0 or 4 turn both off.
    if ((flags & kSelectPlayerFlagsDebug) != 0) {
        Debug::setDebugRuntime();
        Debug::setTraceEnable(true);
    } else {
        Debug::clearDebugRuntime();
        Debug::setTraceEnable((flags & kSelectPlayerFlagsTrace) != 0);
    }
    // What the save that is left changed since its last upload goes ahead, in the same batch, for that save.
    SaveDataManager::exec();
    TransactionManager::queue(kSetPlayerId, &onPlayerSet, playerId);
    TransactionManager::flush();
    PlatformManager::cancelSetPlatformUuid();
    // The reference is emptied before the dialog closes, so a further selection without a new
    // `setDialog` skips this block.
    if (const Ref<DebugPlayerSelectDialog> dialog = std::exchange(s_Dialog, nullptr)) {
        dialog->getDisplay()->removeFromParent();
        dialog->close();
    }
}

}  // namespace driftkin
