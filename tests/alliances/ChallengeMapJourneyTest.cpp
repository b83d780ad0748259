// The challenge map in the whole game: a member of a paired alliance opens it, scrolls it, taps a planet and starts
// the attack on it.

#include "alliances/ChallengeFixture.h"
#include "engine/display/Display.h"
#include "engine/objects/Pet.h"
#include "game/challenge/ChallengeHud.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/challenge/ChallengePlanetsScrollMap.h"
#include "game/hud/dialog/alliances/ChallengePlanetInfoDialog.h"
#include "game/hud/dialog/alliances/ChallengeStandings.h"
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "server/core/Call.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

class ChallengeJourney : public Journey {
protected:
    void SetUp() override {
        Journey::SetUp();
        // The same folder and port, with the stand-in of the alliances.
        stopServer();
        startServer(challenge::features());
        challenge::useStandIn();
    }

    void TearDown() override {
        Journey::TearDown();
        challenge::forget();
    }

    /// The player's alliance and another, both registered, and the event begun.
    void enterChallenge() {
        const std::int64_t me = Player::player->playerID;
        challenge::makeAlliance(*this, 1, 7, "Comets");
        challenge::addMember(*this, 1, me, challenge::kCaptain, "Me");
        m_Rivals = challenge::makeAlliance(*this, 2, 8, "Dust");
        challenge::openEvent(*this, 60, 24 * challenge::kHour);
        callAs(me, "registerForChallenge");
        callAs(m_Rivals[0], "registerForChallenge");
        challenge::jump(61);
        AllianceManager::refreshPlayerAlliance();
        runUntil(&AllianceManager::isInAllianceChallenge);
        readNotices();
    }

    static Ref<ChallengePlanetsScrollMap> view() {
        const Ref<Display> display = Display::getInstance();
        const auto layer = display ? display->resolveClip(Display::kLayerChallenge) : nullptr;
        if (!layer) return nullptr;
        for (const auto& child : layer->children())
            if (const auto map = refCast<ChallengePlanetsScrollMap>(child)) return map;
        return nullptr;
    }

    static bool mapReady() {
        const auto map = view();
        return map && map->isReady() && !DialogManager::getDialogByFlag(kDialogFlagLoading);
    }

    /// The middle of the first planet cell that lies wholly on the stage.
    static std::pair<Ref<ChallengePlanetSprite>, Point> visiblePlanet() {
        const auto map = view();
        for (const auto& cell : map->cells()) {
            if (!cell->m_ChallengePlanet) continue;
            const Rect& area = cell->m_PlanetRectangle.m_ClickArea;
            const Point middle{map->x() + cell->x() + area.x + area.width / 2,
                               map->y() + cell->y() + area.y + area.height / 2};
            if (middle.x > area.width && middle.x < kStageWidth - area.width && middle.y < kStageHeight - 20)
                return {cell, middle};
        }
        return {nullptr, {}};
    }

    std::vector<std::int64_t> m_Rivals;
};

TEST_F(ChallengeJourney, AMemberScrollsTheMapAndTapsAPlanetForItsPopUp) {
    start(Save::afterTutorial());
    enterChallenge();
    // Planets held by the player and by the other side, which the map tints by side.
    for (const auto& [holder, planet] : {std::pair{Player::player->playerID, 0}, {m_Rivals[0], 1}}) {
        callAs(holder, "startChallengeBattle", {planet, 0});
        callAs(holder, "reportChallengeBattleResult", {planet, 1, ValueList{0, -1, -1, -1, -1, -1}, 2, 0, 5301, 3});
    }
    AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, true);
    runUntil(&ChallengeJourney::mapReady);
    EXPECT_EQ(Game::gameMode(), GameMode::GAME_MODE_CHALLENGE_MAP);
    ASSERT_TRUE(DialogManager::getDialogByType<ChallengeHud>());
    EXPECT_FALSE(view()->isEnabled()) << "the map's tutorial is in front on the first opening";
    readNotices();
    EXPECT_TRUE(view()->isEnabled());
    savePicture("challenge-map");

    // The chat slides in with the alliance's messages alone, holds the map still, and its close tab gives it back.
    const auto hud = DialogManager::getDialogByType<ChallengeHud>();
    tap(*hud, ChallengeHud::kChatButton);
    runFor(1000);
    ChatWindow& chat = hud->child<ChatWindow>(ChallengeHud::kChatWindowSymbol);
    ASSERT_TRUE(chat.getDisplay()->stage());
    EXPECT_TRUE(chat.isExtended());
    EXPECT_TRUE(chat.allianceChatPanel()->isEnabled());
    EXPECT_FALSE(chat.child("GlobalChatButtonMC").getDisplay()->visible());
    EXPECT_FALSE(view()->isEnabled());
    savePicture("challenge-chat");
    tap(chat, "ChatButton");
    runFor(1000);
    EXPECT_FALSE(chat.getDisplay()->stage()) << "slid out and taken off";
    EXPECT_TRUE(view()->isEnabled());

    // Every planet of the map has a cell, and the map's last planet stands leftmost.
    const auto map = view();
    std::vector<int> placed;
    for (const auto& cell : map->cells())
        if (cell->m_ChallengePlanet) placed.push_back(cell->m_ChallengePlanet->getId());
    ASSERT_EQ(std::ssize(placed), AllianceManager::getChallengeMap()->getPlanetCount());
    EXPECT_EQ(placed.front(), std::ssize(placed) - 1);
    EXPECT_EQ(placed.back(), 0);

    // A drag to the left scrolls, and the glide after it comes to rest within the range.
    drag({700, 500}, {300, 500});
    runFor(3000);
    EXPECT_LT(map->scrollPosition(), 0);
    EXPECT_GE(map->scrollPosition(), -map->scrollEnd());
    savePicture("challenge-map-scrolled");

    const auto [cell, middle] = visiblePlanet();
    ASSERT_TRUE(cell);
    tap(middle);
    runUntil([] { return DialogManager::getDialogByType<ChallengePlanetInfoDialog>() != nullptr; });
    const auto popUp = DialogManager::getDialogByType<ChallengePlanetInfoDialog>();
    EXPECT_EQ(popUp->planet(), cell->m_ChallengePlanet);
    EXPECT_FALSE(map->isEnabled()) << "the map takes no touches under the pop-up";
    savePicture("challenge-planet");

    tap(*popUp, ChallengePlanetInfoDialog::kCancelButton);
    EXPECT_TRUE(map->isEnabled());
    tap(*DialogManager::getDialogByType<ChallengeHud>(), ChallengeHud::kStandingsButton);
    runUntil([] { return DialogManager::getDialogByType<CurrentChallengeStandingsDialog>() != nullptr; });
    EXPECT_FALSE(map->isEnabled());
    savePicture("challenge-standings");
    DialogManager::onAndroidBackButton();
    runFor(500);
    EXPECT_TRUE(map->isEnabled());

    // The player's own planet: its holder and time held show, and the attack is not offered.
    for (const auto& each : map->cells()) {
        if (!each->m_ChallengePlanet || each->m_ChallengePlanet->getId() != 0) continue;
        AllianceManager::scrollToPlanetOnMap(*each->m_ChallengePlanet);
        const Rect& area = each->m_PlanetRectangle.m_ClickArea;
        tap(Point{map->x() + each->x() + area.x + area.width / 2, map->y() + each->y() + area.y + area.height / 2});
    }
    runUntil([] { return DialogManager::getDialogByType<ChallengePlanetInfoDialog>() != nullptr; });
    const auto own = DialogManager::getDialogByType<ChallengePlanetInfoDialog>();
    EXPECT_EQ(own->planet()->getId(), 0);
    EXPECT_FALSE(own->child<ButtonElement>(ChallengePlanetInfoDialog::kBattleButton).m_ButtonEnabled);
    savePicture("challenge-planet-owned");
    tap(*own, ChallengePlanetInfoDialog::kCancelButton);

    tap(*DialogManager::getDialogByType<ChallengeHud>(), ChallengeHud::kCancelButton);
    runUntil([] { return Game::gameMode() == GameMode::GAME_MODE_PLAY && !view(); });
    EXPECT_FALSE(DialogManager::getDialogByType<ChallengeHud>());
}

