// The challenge's screens on the real server's challenge: the planet's pop-up and its attack checks, the pre-battle
// dialogs, and the numbers that the HUD and the map write.

#include <gmock/gmock.h>

#include "alliances/ChallengeFixture.h"
#include "engine/display/NativeDisplay.h"
#include "engine/objects/Pet.h"
#include "game/challenge/ChallengeHud.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/PlayerInfoDialog.h"
#include "game/hud/dialog/alliances/ChallengeNotices.h"
#include "game/hud/dialog/alliances/ChallengePlanetInfoDialog.h"
#include "game/hud/dialog/alliances/TeamChallengeSelectDialog.h"
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/core/Unicode.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "server/core/Call.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

constexpr int kStarterSpecies = 21;

// Needs no server: the helpers under test are static, so loading the packed content and starting
// the TimeManager is all the set-up there is.
TEST(ChallengeTexts, TimesAreWrittenInWholeUnitsAsTheScreensShowThem) {
    test::loadPackedContent();
    TimeManager::postInit();
    // Trimmed so that padding around the text doesn't matter; the spaces between the units and the
    // leading zeros still do. The longest case is 93661 seconds: one day takes 86400, two hours
    // 7200 and one minute 60, and the one second left over is dropped.
    const auto shownTime = [](double seconds) { return unicode::trim(ChallengeHud::timeRemainingText(seconds)); };
    EXPECT_EQ(shownTime(59), "59s") << "seconds only below a minute";
    EXPECT_EQ(shownTime(60), "01m");
    EXPECT_EQ(shownTime(26 * 3600 + 61), "01d 02h 01m") << "no seconds from a minute up";

    // Fuel is fractional, and the wait is the part missing to the next whole unit times the
    // minutes that one unit takes.
    struct Case {
        double fuel;
        int regen;
        int minutes;
    };
    // 1.25 lacks 0.75 of a unit, and 0.75 * 60 gives 45. At 90 minutes a unit the same gap is
    // 67.5, which is shown as 68. Fuel that is already whole waits 0, and so does a regeneration
    // time of 0, where no wait can be worked out.
    for (const Case& c : {Case{1.25, 60, 45}, Case{0.25, 90, 68}, Case{3, 60, 0}, Case{0.5, 0, 0}})
        EXPECT_EQ(ChallengeHud::minutesToNextFuel(c.fuel, c.regen), c.minutes) << c.fuel << " at " << c.regen;

    // A cooldown shows whole minutes, one more on a whole minute.
    for (const auto& [seconds, shown] : {std::pair{59, "01m"}, {61, "02m"}, {120, "03m"}})
        EXPECT_EQ(unicode::trim(ChallengePlanetSprite::cooldownText(seconds)), shown) << seconds;
}

// Each test starts with the challenge already entered on the real server. The main player is the
// client's own side, and m_Dust holds the ids of players on the other side; the first of them
// serves as the rival throughout.
class ChallengeScreens : public test::ChallengeOnlineTest {
protected:
    void SetUp() override {
        ChallengeOnlineTest::SetUp();
        m_Dust = enterChallenge().dust;
        // An assertion that fails inside a helper only leaves that helper. Checking here turns
        // such a failure into a fatal one in SetUp, so the test body isn't run on a half-entered
        // challenge.
        ASSERT_FALSE(HasFailure());
    }

    void TearDown() override {
        // The dialog manager is static and outlives the fixture, so dialogs left open would still
        // be there for the next test. They go before the base class takes its own state down.
        DialogManager::closeAll();
        ChallengeOnlineTest::TearDown();
    }

    // Looks the planet up in the manager's current map on every call, so a test that refreshes the
    // challenge should ask again rather than keep an older reference.
    static Ref<ChallengePlanet> planet(int id) { return AllianceManager::getChallengeMap()->getPlanets().at(id); }

    // Plays a whole battle as the given player by direct calls: the start has to come first, since
    // the result reports on it. The client isn't told, so a test that wants to see the new holder
    // calls refreshChallenge() and settle() afterwards.
    void capture(std::int64_t playerId, int planetId) {
        callAs(playerId, "startChallengeBattle", {planetId, 0});
        callAs(playerId, "reportChallengeBattleResult", {planetId, 1, ValueList{0, -1, -1, -1, -1, -1}, 2, 0, 5301, 9});
    }

