/*
 * Checks which dialogs DialogManager shows, in what order, and which one is active. A test opens
 * dialogs on empty named symbols, changes the game mode or closes some, and reads the result back
 * as a short string from the display layer. Dialogs that may not show yet stay with the manager
 * and reach the layer when it is stacked again. The last tests turn to HudManager, whose wait
 * dialog and curtain stay up until their named holds are released, and then need frames to go
 * away. Manager, layer and game mode are shared state, so the order of calls is part of each case.
 */
#include "game/hud/creators/Creators.h"
#include "game/screen/Game.h"
#include "hud/HudTest.h"

namespace driftkin::test {
namespace {

struct Dialogs : HudTest {
    // The name on the symbol is what layer() prints. The function is static so that a close
    // handler outside the fixture can open dialogs too.
    static Ref<Dialog> push(const std::string& name, std::uint32_t flags) {
        const auto symbol = make<Symbol>("");
        symbol->setName(name);
        return openDialog<Dialog>(*symbol, flags);
    }

    /// Bottom first, with "*" after the active dialog and "-" for the shared backdrop.
    std::string layer() const {
        std::string text;
        for (const auto& shown : dialogLayer->children()) {
            const auto dialog = DialogManager::getDialogByDisplayObject(*shown);
            // A child of the layer that belongs to no dialog is taken to be the backdrop.
            text += !dialog ? "-" : shown->name() + (dialog->isActive() ? "*" : "");
        }
        return text;
    }
};

TEST_F(Dialogs, AreStackedByTheirFlagsAndRestackedOnEveryClose) {
    struct Case {
        std::vector<std::uint32_t> flags;
        const char* shown;
        const char* afterClosingTheFirst;
    };
    // Letters follow the order of opening. In {0, 4, 0} B ends on top although C came later. In
    // {0, 2, 2} both B and C carry the 2, yet there is one backdrop, directly below C. In {0, 64}
    // B is held back until A has closed.
    const Case cases[] = {
        {{0, 0}, "AB*", "B*"},        {{0, 4, 0}, "ACB*", "CB*"},
        {{16, 0, 16}, "ACB*", "CB*"}, {{0, 512 + 4 + 2 + 32, 4}, "AC*-B", "C*-B"},
        {{8, 0, 32}, "AC*", "BC*"},   {{8, 4 + 8}, "B*", "B*"},
        {{4 + 8, 4 + 8}, "A*", "B*"}, {{0, 64}, "A*", "B*"},
        {{64, 0}, "B*", "B*"},        {{0, 2, 2}, "AB-C*", "B-C*"},
        {{2, 1}, "-A*", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.flags));
        char name = 'A';
        for (const auto flags : c.flags) push({name++}, flags);
        EXPECT_EQ(layer(), c.shown);
        // The front of the queue is the dialog opened first, shown or not. With {64, 0} this
        // closes A while only B is on the screen, and the layer stays "B*".
        DialogManager::queuedDialogs().front()->close();
        EXPECT_EQ(layer(), c.afterClosingTheFirst);
        // Also drops dialogs that are queued but not shown, so the next row starts from nothing.
        DialogManager::closeAll();
        EXPECT_EQ(layer(), "");
    }
}

TEST_F(Dialogs, AHomeworldDialogWaitsForPlay) {
    push("A", kDialogFlagHomeworldOnly);
    EXPECT_FALSE(DialogManager::hasDialog());
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    // The answer changes with the mode alone; the flush then puts the dialog on the layer.
    EXPECT_TRUE(DialogManager::hasDialog());
    DialogManager::flushDialogs(kDialogFlagHomeworldOnly);
    EXPECT_EQ(layer(), "A*");
}

// The store's offer waits behind other screens; when a battle starts from one of them, the offer that their close let
// onto the screen leaves it again, and comes back with the homeworld.
TEST_F(Dialogs, AHomeworldDialogLeavesTheScreenForABattleAndComesBackAfterIt) {
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    // A opens first but gives way to B, and is shown once B has closed.
    push("A", kDialogFlagHomeworldOnly | kDialogFlagTheLoneliestDialog);
    push("B", 0);
    DialogManager::queuedDialogs().back()->close();
    ASSERT_EQ(layer(), "A*");
    Game::forceSetGameMode(Game::GAME_MODE_BATTLE);
    // Called after the mode has changed, since the mode decides whether a homeworld dialog may
    // stay.
    DialogManager::holdHomeworldDialogs();
    EXPECT_EQ(layer(), "");
    EXPECT_FALSE(DialogManager::getActive());
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    // A is not pushed again: the manager kept it while it was off the screen.
    DialogManager::flushDialogs(kDialogFlagHomeworldOnly);
    EXPECT_EQ(layer(), "A*");
}

// A dialog that stays over the battle is the active one once the homeworld's dialog above it has left.
TEST_F(Dialogs, WhatStaysOnTheScreenForABattleIsActive) {
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    push("B", 0);
    push("A", kDialogFlagHomeworldOnly);
    ASSERT_EQ(layer(), "BA*");
    Game::forceSetGameMode(Game::GAME_MODE_BATTLE);
    DialogManager::holdHomeworldDialogs();
    EXPECT_EQ(layer(), "B*");
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    DialogManager::flushDialogs(kDialogFlagHomeworldOnly);
    EXPECT_EQ(layer(), "BA*");
}

void openForEver() {
    // Each close of this dialog opens the next one and hooks the same handler to it, so closing
    // until nothing is left would never finish.
    DialogManager::whenClosed(Dialogs::push("A", 0), openForEver);
}

TEST_F(Dialogs, ClosingAllEndsEvenWhenOneKeepsComingBack) {
    // C is opened by B's handler while closeAll is running and must be closed as well. The layer
    // at the end holds a single A, the one dialog that cannot be got rid of.
    DialogManager::whenClosed(push("B", 0), [] { push("C", 0); });
    openForEver();
    DialogManager::closeAll();
    EXPECT_EQ(layer(), "A*");
}

// Differs from a plain Dialog only in the answer that marks it as the end of a battle.
struct EndOfBattle : Dialog {
    using Dialog::Dialog;
    bool isEndBattleDialog() const override { return true; }
};

TEST_F(Dialogs, TheBackdropStaysOffWhileNoDialogIsShown) {
    Game::forceSetGameMode(Game::GAME_MODE_END_OF_BATTLE);
    push("A", kDialogFlagHaveBlackBackground + kDialogFlagAlwaysInFront + kDialogFlagEndBattleItem);
    EXPECT_EQ(layer(), "-A*");
    // The end of the battle puts the found item aside, and leaves it active while it is off the screen.
    const auto symbol = make<Symbol>("");
    symbol->setName("E");
    const auto end = openDialog<EndOfBattle>(*symbol, kDialogFlagAlwaysInBack);
    // No star after E: A is still the active dialog although it is not on the layer, and its
    // backdrop stays.
    EXPECT_EQ(layer(), "-E");
    // Closing it leaves an empty layer for a moment, with an active dialog that wants a backdrop.
    end->close();
    EXPECT_EQ(layer(), "-A*");
}

TEST_F(Dialogs, AreScaledAndCentredWithOrWithoutASizeBox) {
    useStage(512, 384);
    // Without a size box the dialog is as large as its art, however large its own backdrop is.
    const std::tuple<const char*, double, double, Point> cases[] = {
        {"ModalSizeMC", 600, 400, {106, 92}}, {"", 600, 400, {106, 92}}, {"", 200, 100, {206, 167}}};
    for (const auto& [part, width, height, position] : cases) {
        const auto symbol = make<Symbol>("");
        // Only the case with a size box gets a backdrop of its own.
        const auto sky = *part ? addSymbol(*symbol, "FullScreenSpaceModalMC", "", {0, 0, 10, 10}) : nullptr;
        addSymbol(*symbol, part, "", {0, 0, width, height});
        openDialog<Dialog>(*symbol);
        EXPECT_EQ((Point{symbol->x(), symbol->y()}), position) << part << " " << width;
        // The sky was added first, but the lowest child has other bounds: opening the dialog puts
        // a backdrop of its own below everything.
        EXPECT_EQ(symbol->getChildAt(0)->getBounds(nullptr), (Rect{0, 0, 514, 386}));
        if (sky) {
            EXPECT_EQ(sky->getBounds(nullptr), (Rect{-1, -1, 516, 388}));
        }
    }
}

TEST_F(Dialogs, OnlyTheActiveOneClosesForItsChild) {
    const auto under = push("A", 0);
    const auto over = push("B", 0);
    // The order matters. A asks first, while B is active, and is ignored; then B asks and closes.
    // The other way round, B's close would make A active and A would close too.
    for (const auto& dialog : {under, over})
        addSymbol(dialog->clip(), "")->dispatchEventWith(Dialog::kEventTypeChildClose, true);
    EXPECT_EQ(layer(), "A*");
}

TEST_F(Dialogs, TheWaitDialogStaysUntilAFrameAfterTheLastWait) {
    HudManager::startLoading("a");
    // The same name started twice needs two doneLoading calls.
    HudManager::startLoading("a");
    const auto dialog = DialogManager::getActive();
    savePicture("courtesy-loading");
    // The back button must not close the wait dialog; the checks below still find it.
    DialogManager::onAndroidBackButton();
    HudManager::doneLoading("a");
    frames();
    HudManager::doneLoading("a");
    // Starts before the next frame, so the dialog due to close is kept and serves the new wait.
    // With false as the second argument the two starts count as one, and a single doneLoading ends
    // them.
    HudManager::startLoading("b", false);
    HudManager::startLoading("b", false);
    frames();
    HudManager::doneLoading("b");
    EXPECT_THAT(DialogManager::queuedDialogs(), ElementsAre(dialog));
    frames();
    EXPECT_FALSE(DialogManager::hasDialog());

    HudManager::startLoading("c");
    DialogManager::closeAll();
    HudManager::startLoading("d");
    EXPECT_TRUE(DialogManager::hasDialog());
    // Ends all waits at once, without the frame that doneLoading needs.
    HudManager::resetLoading();
    EXPECT_FALSE(DialogManager::hasDialog());
}

using Curtain = HudTest;

TEST_F(Curtain, RunsItsWorkOnTheSixthFrameAndLiftsOnTheTwelfth) {
    std::vector<std::string> log;
    stage->addEventListener(HudManager::kFinishHudTransition, [&] { log.emplace_back("finished"); });
    HudManager::onTransitionHudElements([&] { log.emplace_back("work"); });
    for (int i = 0; i < 12; ++i) {
        frames();
        if (const auto curtain = stage->getChildByName("The Curtain")) log.push_back(numberToText(curtain->alpha()));
    }
    EXPECT_THAT(log,
                ElementsAre("0", "0.25", "0.5", "0.75", "1", "work", "1", "1", "0.75", "0.5", "0.25", "0", "finished"));
}

TEST_F(Curtain, StaysDownUntilEveryHoldIsReleased) {
    HudManager::onTransitionHudElements({}, "map");
    HudManager::onTransitionHudElements({}, "map");
    // Two holds were taken under one name, so after this release one remains and the curtain stays
    // through all 30 frames.
    HudManager::unlockTransitionHudElements("map");
    frames(30);
    HudManager::unlockTransitionHudElements("map");
    // The lift takes six frames, so the curtain is still there after five, already transparent on
    // the last of them.
    frames(5);
    EXPECT_TRUE(stage->getChildByName("The Curtain"));
    frames();
    EXPECT_FALSE(stage->getChildByName("The Curtain"));
}

}  // namespace
}  // namespace driftkin::test
