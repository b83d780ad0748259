// A raid as a player makes it: from the campaign map's raid button to a search that finds one of the server's own
// players, the battle, and the battle log.

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/view/BattleView.h"
#include "game/battle/view/ViewEntity.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/BattleAttackRecord.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/options/ConfirmationDialogExitAndroid.h"
#include "game/hud/dialog/raids/InboxDialog.h"
#include "game/hud/dialog/raids/PvpPreBattleDialog.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/scene/Stage.h"
#include "server/core/Database.h"
#include "server/saves/SaveStore.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/RaidSteps.h"
#include "wire/Medals.h"

namespace driftkin::test {
namespace {

class RaidJourney : public RaidJourneyBase {
protected:
    static std::string textOf(const std::string& name) { return raidScreen()->child<HudText>(name).textField().text(); }

    /// A figure of the raid screen, without its thousands separators.
    static int amountOn(const std::string& name) {
        std::string digits = textOf(name);
        std::erase(digits, ',');
        return std::stoi(digits);
    }

    /// The last of the server's own players, which raided the player `secondsAgo` and took lunar; gives its id. The
    /// player is the one playing unless another is named.
    std::int64_t raidedByAResident(std::int64_t secondsAgo, std::int64_t me = 0) {
        if (me == 0) me = Player::player->playerID;
        std::int64_t raider = 0;
        onServer([&](server::Context& context) {
            raider = context.db.value("SELECT player_id FROM residents ORDER BY player_id DESC").asInt64();
            context.db.run(
                "INSERT INTO raid_battles (battle_type, attacker_id, defender_id, attacker_medals, "
                "defender_medals, battle_time, star_rating, lunar_stolen, finalized) "
                "VALUES (1, ?, ?, 650, 0, ?, 1, 700, 1)",
                raider, me, context.now - secondsAgo);
        });
        return raider;
    }

    /// Kills the game of a player with these medals in the middle of a raid, starts it again, and follows what the
    /// player is told of the raid. The server's own players have `theirMedals` when it is given. A revenge answers a
    /// raid of one of the server's own players, where a raid starts from a search.
    void killARaidAndStartAgain(int medals, std::optional<int> theirMedals = std::nullopt, bool revenge = false);

    /// Leaves the end of the player's first raid once it is won: the egg that the raid won asks where it goes, and the
    /// player sends such questions away. Returns once the server has settled the raid.
    void closeTheVictory(EndBattleDialog& end) {
        tap(end, "DoneButtonMC");
        for (int notice = 0; notice < 5 && Game::gameMode() == GAME_MODE_END_OF_BATTLE; ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(500);
        }
        runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });
        runUntil([this] { return battlesOfThePlayer()[0]["finalized"].asInt() == 1; });
    }

    Value battlesOfThePlayer() {
        Value rows;
        const std::int64_t id = Player::player->playerID;
        onServer([&](server::Context& context) {
            rows = context.db.rows("SELECT * FROM raid_battles WHERE attacker_id = ? ORDER BY id", id);
        });
        return rows;
    }
};

TEST_F(RaidJourney, ARaidOnOneOfTheServersOwnPlayersIsFoundFoughtAndKept) {
    start(Save::afterTutorial());
    growUp();
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen()) << "the raid screen opens from the map";
    savePicture("raid-idle");
    tap("searchButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    const Ref<Player> enemy = raidScreen()->enemy();
    EXPECT_FALSE(enemy->getPlayerName().empty());
    EXPECT_EQ(textOf("enemyName"), enemy->getPlayerName());
    ASSERT_EQ(Player::player->getMedals(), 0);
    ASSERT_LT(PvpManager::getRankChange(0, enemy->getMedals(), false), 0);
    EXPECT_EQ(textOf("loseMedals"), "0") << "a loss takes no more medals than the player has";
    EXPECT_EQ(textOf("gainMedals"), std::to_string(PvpManager::getRankChange(0, enemy->getMedals(), true)));
    savePicture("raid-found");

    const double fuel = Player::player->getFuel();
    tap("battleButton");
    runUntil([] { return Game::getInstance()->m_Battle != nullptr; });
    EXPECT_LT(Player::player->getFuel(), fuel) << "the search and the battle took their fuel";
    runUntil([this] { return battlesOfThePlayer().size() == 1; });
    const Value registered = battlesOfThePlayer();
    EXPECT_EQ(registered[0]["defender_id"].asInt64(), enemy->playerID);
    EXPECT_EQ(registered[0]["battle_type"].asInt(), 1);

    // Sending nobody to attack loses the raid, which the server then holds as settled, with its replay.
    Game::getInstance()->setBattleStyle(Player::kBattleStyleNormal);
    runFor(3000);
    savePicture("raid-battle");
    runFrames([] { return Game::gameMode() != GAME_MODE_BATTLE; });
    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    runUntil([this] { return battlesOfThePlayer()[0]["finalized"].asInt() == 1; });
    const Value settled = battlesOfThePlayer()[0];
    EXPECT_EQ(settled["star_rating"].asInt(), 0);
    EXPECT_FALSE(settled["record"].asText().empty()) << "the replay is kept";
    const auto end = DialogManager::getDialogByType<EndBattleDialog>();
    for (int notice = 0; notice < 5 && !DialogManager::isActive(*end); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    savePicture("raid-defeat");
    tap(*end, "DoneButtonMC");
    runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });

    // The player's own raids are in the battle log's attack tab, with the replay offered.
    HudCreationManager::inboxDialog({}, InboxDialog::kInboxStateOffense);
    runUntil([] {
        const auto inbox = DialogManager::getDialogByType<InboxDialog>();
        return inbox && inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    });
    runFor(1000);
    savePicture("raid-log");
    const auto row =
        DialogManager::getDialogByType<InboxDialog>()->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    EXPECT_TRUE(row->child<ButtonElement>("replayButton").getDisplay()->visible());
}

