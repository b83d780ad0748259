// The HUD when dust opens: the second row of bars, and a dialog that stays clear of it.

#include "game/Globals.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ModalSize.h"
#include "game/hud/dialog/options/GameOptionsDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/DialogManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

constexpr int kDustCollectorStoreItem = 47;
constexpr int kDustCollectorLevel = 4;
constexpr int kEnoughLunar = 5000;

// Bars and dialog parts hang under different parents, so their own y values can't be compared;
// measuring both in the overlay's coordinates makes them comparable.
Rect onStage(const display::DisplayObject& object) {
    return object.getBounds(Globals::nativeOverlay.get());
}

TEST_F(Journey, ABuiltDustCollectorMovesTheBarsDownAndTheOptionsStayClearOfThem) {
    start(Save::afterTutorial().withLunar(kEnoughLunar));
    const Ref<MainHud> hud = Game::getInstance()->m_MainHud;
    // The tutorial's own dust is taken back, as for a player who has never had any.
    Player::player->m_PlayerSaveData->setDust(-1);
    hud->updateDisplay();
    runFor(1000);
    // Looks the bar up afresh on each call, whereas coin, gems and fuel are held across the
    // purchase, so the same objects are measured before and after it.
    const auto bar = [&](const char* name) { return hud->getDisplayAsContainer()->getChildByName(name); };
    const auto coin = bar("coinbar");
    const auto gems = bar("gembar");
    const auto fuel = bar("fuelbar");
    ASSERT_TRUE(coin && gems && fuel && bar("dustBar"));
    // Without this starting point, the later check for a second row could pass though the
    // collector had moved nothing.
    ASSERT_EQ(gems->y(), coin->y()) << "one row while dust is locked";

    Player::player->setLevel(kDustCollectorLevel);
    // No updateDisplay() follows here, unlike after setDust(-1), so the bars must move by the
    // game's own doing.
    buyBuilding(kDustCollectorStoreItem);
    runFor(2000);
    dismissDialogs();
    // Zero already counts as open; only a negative amount, like the -1 set above, means locked.
    ASSERT_GE(Player::player->getDust(), 0) << "the finished collector opens dust";
    EXPECT_TRUE(bar("dustBar")->visible());
    EXPECT_GT(gems->y(), coin->y()) << "the stargems and the fuel move to a second row without another redraw";
    EXPECT_EQ(fuel->y(), gems->y());

    hud->findChild<ButtonElement>("OptionsButtonMC")->trigger();
    runFor(1000);
    const auto options = DialogManager::getDialogByType<GameOptionsDialog>();
    ASSERT_TRUE(options);
    savePicture("journey-options-with-dust");
    const auto box = options->getChildElementByDisplayType<ModalSize>("ModalSizeMC");
    const auto close = options->findChild<HudElement>("CancelButtonMC");
    ASSERT_TRUE(box && close);
    // A bar at y 40 and 30 high ends at 70, so a top edge at exactly 70 fails. The close button is
    // measured separately, which catches one that sticks out above the box.
    for (const auto& row : {gems, fuel}) {
        const double barBottom = onStage(*row).y + onStage(*row).height;
        EXPECT_GT(onStage(*box->getDisplay()).y, barBottom) << row->name();
        EXPECT_GT(onStage(*close->getDisplay()).y, barBottom) << row->name();
    }
}

}  // namespace
}  // namespace driftkin::test
