// The list of the battle-log inbox: how it paces its work over frames, and that its loading cover always lifts.

#include "game/hud/dialog/CourtesyLoadingDialog.h"
#include "game/hud/dialog/social/InboxScrollCollection.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Opens lists straight on the dialog layer, without the dialog around them. The fixture keeps no
// list, so a test must clean up the one it opened.
class InboxList : public test::RulesTest {
protected:
    void TearDown() override {
        // The log is static and would otherwise carry its entries into the next test.
        PvpManager::s_BattleLog.clear();
        RulesTest::TearDown();
    }

    Ref<InboxScrollCollection> openList(int state) {
        const auto display = display::createSymbol(InboxScrollCollection::kSymbol);
        dialogLayer->addChild(display);
        auto list = make<InboxScrollCollection>(*display, nullptr);
        // The state is set before the start, so that the list begins by loading the log of that
        // state.
        list->switchInboxState(state);
        list->initVariables();
        list->initCompleted();
        return list;
    }

    // Replaces the whole log with one record for each type, in the given order.
    static void setLog(const std::vector<int>& types) {
        PvpManager::s_BattleLog.clear();
        for (const int type : types) {
            auto record = make<BattleLogRecordVO>();
            record->m_Type = type;
            // Both sides are known, so the lookup of public records answers at once.
            record->m_AttackerPlayerInfo = make<PlayerInfoVO>(1);
            record->m_DefenderPlayerInfo = make<PlayerInfoVO>(2);
            PvpManager::s_BattleLog.push_back(record);
        }
    }

    static bool covered() { return DialogManager::getDialogByType<CourtesyLoadingDialog>() != nullptr; }
};

TEST_F(InboxList, TheDefenceLogIsExaminedThreeEntriesAFrameAndShowsInTheFrameThatEndsIt) {
    struct Case {
        std::size_t entries;
        int visibleInFrame;
    };
    // Six entries fill two frames and show in the third, while four end within the second. Even an
    // empty log takes two frames. The 25 would need nine at three a frame, so seven shows that the
    // list stops at its limit.
    const std::vector<Case> cases = {{0, 2}, {2, 2}, {3, 2}, {4, 2}, {6, 3}, {25, 7}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.entries);
        std::vector<int> types;
        // Raids, revenges, alliance challenges and tournaments in turn.
        for (std::size_t i = 0; i < each.entries; ++i) types.push_back(static_cast<int>(i % 4) + 1);
        setLog(types);
        const auto list = openList(InboxScrollCollection::kStateDefense);
        int frame = 0;
        // Runs at least one frame, even if the display starts out visible. The assertion inside
        // ends the test if the list never shows.
        while (!list->getDisplay()->visible() || frame == 0) {
            frames();
            ++frame;
            ASSERT_LE(frame, 10);
        }
        EXPECT_EQ(frame, each.visibleInFrame);
        // Entries beyond the limit are not looked at, so they may not count among the expected
        // rows either.
        const std::size_t examined = std::min<std::size_t>(each.entries, InboxScrollCollection::kMostEntries);
        // For six entries the types are 1, 2, 3, 4, 1, 2. Four of them are raids or revenges, so
        // the loading position must end at 4.
        const auto rows = std::count_if(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(examined),
                                        [](int type) { return type <= PvpManager::kBattleTypeRevenge; });
        EXPECT_EQ(list->m_LoadingPosition, rows) << "only raids and revenges count";
        // The cover may stay a little longer than the loading, so it gets two more frames to go.
        frames(2);
        EXPECT_FALSE(covered()) << "the cover lifts once the log is shown";
        list->cleanup();
        frames();
    }
}

TEST_F(InboxList, LeavingAStateOrTheListWhileItLoadsLiftsTheCover) {
    // Twelve raids at three a frame cannot be done in one frame, so the list is still loading when
    // it is left.
    setLog(std::vector<int>(12, PvpManager::kBattleTypePvp));
    auto list = openList(InboxScrollCollection::kStateDefense);
    frames();
    EXPECT_TRUE(covered());
    // The switch breaks off the loading of the defence log, so nothing but the switch itself can
    // lift the cover.
    list->onSwitchInboxState(InboxScrollCollection::kStateGifts);
    frames(2);
    EXPECT_FALSE(covered());
    list->cleanup();

    // The same again for the other way out, where the list is cleaned up in the middle of its
    // loading.
    list = openList(InboxScrollCollection::kStateDefense);
    frames();
    EXPECT_TRUE(covered());
    list->cleanup();
    frames(2);
    EXPECT_FALSE(covered());
    // The reference still holds the list after its cleanup, and a late change of state must get
    // through without harm.
    list->onSwitchInboxState(InboxScrollCollection::kStateGifts);
}

}  // namespace
}  // namespace driftkin
