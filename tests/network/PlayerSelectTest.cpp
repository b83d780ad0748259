// The developer's switch to another stored player: the list of the device's players, the number pad, what a choice
// sets, and the server that takes the switch only from an administrator's session or device.

#include <gmock/gmock.h>

#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/debug/DebugPlayerSelectorInfoLight.h"
#include "game/hud/dialog/debug/DebugPlayerVerticalContainer.h"
#include "game/hud/dialog/debug/NumPad.h"
#include "game/screen/PlayerSelectScreen.h"
#include "managers/network/PlatformManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/SymbolLibrary.h"
#include "server/admin/Admin.h"
#include "server/core/Database.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Tracing is set opposite to debug, so a test can tell which of the two flags turned tracing on.
// The two test ids differ, 3 and 2, so that a mix-up of them would show.
UuidPlayerIdPair pairOf(const std::string& uuid, int environment, std::int64_t playerId, bool debug) {
    UuidPlayerIdPair pair;
    pair.m_Uuid = uuid;
    pair.m_Environment = environment;
    pair.m_PlayerId = playerId;
    pair.m_PlayerName = "Player " + std::to_string(playerId);
    pair.m_Debug = debug;
    pair.m_TraceEnabled = !debug;
    pair.m_ABTestId = 3;
    pair.m_ABTestGroupId = 2;
    return pair;
}

class PlayerSelect : public test::RulesTest {
protected:
    // Puts the symbol's clip under a started holder, lets HudManager match it with its element,
    // and returns the element that belongs to the clip. Callers assert the result, as it is null
    // when no such element was made.
    template <class Widget>
    Ref<Widget> show(const std::string& symbol) {
        m_Holder = make<HudElement>(*make<display::Sprite>());
        m_Holder->start();
        const Ref<display::MovieClip> clip = display::createSymbol(symbol);
        m_Holder->getDisplayAsContainer()->addChild(clip);
        // The clip is already in the holder's container at this point, and the frames run before
        // the element is looked up.
        HudManager::checkDisplay(clip, m_Holder);
        frames();
        return m_Holder->getChildElementByDisplay<Widget>(*clip);
    }

    void TearDown() override {
        // A test that never calls show() has no holder. The elements are cleaned up before the
        // base class takes down what they run on.
        if (m_Holder) m_Holder->cleanup();
        RulesTest::TearDown();
    }

    Ref<HudElement> m_Holder;
};

TEST_F(PlayerSelect, TheListHoldsThePlayersOfThisEnvironmentAndAChoiceSetsTheSessionsPlayer) {
    Globals::s_Environment = Globals::kEnvironmentDevel;
    const int here = Globals::kEnvironmentDevel;
    const int elsewhere = Globals::kEnvironmentProd;
    // The pair of the other environment stands in the middle, so place in the file and place in
    // the list differ: "c" is the second widget but has index 2 in s_Uuids, which its name shows.
    PlatformManager::s_Uuids = {pairOf("a", here, 11, true), pairOf("b", elsewhere, 12, false),
                                pairOf("c", here, 13, false)};
    const auto list = show<DebugPlayerVerticalContainer>(DebugPlayerVerticalContainer::kSymbol);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->entryCount(), 2U);
    std::vector<Ref<DebugPlayerSelectorInfoLight>> widgets;
    list->forEachChildElementByType<DebugPlayerSelectorInfoLight>(
        [&](DebugPlayerSelectorInfoLight& entry) { widgets.emplace_back(&entry); });
    ASSERT_EQ(widgets.size(), 2U);
    EXPECT_EQ(widgets[1]->getDisplay()->name(), "debugPlayerSelectorInfoLightMC2") << "named by its place in the file";

    PlatformManager::s_Uuids.push_back(pairOf("d", here, 14, false));
    list->updatePlayerButtons();
    EXPECT_EQ(list->entryCount(), 3U) << "only the new pair is added";

    // This pair has debug set and its trace flag off, so tracing can only come from debug. The
    // next choice has the flags the other way round, and must also clear debug again.
    widgets[0]->trigger();
    EXPECT_EQ(Globals::playerID, 11);
    EXPECT_EQ(Globals::playerName, "Player 11");
    EXPECT_EQ(Globals::m_AbTestId, 3);
    EXPECT_EQ(Globals::m_AbTestGroupId, 2);
    EXPECT_TRUE(Debug::isDebugBuildOnDev());
    EXPECT_TRUE(Debug::getTraceEnable()) << "debug turns tracing on";
    widgets[1]->trigger();
    EXPECT_EQ(Globals::playerID, 13);
    EXPECT_FALSE(Debug::isDebugBuildOnDev());
    EXPECT_TRUE(Debug::getTraceEnable()) << "as its flag says";
}

TEST_F(PlayerSelect, AnEntryThatGoesLeavesTheOthersLaidOutFromTheTopAndAResetEmptiesTheList) {
    Globals::s_Environment = Globals::kEnvironmentDevel;
    PlatformManager::s_Uuids = {pairOf("a", Globals::kEnvironmentDevel, 11, false),
                                pairOf("b", Globals::kEnvironmentDevel, 12, false),
                                pairOf("c", Globals::kEnvironmentDevel, 13, false)};
    const auto list = show<DebugPlayerVerticalContainer>(DebugPlayerVerticalContainer::kSymbol);
    ASSERT_TRUE(list);
    std::vector<Ref<DebugPlayerSelectorInfoLight>> widgets;
    list->forEachChildElementByType<DebugPlayerSelectorInfoLight>(
        [&](DebugPlayerSelectorInfoLight& entry) { widgets.emplace_back(&entry); });
    ASSERT_EQ(widgets.size(), 3U);
    // Kept from before the removal, because the third entry is expected to move to exactly this
    // height.
    const double second = widgets[1]->getDisplay()->y();
    EXPECT_GT(second, widgets[0]->getDisplay()->y());
    // Removes only the widget; the pair stays in s_Uuids, which is why three entries come back
    // after the reset.
    list->removeChild(*widgets[0]);
    EXPECT_EQ(list->entryCount(), 2U);
    EXPECT_EQ(widgets[1]->getDisplay()->y(), 0) << "the next one moves up to the top";
    EXPECT_EQ(widgets[2]->getDisplay()->y(), second);
    list->resetList();
    EXPECT_EQ(list->entryCount(), 0U);
    list->updatePlayerButtons();
    EXPECT_EQ(list->entryCount(), 3U) << "after a reset every stored pair is built again";
}

