// The leaderboards dialog on the packed content: its tabs, the modes of each list, and the rows it keeps.

#include <gmock/gmock.h>

#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/LeaderboardLists.h"
#include "game/hud/dialog/arena/LeaderboardsDialog.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/LeaderboardAllianceVO.h"
#include "managers/arena/LeaderboardManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitle.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Opens the leaderboards dialog, taps its tabs and modes, and reads back the rows it draws. The
// lists come from static fields of LeaderboardManager and the tournament records from
// MPTournamentManager, so a test fills these first and opens the dialog afterwards. Rows are then
// found through their list and checked by the names of their children. Data changed while the
// dialog is open reaches a row by a list refresh, a tap on a tab or mode, or the row's own update.
// The look helpers record a row's layout and tint, so that a reused row can be compared with one
// that never had a tinting title.
Ref<PlayerInfoVO> ranked(std::int64_t id, const std::string& name, int medals, double lunar) {
    const auto made = make<PlayerInfoVO>(id);
    made->m_Name = name;
    made->m_Medals = medals;
    made->m_TotalLunarJacked = lunar;
    return made;
}

// The link to the opponent goes one way. For two alliances that name each other, the caller sets
// the other side afterwards, since the first is made before the second exists.
Ref<LeaderboardAllianceVO> alliance(int id, const std::string& name, const Ref<LeaderboardAllianceVO>& opponent = {}) {
    const auto made = make<LeaderboardAllianceVO>();
    made->m_Id = id;
    made->m_Name = name;
    made->m_OpposingAlliance = opponent;
    return made;
}

// The type of the third argument picks the overload: a number is a trophy total, a Ref is an
// opponent. The two-argument call inside can only mean the overload above, because this one has no
// default.
Ref<LeaderboardAllianceVO> alliance(int id, const std::string& name, int trophies) {
    auto made = alliance(id, name);
    made->m_Trophies = trophies;
    return made;
}

// The index is the cup number that getCup gives, so the order matters: 650 medals give cup 2,
// which is "MPgold".
constexpr std::array<const char*, 4> kCupLabels = {"MPbronze", "MPsilver", "MPgold", "MPplatinum"};

class LeaderboardsDialogs : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        MPTournamentManager::init();
        // Ann is stored before Bob although he has more medals and more lunar, so finding Bob on
        // top shows that the dialog sorts the list and does not just copy its order.
        LeaderboardManager::s_TopPlayersMedals = {ranked(1, "Ann", 900, 10), ranked(2, "Bob", 1200, 5000)};
        LeaderboardManager::s_TopPlayersLunarJack = LeaderboardManager::s_TopPlayersMedals;
    }

    // Two frames run before the active dialog is asked for. The first test asserts that the cast
    // gave a dialog; the others use the result directly.
    Ref<LeaderboardsDialog> open() {
        HudCreationManager::leaderboardsDialog();
        frames(2);
        return refCast<LeaderboardsDialog>(DialogManager::getActive());
    }

    // T must declare kSymbol, the name under which the dialog holds the list. The reference points
    // into the dialog, so the caller keeps its Ref for as long as the list is used.
    template <class T>
    static T& list(LeaderboardsDialog& dialog) {
        return dialog.child<T>(T::kSymbol);
    }
    // The state of a tab is read from its picture: the frame label of the "buttonBg" clip within
    // the button, "selected" or "deselected".
    static std::string tabFrame(HudElement& owner, const std::string& tab) {
        const auto container = owner.child<ButtonElement>(tab).getDisplayAsContainer();
        return refCast<display::MovieClip>(container->getChildByName("buttonBg"))->currentLabel();
    }
};

