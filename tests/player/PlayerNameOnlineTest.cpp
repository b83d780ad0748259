// Changing the player's public name through the real server.

#include <gmock/gmock.h>

#include "game/Globals.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

class PlayerNameOnline : public test::OnlineTest {
protected:
    // The base class is set up first, then the content and the stage that the refusal dialog
    // needs, and last the main player.
    void SetUp() override {
        test::OnlineTest::SetUp();
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        test::makeMainPlayer();
    }

    void TearDown() override { Player::player = nullptr; }

    /// Asks for the name and waits for the answer; says whether the completion ran.
    static bool rename(const std::string& name) {
        // The completion shares ownership of the flag, so it can still write to it if it runs
        // after this function has returned.
        auto accepted = std::make_shared<bool>(false);
        Player::player->setPlayerName(name, [accepted] { *accepted = true; });
        EXPECT_EQ(Globals::playerName, LocalizationManager::msg("You")) << "shown while the server decides";
        settle();
        return *accepted;
    }
};

TEST_F(PlayerNameOnline, ARefusedNameKeepsTheOldOneAndAnAcceptedOneIsTheServers) {
    addPlayer("Taken");
    Globals::playerName = "Annie";

    // The first differs from the other player's name just in case, the second is a single letter
    // and the third is nothing but spaces.
    for (const char* refused : {"taken", "A", "  "}) {
        EXPECT_FALSE(rename(refused)) << refused;
        EXPECT_EQ(Globals::playerName, "Annie") << refused;
    }
    EXPECT_TRUE(DialogManager::getDialogByType<InfoDialog>()) << "the refusal is shown";

    // The spaces at both ends are gone in the answer, so the name shown must come from the server
    // and not from what was typed.
    EXPECT_TRUE(rename("  Bramble  "));
    EXPECT_EQ(Globals::playerName, "Bramble") << "as the server stored it";
}

}  // namespace
}  // namespace driftkin