TEST_F(PlayerSelect, TheFlagsComeFromTheStoredPair) {
    UuidPlayerIdPair pair = pairOf("a", 0, 1, false);
    // pairOf() turned tracing on because debug is off, so it is cleared here to reach a pair
    // without flags.
    pair.m_TraceEnabled = false;
    EXPECT_EQ(DebugPlayerSelectorInfoLight::flagsOf(pair), 0U);
    pair.m_Debug = true;
    pair.m_IsSpoofing = true;
    // The flags are bits that add up: with debug and spoofing set and tracing off the result is 5.
    EXPECT_EQ(DebugPlayerSelectorInfoLight::flagsOf(pair), 1U | 4U);
}

TEST_F(PlayerSelect, ThePadTakesNineDigitsAndReadsAsANumber) {
    const auto pad = show<NumPad>(NumPad::kSymbol);
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->getDisplay()->visible()) << "it starts hidden";
    EXPECT_EQ(pad->getId(), 0);
    int spoofs = 0;
    pad->setSpoofFunction([&spoofs] { ++spoofs; });
    pad->toggleVisibility();
    // The digits are appended from the left: 1, 2 and 0 read as 120, and the delete key then drops
    // the last one, leaving 12.
    for (const char* key : {"button_1", "button_2", "button_0"}) pad->child<ButtonElement>(key).trigger();
    EXPECT_EQ(pad->getId(), 120);
    pad->child<ButtonElement>("button_Del").trigger();
    EXPECT_EQ(pad->getId(), 12);
    // Two digits are present, so seven of these twelve are taken and the rest ignored. The largest
    // nine-digit number, 999999999, still fits a signed 32-bit integer.
    for (int i = 0; i < 12; ++i) pad->appendDigit(9);
    EXPECT_EQ(pad->digits().size(), 9U);
    pad->child<ButtonElement>("button_Spoof").trigger();
    EXPECT_EQ(spoofs, 1);
    pad->toggleVisibility();
    EXPECT_EQ(pad->getId(), 0) << "hiding clears it";
}

class PlayerSelectOnline : public test::OnlineTest {};

// Checks the right to switch in two ways: by the type of the calling player, and by the device
// that an administrator has switched before. The server side is read and changed through
// onServer().
TEST_F(PlayerSelectOnline, OnlyAnAdministratorsSessionMayActAsAnotherPlayer) {
    const std::int64_t other = addPlayer("Other");
    // The logged-in player is still an ordinary one, so the server must refuse; the same request
    // goes through once the type is changed.
    EXPECT_THROW(callAs(Globals::playerID, "setPlayerID", listOf(other)), std::exception);
    onServer(
        [&](server::Context& context) { server::setPlayerType(context, Globals::playerID, server::kPlayerTypeAdmin); });
    call("setPlayerID", other);
    std::int64_t deviceOwner = 0;
    onServer([&](server::Context& context) {
        // The newest row is the device of this game, as no other device has been added yet.
        deviceOwner = context.db.value("SELECT player_id FROM devices ORDER BY id DESC").asInt64();
    });
    EXPECT_EQ(deviceOwner, other) << "the device plays as the other player from its next resume";

    // The device that an administrator switched may switch back, though its player now is an ordinary one; the other
    // player's own devices may not.
    const std::int64_t admin = Globals::playerID;
    // Runs the service directly with a chosen player and device, without a client session, so that
    // the two can be combined freely.
    const auto setPlayerAs = [&](std::int64_t playerId, std::int64_t deviceId, std::int64_t target) {
        onServer([&](server::Context& context) {
            server::Call call(context, playerId, deviceId, listOf(target));
            gameServer().backend().registry().run("setPlayerID", call);
        });
    };
    std::int64_t switched = 0;
    std::int64_t othersOwn = 0;
    onServer([&](server::Context& context) {
        // Must be read before the next device is moved to the same player: that one has a higher
        // id and would then be the row found here.
        switched = context.db.value("SELECT id FROM devices WHERE player_id = ? ORDER BY id DESC", other).asInt64();
        othersOwn = context.players.findOrAddDevice("others-own-device").id;
        context.players.moveDevice(othersOwn, other);
    });
    // Both calls come from the same ordinary player with the same target; only the device differs,
    // so the device alone decides between refusal and success.
    EXPECT_THROW(setPlayerAs(other, othersOwn, admin), std::exception);
    setPlayerAs(other, switched, admin);
    onServer([&](server::Context& context) {
        // Looked up by id, since the newest row is now the other player's own device.
        deviceOwner = context.db.value("SELECT player_id FROM devices WHERE id = ?", switched).asInt64();
    });
    EXPECT_EQ(deviceOwner, admin) << "switched back";
}

}  // namespace
}  // namespace driftkin
