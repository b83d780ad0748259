// The challenge map's view and HUD on the real server's challenge: how the cells are laid out, how a press becomes a
// drag or a tap, and what the HUD counts.

#include <gmock/gmock.h>

#include "alliances/ChallengeFixture.h"
#include "game/Globals.h"
#include "game/challenge/ChallengeHud.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/challenge/ChallengePlanetsScrollMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/alliances/ChallengePlanetInfoDialog.h"
#include "game/hud/dialog/alliances/ChallengeStandings.h"
#include "game/hud/social/ChatWindow.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/assets/AssetManager.h"
#include "platform/core/RunLoop.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "support/game/ContentFolder.h"

namespace driftkin {
namespace {

class ChallengeMapView : public test::ChallengeOnlineTest {
protected:
    void SetUp() override {
        ChallengeOnlineTest::SetUp();
        m_Dust = enterChallenge().dust;
        ASSERT_FALSE(HasFailure());
        ChallengeHud::s_StarBgStartingMarker = kBandTop;
        // The planets' pictures come from the packed stash, as in the installed game.
        Files::setApplicationDirectory(test::packedContentFolder().string());
        AssetManager::init();
        for (int turn = 0; turn < kMostTurns && !AssetManager::inited(); ++turn) RunLoop::turn();
    }

    void TearDown() override {
        if (m_View) m_View->dispose();
        DialogManager::closeAll();
        ChallengeOnlineTest::TearDown();
    }

    /// A view of the challenge's map, built once the screen's curtain is up.
    ChallengePlanetsScrollMap& build() {
        m_View = make<ChallengePlanetsScrollMap>(AllianceManager::getChallengeMap());
        Globals::nativeStage->dispatchEvent(Event(HudManager::kFinishHudTransition));
        waitForPictures(*m_View);
        return *m_View;
    }

    void capture(std::int64_t playerId, int planetId) {
        callAs(playerId, "startChallengeBattle", {planetId, 0});
        callAs(playerId, "reportChallengeBattleResult",
               {planetId, 1, ValueList{planetId, -1, -1, -1, -1, -1}, 2, 0, 5301, 9});
    }

    static void waitForPictures(const ChallengePlanetsScrollMap& view) {
        for (int turn = 0; turn < kMostTurns && !view.isReady(); ++turn) {
            RunLoop::turn();
            AssetManager::update(kFrameMillis);
        }
        EXPECT_TRUE(view.isReady()) << "every cell has drawn once";
    }

    /// Where the middle of a planet's cell lies on the stage.
    Point middleOf(const ChallengePlanetSprite& cell) const {
        const Rect& area = cell.m_PlanetRectangle.m_ClickArea;
        return {m_View->x() + cell.x() + area.x + area.width / 2, m_View->y() + cell.y() + area.y + area.height / 2};
    }

