#pragma once

#include "support/TempFolder.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
class HudElement;
namespace display {
class DisplayObject;
}
}  // namespace driftkin

namespace driftkin::test {

/// The whole client, started as the program starts it, on the packed content against a real server on loopback, with
/// a virtual clock. A reported error, a missing text or an unresolved binding fails the test.
class Journey : public OnlineTest {
public:
    static constexpr int kStageWidth = 1024;
    static constexpr int kStageHeight = 768;

    /// Starts the server and the client; the start-up runs on the frames that the test asks for.
    void SetUp() override;
    void TearDown() override;

    /// The game screen is in play.
    static bool playing();
    /// Writes NAME.png into the folder named by DRIFTKIN_PICTURES, if that is set.
    static void savePicture(const std::string& name);
    /// A finger down and up at a stage point, then time enough for what the tap starts and for the next button to take
    /// a tap.
    static void tap(Point point);
    /// A tap on the middle of a widget, or of a display object of the classic tree.
    static void tap(const HudElement& widget);
    static void tap(const display::DisplayObject& display);
    /// A tap on a descendant of the widget, found by instance name or symbol name.
    static void tap(const HudElement& screen, const std::string& nameOrSymbol);
    /// Lets the save go up, then loads the player's data from the server afresh, as a restart does, and waits for play.
    static void reloadFromTheServer();
    /// Sends the dialogs that stand on the homeworld away with the back key, as a player does, at most eight of them.
    static void dismissDialogs();

    /// Plays `session` as the player's earlier start of the game, in a copy of this process made before any frame has
    /// run, against the same server and storage; the test's own game then starts as the next one. Gives back what the
    /// session gave back. A failure, a problem or an exception in the session fails the test.
    std::string playEarlierStart(const std::function<std::string()>& session);

    /// The problems seen so far, which the test then no longer fails on.
    std::vector<std::string> takeProblems();

protected:
    /// The window's size; a fixture for another size sets it before `SetUp`.
    int m_StageWidth = kStageWidth;
    int m_StageHeight = kStageHeight;

private:
    TempFolder m_Storage;
    std::shared_ptr<std::vector<std::string>> m_Problems = std::make_shared<std::vector<std::string>>();
};

}  // namespace driftkin::test