    // An element that is absent counts as not shown, just like a hidden one, so a false result
    // doesn't prove that the name exists in the dialog.
    static bool shown(const HudElement& dialog, const std::string& name) {
        const auto child = dialog.getDisplayAsContainer()->getChildByName(name);
        return child && child->visible();
    }

    static Ref<ChallengePlanetInfoDialog> popUp(int id) {
        return refCast<ChallengePlanetInfoDialog>(HudCreationManager::challengePlanetInfoDialog(*planet(id)));
    }

    // Null both when no dialog is active and when the active one is of another type. The tests use
    // this to check which dialog came up as well as that one did.
    template <class T>
    static Ref<T> front() {
        return refCast<T>(DialogManager::getActive());
    }

    std::vector<std::int64_t> m_Dust;
};

TEST_F(ChallengeScreens, ThePopUpShowsTheHolderAndOffersTheAttackOnlyAgainstOthers) {
    capture(mainPlayerId(), 0);
    capture(m_Dust[0], 1);
    AllianceManager::refreshChallenge();
    settle();

    // Covers the three kinds of holder: planet 0 is the player's own, planet 1 the rival's, and
    // planet 2 nobody's. Only the player's own planet refuses the attack, and only the unheld one
    // hides the holder's labels.
    struct Case {
        int planet;
        bool ownerShown;
        bool battleEnabled;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, true}}) {
        const auto dialog = popUp(c.planet);
        HudManager::update();
        EXPECT_EQ(shown(*dialog, "defendingAlliance"), c.ownerShown) << c.planet;
        EXPECT_EQ(shown(*dialog, "earnsLabel"), c.ownerShown) << c.planet;
        EXPECT_EQ(dialog->child<ButtonElement>(ChallengePlanetInfoDialog::kBattleButton).m_ButtonEnabled,
                  c.battleEnabled)
            << c.planet;
        EXPECT_FALSE(shown(*dialog, ChallengePlanetInfoDialog::kReplayButton)) << "no battle record is carried";
        EXPECT_FALSE(shown(*dialog, ChallengePlanetInfoDialog::kShareButton));
        dialog->close();
        HudManager::update();
    }
}

TEST_F(ChallengeScreens, TheHoldersBadgeOpensTheProfileOfAnAttackerWhomNobodyHasLoaded) {
    NativeDisplay::getInstance()->addLayer(make<display::Sprite>(), NativeDisplay::kLayerLoadingUi);
    capture(m_Dust[0], 1);
    AllianceManager::refreshChallenge();
    settle();
    // Precondition of the test: were the rival already known to the client, the profile could open
    // without loading anything.
    ASSERT_EQ(Player::getInstance(m_Dust[0]), nullptr);
    const auto record = make<BattleLogRecordVO>();
    record->m_AttackerId = m_Dust[0];
    // The stand-in of the alliances serves no public information, so the record brings it along.
    record->m_AttackerPlayerInfo = make<PlayerInfoVO>(m_Dust[0]);
    // Set on the client's planet after the refresh, so that fresh server state can't replace it,
    // and before the pop-up is built from that planet.
    planet(1)->m_PlanetState->m_BattleRecord = record;

    const auto dialog = popUp(1);
    HudManager::update();
    auto& badge = dialog->child<ButtonElement>(ChallengePlanetInfoDialog::kDefender);
    ASSERT_TRUE(badge.m_ButtonEnabled) << "the record names its attacker";
    badge.trigger();
    // Loading the rival takes several rounds of messages and frames. The loop stops as soon as the
    // profile is in front, and after 20 rounds without it the assertion below fails.
    for (int frame = 0; frame < 20 && !front<PlayerInfoDialog>(); ++frame) {
        settle();
        HudManager::update();
    }
    ASSERT_TRUE(front<PlayerInfoDialog>());
    ASSERT_TRUE(Player::getInstance(m_Dust[0]));
    EXPECT_TRUE(Player::getInstance(m_Dust[0])->m_PlayerDataLoaded);
}

