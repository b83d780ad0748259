// The challenge map in the whole game: a member of a paired alliance opens it, scrolls it, taps a planet, fights for
// it and comes back to it.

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
#include "game/hud/dialog/arena/EndModeBattleDialogs.h"
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/hud/dialog/options/ConfirmationDialogExitAndroid.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/dialog/social/ChatScrollCollection.h"
#include "game/hud/dialog/social/ChatScrollItem.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "platform/display/Events.h"
#include "server/core/Call.h"
#include "support/game/Alliances.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

class ChallengeJourney : public Journey {
protected:
    static constexpr int kStolenPlanet = 2;
    static constexpr int kChallengeBattle = 3;

    /// An alliance founded by `founder` that seven more players join, through the alliances' own transactions.
    std::vector<std::int64_t> found(std::int64_t founder, const std::string& name) {
        return alliances::foundWithMembers(*this, founder, name, 7, {.description = "", .iconId = 1}).members;
    }

    /// The player's alliance and another, both registered, and the event begun.
    void enterChallenge() {
        const std::int64_t me = Player::player->playerID;
        found(me, "Comets");
        m_Rivals = found(addPlayer("Dust"), "Dust");
        challenge::openEvent(*this, 60, 24 * challenge::kHour);
        callAs(me, "registerForChallenge");
        callAs(m_Rivals[0], "registerForChallenge");
        challenge::jump(61);
        AllianceManager::refreshPlayerAlliance();
        runUntil(&AllianceManager::isInAllianceChallenge);
        readNotices();
    }