TEST_F(LeaderboardsDialogs, ItOpensOnThePlayersByMedalsAndSwitchesToLunarTaken) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->m_LeaderboardState, LeaderboardsDialog::kLeaderboardPlayers);
    EXPECT_EQ(tabFrame(*dialog, "PlayersButtonMC"), "selected");
    EXPECT_EQ(tabFrame(*dialog, "AlliancesButtonMC"), "deselected");
    EXPECT_TRUE(shown(*dialog, LeaderboardPlayerInfos::kSymbol));
    EXPECT_FALSE(shown(*dialog, LeaderboardAllianceInfos::kSymbol));
    EXPECT_FALSE(shown(*dialog, LeaderboardTournamentInfos::kSymbol));

    auto& players = list<LeaderboardsPlayerScrollCollection>(*dialog);
    ASSERT_EQ(players.rowCount(), 2U);
    auto& first = *players.rowWidget<LeaderboardPlayerObject>(*players.rows()[0]);
    EXPECT_EQ(textOf(first, "playerName"), "Bob") << "the most medals first";
    EXPECT_EQ(textOf(first, "shownValue"), "1,200");
    EXPECT_EQ(textOf(first, "index"), "1");
    EXPECT_FALSE(shown(first, "title")) << "no valid title";
    savePicture("leaderboards-players");

    tap(*dialog, "LunarStolenButtonMC");
    // The dialog and the list each have an m_LeaderboardState: the dialog's tells which tab is
    // open, the list's which figure its rows show.
    EXPECT_EQ(players.m_LeaderboardState, LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateLunarJacked);
    // The row is looked up anew after the tap, so the checks hold whether the mode change keeps
    // the row widgets or replaces them.
    auto& top = *players.rowWidget<LeaderboardPlayerObject>(*players.rows()[0]);
    EXPECT_EQ(textOf(top, "shownValue"), "5,000");
    EXPECT_TRUE(shown(top, "lunar"));
    EXPECT_FALSE(shown(top, "medal"));
}

TEST_F(LeaderboardsDialogs, ARefreshWithALongerListKeepsTheRowsAndAppendsTheRest) {
    const auto dialog = open();
    auto& players = list<LeaderboardsPlayerScrollCollection>(*dialog);
    // Holding the clip by Ref makes the later comparison one of identity: the old clip stays
    // alive, so a newly built row could not turn up at its address and pass for it.
    const Ref<display::MovieClip> kept = players.rows()[0];
    // With 100 medals Cid ranks below Ann's 900, so the new row belongs at the end and the first
    // two keep their places.
    LeaderboardManager::s_TopPlayersMedals.push_back(ranked(3, "Cid", 100, 0));
    players.refreshList();
    frames();
    ASSERT_EQ(players.rowCount(), 3U);
    EXPECT_EQ(players.rows()[0], kept);
    EXPECT_EQ(textOf(*players.rowWidget<LeaderboardPlayerObject>(*players.rows()[2]), "playerName"), "Cid");
}

// The lists come as the game loads and on a refresh; the player's own row shows the medals and the lunar taken that
// the game holds now, in the place that they give it.
TEST_F(LeaderboardsDialogs, ThePlayersOwnRowShowsTheFiguresOfNowInTheirPlace) {
    // By its stored 54 medals this record would come third, and by its lunar of 0 last as well.
    // Only the figures saved below can lift it to second by medals and to first by lunar, where
    // 6,000 beats Bob's 5,000.
    const auto stale = ranked(player().playerID, "Me", 54, 0);
    LeaderboardManager::s_TopPlayersMedals.push_back(stale);
    LeaderboardManager::s_TopPlayersLunarJack.push_back(stale);
    save().setMedals(1000);
    save().setTotalLunarJacked(6000);
    const auto dialog = open();
    auto& players = list<LeaderboardsPlayerScrollCollection>(*dialog);
    ASSERT_EQ(players.rowCount(), 3U);
    auto& second = *players.rowWidget<LeaderboardPlayerObject>(*players.rows()[1]);
    EXPECT_EQ(textOf(second, "playerName"), "Me") << "between Bob's 1,200 and Ann's 900";
    EXPECT_EQ(textOf(second, "shownValue"), "1,000");

    tap(*dialog, "LunarStolenButtonMC");
    auto& top = *players.rowWidget<LeaderboardPlayerObject>(*players.rows()[0]);
    EXPECT_EQ(textOf(top, "playerName"), "Me");
    EXPECT_EQ(textOf(top, "shownValue"), "6,000");
}

// The alliance totals are summed by the server when the lists are fetched; the medals that the player lost in a raid
// since then leave the player's own alliance, once, and it takes its place by what remains.
TEST_F(LeaderboardsDialogs, TheOwnAllianceTotalTakesTheMedalsChangedSinceTheFetch) {
    AllianceManager::playerAllianceId = 8;
    LeaderboardManager::s_TopAlliancesMedals = {alliance(7, "G", 1000), alliance(8, "H", 990), alliance(9, "I", 980)};
    // The player had 664 medals at the fetch and has 646 now, a change of -18. Alliance 8
    // therefore goes from 990 to 972 and drops from second place to third, under the 980 of
    // alliance 9.
    LeaderboardManager::s_OwnMedalsAtFetch = 664;
    save().setMedals(646);
    const auto dialog = open();
    tap(*dialog, "AlliancesButtonMC");
    auto& alliances = list<LeaderboardsAllianceScrollCollection>(*dialog);
    // Each call looks the row up again, so the same lambda serves before and after the mode taps
    // below, even if these build new rows.
    const auto rowText = [&](std::size_t at, const std::string& name) {
        return textOf(*alliances.rowWidget<LeaderboardAllianceObject>(*alliances.rows()[at]), name);
    };
    ASSERT_EQ(alliances.rowCount(), 3U);
    EXPECT_EQ(rowText(2, "allianceName"), "H") << "below I's 980";
    EXPECT_EQ(rowText(2, "shownValue"), "972");
    savePicture("leaderboards-alliances");

    // Leaving the mode and returning makes the list work out its totals again. If the change had
    // been written into the stored alliance, a second pass would take 18 off 972 and show 954.
    tap(dialog->child<LeaderboardAllianceInfos>(LeaderboardAllianceInfos::kSymbol), "TopAlliancesMC");
    tap(dialog->child<LeaderboardAllianceInfos>(LeaderboardAllianceInfos::kSymbol), "WinsButtonMC");
    EXPECT_EQ(rowText(2, "shownValue"), "972") << "the change is taken once";
}