TEST_F(ChallengeScreens, TheAttackAsksForBeastsThenFuelAndBuysMissingFuelForStargems) {
    const auto dialog = popUp(2);
    dialog->tryStartBattle();
    auto notice = front<InfoDialog>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("challenge_no_beasts"));
    notice->close();

    Player::player->newPetById(kStarterSpecies, 5);
    // Consumes the exact balance, fractions included, so that the fuel check is the only one left
    // to stop the attack now that there is a beast.
    Player::player->consumeChallengeFuel(Player::player->getChallengeFuel());
    dialog->tryStartBattle();
    EXPECT_FALSE(front<SpaceshipDialog>()) << "a stargem question first";
    const int stargems = Player::player->getGameVar(Player::GAME_VAR_CURRENCY2);
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, -stargems, "test");
    // The answers to the stargem question are handed straight to its callback instead of pressing
    // its buttons. With the stargems at zero, first a refusal and then an acceptance must both
    // leave the fuel empty.
    dialog->buyFuelComplete(kReturnTypeFalse);
    EXPECT_FALSE(front<SpaceshipDialog>()) << "declined";
    dialog->buyFuelComplete(kReturnTypeStarGems);
    EXPECT_EQ(Player::player->getChallengeFuelInt(), 0) << "nothing to pay with";

    // Grants exactly the price of one charge, so a successful purchase leaves 0 stargems and 1
    // fuel. That fuel is still there once the party editor opens: going on to the party doesn't
    // spend it.
    const int price = AllianceManager::getChallengeAttackChargeCost(1);
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, price, "test");
    dialog->buyFuelComplete(kReturnTypeStarGems);
    EXPECT_EQ(Player::player->getGameVar(Player::GAME_VAR_CURRENCY2), 0);
    EXPECT_EQ(Player::player->getChallengeFuelInt(), 1);
    EXPECT_TRUE(dialog->isClosed()) << "the attack went on to the party";
    const auto editor = DialogManager::getDialogByType<SpaceshipDialog>();
    ASSERT_TRUE(editor);
    const auto label = editor->findChild<HudText>("partySizeLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), LocalizationManager::msg("party_editor_size_challenge"))
        << "the planet's own room is not the ship's";
}

TEST_F(ChallengeScreens, ThePreBattleDialogStartsOnlyWithFuelAndGoesBackToThePartyOnCancel) {
    const Ref<Pet> pet = Player::player->newPetById(kStarterSpecies, 5);
    // With a beast in the challenge party, missing fuel is the one thing that can hold the start
    // back.
    Player::player->setPartySlot(0, pet->getIndex(), OccPreBattleDialog::kChallengeParty);
    const double fuel = Player::player->getChallengeFuel();
    Player::player->consumeChallengeFuel(fuel);

    auto dialog = refCast<OccPreBattleDialog>(HudCreationManager::occPreBattleDialog(*planet(3)));
    dialog->child<ButtonElement>(OccPreBattleDialog::kStartButton).trigger();
    EXPECT_FALSE(dialog->isClosed());
    ASSERT_TRUE(front<InfoDialog>());
    EXPECT_EQ(front<InfoDialog>()->infoText(), LocalizationManager::msg("challenge_insufficient_fuel"));
    front<InfoDialog>()->close();

    dialog->onAndroidBackButton();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(DialogManager::getDialogByType<SpaceshipDialog>()) << "back to the party";
    // Clears the party editor that the back key opened, so the second run begins with no dialogs.
    DialogManager::closeAll();

    Player::player->addChallengeFuel(1);
    dialog = refCast<OccPreBattleDialog>(HudCreationManager::occPreBattleDialog(*planet(3)));
    dialog->child<ButtonElement>(OccPreBattleDialog::kStartButton).trigger();
    EXPECT_TRUE(dialog->isClosed());
    // The start only sends a request; the server has to handle it before its table is counted.
    settle();
    int open = 0;
    onServer([&](server::Context& context) {
        open = context.db.value("SELECT COUNT(*) FROM alliance_challenge_attacks WHERE planet_id = 3 AND open = 1")
                   .asInt();
    });
    EXPECT_EQ(open, 1) << "the alliance manager asked the server for the battle";
}

TEST_F(ChallengeScreens, ABattleOnAPlanetThatChangedHandsIsRefusedWithTheServersMessageAndCostsNothing) {
    // Taken before the rival's capture, so the client still attacks the planet as it last knew it.
    const Ref<ChallengePlanet> target = planet(4);
    capture(m_Dust[0], 4);  // the client has not seen it yet
    const double fuel = Player::player->getChallengeFuel();
    AllianceManager::startChallengeBattle(*target);
    settle();
    const auto message = front<ChallengeMapInfoDialog>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->infoText(), LocalizationManager::msg("challenge_error_planet_changed"));
    EXPECT_DOUBLE_EQ(Player::player->getChallengeFuel(), fuel);
}