    /// The map as the homeworld opens it, once it stands ready.
    void openMap() {
        AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, true);
        runUntil(&ChallengeJourney::mapReady);
    }

    /// A member of a paired alliance in the running challenge, on its map, with the map's notices read.
    void startOnTheMap() {
        start(Save::afterTutorial());
        enterChallenge();
        openMap();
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
    // And one that the player held until the other side took it.
    const std::int64_t me = Player::player->playerID;
    callAs(me, "startChallengeBattle", {kStolenPlanet, 0});
    callAs(me, "reportChallengeBattleResult", {kStolenPlanet, 1, ValueList{1, -1, -1, -1, -1, -1}, 2, 0, 5301, 4});
    callAs(m_Rivals[1], "startChallengeBattle", {kStolenPlanet, me});
    const Value theftBattle =
        callAs(m_Rivals[1], "initBattle",
               {ValueMap{{"attackerId", m_Rivals[1]}, {"defenderId", me}, {"battleType", kChallengeBattle}}})[1];
    callAs(m_Rivals[1], "finalizeBattle",
           {ValueMap{{"battleId", theftBattle}, {"starRating", 7}, {"lunarStolen", 0}, {"recordString", "kept"}}});
    callAs(m_Rivals[1], "planetStolen", {me, "Ashfall"});
    callAs(m_Rivals[1], "reportChallengeBattleResult",
           {kStolenPlanet, 1, ValueList{0, -1, -1, -1, -1, -1}, 2, 0, 5301, theftBattle});
    openMap();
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
    ChatWindow& chat = hud->child<ChatWindow>(ChatWindow::kSymbol);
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

    // The alliance's chat slides in over the map, which then takes no touches, and tells of the planet that the
    // rivals took; its link brings the planet's pop-up.
    tap(*hud, ChallengeHud::kChatButton);
    runFor(1000);
    EXPECT_TRUE(hud->chatShown());
    EXPECT_FALSE(map->isEnabled());
    const Ref<AllianceChatPanel> panel = chat.allianceChatPanel();
    ASSERT_TRUE(panel);
    runUntil([&] {
        for (const auto& message : panel->list().shownMessages())
            if (message->getChallengePlanetId() == kStolenPlanet) return true;
        return false;
    });
    runFor(500);
    savePicture("challenge-chat-theft");
    Ref<ChatScrollItem> theft;
    for (const auto& message : panel->list().shownMessages()) {
        if (message->getChallengePlanetId() != kStolenPlanet) continue;
        theft = panel->list().getChildElementByDisplay<ChatScrollItem>(*panel->list().rowOf(message->m_Id));
    }
    ASSERT_TRUE(theft);
    tap(*theft, ChatScrollItem::kPlanetLink);
    runUntil([] { return DialogManager::getDialogByType<ChallengePlanetInfoDialog>() != nullptr; });
    EXPECT_EQ(DialogManager::getDialogByType<ChallengePlanetInfoDialog>()->planet()->getId(), kStolenPlanet);
    EXPECT_FALSE(hud->chatShown()) << "the chat made way";
    // The battle that took it is kept: the player, who lost it, may watch it and share it.
    for (const char* button : {ChallengePlanetInfoDialog::kReplayButton, ChallengePlanetInfoDialog::kShareButton})
        EXPECT_TRUE(
            DialogManager::getDialogByType<ChallengePlanetInfoDialog>()->child<ButtonElement>(button).m_ButtonEnabled)
            << button;
    savePicture("challenge-chat-planet");
    tap(*DialogManager::getDialogByType<ChallengePlanetInfoDialog>(), ChallengePlanetInfoDialog::kCancelButton);
    runFor(1000);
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

TEST_F(ChallengeJourney, AStartThatTheGameCannotFightLeavesThePlayerOnTheMap) {
    startOnTheMap();
    const double fuel = Player::player->getChallengeFuel();
    const auto [cell, middle] = visiblePlanet();
    ASSERT_TRUE(cell);

    // The server agrees, but the challenge party is empty, so the game cannot start the battle.
    AllianceManager::onStartChallengeBattleComplete(*cell->m_ChallengePlanet,
                                                    listOf(ValueMap(), ValueMap{{"success", true}}));
    runFor(1000);
    EXPECT_EQ(Game::gameMode(), GameMode::GAME_MODE_CHALLENGE_MAP);
    EXPECT_TRUE(DialogManager::getDialogByType<ChallengeHud>()) << "the map's HUD is back";
    ASSERT_TRUE(view()) << "and so is the map";
    EXPECT_TRUE(view()->isEnabled());
    EXPECT_DOUBLE_EQ(Player::player->getChallengeFuel(), fuel);
    takeProblems();
}

TEST_F(ChallengeJourney, AnAttackGoesFromThePlanetThroughThePartyAndThePreBattleDialogIntoTheBattle) {
    startOnTheMap();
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
    savePicture("challenge-battle");

    // Standing still loses; the end of the battle reports it and leads back to the map.
    Game::getInstance()->setBattleStyle(Player::kBattleStyleNormal);
    for (int minute = 0; minute < 5 && Game::gameMode() == GameMode::GAME_MODE_BATTLE; ++minute) runFor(60 * 1000);
    runUntil([] { return DialogManager::getDialogByType<EndAllianceChallengeBattleDialog>() != nullptr; });
    const auto end = DialogManager::getDialogByType<EndAllianceChallengeBattleDialog>();
    for (int notice = 0; notice < 5 && !DialogManager::isActive(*end); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    savePicture("challenge-battle-end");
    tap(*end, "DoneButtonMC");
    runUntil(&ChallengeJourney::mapReady);
    EXPECT_TRUE(DialogManager::getDialogByType<ChallengeHud>());
    Value attack, battle;
    onServer([&](server::Context& context) {
        attack = context.db.row(
            "SELECT open, attack_count FROM alliance_challenge_attacks JOIN "
            "alliance_challenge_players USING (challenge_id, player_id) WHERE planet_id = ?",
            cell->m_ChallengePlanet->getId());
        battle = context.db.row("SELECT battle_type, finalized FROM raid_battles WHERE attacker_id = ?",
                                Player::player->playerID);
    });
    EXPECT_EQ(attack["open"].asInt(), 0) << "the result reached the server";
    EXPECT_EQ(attack["attack_count"].asInt(), 1);
    EXPECT_EQ(battle["battle_type"].asInt(), 3);
    EXPECT_EQ(battle["finalized"].asInt(), 1) << "the battle and its replay are kept";
    EXPECT_THAT(takeProblems(), testing::IsEmpty());
}

// The server counts a challenge battle's time on its own clock, so the quit question does not hold it: Escape in the
// battle asks, the battle goes on behind the question to its end and its result reaches the server, and the question
// waits for its answer; after a no the results show.
TEST_F(ChallengeJourney, ABattleThatTheQuitQuestionComesDuringRunsOnBehindItAndItsResultReachesTheServer) {
    startOnTheMap();
    const std::vector<Ref<Pet>> beasts = AllianceManager::getAvailableChallengePets();
    ASSERT_FALSE(beasts.empty());
    Player::player->setPartySlot(0, beasts.front()->getIndex(), OccPreBattleDialog::kChallengeParty);
    const auto [cell, middle] = visiblePlanet();
    ASSERT_TRUE(cell);
    tap(middle);
    runUntil([] { return DialogManager::getDialogByType<ChallengePlanetInfoDialog>() != nullptr; });
    tap(*DialogManager::getDialogByType<ChallengePlanetInfoDialog>(), ChallengePlanetInfoDialog::kBattleButton);
    runUntil([] { return DialogManager::getDialogByType<SpaceshipDialog>() != nullptr; });
    tap(*DialogManager::getDialogByType<SpaceshipDialog>(), "ConfirmButtonMC");
    runUntil([] { return DialogManager::getDialogByType<OccPreBattleDialog>() != nullptr; });
    tap(*DialogManager::getDialogByType<OccPreBattleDialog>(), OccPreBattleDialog::kStartButton);
    runUntil([] { return Game::gameMode() == GameMode::GAME_MODE_BATTLE; });
    const int planet = cell->m_ChallengePlanet->getId();
    const auto attackOpen = [this, planet] {
        int open = 0;
        onServer([&](server::Context& context) {
            open =
                context.db
                    .value("SELECT COUNT(*) FROM alliance_challenge_attacks WHERE open = 1 AND planet_id = ?", planet)
                    .asInt();
        });
        return open == 1;
    };
    ASSERT_TRUE(attackOpen());

    // Standing still loses, whether the question stands or not.
    Game::getInstance()->setBattleStyle(Player::kBattleStyleNormal);
    pressEscape();
    const auto question = refCast<ConfirmationDialogExitAndroid>(DialogManager::getActive());
    ASSERT_TRUE(question) << "Escape asks";
    for (int minute = 0; minute < 5 && Game::gameMode() == GameMode::GAME_MODE_BATTLE; ++minute) runFor(60 * 1000);
    EXPECT_NE(Game::gameMode(), GameMode::GAME_MODE_BATTLE) << "the battle stood still behind the question";
    EXPECT_TRUE(DialogManager::isActive(*question)) << "the question still waits for its answer";
    settle();
    EXPECT_FALSE(attackOpen()) << "the result did not reach the server behind the question";
    savePicture("challenge-quit-question-after-the-battle");

    pressEscape();
    EXPECT_FALSE(DialogManager::getDialogByType<ConfirmationDialogExitAndroid>()) << "Escape again is a no";
    runUntil([] { return DialogManager::getDialogByType<EndAllianceChallengeBattleDialog>() != nullptr; });
    EXPECT_THAT(takeProblems(), testing::IsEmpty());
}

}  // namespace
}  // namespace driftkin::test