TEST_F(LeaderboardsDialogs, ChallengePairsShowEachAllianceOnceAndTheModeChangeRebuildsTheRows) {
    const auto a = alliance(1, "A");
    const auto b = alliance(2, "B", a);
    // A and B name each other and are both in the list, yet must give one row. D is known only as
    // C's opponent and is not in the list, and C still gets its pair.
    a->m_OpposingAlliance = b;
    const auto d = alliance(4, "D");
    LeaderboardManager::s_TopAlliancesChallenges = {a, b, alliance(3, "C", d)};
    LeaderboardManager::s_TopAlliancesMedals = {alliance(7, "G"), alliance(8, "H")};
    const auto dialog = open();
    tap(*dialog, "AlliancesButtonMC");
    EXPECT_EQ(dialog->m_LeaderboardState, LeaderboardsDialog::kLeaderboardAlliances);
    EXPECT_TRUE(shown(*dialog, LeaderboardAllianceInfos::kSymbol));
    EXPECT_FALSE(shown(*dialog, LeaderboardPlayerInfos::kSymbol));
    auto& alliances = list<LeaderboardsAllianceScrollCollection>(*dialog);
    // The tab opens on the medals list, G and H. That is two rows, as many as the challenge list
    // gives, so the checks below compare the row symbols as well as the counts.
    EXPECT_EQ(alliances.rowCount(), 2U);

    tap(*dialog, "LeaderboardChallengeStatusButtonMC");
    ASSERT_EQ(alliances.rowCount(), 2U) << "A against B, and C against D";
    EXPECT_EQ(alliances.rows()[0]->linkageName(), LeaderboardsAllianceScrollCollection::kPairSymbol);
    savePicture("leaderboards-challenge");
    tap(dialog->child<LeaderboardAllianceInfos>(LeaderboardAllianceInfos::kSymbol), "WinsButtonMC");
    ASSERT_EQ(alliances.rowCount(), 2U);
    EXPECT_EQ(alliances.rows()[0]->linkageName(), LeaderboardAllianceObject::kSymbol);
}

TEST_F(LeaderboardsDialogs, TheTournamentsTabShowsOneRarityAtATime) {
    const auto rare = make<TournamentPlayer>(ValueMap{{"player_id", 5}, {"username", "Eve"}, {"rareMedals", 650}});
    MPTournamentManager::addTournamentPlayer(*rare);
    // No record was added for id 99, so of these two ids only Eve's can become a row.
    LeaderboardManager::s_TopRarePlayers = {5, 99};
    const auto dialog = open();
    tap(*dialog, "TournamentsButtonMC");
    auto& tournaments = list<LeaderboardsTournamentScrollCollection>(*dialog);
    const auto& emptyNote = dialog->child<HudText>("emptyText");
    EXPECT_EQ(tournaments.rowCount(), 0U) << "nobody leads the common tournaments";
    EXPECT_TRUE(emptyNote.getDisplay()->visible()) << "the empty list says why it is empty";
    // The expected text is taken from the localization by its key, so rewording the content does
    // not break the test.
    EXPECT_EQ(emptyNote.textField().text(), LocalizationManager::msg("leaderboard_tournaments_empty"));
    EXPECT_EQ(tabFrame(*dialog, "common"), "selected");
    savePicture("leaderboards-tournaments-empty");

    tap(*dialog, "rare");
    EXPECT_EQ(tabFrame(*dialog, "rare"), "selected");
    EXPECT_EQ(tabFrame(*dialog, "common"), "deselected");
    ASSERT_EQ(tournaments.rowCount(), 1U) << "an id without a record is left out";
    auto& row = *tournaments.rowWidget<LeaderboardTournamentObject>(*tournaments.rows()[0]);
    EXPECT_EQ(textOf(row, "info$playerName"), "Eve");
    EXPECT_EQ(textOf(row, "info$medals"), "650");
    EXPECT_FALSE(emptyNote.getDisplay()->visible()) << "nor does it stand behind a list";
    savePicture("leaderboards-tournaments");

    // Going from a filled list to an empty one must both remove Eve's row and bring the note back,
    // which the first look at the empty common list could not show.
    tap(*dialog, "legendary");
    EXPECT_EQ(tournaments.rowCount(), 0U);
    EXPECT_TRUE(emptyNote.getDisplay()->visible());
}

