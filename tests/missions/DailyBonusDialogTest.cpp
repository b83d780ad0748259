// The login-bonus dialog: a chest per day of the cycle, of which only today's pays, and only once.

#include "engine/tags/RewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/missions/DailyBonusChest.h"
#include "game/hud/dialog/missions/DailyBonusDialog.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/missions/DailyBonusManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Events.h"
#include "platform/display/MovieClip.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Opens the login-bonus dialog for a chosen login count, taps its chests and compares what they
// show with what the player is paid. The helpers reach into a chest's display by child name, so
// they depend on the names in DailyBonusChest. Payment is checked right after a tap, while the
// opening animation needs frames to run first.
class DailyBonusDialogs : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        player().setLevel(3);
    }

    Ref<DailyBonusDialog> open(int count) {
        const auto dialog = refCast<DailyBonusDialog>(HudCreationManager::dailyBonusDialog(-1, count));
        // Lets the display run before the dialog is handed back. The test checks the result for
        // null before using it.
        frames();
        return dialog;
    }

    static display::MovieClip& chestClip(DailyBonusChest& chest) {
        return *chest.getDisplayAsContainer()->getChildByName<display::MovieClip>(DailyBonusChest::kChest);
    }
    static bool lockShown(DailyBonusChest& chest) {
        return chest.getDisplayAsContainer()->getChildByName(DailyBonusChest::kLock)->visible();
    }
    static void tap(DailyBonusChest& chest) {
        display::MouseEvent click(display::MouseEvent::kClick);
        // Sent straight to the chest's display, so the tap is handled before this returns.
        chest.getDisplay()->dispatchEvent(click);
    }
};

TEST_F(DailyBonusDialogs, PastChestsStandOpenAndTodaysPaysOnce) {
    constexpr int kCount = 8;  // a cycle of seven days: today is day 1
    const auto dialog = open(kCount);
    ASSERT_TRUE(dialog);
    // 8 logins in a cycle of 7 leave 8 % 7 = 1. Days count from 0, so chests 0 to 6 exist and
    // chestOf(7) is null.
    EXPECT_EQ(dialog->today(), 1);

    const auto past = dialog->chestOf(0);
    const auto today = dialog->chestOf(1);
    const auto later = dialog->chestOf(2);
    ASSERT_TRUE(past && today && later && dialog->chestOf(6));
    EXPECT_FALSE(dialog->chestOf(7));
    EXPECT_FALSE(lockShown(*past));
    EXPECT_EQ(chestClip(*past).currentFrame(), chestClip(*past).totalFrames()) << "a past day stands open";
    EXPECT_FALSE(past->reward());
    EXPECT_TRUE(lockShown(*later));
    EXPECT_FALSE(later->reward());
    EXPECT_FALSE(lockShown(*today));
    // Today's chest is unlocked but still closed: frames count from 1.
    EXPECT_EQ(chestClip(*today).currentFrame(), 1);

    const Ref<RewardTag> reward = today->reward();
    ASSERT_TRUE(reward);
    ASSERT_EQ(reward->m_GameVar, Player::GAME_VAR_CURRENCY);
    const auto bonus =
        today->getDisplayAsContainer()->getChildByName<display::DisplayObjectContainer>(DailyBonusChest::kBonus);
    EXPECT_FALSE(bonus->visible()) << "the reward waits inside the chest";
    EXPECT_EQ(bonus->getChildByName<display::MovieClip>(DailyBonusChest::kRewardImage)->currentLabel(), "currency");

    const double lunar = player().getGameVar(Player::GAME_VAR_CURRENCY);
    tap(*today);
    // The second tap comes before any frame has run, so paying once must not depend on the
    // animation having finished.
    tap(*today);
    EXPECT_EQ(player().getGameVar(Player::GAME_VAR_CURRENCY), lunar + reward->m_Value) << "paid once";
    EXPECT_EQ(player().getDailyBonusCount(), 1);
    tap(*later);
    EXPECT_EQ(player().getDailyBonusCount(), 1) << "another day's chest pays nothing";

    // Enough frames for the whole clip and two to spare, so a clip that looped would be caught
    // away from its last frame or still playing.
    frames(chestClip(*today).totalFrames() + 2);
    EXPECT_TRUE(bonus->visible());
    EXPECT_EQ(chestClip(*today).currentFrame(), chestClip(*today).totalFrames());
    EXPECT_FALSE(chestClip(*today).isPlaying());
    EXPECT_FALSE(dialog->isClosed()) << "the dialog stays until it is closed";
}

}  // namespace
}  // namespace driftkin