TEST_F(ChallengeJourney, AnAttackGoesFromThePlanetThroughThePartyAndThePreBattleDialogIntoTheBattle) {
    start(Save::afterTutorial());
    enterChallenge();
    AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, true);
    runUntil(&ChallengeJourney::mapReady);
    readNotices();
    const std::vector<Ref<Pet>> beasts = AllianceManager::getAvailableChallengePets();
    ASSERT_FALSE(beasts.empty());
    Player::player->setPartySlot(0, beasts.front()->getIndex(), OccPreBattleDialog::kChallengeParty);
    const double fuel = Player::player->getChallengeFuel();

    const auto [cell, middle] = visiblePlanet();
    ASSERT_TRUE(cell);
    tap(middle);
    runUntil([] { return DialogManager::getDialogByType<ChallengePlanetInfoDialog>() != nullptr; });
    tap(*DialogManager::getDialogByType<ChallengePlanetInfoDialog>(), ChallengePlanetInfoDialog::kBattleButton);
    runUntil([] { return DialogManager::getDialogByType<SpaceshipDialog>() != nullptr; });
    tap(*DialogManager::getDialogByType<SpaceshipDialog>(), "ConfirmButtonMC");
    runUntil([] { return DialogManager::getDialogByType<OccPreBattleDialog>() != nullptr; });
    const auto preBattle = DialogManager::getDialogByType<OccPreBattleDialog>();
    EXPECT_EQ(preBattle->planet(), cell->m_ChallengePlanet);
    savePicture("challenge-pre-battle");

    // Cancelling goes back to the party, and from there the attack goes on.
    tap(*preBattle, OccPreBattleDialog::kCancelButton);
    runUntil([] { return DialogManager::getDialogByType<SpaceshipDialog>() != nullptr; });
    tap(*DialogManager::getDialogByType<SpaceshipDialog>(), "ConfirmButtonMC");
    runUntil([] { return DialogManager::getDialogByType<OccPreBattleDialog>() != nullptr; });
    tap(*DialogManager::getDialogByType<OccPreBattleDialog>(), OccPreBattleDialog::kStartButton);
    runUntil([] { return Game::gameMode() == GameMode::GAME_MODE_BATTLE; });
    EXPECT_DOUBLE_EQ(Player::player->getChallengeFuel(), fuel - 1);
    EXPECT_FALSE(view()) << "the map gives way to the battle";
    int open = 0;
    onServer([&](server::Context& context) {
        open = context.db
                   .value("SELECT COUNT(*) FROM alliance_challenge_attacks WHERE open = 1 AND planet_id = ?",
                          cell->m_ChallengePlanet->getId())
                   .asInt();
    });
    EXPECT_EQ(open, 1) << "the server agreed to the battle before it began";
    // The battle's own registration belongs to the raids' part of the server, which may not answer it yet.
    std::vector<std::string> problems = takeProblems();
    std::erase_if(problems, [](const std::string& problem) {
        return problem.find("initBattle was refused: unknown transaction") != std::string::npos;
    });
    EXPECT_THAT(problems, testing::IsEmpty());
}

}  // namespace
}  // namespace driftkin::test