/// A title that tints the row it is shown in, or one that does not; fails the test when the content has none.
int titleThat(bool tints) {
    // The first title that fits is taken. A title without a background colour is one that does not
    // tint.
    for (const Ref<PlayerTitle>& title : PlayerTitleManager::getPlayerTitles())
        if (title->getBackgroundColor().has_value() == tints) return title->m_Index;
    // The failure is recorded but does not stop the test, so the caller goes on with -1, the value
    // Standing below uses as its default title.
    ADD_FAILURE() << "no such title in the content";
    return -1;
}

/// Where a row shows the name and alliance texts, and how its background is tinted.
struct RowLook {
    double nameY = 0;
    double allianceY = 0;
    bool titleShown = false;
    display::ColorTransform tint;

    // The positions are compared exactly, without a tolerance. That suits looks taken from rows of
    // one kind, which share the same layout.
    bool operator==(const RowLook&) const = default;
};

// The names are parameters because the two kinds of row differ in them: "playerName" in the player
// list, "info$playerName" in the tournament list. The title and the background have the same names
// in both.
RowLook lookOf(HudElement& row, const std::string& name, const std::string& alliance) {
    const auto container = row.getDisplayAsContainer();
    return {.nameY = row.child<HudText>(name).getDisplay()->y(),
            .allianceY = row.child<HudText>(alliance).getDisplay()->y(),
            .titleShown = row.child<HudText>("title").getDisplay()->visible(),
            .tint = Utils::getChildByType(container, "ModalBackgroundMC")->colorTransform()};
}

// GoogleTest finds this operator by the type's namespace and prints both looks with it when a
// comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const RowLook& look) {
    const display::ColorTransform& tint = look.tint;
    return out << "name at " << look.nameY << ", alliance at " << look.allianceY
               << (look.titleShown ? ", title shown" : "") << ", tint " << tint.redMultiplier << " "
               << tint.greenMultiplier << " " << tint.blueMultiplier << " + " << tint.redOffset << " "
               << tint.greenOffset << " " << tint.blueOffset;
}

TEST_F(LeaderboardsDialogs, ARowBoundAgainToAPlayerWithoutATitleLosesTheEarlierTitlesPlaceAndTint) {
    const int tinting = titleThat(true);
    LeaderboardManager::s_TopPlayersMedals[1]->m_PlayerTitle = tinting;  // Bob, on top
    const auto dialog = open();
    auto& players = list<LeaderboardsPlayerScrollCollection>(*dialog);
    auto& top = *players.rowWidget<LeaderboardPlayerObject>(*players.rows()[0]);
    auto& second = *players.rowWidget<LeaderboardPlayerObject>(*players.rows()[1]);
    // Ann's row never had a title, so it serves as the model of a plain row.
    const RowLook untitled = lookOf(second, "playerName", "allianceName");
    // Without this difference the equality at the end would prove nothing, as a title that changed
    // no look would leave nothing to undo.
    ASSERT_NE(lookOf(top, "playerName", "allianceName"), untitled) << "Bob's title moves and tints his row";

    // A longer list binds the rows there to the new records: Cid, without a title, comes first.
    LeaderboardManager::s_TopPlayersMedals.push_back(ranked(3, "Cid", 5000, 0));
    // The order becomes Cid 5,000, Bob 1,200, Ann 900. The refresh keeps the row widgets, so the
    // top reference, which showed Bob with his tint, now shows Cid.
    players.refreshList();
    frames();
    ASSERT_EQ(players.rowCount(), 3U);
    EXPECT_EQ(textOf(top, "playerName"), "Cid");
    EXPECT_EQ(lookOf(top, "playerName", "allianceName"), untitled);

    // In the tournaments tab the rows are reused from the top: Eve's tinted row goes to Fay, whose title tints
    // nothing.
    const auto eve = make<TournamentPlayer>(ValueMap{{"player_id", 5}, {"username", "Eve"}, {"rareMedals", 650}});
    // The title is set before the record is handed to the manager, so it counts whether the
    // manager keeps this object or a copy.
    eve->m_PlayerTitle = tinting;
    const auto fay = make<TournamentPlayer>(ValueMap{{"player_id", 6}, {"username", "Fay"}, {"rareMedals", 600}});
    fay->m_PlayerTitle = titleThat(false);
    for (const auto& each : {eve, fay}) MPTournamentManager::addTournamentPlayer(*each);
    LeaderboardManager::s_TopRarePlayers = {5, 6};
    // The epic list holds Fay alone, so tapping that tab shrinks two rows to one and moves her
    // from the second row into the first, which was Eve's.
    LeaderboardManager::s_TopEpicPlayers = {6};
    tap(*dialog, "TournamentsButtonMC");
    tap(*dialog, "rare");
    auto& tournaments = list<LeaderboardsTournamentScrollCollection>(*dialog);
    ASSERT_EQ(tournaments.rowCount(), 2U);
    auto& first = *tournaments.rowWidget<LeaderboardTournamentObject>(*tournaments.rows()[0]);
    // Fay's look is taken while she stands in the second row, which Eve's title never tinted; the
    // first row must match it once it is hers.
    const RowLook fays = lookOf(*tournaments.rowWidget<LeaderboardTournamentObject>(*tournaments.rows()[1]),
                                "info$playerName", "info$allianceName");
    ASSERT_NE(lookOf(first, "info$playerName", "info$allianceName"), fays);
    tap(*dialog, "epic");
    ASSERT_EQ(tournaments.rowCount(), 1U);
    EXPECT_EQ(textOf(first, "info$playerName"), "Fay");
    EXPECT_EQ(lookOf(first, "info$playerName", "info$allianceName"), fays);
}