// The bonus that a won raid pays on top of the lunar taken, worked out here from the tuning row: the enemy's power
// times the factor times the ratio of the powers to the exponent, kept between the least share of the enemy's power
// and the enemy's power.
int powerBonus(double own, double enemy) {
    const auto tuning = [](int column) { return Macro::getVal("pvpLunarBonusFromPower", 0, column); };
    const double bonus = std::trunc(enemy * tuning(0) * std::pow(enemy / own, tuning(1)));
    return static_cast<int>(std::trunc(std::min(std::max(bonus, enemy * tuning(2)), enemy)));
}

TEST_F(RaidJourney, AWonRaidShowsTheLunarTakenWithItsBonusAndTheBattleLogTheSameSum) {
    start(Save::afterTutorial());
    growUp();
    takeAStrongParty();
    Player& player = *Player::player;
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    // The opponents' habitats were just harvested, and fill again while the player reads the screen.
    onServer([](server::Context& context) {
        for (const Value& resident : context.db.rows("SELECT player_id FROM residents")) {
            const std::int64_t id = resident["player_id"].asInt64();
            for (const auto& [building, data] : context.saves.elements(id, "buildingTable")) {
                for (const auto& [job, farm] : context.saves.elements(id, building + "/appointmentDatas")) {
                    context.saves.setFields(id, job, ValueMap{{"startTime", static_cast<double>(context.now)}});
                }
            }
        }
    });
    tap("searchButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    const int bonus = powerBonus(player.getPartyPower(), raidScreen()->enemy()->getPartyPower());
    runFor(500);
    const int atStake = amountOn("gainLunar");
    runFor(25000);
    tap("battleButton");
    runUntil([] { return Game::getInstance()->m_Battle != nullptr; });
    Game::getInstance()->setBattleStyle(Player::kBattleStyleAuto);
    runFrames([] { return Game::gameMode() != GAME_MODE_BATTLE; });
    const Ref<Battle> battle = Game::getInstance()->m_Battle;
    ASSERT_TRUE(battle->isVictory());
    const int taken = battle->getLunarJacked(Battle::kSideEnemy);
    ASSERT_DOUBLE_EQ(battle->getLunarJackPercent(Battle::kSideEnemy), 1.0) << "the raid took all there was";
    EXPECT_EQ(taken, atStake) << "the battle holds the lunar that the raid screen put at stake";

    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    const auto end = DialogManager::getDialogByType<EndBattleDialog>();
    for (int notice = 0; notice < 5 && !DialogManager::isActive(*end); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    runFor(4000);  // the stars light and the figures count up to their end
    savePicture("raid-victory");
    const std::string victory = end->child<HudText>("lunarThatGotJacked").textField().text();
    const std::string captured = end->child<HudText>("lunarCaptured").textField().text();
    EXPECT_FALSE(end->child<HudText>("lunarLost").getDisplay()->visible()) << "the storage took it all";
    EXPECT_NEAR(end->child<HudText>("xpGained").getDisplay()->getBounds(nullptr).y,
                end->child<HudText>("lunarLost").getDisplay()->getBounds(nullptr).y, 1)
        << "the experience total moves up into the room of the hidden line, so no gap stands between the totals";
    closeTheVictory(*end);

    HudCreationManager::inboxDialog({}, InboxDialog::kInboxStateOffense);
    runUntil([] {
        const auto inbox = DialogManager::getDialogByType<InboxDialog>();
        return inbox && inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    });
    runFor(1000);
    savePicture("raid-victory-log");
    const auto row =
        DialogManager::getDialogByType<InboxDialog>()->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    const std::string logged = row->child<HudText>("lunarStolen").textField().text();

    ASSERT_GT(taken, 0) << "the raid took lunar";
    ASSERT_GT(bonus, 0);
    EXPECT_EQ(victory, Utils::numberWithCommas(taken + bonus)) << "the victory screen adds the bonus for the power";
    EXPECT_EQ(logged, victory) << "the log shows the lunar that the victory showed";
    EXPECT_THAT(captured, testing::StartsWith(Utils::numberWithCommas(taken) + " ("))
        << "it names what was taken from the defender";
    EXPECT_THAT(captured, testing::HasSubstr("+ " + Utils::numberWithCommas(bonus))) << "beside the bonus";
}

// What a won raid took from one of the server's own players is missing from the raid screen's figure when that player
// comes round again in the searches: the habitats hold what the raid left them and what their beasts made since.
TEST_F(RaidJourney, AResidentRaidedAndWonAgainstShowsLessLunarToTakeWhenItComesRoundAgain) {
    start(Save::afterTutorial());
    growUp();
    takeAStrongParty();
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    tap("searchButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    const std::int64_t raided = raidScreen()->enemy()->playerID;
    runFor(500);
    const int before = amountOn("gainLunar");
    const int held = raidScreen()->enemy()->getHabitatLunar();
    const int perHour = raidScreen()->enemy()->getHabitatEarnRate();
    const std::int64_t shownAt = Clock::millis();
    tap("battleButton");
    runUntil([] { return Game::getInstance()->m_Battle != nullptr; });
    Game::getInstance()->setBattleStyle(Player::kBattleStyleAuto);
    runFrames([] { return Game::gameMode() != GAME_MODE_BATTLE; });
    ASSERT_TRUE(Game::getInstance()->m_Battle->isVictory());
    const int taken = Game::getInstance()->m_Battle->getLunarJacked(Battle::kSideEnemy);
    ASSERT_GT(taken, 0);
    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    const auto end = DialogManager::getDialogByType<EndBattleDialog>();
    for (int notice = 0; notice < 5 && !DialogManager::isActive(*end); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    closeTheVictory(*end);

    // The raid screen stands again once the battle is over.
    runFor(2000);
    if (!raidScreen()) tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    std::int64_t last = 0;
    for (int search = 0; search < 12 && last != raided; ++search) {
        Player::player->adjustGameVar(Player::GAME_VAR_FUEL, 10, "test");
        tap("searchButton");
        runUntil([last] { return raidScreen() && raidScreen()->enemy() && raidScreen()->enemy()->playerID != last; });
        last = raidScreen()->enemy()->playerID;
    }
    ASSERT_EQ(last, raided) << "the raided player came round again";
    runFor(500);
    // The screen holds the habitats as the raid left them: what they held less what it took from them, with no more
    // than their beasts have made since. The game sets a habitat's jobs back by whole seconds, which may leave it a
    // lunar or two short.
    constexpr int kRoundingLunar = 2;
    constexpr double kMillisPerHour = 60 * 60 * 1000;
    const int fromHabitats = std::min(taken, held);
    const double madeSince = perHour * static_cast<double>(Clock::millis() - shownAt) / kMillisPerHour;
    const int heldNow = raidScreen()->enemy()->getHabitatLunar();
    EXPECT_GE(heldNow, held - fromHabitats - kRoundingLunar) << "the raid took " << fromHabitats << " of " << held;
    EXPECT_LE(heldNow, held - fromHabitats + madeSince + kRoundingLunar)
        << "the raid took " << fromHabitats << " of " << held << "; the beasts made " << madeSince << " since";
    EXPECT_LT(amountOn("gainLunar"), before) << "the raid took " << taken << " of " << before;
}

// The server counts a raid's time on its own clock and takes its attacker's report only until the defender's side may
// settle it: a raid that the quit question held past that could show a win that the server had settled as a defence.
// Behind the question a raid goes on to its end and is reported as it ends; the question still waits for its answer.
TEST_F(RaidJourney, ARaidWonAsTheQuitQuestionComesIsBankedAsTheWinThatItShowsHoweverLongTheQuestionStands) {
    start(Save::afterTutorial());
    growUp();
    takeAStrongParty();
    const int medals = Player::player->getMedals();
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    tap("searchButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    tap("battleButton");
    runUntil([] { return Game::getInstance()->m_Battle != nullptr; });
    Game::getInstance()->setBattleStyle(Player::kBattleStyleAuto);
    const Ref<Battle> battle = Game::getInstance()->m_Battle;
    runFrames([&battle] { return battle->isVictory(); });

    // The last enemy has fallen, and the player asks to leave before the results come.
    pressEscape();
    const auto question = refCast<ConfirmationDialogExitAndroid>(DialogManager::getActive());
    ASSERT_TRUE(question) << "Escape asks";
    runFor(5000);
    ASSERT_EQ(battlesOfThePlayer().size(), 1U);
    EXPECT_EQ(battlesOfThePlayer()[0]["finalized"].asInt(), 1) << "the raid is reported behind the question";
    EXPECT_TRUE(DialogManager::isActive(*question)) << "the question still waits for its answer";
    savePicture("raid-quit-question-after-the-win");

    // The player thinks it over for six minutes, the mouse on the question; meanwhile the defender's side may settle
    // a raid that its attacker has not reported, as another player's look at a battle log does.
    const Point onTheQuestion = journey::centreOf(*question->getDisplay());
    for (int minute = 0; minute < 6; ++minute) {
        Application::current().pointerMove(onTheQuestion);
        runFor(60'000);
    }
    callAs(addPlayer("Onlooker"), "getBattleLog");
    pressEscape();
    ASSERT_FALSE(DialogManager::getDialogByType<ConfirmationDialogExitAndroid>()) << "Escape again is a no";
    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    ASSERT_TRUE(battle->isVictory());
    const int taken = battle->getLunarJacked(Battle::kSideEnemy);
    const Value banked = battlesOfThePlayer()[0];
    EXPECT_EQ(banked["star_rating"].asInt(), static_cast<int>(battle->getStarRating())) << "the win shown is banked";
    EXPECT_EQ(banked["lunar_stolen"].asInt(), taken);

    // The next start agrees with the server's log.
    const int won = Player::player->getMedals() - medals;
    EXPECT_GT(won, 0) << "the victory screen's medals";
    dismissDialogs();
    restart();
    EXPECT_EQ(Player::player->getMedals(), medals + won);
    EXPECT_EQ(medals::battleDelta(banked["attacker_medals"].asInt(), banked["defender_medals"].asInt(),
                                  banked["star_rating"].asUint(), true),
              won)
        << "the attack log's medals are those that the player got";
}

TEST_F(RaidJourney, ARaidWonWithAlmostFullStorageKeepsTheCapAndSaysHowMuchLunarWasLost) {
    start(Save::afterTutorial());
    growUp();
    takeAStrongParty();
    Player& player = *Player::player;
    constexpr int kRoom = 10;
    const int cap = player.getMaxCurrency();
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    tap("searchButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    const int bonus = powerBonus(player.getPartyPower(), raidScreen()->enemy()->getPartyPower());
    tap("battleButton");
    runUntil([] { return Game::getInstance()->m_Battle != nullptr; });
    // The search and the battle have been paid for; the storage now has room for a few lunar only.
    player.setCurrency(cap - kRoom);
    Game::getInstance()->setBattleStyle(Player::kBattleStyleAuto);
    runFrames([] { return Game::gameMode() != GAME_MODE_BATTLE; });
    const Ref<Battle> battle = Game::getInstance()->m_Battle;
    ASSERT_TRUE(battle->isVictory());
    const int taken = battle->getLunarJacked(Battle::kSideEnemy);
    ASSERT_GT(taken + bonus, kRoom) << "the raid brought more than the room left";

    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    EXPECT_EQ(player.currency(), cap) << "what did not fit is not stored";
    const auto notices = lunarLostNotices();
    ASSERT_EQ(notices.size(), 1U) << "one notice for all that the raid brought";
    // The notice names what the raid brought, as the results show it, and what of it fit.
    EXPECT_EQ(notices[0]->infoText(),
              LocalizationManager::msg("reward_lunar_over_cap_part_info",
                                       {Utils::numberWithCommas(taken + bonus - kRoom),
                                        Utils::numberWithCommas(taken + bonus), Utils::numberWithCommas(kRoom)}));
    runUntil([&] { return DialogManager::isActive(*notices[0]); });
    runFor(1000);
    savePicture("raid-victory-storage-full");
    const auto end = DialogManager::getDialogByType<EndBattleDialog>();
    for (int notice = 0; notice < 5 && !DialogManager::isActive(*end); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    runFor(4000);
    // The results count what the raid took and paid, and say under it what of it was lost, as the notice did.
    savePicture("raid-victory-storage-full-results");
    EXPECT_EQ(end->child<HudText>("lunarThatGotJacked").textField().text(), Utils::numberWithCommas(taken + bonus));
    const auto& lost = end->child<HudText>("lunarLost");
    EXPECT_TRUE(lost.getDisplay()->visible());
    EXPECT_EQ(lost.textField().text(),
              LocalizationManager::msgForCount("battle_lunar_lost", taken + bonus - kRoom,
                                               {Utils::numberWithCommas(taken + bonus - kRoom)}));
    EXPECT_EQ(player.currency(), cap);
}

// A win whose lunar the storage cannot take whole is told of on the raid screen, while the player may still leave the
// opponent and spend first; the screen follows the balance as it changes.
TEST_F(RaidJourney, TheRaidScreenSaysBeforeTheFightHowMuchOfAWinsLunarTheStorageHasRoomFor) {
    start(Save::afterTutorial());
    growUp();
    Player& player = *Player::player;
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    tap("searchButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    const int win = powerBonus(player.getPartyPower(), raidScreen()->enemy()->getPartyPower()) + amountOn("gainLunar");
    ASSERT_GT(win, 1);
    const int cap = player.getMaxCurrency();
    const auto& words = raidScreen()->child<HudText>("lunarRoom");
    const struct {
        int room;
        std::string said;
    } cases[] = {
        {0, LocalizationManager::msg("pvp_lunar_full")},
        {win - 1, LocalizationManager::msgForCount("pvp_lunar_room", win - 1, {Utils::numberWithCommas(win - 1)})},
        {win, ""},
    };
    for (const auto& [room, said] : cases) {
        SCOPED_TRACE(room);
        player.setCurrency(cap - room);
        runFor(1500);
        EXPECT_EQ(words.getDisplay()->visible(), !said.empty());
        if (!said.empty()) EXPECT_EQ(words.textField().text(), said);
        if (room == 0) savePicture("raid-screen-storage-full");
    }
}

/// The notice that the next start gives of a raid whose game closed during the battle, if one is up.
Ref<InfoDialog> unfinishedRaidNotice() {
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        const auto notice = refCast<InfoDialog>(dialog);
        if (notice && !notice->isClosed() && notice->infoTitle() == LocalizationManager::msg("raid_unfinished_title"))
            return notice;
    }
    return nullptr;
}

// The game is killed in the middle of a raid on one of the server's own players. At the next start the player learns
// that the raid counted as lost and what it cost, also when it cost nothing, and the attack log shows it settled at
// once: the parties that met and why there is nothing to replay.
void RaidJourney::killARaidAndStartAgain(int medals, std::optional<int> theirMedals, bool revenge) {
    Save::afterTutorial().prepare(*this);
    std::int64_t me = 0;
    onServer([&](server::Context& context) {
        me = context.db
                 .value("SELECT id FROM players WHERE id NOT IN (SELECT player_id FROM residents) ORDER BY id DESC")
                 .asInt64();
        context.saves.setFields(me, {}, ValueMap{{"level", kRaidLevel}, {"medals", medals}});
        context.players.setName(me, "Wren");
        if (!theirMedals) return;
        for (const Value& resident : context.db.rows("SELECT player_id FROM residents"))
            context.saves.setFields(resident["player_id"].asInt64(), {}, ValueMap{{"medals", *theirMedals}});
    });
    ASSERT_GT(me, 0);
    if (revenge) raidedByAResident(60, me);
    const std::string left = playEarlierStart([this, revenge] {
        start();
        if (revenge) {
            HudCreationManager::inboxDialog({}, InboxDialog::kInboxStateDefense);
            runUntil([] {
                const auto inbox = DialogManager::getDialogByType<InboxDialog>();
                return inbox && inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
            });
            runFor(500);
            tap(*DialogManager::getDialogByType<InboxDialog>()->findChild<BattleAttackRecord>(
                    BattleAttackRecord::kSymbol),
                "revengeButton");
        } else {
            tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
            tap("searchButton");
        }
        runUntil([] { return raidScreen() && raidScreen()->enemy(); });
        const int risk =
            PvpManager::getRankChange(Player::player->getMedals(), raidScreen()->enemy()->getMedals(), false);
        tap("battleButton");
        runUntil([] { return Game::getInstance()->m_BattleId > 0; });
        Game::getInstance()->setBattleStyle(Player::kBattleStyleNormal);
        // What the game holds goes up meanwhile; then it is killed, the battle still running.
        runFor(journey::kUploadMillis);
        if (!Game::getInstance()->m_Battle) throw std::runtime_error("the raid ended before the game was killed");
        return std::to_string(risk);
    });
    ASSERT_FALSE(left.empty());
    const int risk = std::stoi(left);
    if (theirMedals) {
        ASSERT_EQ(risk, 0) << "a loss to one so far above costs nothing";
    } else if (!revenge) {
        ASSERT_LT(risk, 0);
    }
    onServer([](server::Context& context) { context.db.run("DELETE FROM raid_views"); });

    // The next start, at once.
    runUntil(&Journey::playing);
    runFor(2000);
    EXPECT_EQ(Player::player->getMedals(), medals + risk) << "the raid counted as lost";
    runUntil([] { return unfinishedRaidNotice() != nullptr; });
    const Ref<InfoDialog> notice = unfinishedRaidNotice();
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("raid_unfinished_info", {std::to_string(-risk)}));
    for (int front = 0; front < 8 && !DialogManager::isActive(*notice); ++front) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    ASSERT_TRUE(DialogManager::isActive(*notice));
    savePicture(fmt::format("raid-unfinished-notice-{}{}", medals, revenge ? "-revenge" : ""));
    dismissDialogs();

    const auto openAttackLog = [] {
        HudCreationManager::inboxDialog({}, InboxDialog::kInboxStateOffense);
        runUntil([] {
            const auto inbox = DialogManager::getDialogByType<InboxDialog>();
            return inbox && inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
        });
        runFor(1000);
        return DialogManager::getDialogByType<InboxDialog>()->findChild<BattleAttackRecord>(
            BattleAttackRecord::kSymbol);
    };
    const auto waitsForAReplay = [](BattleAttackRecord& row) {
        const auto note = Utils::getChildByName(row.getDisplay(), "noReplayText");
        return note && note->visible();
    };
    // The game that fought it is gone, so the row is settled at once, as the notice said, with no wait for a report.
    const auto row = openAttackLog();
    savePicture(fmt::format("raid-unfinished-log-{}{}", medals, revenge ? "-revenge" : ""));
    EXPECT_FALSE(waitsForAReplay(*row));
    EXPECT_EQ(row->child<HudText>("winText").textField().text(),
              LocalizationManager::msg("battle_record_defense_lost"));
    EXPECT_TRUE(row->child<HudText>("replayNote").getDisplay()->visible());
    EXPECT_EQ(row->child<HudText>("replayNote").textField().text(),
              LocalizationManager::msg("battle_log_not_finished"));
    EXPECT_FALSE(row->child<ButtonElement>("replayButton").m_ButtonEnabled);
    bool partyShown = false;
    for (int slot = 0; slot < 6; ++slot)
        partyShown = partyShown || row->getObject<Monster>(fmt::format("pet{}.pet", slot));
    EXPECT_TRUE(partyShown) << "the defender's party, as it stood";
}

TEST_F(RaidJourney, ARaidKilledDuringItsBattleIsToldOfAtTheNextStartAndLogsThePartiesThatMet) {
    killARaidAndStartAgain(100);
}

TEST_F(RaidJourney, ARaidKilledDuringItsBattleWhoseLossCostsNoMedalsIsStillToldOfAtTheNextStart) {
    killARaidAndStartAgain(0, 1000);
}

TEST_F(RaidJourney, ARevengeKilledDuringItsBattleIsToldOfAtTheNextStartAndLogsThePartiesThatMet) {
    killARaidAndStartAgain(100, std::nullopt, true);
}

TEST_F(RaidJourney, AnOpponentIsLetGoAfterThirtySecondsAndTheNextSearchFindsSomebodyElse) {
    start(Save::afterTutorial());
    growUp();
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    tap("searchButton");
    // The local server may have answered within the tap's own frames.
    if (!raidScreen()->enemy()) {
        EXPECT_TRUE(raidScreen()->isSearching());
        EXPECT_FALSE(raidScreen()->child<ButtonElement>("searchButton").m_ButtonEnabled) << "while it searches";
        savePicture("raid-searching");
    }
    const auto shown = [](const char* name) { return raidScreen()->child<HudText>(name).getDisplay()->visible(); };
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    const std::int64_t first = raidScreen()->enemy()->playerID;
    const std::string firstName = raidScreen()->enemy()->getPlayerName();
    EXPECT_FALSE(shown("holdEnded")) << "nothing has run out yet";
    EXPECT_TRUE(raidScreen()->child<ButtonElement>("battleButton").m_ButtonEnabled);
    EXPECT_TRUE(raidScreen()->child<ButtonElement>("searchButton").m_ButtonEnabled);
    std::int64_t heldBy = 0;
    onServer([&](server::Context& context) {
        heldBy = context.db.value("SELECT attacker_id FROM raid_views WHERE defender_id = ?", first).asInt64();
    });
    EXPECT_EQ(heldBy, Player::player->playerID) << "the server holds the opponent for the player";
    const bool loot =
        static_cast<bool>(raidScreen()->child<HudText>("reward$describeWithFigures").getObject<RewardTag>("reward"));
    EXPECT_EQ(shown("reward$describeWithFigures"), loot);
    EXPECT_NE(shown("noLootText"), loot) << "the box says when a win brings no loot";

    wait(std::chrono::seconds(32));
    ASSERT_TRUE(raidScreen());
    EXPECT_FALSE(raidScreen()->enemy()) << "the hold has ended";
    EXPECT_FALSE(raidScreen()->child<ButtonElement>("battleButton").m_ButtonEnabled);
    EXPECT_EQ(textOf("enemyName"), "");
    EXPECT_FALSE(shown("reward$describeWithFigures")) << "nor does the loot's name stay";
    EXPECT_FALSE(shown("noLootText"));
    // The opponent did not vanish without a word: the screen says who went and what to do now.
    EXPECT_TRUE(shown("holdEnded"));
    EXPECT_EQ(textOf("holdEnded"), LocalizationManager::msg("pvp_hold_ended", {firstName}));
    savePicture("raid-hold-ended");
    settle();
    onServer([&](server::Context& context) {
        EXPECT_TRUE(context.db.value("SELECT 1 FROM raid_views WHERE defender_id = ?", first).isNull())
            << "the server was told";
    });

    tap("searchButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    EXPECT_NE(raidScreen()->enemy()->playerID, first) << "those already shown are left out";
    EXPECT_FALSE(shown("holdEnded")) << "a new opponent is held";
    EXPECT_EQ(raidScreen()->foundPlayers().size(), 2U);
}

TEST_F(RaidJourney, SearchesGoOnFindingOpponentsWithinReachOnceEveryoneHasBeenShown) {
    start(Save::afterTutorial());
    growUp();
    // Within reach are the server's players whose medals lie within one battle's most of the player's; the others
    // hold parties far beyond a party of the first hours.
    std::set<std::int64_t> withinReach;
    onServer([&](server::Context& context) {
        const int medals = context.saves.record(Player::player->playerID)["medals"].asInt();
        for (const Value& row : context.db.rows("SELECT player_id FROM residents")) {
            const std::int64_t id = row["player_id"].asInt64();
            if (std::abs(context.saves.record(id)["medals"].asInt() - medals) <= medals::kMostPerBattle)
                withinReach.insert(id);
        }
    });
    ASSERT_GE(withinReach.size(), 3U);
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    std::vector<std::int64_t> shown;
    for (std::size_t search = 0; search < withinReach.size() + 2; ++search) {
        SCOPED_TRACE(fmt::format("search {}", search + 1));
        // The fuel for the searches comes back over time; here it is topped up at once.
        Player::player->adjustGameVar(Player::GAME_VAR_FUEL, 10, "test");
        tap("searchButton");
        const std::int64_t last = shown.empty() ? 0 : shown.back();
        runUntil([last] { return raidScreen() && raidScreen()->enemy() && raidScreen()->enemy()->playerID != last; });
        shown.push_back(raidScreen()->enemy()->playerID);
    }
    const std::size_t round = withinReach.size();
    EXPECT_EQ(std::set<std::int64_t>(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(round)), withinReach)
        << "each within reach is shown before any comes round again";
    EXPECT_EQ(shown[round], shown[0]) << "then the one shown longest ago";
    EXPECT_EQ(shown[round + 1], shown[1]);
}

TEST_F(RaidJourney, ARaidOnThePlayerIsReportedOnReturnAndAnsweredByARevenge) {
    start(Save::afterTutorial());
    growUp();
    // One of the server's own players raided the homeworld while the player was away.
    // The report names only raids after the last second that the game stamped as played before it went, by its own
    // reckoning of the server's clock, which may run a few seconds ahead of the server's; the stamps go on until the
    // save goes up. The raid is dated after them.
    constexpr std::int64_t kStampsBeforeTheReload = 10;
    std::int64_t serverNow = 0;
    onServer([&serverNow](server::Context& context) { serverNow = context.now; });
    const auto stamped = static_cast<std::int64_t>(TimeManager::getServerTime());
    const std::int64_t raider =
        raidedByAResident(std::min<std::int64_t>(0, serverNow - stamped - kStampsBeforeTheReload));
    // The report comes as the homeworld loads, so nothing is sent away this time.
    reloadFromTheServer();
    runUntil([] { return DialogManager::getDialogByType<LoginBattleReportDialog>() != nullptr; });
    const auto report = DialogManager::getDialogByType<LoginBattleReportDialog>();
    runUntil([&report] { return DialogManager::isActive(*report); });
    savePicture("raid-report");
    tap(*report, "BattleLogButtonMC");
    runUntil([] {
        const auto inbox = DialogManager::getDialogByType<InboxDialog>();
        return inbox && inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    });
    const auto inbox = DialogManager::getDialogByType<InboxDialog>();
    const auto row = inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    runFor(1000);
    savePicture("raid-defense-log");
    tap(*row, "revengeButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    EXPECT_EQ(raidScreen()->enemy()->playerID, raider);
    EXPECT_FALSE(raidScreen()->child<ButtonElement>("searchButton").getDisplay()->visible());
    savePicture("revenge");
    tap("battleButton");
    runUntil([] { return Game::getInstance()->m_Battle != nullptr; });
    runFor(3000);
    // The raider's beasts of the last stage stand wholly on the screen, the top row too.
    const Ref<Battle> battle = Game::getInstance()->m_Battle;
    const auto view = refCast<BattleView>(battle->getChildAt(0));
    ASSERT_TRUE(view);
    for (const int side : {Battle::kSidePlayer, Battle::kSideEnemy}) {
        for (int position = 0; position < 6; ++position) {
            const Ref<BattleEntity> beast = battle->getEntity(side, position);
            const Ref<ViewEntity> figure = beast ? view->getEntityGraphic(*beast) : nullptr;
            if (!figure) continue;
            const Rect shown = figure->getBounds(Globals::stage.get());
            EXPECT_GE(shown.y, 0) << "side " << side << " position " << position << ", " << shown.height << " tall";
        }
    }
    // The store's offer for the player's new level waited behind the screens of the revenge; it waits for the
    // homeworld again rather than stand over the battle.
    EXPECT_FALSE(DialogManager::getActive() && DialogManager::getActive()->getDisplay()->parent())
        << "a dialog stands over the battle: " << DialogManager::getActive()->className();
    savePicture("revenge-battle");
    runUntil([this] { return battlesOfThePlayer().size() == 1; });
    EXPECT_EQ(battlesOfThePlayer()[0]["battle_type"].asInt(), 2);
    EXPECT_TRUE(Player::player->isReplayRevenged(battlesOfThePlayer()[0]["id"].asInt() - 1))
        << "the row of the raid is marked revenged";
}

TEST_F(RaidJourney, ARevengeWhoseHoldRunsOutSaysSoAndTheBattleLogStillOffersIt) {
    start(Save::afterTutorial());
    const std::int64_t raider = raidedByAResident(60);
    growUp();
    HudCreationManager::inboxDialog({}, InboxDialog::kInboxStateDefense);
    const auto rowOf = [] {
        const auto inbox = DialogManager::getDialogByType<InboxDialog>();
        return inbox ? inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol) : nullptr;
    };
    runUntil([&rowOf] { return rowOf() != nullptr; });
    runFor(500);
    tap(*rowOf(), "revengeButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    const std::string name = raidScreen()->enemy()->getPlayerName();
    wait(std::chrono::seconds(32));
    ASSERT_TRUE(raidScreen());
    EXPECT_FALSE(raidScreen()->enemy());
    const auto& words = raidScreen()->child<HudText>("holdEnded");
    EXPECT_TRUE(words.getDisplay()->visible());
    EXPECT_EQ(textOf("holdEnded"), LocalizationManager::msg("pvp_revenge_hold_ended", {name}));
    savePicture("revenge-hold-ended");

    // What the words promise holds: the battle log, opened again, still offers the revenge, and it finds the raider.
    tap("cancelButton");
    runUntil([] { return !raidScreen(); });
    HudCreationManager::inboxDialog({}, InboxDialog::kInboxStateDefense);
    runUntil([&rowOf] { return rowOf() != nullptr; });
    runFor(500);
    tap(*rowOf(), "revengeButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    EXPECT_EQ(raidScreen()->enemy()->playerID, raider);
}

TEST_F(RaidJourney, ARevengeWithoutFuelBuysItOnlyOnceTheServerAllowsIt) {
    start(Save::afterTutorial().withStargems(500));
    const std::int64_t me = Player::player->playerID;
    const std::int64_t raider = raidedByAResident(60);
    onServer([&](server::Context& context) {
        context.saves.setFields(me, {}, ValueMap{{"fuel", 0.0}, {"fuelSts", static_cast<int>(context.now)}});
    });
    growUp();
    ASSERT_LT(Player::player->getFuel(), Player::player->getPvpBattleCost());
    const int gems = Player::player->getCurrency2();
    HudCreationManager::inboxDialog({}, InboxDialog::kInboxStateDefense);
    runUntil([] {
        const auto inbox = DialogManager::getDialogByType<InboxDialog>();
        return inbox && inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    });
    const auto row =
        DialogManager::getDialogByType<InboxDialog>()->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    runFor(500);
    tap(*row, "revengeButton");
    runUntil([] { return DialogManager::getDialogByType<PurchaseFuelDialog>() != nullptr; });
    EXPECT_EQ(Player::player->getCurrency2(), gems) << "nothing is bought before the server has answered";
    tap(*DialogManager::getDialogByType<PurchaseFuelDialog>(), PurchaseFuelDialog::kBattleButton);
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    EXPECT_LT(Player::player->getCurrency2(), gems) << "the fuel was bought once the revenge was allowed";
    EXPECT_GE(Player::player->getFuel(), Player::player->getPvpBattleCost());
    EXPECT_EQ(raidScreen()->enemy()->playerID, raider);
}

TEST_F(RaidJourney, ARevengeOnATargetThatIsBusyShieldedOrUnderAttackEndsInItsNotice) {
    start(Save::afterTutorial());
    const std::int64_t raider = raidedByAResident(60);
    std::int64_t other = 0;
    onServer([&](server::Context& context) {
        other = context.db.value("SELECT player_id FROM residents ORDER BY player_id").asInt64();
    });
    growUp();
    struct Case {
        const char* what;
        std::function<void(server::Context&)> arrange;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"another player holds it",
         [&](server::Context& context) {
             context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                            raider, other, context.now);
         },
         "check_pvp_attacked_title"},
        {"it is playing",
         [&](server::Context& context) {
             context.db.run("DELETE FROM raid_views");
             context.db.run("UPDATE players SET last_active = ? WHERE id = ?", context.now, raider);
         },
         "check_pvp_playing_title"},
        {"its shield is up",
         [&](server::Context& context) {
             context.db.run("UPDATE players SET last_active = 0 WHERE id = ?", raider);
             context.saves.setFields(raider, {}, ValueMap{{"shieldEndTime", static_cast<int>(context.now + 3600)}});
         },
         "check_pvp_shield_title"},
    };
    HudCreationManager::inboxDialog({}, InboxDialog::kInboxStateDefense);
    runUntil([] {
        const auto inbox = DialogManager::getDialogByType<InboxDialog>();
        return inbox && inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    });
    const auto inbox = DialogManager::getDialogByType<InboxDialog>();
    const auto row = inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    runFor(500);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        onServer(each.arrange);
        tap(*row, "revengeButton");
        runUntil([] { return DialogManager::getDialogByType<InfoDialog>() != nullptr; });
        const auto notice = DialogManager::getDialogByType<InfoDialog>();
        EXPECT_EQ(notice->infoTitle(), LocalizationManager::msg(each.title));
        notice->close();
        runFor(500);
        EXPECT_FALSE(raidScreen()) << "no revenge screen";
        EXPECT_EQ(inbox->revengeTarget(), -1);
    }
}

}  // namespace
}  // namespace driftkin::test
