/*
 * The dialog is given the raid's end as an absolute server time in seconds and rewrites its body
 * from what remains of it. A new end time or server time therefore shows only after frames have
 * run.
 */
#include "game/hud/dialog/raids/GettingAttackedDialog.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

using GettingAttacked = ScreenTest;

TEST_F(GettingAttacked, TheWaitCountsDownToTheEndOfTheRaidByServerTime) {
    TimeManager::setServerTime(1000);
    const auto dialog = HudCreationManager::gettingAttackedDialog();
    HudCreationManager::updateAttackEndTime(dialog, 1150);
    frames();
    const std::string twoAndAHalfMinutes = textOf(*dialog, "body");
    EXPECT_EQ(twoAndAHalfMinutes, LocalizationManager::msg("getting_attacked", {TimeManager::secsToString(150)}));
    // 150 seconds are 2 minutes and 30 seconds; looking for the 30 catches a formatter that drops
    // the seconds, which the comparison with secsToString alone would let through.
    EXPECT_THAT(twoAndAHalfMinutes, testing::HasSubstr("30"));
    savePicture("getting-attacked");

    HudCreationManager::updateAttackEndTime(dialog, 1010);
    frames();
    EXPECT_EQ(textOf(*dialog, "body"), LocalizationManager::msg("getting_attacked", {TimeManager::secsToString(10)}));
    TimeManager::setServerTime(2000);
    frames();
    EXPECT_EQ(textOf(*dialog, "body"), LocalizationManager::msg("getting_attacked", {TimeManager::secsToString(0)}))
        << "it stays at zero until its owner closes it";
    dialog->close();
}

TEST_F(GettingAttacked, AnEndTimeForAnotherDialogIsIgnored) {
    const auto notice = HudCreationManager::infoDialog("error", "error");
    HudCreationManager::updateAttackEndTime(notice, 1150);
    // Null is accepted too. Neither call has an expectation of its own: the test passes by getting
    // through them.
    HudCreationManager::updateAttackEndTime(nullptr, 1150);
    notice->close();
}

}  // namespace
}  // namespace driftkin::test