/// A standing published as an object, with the members that a tournament row reads.
struct Standing : Object {
    // The defaults repeat the player of the test below, id 5, Eve and 650 medals, so that the cup
    // is what the test changes.
    int index = 1;
    std::int64_t id = 5;
    std::string playerName = "Eve";
    int medals = 650;
    std::string icon;
    std::string allianceName;
    int cup = 0;
    int title = -1;

    // A row finds the members by these strings and not by the C++ names, so each string must match
    // the name that the row asks for.
    static void describe(Members<Standing>& m) {
        m.field("index", &Standing::index)
            .field("id", &Standing::id)
            .field("playerName", &Standing::playerName)
            .field("medals", &Standing::medals)
            .field("icon", &Standing::icon)
            .field("allianceName", &Standing::allianceName)
            .field("cup", &Standing::cup)
            .field("title", &Standing::title);
    }
};

TEST_F(LeaderboardsDialogs, ATournamentRowShowsTheCupOfItsInfoWhetherAMapOrAnObjectPublishesIt) {
    const auto rare = make<TournamentPlayer>(ValueMap{{"player_id", 5}, {"username", "Eve"}, {"rareMedals", 650}});
    MPTournamentManager::addTournamentPlayer(*rare);
    LeaderboardManager::s_TopRarePlayers = {5};
    const auto dialog = open();
    tap(*dialog, "TournamentsButtonMC");
    tap(*dialog, "rare");
    auto& tournaments = list<LeaderboardsTournamentScrollCollection>(*dialog);
    ASSERT_EQ(tournaments.rowCount(), 1U);
    // Within this test the name stands for the row's clip and hides the helper shown() that other
    // tests call.
    const display::MovieClip& shown = *tournaments.rows()[0];
    auto& row = *tournaments.rowWidget<LeaderboardTournamentObject>(shown);
    auto& cup = row.child<TournamentImages>(TournamentImages::kSymbol);
    const int fromMap = MPTournamentManager::getCup(650);
    EXPECT_EQ(cup.clip().currentLabel(), kCupLabels[static_cast<std::size_t>(fromMap)]);

    const auto standing = make<Standing>();
    // The next cup, wrapping from the last to the first, always differs from the one the map gave.
    // Here 650 medals give 2, so the object says 3, and a row that worked the cup out from the
    // medals would still show "MPgold".
    standing->cup = (fromMap + 1) % std::ssize(kCupLabels);
    // Publishing under the same value name and the name of the row's clip puts the object where
    // this row looks for its info. The row is then told to update, and the frames let the new
    // label appear.
    tournaments.addVariable(standing, HudValueNames::kValueInfo, shown.name());
    row.updateDisplay();
    frames();
    EXPECT_EQ(cup.clip().currentLabel(), kCupLabels[static_cast<std::size_t>(standing->cup)]);
}

}  // namespace
}  // namespace driftkin
