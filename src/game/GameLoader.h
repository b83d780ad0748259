#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Game;

/// The frame driver: steps the scene, serves one pending error per frame, and updates the game when there is none.
///
/// Failing code never recovers by itself. It raises flags here, and the following frames work through them.
class GameLoader {
public:
    enum ErrorFlag : int {
        kFlagsNoError = 0,
        kFlagsUserModal = 1,
        kFlagsNeedSessionData = 2,
        kFlagsNeedPlayerData = 4,
        kFlagsTransactionManager = 8,
        kFlagsMovingSave = 16,
    };

    /// The pause between a failed resume and the next attempt.
    static constexpr int kResumeRetryMillis = 3000;
    /// The player is told of the lost connection each time this many resumes in a row have failed.
    static constexpr int kResumeFailuresPerAlert = 4;

    /// Clears every flag and subscribes to the frame event.
    static void init();
    static bool inited();

    /// From now on this game screen is updated on every frame without an error.
    static void setGame(Game& game);

    /// One frame.
    static void update();

    /// The flags that are raised.
    static int errorFlags();
    /// For a game whose window has closed, whose frames still run for a few seconds while the scene rests: serves
    /// the session, the channel and the reload as a frame does, but shows no alert, since nobody is left to answer
    /// it, and leaves a waiting move alone. Whether there was one to serve.
    static bool recoverWhileClosing();

    // Raising flags. An alert shows the text of `descKey` alone, because alerts carry no title.

    static void reestablishSession();
    /// Re-establishes the session, then reloads the player's data.
    static void forceReload();
    static void forceReloadWithModal(const std::string& titleKey, const std::string& descKey);
    static void reestablishSessionWithModal(const std::string& titleKey, const std::string& descKey);
    static void reestablishSessionAndReloadWithModal(const std::string& titleKey, const std::string& descKey);
    /// Shows the alert, then tests the transaction channel.
    static void transactionErrorWithModal(const std::string& titleKey, const std::string& descKey);

    /// Moves the device to another save: the game holds still from now on, and once every call of the save that is
    /// left has been answered, that save's last changes go up; once the server has stored them, `sendTheMove` queues
    /// the call that moves the device. Its answer goes to `onMoveAnswered`. Should a reload drop that call unanswered,
    /// it is sent again after the reload unless the server has moved the device.
    static void moveToAnotherSave(Callback<void()> sendTheMove);
    /// The server has moved the device, and the other save is loaded; or it has not, and the game plays on.
    static void onMoveAnswered(bool moved);

    /// Stops the frame driver for good, after one last redraw.
    static void idleForever();
};

}  // namespace driftkin