TEST_F(ChallengeScreens, ATournamentFightChargesOnceAndTheAnswerClosesTheDialog) {
    auto pool = make<TournamentPool>();
    pool->m_Player = make<TournamentPlayer>();
    auto opponent = make<TournamentPlayer>();
    opponent->m_PlayerId = m_Dust[0];
    // Built without loading saved data; the dialog needs only an opponent with the matching id.
    auto enemy = make<Player>(PlayerOptions{.loadBlobData = false, .playerID = m_Dust[0]});
    auto dialog = refCast<MPPreBattleDialog>(HudCreationManager::mpPreBattleDialog(*enemy, *opponent, *pool));
    EXPECT_EQ(MPPreBattleDialog::s_CurrentDialog.lock(), dialog);
    dialog->startBattle();
    EXPECT_TRUE(dialog->chargedAttack());
    // A second start while the first is still unanswered must leave the dialog open and waiting.
    dialog->startBattle();
    EXPECT_FALSE(dialog->isClosed()) << "waiting for the server";
    settle();
    runFor(2000);
    EXPECT_TRUE(dialog->isClosed()) << "every answer closes it";
    // The local reference still keeps the dialog alive, so the weak pointer can't have simply
    // expired: closing must have cleared it.
    EXPECT_FALSE(MPPreBattleDialog::s_CurrentDialog.lock());
}

TEST_F(ChallengeScreens, TheTeamFillsItsFirstFreeSlotAndAsksBeforeGoingOnShortOfFull) {
    const int size = AllianceManager::getChallengePlayerTeamSize();
    // The steps below empty slots 0 and 2 and expect others to stay filled, so the team needs more
    // than three places.
    ASSERT_GT(size, 3);
    auto dialog = refCast<TeamChallengeSelectDialog>(HudCreationManager::teamChallengeSelectDialog());
    const auto grid =
        dialog->child<TeamChallengeScrollCollection>(TeamChallengeSelectDialog::kPetSelector).getDisplay();
    // Drops are given in stage coordinates, so the middle of the grid is converted from its own.
    const Point onGrid = grid->localToGlobal({grid->width() / 2, grid->height() / 2});
    EXPECT_EQ(dialog->child<TeamChallengeScrollCollection>(TeamChallengeSelectDialog::kPetSelector).slotCount(), size);

    dialog->onDone();
    ASSERT_TRUE(front<InfoDialog>()) << "no team yet";
    EXPECT_EQ(front<InfoDialog>()->infoText(), LocalizationManager::msg("create_challenge_team_no_party"));
    front<InfoDialog>()->close();

    std::vector<Ref<Pet>> beasts;
    // Makes one beast more than the team holds. With a size of 5, beasts 0 to 4 fill the slots and
    // beast 5 is turned away, which leaves it spare for the gap made later.
    for (int i = 0; i <= size; ++i) beasts.push_back(Player::player->newPetById(kStarterSpecies, 1 + i % 5));
    dialog->dropFromList(beasts[0], {-10, -10});
    EXPECT_TRUE(dialog->selection().empty()) << "a drop off the grid changes nothing";
    for (int i = 0; i <= size; ++i) dialog->dropFromList(beasts[static_cast<std::size_t>(i)], onGrid);
    ASSERT_EQ(std::ssize(dialog->selection()), size);
    EXPECT_EQ(dialog->selection().back(), beasts[static_cast<std::size_t>(size - 1)]) << "a full team takes no more";

    // Removing a beast leaves an empty slot in its place and doesn't shift the others, so the
    // spare beast lands at index 2 and not at the end.
    dialog->removePetFromSelectedList(beasts[2]);
    EXPECT_FALSE(dialog->selection()[2]);
    dialog->dropFromList(beasts.back(), onGrid);
    EXPECT_EQ(dialog->selection()[2], beasts.back()) << "the first free slot";

    // Opens a gap again, so the team is neither empty, which was refused above, nor full.
    // Cancelling the question must keep the selection dialog open, so that the second onDone() can
    // ask again and be confirmed.
    dialog->removePetFromSelectedList(beasts[0]);
    dialog->onDone();
    const auto question = front<ConfirmationDialog>();
    ASSERT_TRUE(question) << "room left in the team";
    question->child<ButtonElement>("CancelButtonMC").trigger();
    EXPECT_FALSE(dialog->isClosed());
    dialog->onDone();
    front<ConfirmationDialog>()->child<ButtonElement>("OkButtonMC").trigger();
    EXPECT_TRUE(dialog->isClosed()) << "the team went to the alliance manager";
}

}  // namespace
}  // namespace driftkin