    static constexpr double kBandTop = 118;
    static constexpr int kMostTurns = 1000;
    Ref<ChallengePlanetsScrollMap> m_View;
    std::vector<std::int64_t> m_Dust;
};

TEST_F(ChallengeMapView, PlanetsStandFromTheLastOnTheLeftToTheFirstOnTheRightAndNeverInTheFirstColumn) {
    ChallengePlanetsScrollMap& view = build();
    const int count = AllianceManager::getChallengeMap()->getPlanetCount();
    std::vector<int> order;
    double previousX = -1;
    for (const auto& cell : view.cells()) {
        EXPECT_GE(cell->x(), previousX) << "cells are made column by column";
        previousX = cell->x();
        if (!cell->m_ChallengePlanet) continue;
        EXPECT_GT(cell->x(), 0) << "the first column keeps its planets back";
        EXPECT_GT(cell->y(), kBandTop) << "a planet lies wholly within the band";
        order.push_back(cell->m_ChallengePlanet->getId());
    }
    ASSERT_EQ(std::ssize(order), count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(order[i], count - 1 - i);
    EXPECT_GT(view.scrollEnd(), 0) << "the planets reach beyond the stage";

    // The same challenge lays its map out the same way again.
    const auto again = make<ChallengePlanetsScrollMap>(AllianceManager::getChallengeMap());
    Globals::nativeStage->dispatchEvent(Event(HudManager::kFinishHudTransition));
    waitForPictures(*again);
    ASSERT_EQ(again->cells().size(), view.cells().size());
    for (std::size_t i = 0; i < view.cells().size(); ++i) {
        EXPECT_EQ(again->cells()[i]->x(), view.cells()[i]->x());
        EXPECT_EQ(again->cells()[i]->y(), view.cells()[i]->y());
        EXPECT_EQ(again->cells()[i]->m_ChallengePlanet, view.cells()[i]->m_ChallengePlanet);
    }
    again->dispose();
}

TEST_F(ChallengeMapView, APressBecomesADragPastTenPixelsAndATapWithinAQuarterOfASecond) {
    ChallengePlanetsScrollMap& view = build();
    ASSERT_TRUE(view.isEnabled());
    const Point start{600, 400};

    view.onPress(start, 1000);
    view.onMove({start.x - 10, start.y});
    view.onRelease({start.x - 10, start.y}, 1300);
    EXPECT_EQ(view.scrollPosition(), 0) << "ten pixels are not yet a drag";

    view.onPress(start, 2000);
    view.onMove({start.x - 11, start.y});
    view.onMove({start.x - 111, start.y});
    EXPECT_EQ(view.scrollPosition(), -111) << "once it is a drag, the map follows the finger from the press on";
    view.onRelease({start.x - 111, start.y}, 2100);
    EXPECT_TRUE(view.isGliding());
    view.onPress(start, 2200);
    EXPECT_FALSE(view.isGliding()) << "a press stops a glide";
    view.onRelease(start, 2500);

    // Dragged far back, the map stops at its start.
    view.onPress(start, 3000);
    view.onMove({start.x + 11, start.y});
    view.onMove({start.x + 900, start.y});
    EXPECT_EQ(view.scrollPosition(), 0);
    view.onRelease({start.x + 900, start.y}, 3100);

    const Ref<ChallengePlanetSprite> cell = [&] {
        for (const auto& each : view.cells())
            if (each->m_ChallengePlanet && middleOf(*each).x < 900) return each;
        return Ref<ChallengePlanetSprite>();
    }();
    ASSERT_TRUE(cell);
    view.onPress(middleOf(*cell), 4000);
    view.onRelease(middleOf(*cell), 4251);
    settle();
    EXPECT_FALSE(DialogManager::getDialogByType<ChallengePlanetInfoDialog>()) << "251 ms is no tap";
    view.onPress(middleOf(*cell), 5000);
    view.onRelease(middleOf(*cell), 5250);
    settle();
    const auto popUp = DialogManager::getDialogByType<ChallengePlanetInfoDialog>();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->planet(), cell->m_ChallengePlanet);

    // A release is judged by its time since the last press inside the band and by the absence of a drag alone: a
    // quick press above the band, after one inside it, still taps the planet that it is released on.
    DialogManager::closeAll();
    settle();
    view.enable();
    const Point emptyFirstColumn{view.x() + 2, kBandTop + 60};
    view.onPress(emptyFirstColumn, 6000);
    view.onRelease(emptyFirstColumn, 6050);
    settle();
    ASSERT_FALSE(DialogManager::getDialogByType<ChallengePlanetInfoDialog>()) << "the first column holds no planet";
    view.onPress({middleOf(*cell).x, kBandTop - 50}, 6100);
    view.onRelease(middleOf(*cell), 6250);
    settle();
    const auto again = DialogManager::getDialogByType<ChallengePlanetInfoDialog>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->planet(), cell->m_ChallengePlanet);
}

TEST_F(ChallengeMapView, TheViewAndTheHudCountThePlanetsOfEachSide) {
    capture(mainPlayerId(), 0);
    capture(mainPlayerId(), 1);
    capture(m_Dust[0], 2);
    refreshClient();
    ChallengePlanetsScrollMap& view = build();
    view.updateDisplay();
    EXPECT_EQ(ChallengeHud::s_MyAlliancePlanets, 2);
    EXPECT_EQ(ChallengeHud::s_EnemyAlliancePlanets, 1);

    ChallengeHud::s_MyAlliancePlanets = ChallengeHud::s_EnemyAlliancePlanets = 0;
    const auto hud = refCast<ChallengeHud>(HudCreationManager::challengeHud(*AllianceManager::getChallengeState()));
    hud->updateScores();
    EXPECT_EQ(ChallengeHud::s_MyAlliancePlanets, 2);
    EXPECT_EQ(ChallengeHud::s_EnemyAlliancePlanets, 1);

    // Its back key leaves the map only once the chat window is away; closing it closes the standings too.
    // The chat offers the alliance's chat alone, slides in and out, and closes from its own tab too.
    ChatWindow& chat = hud->child<ChatWindow>(ChatWindow::kSymbol);
    hud->child<ButtonElement>(ChallengeHud::kChatButton).trigger();
    EXPECT_TRUE(hud->chatShown());
    EXPECT_TRUE(chat.isExtended());
    EXPECT_FALSE(chat.child<ButtonElement>("GlobalChatButtonMC").getDisplay()->visible());
    hud->child<ButtonElement>(ChallengeHud::kChatButton).trigger();
    EXPECT_EQ(std::ranges::count(chat.getDisplay()->parent()->children(), chat.getDisplay()), 1);
    hud->onAndroidBackButton();
    EXPECT_FALSE(hud->isClosed()) << "the back key took the chat window away first";
    EXPECT_FALSE(chat.isExtended());
    runUntil([&] { return !hud->chatShown(); });
    hud->child<ButtonElement>(ChallengeHud::kChatButton).trigger();
    chat.child<ButtonElement>("ChatButton").trigger();
    EXPECT_FALSE(chat.isExtended());
    runUntil([&] { return !hud->chatShown(); });
    hud->child<ButtonElement>(ChallengeHud::kStandingsButton).trigger();
    const auto standings = DialogManager::getDialogByType<CurrentChallengeStandingsDialog>();
    ASSERT_TRUE(standings);
    hud->close();
    EXPECT_TRUE(standings->isClosed());
}

}  // namespace
}  // namespace driftkin
