// The arena's window on the packed content: its trials tab down to the battle, and its multiplayer tab's panels.

#include <gmock/gmock.h>

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/arena/ChallengePreBatleDialog.h"
#include "game/hud/dialog/arena/EndModeBattleDialogs.h"
#include "game/hud/dialog/arena/MPTournamentPoolElements.h"
#include "game/hud/dialog/arena/MPTournamentRegisterElements.h"
#include "game/hud/dialog/arena/TournamentBattleLog.h"
#include "game/hud/dialog/arena/TournamentChallengeLists.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentEventLists.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/hud/dialog/arena/TournamentResults.h"
#include "game/hud/dialog/arena/TournamentRewardDialog.h"
#include "game/hud/dialog/arena/TrialDialogs.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/screen/Game.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentTag.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

// The pool's own id is the key in s_CurrentPools, and kPoolEvent is the id of the event it belongs
// to. kOpenEvent differs from kPoolEvent so that the two list entries can be told apart by id.
constexpr int kPoolId = 31;
constexpr int kPoolEvent = 9;
constexpr int kOpenEvent = 10;
// It must differ from kPlayerId, since the pool needs two separate rows and the battle tests tell
// attacker from defender by id.
constexpr std::int64_t kOpponent = 70;

// The tests fill the static pools, events and profile first, then open the window through
// HudCreationManager and read its widgets by symbol or instance name. The order matters, as the
// lists are checked right after opening without any refresh.
class TournamentWindow : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        MPTournamentManager::init();
        // offerTournaments gives its first player row this same id and name, which makes that row
        // the player's own.
        Globals::playerID = kPlayerId;
        Globals::playerName = "Mira";
    }

    // The dialogs are closed and given frames to go while the base's game state still stands, so
    // the base's TearDown has to come last.
    void TearDown() override {
        DialogManager::closeAll();
        frames();
        RulesTest::TearDown();
    }

    // Two frames pass before the active dialog is looked up. The result is null when another
    // dialog is on top or the window did not open, so callers check it before use, and a test that
    // expects a dialog over the window fetches it with queued instead.
    Ref<TournamentDialog> open(const TournamentDialogOptions& options = {}) {
        HudCreationManager::tournamentDialog(options);
        frames(2);
        return refCast<TournamentDialog>(DialogManager::getActive());
    }

    static TournamentChallengeTypeScrollCollection& entries(TournamentDialog& window) {
        return window.child<TournamentChallengeTypeScrollCollection>(TournamentChallengeTypeScrollCollection::kSymbol);
    }
    static TournamentListScrollColleciton& trials(TournamentDialog& window) {
        return window.child<TournamentListScrollColleciton>(TournamentListScrollColleciton::kSymbol);
    }

    // The window selects this ladder when nothing else was chosen, so the trial tests take their
    // trials and rarity from it.
    static Ref<TournamentTag> firstLadder() { return ChallengeManager::getTournamets().front(); }

    static std::string frameOf(HudElement& widget) { return widget.clip().currentLabel(); }

    // One player row in the shape updatePlayer reads. Attacks and rareMedals are the same for both
    // players, so the rows differ by id, name, tokens and wins alone.
    static Value playerRow(std::int64_t id, const std::string& name, int tokens, int wins) {
        return ValueMap{{"player_id", id}, {"username", name}, {"token", tokens},
                        {"wins", wins},    {"attacks", 4},     {"rareMedals", 120}};
    }

    /// A running rare pool of the player and an opponent, and a common event open for registration.
    static Ref<TournamentPool> offerTournaments(int poolStatus = MPTournamentManager::kTournamentStatusActive) {
        // All times hang on one reading of the server's clock. The pool began a minute ago and has
        // an hour left; the event opened for registration a minute ago and starts in two hours
        // (7200 seconds).
        const double now = TimeManager::getServerTime();
        const auto pool = make<TournamentPool>(ValueMap{{"tournamentPoolId", kPoolId},
                                                        {"tournamentId", kPoolEvent},
                                                        {"id", kPoolEvent},
                                                        {"rarity", "rare"},
                                                        {"status", poolStatus},
                                                        {"started_at", now - 60},
                                                        {"finished_at", now + 3600},
                                                        {"cup", 0},
                                                        {"tier", 1}});
        // The pool ends up with exactly two rows, which is the row count the pool panel and the
        // results are checked against.
        pool->updatePlayer(playerRow(kPlayerId, "Mira", 5, 1));
        pool->updatePlayer(playerRow(kOpponent, "Zed", 7, 2));
        // The maps are replaced, not added to, so a second call within one test leaves no older
        // pool or event in the list.
        MPTournamentManager::s_CurrentPools = {{kPoolId, pool}};
        MPTournamentManager::s_CurrentTournaments = {
            {kOpenEvent, make<TournamentEvent>(ValueMap{{"id", kOpenEvent},
                                                        {"rarity", "common"},
                                                        {"status", 1},
                                                        {"registration_started_at", now - 60},
                                                        {"started_at", now + 7200},
                                                        {"finished_at", now + 9000}})}};
        // This profile has no medals, which puts the player in tier 1, the same tier as the pool.
        // A test that wants the tier notice has to raise the pool's tier.
        MPTournamentManager::s_Player = make<TournamentPlayer>(ValueMap{{"player_id", kPlayerId}});
        return pool;
    }
};

// ---- The trials tab ----

TEST_F(TournamentWindow, WithoutATournamentOnOfferItOpensOnTheTrialsOfTheFirstLadder) {
    // No pool or event has been offered, and no mode is asked for, so the window has to pick the
    // trials by itself.
    const auto window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->mode(), TournamentDialog::kModeChallenges);
    EXPECT_EQ(entries(*window).getListCount(), static_cast<int>(ChallengeManager::getTournamets().size()));
    // Opening the window also writes the static selection, and it must be the same ladder object,
    // not just an equal one.
    EXPECT_EQ(TournamentDialog::s_LastSelectedChallenge, firstLadder());
    EXPECT_TRUE(shown(*window, TournamentListScrollColleciton::kSymbol));
    EXPECT_FALSE(shown(*window, MPTournamentRegisterElements::kSymbol));
    EXPECT_EQ(textOf(*window, TournamentDialog::kCaption), LocalizationManager::msg("tournaments_challenge"));

    // On normal the first trial is open and the later ones wait for it; no heroic medal shows yet.
    const auto& rows = trials(*window).entries();
    // This is an assertion because rows[0] and rows[1] are read next, and a short list would be
    // read past its end.
    ASSERT_EQ(rows.size(), firstLadder()->m_ChallengeList.size());
    EXPECT_FALSE(rows[0]->isLocked());
    EXPECT_TRUE(rows[1]->isLocked());
    // Nothing has been beaten in this test, so the normal medal stands on its dark frame.
    EXPECT_EQ(frameOf(rows[0]->child<TournamentImages>("normalMedal")), TournamentImages::kFrameNameSPnormalDark);
    EXPECT_FALSE(shown(*rows[0], "heroicMedal"));
    savePicture("tournament-window-trials");

    // The locked row is tapped first, while the window is still the active dialog. After the tap
    // on the open row a card is queued, and the same check could no longer tell a reaction from
    // none.
    tap(*rows[1], "index");
    EXPECT_EQ(DialogManager::getActive(), window) << "a locked trial does nothing";
    tap(*rows[0], "index");
    const auto card = queued<TournamentChallengeInfoDialog>();
    ASSERT_TRUE(card);
    frames(2);
    savePicture("trial-card");
}

TEST_F(TournamentWindow, AClaimedTrialsBadgeStaysOffTheWordsOfItsReward) {
    // The first trial beaten: the list stays on normal, where it shows that trial's reward as claimed.
    ChallengeManager::completeChallenge(*ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front()),
                                        ChallengeManager::kDifficultyNormal);
    const auto window = open();
    ASSERT_TRUE(window);
    savePicture("tournament-window-trials-claimed");
    const auto& row = trials(*window).entries().front();
    const auto badge = row->displayChild("claimed");
    const auto reward = refCast<display::DisplayObjectContainer>(row->displayChild("reward"));
    // Badge and reward must both be there and visible, or the overlap check below would pass on a
    // badge nobody sees.
    ASSERT_TRUE(badge && badge->visible() && reward);
    const auto words = refCast<display::TextField>(reward->getChildByName("reward$describeReward"));
    ASSERT_TRUE(words);
    // The badge is compared with the box test::wordsOf gives for the text, and the failure message
    // prints the words that were covered.
    EXPECT_FALSE(badge->getBounds(nullptr).intersects(test::wordsOf(*words))) << words->text();
}

// The path runs from card to refusal, then with a fitting beast from card to party editor, and
// from the closing editor to the pre-battle screen. One card serves both taps on its battle
// button, so it has to survive the refusal.
TEST_F(TournamentWindow, ATrialCardAsksForBeastsThenLeadsThroughThePartyEditorToThePreBattleScreen) {
    const auto window = open();
    ASSERT_TRUE(window);
    const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front());
    // The card is opened directly with its difficulty instead of by tapping a row, and that
    // difficulty must reach the pre-battle screen at the end.
    HudCreationManager::tournyChallengeInfoDialog(*trial, ChallengeManager::kDifficultyNormal);
    frames(2);
    auto card = queued<TournamentChallengeInfoDialog>();
    ASSERT_TRUE(card);
    // An ordinary trial has its six enemies before any party is chosen. The mirror trial in the
    // next test is the opposite case and starts with none.
    EXPECT_EQ(TournamentDialog::getChallengeMonsters().size(), 6U) << "the enemies are made as the card opens";

    // The player has been given no beast yet, so the button must answer with the notice instead of
    // the editor.
    tap(*card, TournamentChallengeInfoDialog::kBattleButton);
    const auto refusal = queued<InfoDialog>();
    ASSERT_TRUE(refusal) << "no beast may fight this trial";
    EXPECT_EQ(refusal->infoText(), LocalizationManager::msg("trials_team_req"));
    // The notice has to go before the second tap, so that the editor is looked for with only the
    // card left open.
    refusal->close();
    frames();

    const Ref<Tile> habitat = addBuilding(BuildingManager::kBuildingTypeHabitat, 3);
    // The first species of the ladder's rarity whose element the trial admits is enough. It
    // becomes a pet of level 22 and gets an idle appointment at the habitat, and the loop ends
    // there.
    for (const auto& species : MonsterManager::getMonstersWithRarity(firstLadder()->m_Rarity)) {
        if (!ChallengeManager::isValidElement(species->getElementId(), *trial)) continue;
        const Ref<Pet> pet = addPet(22, species->id);
        BuildingManager::scheduleAppointment(*habitat, BuildingManager::kAppointmentTypeDefault,
                                             BuildingManager::kAppointmentSlotIdle, {.petIndex = pet->getIndex()});
        break;
    }
    // If no species had passed the element check, the loop would have added nothing and the second
    // tap would only bring the refusal again. This stops the test at the real cause.
    ASSERT_FALSE(ChallengeManager::getAvailableChallengePets(*trial).empty());
    tap(*card, TournamentChallengeInfoDialog::kBattleButton);
    const auto editor = queued<SpaceshipDialog>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(textOf(*editor, "partySizeLabel"), LocalizationManager::msg("party_editor_size_trial"))
        << "the trial's own room is not the ship's";
    // No beast is put into the party and no button is pressed here. Closing the editor is by
    // itself the step that leads on.
    editor->close();
    frames(2);
    // The card goes away as the pre-battle screen takes over, so the two do not stand over each
    // other.
    EXPECT_TRUE(card->isClosed());
    const auto preBattle = queued<ChallengePreBatleDialog>();
    ASSERT_TRUE(preBattle) << "closing the editor by any button leads on";
    // The difficulty given when the card was opened has passed through the editor unchanged.
    EXPECT_EQ(preBattle->difficulty(), ChallengeManager::kDifficultyNormal);
    EXPECT_EQ(frameOf(preBattle->child<TournamentImages>("leftSymbol")), TournamentImages::kFrameNameSPnormal);
    savePicture("trial-pre-battle");
}

TEST_F(TournamentWindow, AMirrorTrialShowsNoEnemiesUntilThePartyIsChosenAndThenCopiesIt) {
    Ref<ChallengeTag> mirror;
    // The loop does not stop at a hit, so the last mirror trial of the ladder is the one used.
    // Which one it is makes no difference to the test, and a ladder without any fails the
    // assertion below.
    for (const int id : firstLadder()->m_ChallengeList)
        if (ChallengeManager::isChallengeMirrorParty(*ChallengeManager::getChallenge(id)))
            mirror = ChallengeManager::getChallenge(id);
    ASSERT_TRUE(mirror);
    const Ref<Tile> habitat = addBuilding(BuildingManager::kBuildingTypeHabitat, 3);
    // The element is not checked here, unlike in the test above: the first species of the rarity
    // is taken, whatever it is.
    for (const auto& species : MonsterManager::getMonstersWithRarity(firstLadder()->m_Rarity)) {
        const Ref<Pet> pet = addPet(22, species->id);
        BuildingManager::scheduleAppointment(*habitat, BuildingManager::kAppointmentTypeDefault,
                                             BuildingManager::kAppointmentSlotIdle, {.petIndex = pet->getIndex()});
        // The beast also goes into slot 0 of the challenge party, because that party is what the
        // mirror copies. Owning the beast alone would leave nothing to compare with.
        player().setPartySlot(0, pet->getIndex(), Player::kPartyIdChallenge);
        break;
    }
    HudCreationManager::tournyChallengeInfoDialog(*mirror, ChallengeManager::kDifficultyNormal);
    frames(2);
    const auto card = queued<TournamentChallengeInfoDialog>();
    ASSERT_TRUE(card);
    EXPECT_FALSE(shown(*card, "enemyParty"));
    EXPECT_FALSE(shown(*card, "enemy0"));
    // The enemies depend on a party that can still change in the editor, so the list stays empty
    // while the card is open.
    EXPECT_TRUE(TournamentDialog::getChallengeMonsters().empty());

    tap(*card, TournamentChallengeInfoDialog::kBattleButton);
    const auto editor = queued<SpaceshipDialog>();
    ASSERT_TRUE(editor);
    editor->close();
    frames(2);
    // The list is read after the editor has closed, since that is when the copies are made. It is
    // a reference to the manager's own list, so nothing here may create other enemies before the
    // checks are done.
    const auto& copies = TournamentDialog::getChallengeMonsters();
    ASSERT_FALSE(copies.empty());
    // Slots may be null, as only one of the party's was filled, so the first real monster is
    // searched for instead of taking the front.
    const auto copy = std::ranges::find_if(copies, [](const Ref<Monster>& each) { return each != nullptr; });
    ASSERT_NE(copy, copies.end());
    // The copy is a Monster and the original a Pet, so they are compared by the tag they share,
    // which is the species.
    EXPECT_EQ((*copy)->tag, player().getPetFromPartySlot(0, Player::kPartyIdChallenge)->tag);
    EXPECT_TRUE(queued<ChallengePreBatleDialog>());
}

TEST_F(TournamentWindow, TheHeroicNoticeNamesTheLaddersRarityAndShowsHeroicMedals) {
    // The dialog is built directly, since no trial needs beating to read its words. The cast gives
    // null if another kind of dialog comes back, which the assertion after the frames catches.
    const auto notice = refCast<UnlockNextChallengeDifficultyDialog>(
        HudCreationManager::unlockNextChallengeDifficultyDialog(*firstLadder(), ChallengeManager::kDifficultyHard));
    frames(2);
    ASSERT_TRUE(notice);
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarity(firstLadder()->m_Rarity);
    // The rarity's m_Name is a message key and not the shown word, so it is looked up before it is
    // searched for in the notice.
    EXPECT_THAT(notice->infoText(), testing::HasSubstr(LocalizationManager::msg(rarity->m_Name)));
    EXPECT_EQ(frameOf(notice->child<TournamentImages>("rightSymbol")), TournamentImages::kFrameNameSPheroic);
}

// ---- The multiplayer tab ----

TEST_F(TournamentWindow, TheMultiplayerTabListsThePoolFirstAndShowsEachEntrysPanel) {
    // The returned pool is kept to compare by identity: the list entry must hold this very object
    // and not a copy of it.
    const Ref<TournamentPool> pool = offerTournaments();
    const auto window = open({.mode = kTournamentModeMultiplayer});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->mode(), TournamentDialog::kModeMultiplayer);
    const auto& list = entries(*window).entries();
    // One entry comes from the pool and one from the open event. The indexes 0 and 1 used below
    // rely on this count.
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0]->getEventInfo(), pool) << "a running pool comes before an open registration";
    EXPECT_EQ(textOf(*list[0], "type"), LocalizationManager::msg("Active"));
    EXPECT_TRUE(shown(*list[0], "green"));
    EXPECT_FALSE(shown(*list[0], "red"));
    // No event was passed in the options, so the first entry is the chosen one and its panel shows
    // without a tap.
    EXPECT_TRUE(shown(*window, MPTournamentPoolElements::kSymbol));
    EXPECT_FALSE(shown(*window, TournamentListScrollColleciton::kSymbol));
    const auto& players = window->child<MPTournamentScrollCollection>(MPTournamentScrollCollection::kSymbol);
    // The panel lists the two rows that offerTournaments gave the pool, the player's and the
    // opponent's.
    EXPECT_EQ(players.rowCount(), 2U);
    savePicture("tournament-window-pool");

    // Tapping the name inside the entry is enough to choose it, and the panel must then change
    // with the choice, as the two checks on the panels' visibility show.
    tap(*list[1], "eventName");
    EXPECT_EQ(window->chosenEvent()->m_Id, kOpenEvent);
    auto& panel = window->child<MPTournamentRegisterElements>(MPTournamentRegisterElements::kSymbol);
    EXPECT_TRUE(shown(*window, MPTournamentRegisterElements::kSymbol));
    EXPECT_FALSE(shown(*window, MPTournamentPoolElements::kSymbol));
    // An event without a rule of its own takes six beasts of its rarity, and says which.
    EXPECT_THAT(textOf(panel, "desc"), testing::HasSubstr(LocalizationManager::msg("common")));
    EXPECT_EQ(textOf(panel, "party_size_value"), "6");
    // The player has not registered, so registering is offered and cancelling is not.
    EXPECT_TRUE(shown(panel, MPTournamentRegisterElements::kRegisterButton));
    EXPECT_FALSE(shown(panel, MPTournamentRegisterElements::kCancelButton));
    // The start is two hours away here. The countdown test further down moves it to a minute or
    // less to read this field.
    EXPECT_FALSE(shown(panel, "timeRemaining"));
    savePicture("tournament-window-register");

    // The trials tab hides every multiplayer panel; the choice comes back with the next window.
    tap(*window, TournamentDialog::kChallengesButton);
    EXPECT_FALSE(shown(*window, MPTournamentRegisterElements::kSymbol));
    EXPECT_TRUE(shown(*window, TournamentListScrollColleciton::kSymbol));
    window->close();
    frames();
    // The options name no event, so the choice can only come from what the closed window left
    // behind. The default would have been the pool, which is first in the list.
    const auto again = open({.mode = kTournamentModeMultiplayer});
    EXPECT_EQ(again->chosenEvent()->m_Id, kOpenEvent);
}

TEST_F(TournamentWindow, TheEventsPageAndARefusedRegistrationSayWhatTheEventsRuleNeedsToRegister) {
    // Registering takes six beasts of the event's rarity at level 25 that the rule admits. The page says so, naming the
    // rarity, before the player tries, and the refusal says it again as a notice about the event, not as an error.
    const struct {
        // Each case pairs a rule's number with the rarity to put on the event and the words both
        // texts must contain. Rule 2 on an elite event, for example, has to mention six, 25,
        // elite, flame and snow. The words are in lower case because the texts are lowered before
        // the search.
        int restriction;
        std::string rarity;
        std::vector<std::string> words;
    } cases[] = {{0, "uncommon", {"six", "25", "uncommon"}},
                 {1, "elite", {"six", "25", "elite"}},
                 {2, "elite", {"six", "25", "elite", "flame", "snow"}},
                 {3, "rare", {"six", "25", "rare", "terra", "aquatic", "flora"}},
                 {4, "epic", {"six", "25", "epic"}},
                 {5, "legendary", {"six", "25", "legendary", "emberkit", "sproutle", "drizzlet"}}};
    const auto lower = [](std::string text) {
        // The parameter is an unsigned char because tolower is undefined for negative values,
        // which a plain char can hold in text outside ASCII.
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restriction);
        // This renews the pool and the profile for every case. The common event it also offers is
        // replaced a few lines down by the event of the case.
        offerTournaments();
        const double now = TimeManager::getServerTime();
        const auto event = make<TournamentEvent>(ValueMap{{"id", kOpenEvent},
                                                          {"rarity", c.rarity},
                                                          {"status", 1},
                                                          {"restrict_id", c.restriction},
                                                          {"registration_started_at", now - 60},
                                                          {"started_at", now + 7200},
                                                          {"finished_at", now + 9000}});
        MPTournamentManager::s_CurrentTournaments = {{kOpenEvent, event}};
        // The event is named in the options, as the window would otherwise open on the running
        // pool and the register panel would not be showing.
        const auto window = open({.mode = kTournamentModeMultiplayer, .event = event});
        ASSERT_TRUE(window);
        auto& panel = window->child<MPTournamentRegisterElements>(MPTournamentRegisterElements::kSymbol);
        // The text is taken before the button is tapped, so these checks cover what the player
        // reads without trying anything.
        const std::string page = textOf(panel, "desc");
        for (const std::string& word : c.words) EXPECT_THAT(lower(page), testing::HasSubstr(word)) << page;
        tap(panel, MPTournamentRegisterElements::kRegisterButton);
        frames(2);
        // The cast gives null if the tap brought up any other dialog, such as the party editor, so
        // the assertion catches a registration that was let through.
        const auto refusal = refCast<InfoDialog>(DialogManager::getActive());
        ASSERT_TRUE(refusal) << "the party editor opened without six beasts to register";
        for (const std::string& word : c.words)
            EXPECT_THAT(lower(refusal->infoText()), testing::HasSubstr(word)) << refusal->infoText();
        EXPECT_NE(refusal->infoTitle(), LocalizationManager::msg("error"));
        // The notice takes its title from the panel, so the two are compared with each other and
        // not with a fixed text.
        EXPECT_EQ(refusal->infoTitle(), textOf(panel, "title"));
        if (c.restriction == 2) savePicture("tournament-window-register-refused");
        // Both the refusal and the window under it must go before the next case, or open would
        // meet a window still built for the previous event.
        DialogManager::closeAll();
        frames();
    }
}

TEST_F(TournamentWindow, TheBattleLogButtonCountsTheBattlesFoughtAgainstThePlayerUntilTheLogOpens) {
    const Ref<TournamentPool> pool = offerTournaments();
    const double later = TimeManager::getServerTime() + 1;
    // Battles 1 and 2 have the player as defender and battle 3 has the player as attacker. Of the
    // three, only the first two count as news, which makes the expected number 2.
    pool->parseBattles(ValueList{
        ValueMap{{"battle_id", 1}, {"attacker_id", kOpponent}, {"defender_id", kPlayerId}, {"finished_at", later}},
        ValueMap{{"battle_id", 2}, {"attacker_id", kOpponent}, {"defender_id", kPlayerId}, {"finished_at", later}},
        ValueMap{{"battle_id", 3}, {"attacker_id", kPlayerId}, {"defender_id", kOpponent}, {"finished_at", later}}});
    const auto window = open({.mode = kTournamentModeMultiplayer});
    ASSERT_TRUE(window);
    // This is the instance name of the counter's clip in the window's art, so it has to match the
    // art letter for letter, dollar sign included.
    constexpr char kCount[] = "player$getUnseenReplaysCount";
    ASSERT_TRUE(shown(*window, TournamentDialog::kBattleLogButton));
    EXPECT_TRUE(shown(*window, kCount));
    EXPECT_EQ(textOf(*window, "notificationAmount"), "2") << "the player's own attack is no news";
    savePicture("tournament-window-unseen-battles");

    // Opening the log is what marks the battles as seen; no battle in it has to be tapped.
    tap(*window, TournamentDialog::kBattleLogButton);
    frames(2);
    // The window behind the log drops its counter while it is still open, so it need not be
    // reopened to be right.
    EXPECT_FALSE(shown(*window, kCount));
}

TEST_F(TournamentWindow, WithoutAnEventTheMultiplayerTabShowsTheNoneAvailablePanel) {
    // offerTournaments is not called, so this test relies on starting with no pools and no events,
    // although both are static and filled by its neighbours.
    const auto window = open({.mode = kTournamentModeMultiplayer});
    ASSERT_TRUE(window);
    EXPECT_EQ(entries(*window).getListCount(), 0);
    // Having nothing to offer does not send the window back to the trials: the mode that was asked
    // for stays, with a panel of its own.
    EXPECT_TRUE(shown(*window, "MPTournamentsNoneAvailableMC"));
    EXPECT_FALSE(shown(*window, TournamentDialog::kCaption));
    savePicture("tournament-window-none");
}

TEST_F(TournamentWindow, AnEndedPoolShowsEveryPlaceWithItsRewards) {
    // The pool's finished_at still lies an hour ahead, so it is the status, not the clock, that
    // brings up the results.
    const Ref<TournamentPool> pool = offerTournaments(MPTournamentManager::kTournamentStatusEnded);
    const auto window = open({.mode = kTournamentModeMultiplayer, .event = pool});
    ASSERT_TRUE(window);
    // The choice is checked for null before it is compared, so that a window without any choice
    // fails with a clear cause.
    ASSERT_TRUE(window->chosenEvent());
    EXPECT_EQ(window->chosenEvent(), pool);
    EXPECT_TRUE(shown(*window, TournamentResults::kSymbol));
    const auto& rows = window->child<TournamentResultsScrollList>(TournamentResultsScrollList::kSymbol);
    // Both players get a row, one for each place, not just the player whose reward is due.
    EXPECT_EQ(rows.rowCount(), 2U);
    savePicture("tournament-window-results");
}

TEST_F(TournamentWindow, TheCountdownDropsItsSecondsFromAMinuteOnAndTheStartShowsThePoolsBeingDrawn) {
    offerTournaments();
    // This is the same event object the panel shows, so moving its m_Start below moves the panel's
    // countdown. The local name hides the fixture's open method, which is why the next line calls
    // it through this.
    const Ref<TournamentEvent> open = MPTournamentManager::s_CurrentTournaments.at(kOpenEvent);
    const auto window = this->open({.mode = kTournamentModeMultiplayer, .event = open});
    ASSERT_TRUE(window);
    auto& panel = window->child<MPTournamentRegisterElements>(MPTournamentRegisterElements::kSymbol);
    // The cases stand on both sides of the limit and at its end. With 59 seconds left the seconds
    // are shown, with 60 the text is made with the seconds flag that leaves them out, and at 0 a
    // message takes the countdown's place.
    const struct {
        double secondsLeft;
        std::string shown;
    } cases[] = {{59, TimeManager::secsToString(59)},
                 {60, TimeManager::secsToString(60, TimeManager::kNoDigitLimit, TimeManager::kTimeFlagSeconds)},
                 {0, LocalizationManager::msg("preparing_multiplayer_tournament")}};
    for (const auto& c : cases) {
        // The start is set twice. The one-second wait lets the panel run with the new start but
        // also uses up a second, so the start is set again from the current time. Without that,
        // the case of 60 would be read with 59 left and show the other format.
        open->m_Start = TimeManager::getServerTime() + c.secondsLeft;
        wait(std::chrono::seconds(1));
        open->m_Start = TimeManager::getServerTime() + c.secondsLeft;
        wait(std::chrono::seconds(0));
        // Enabling the panel makes it write its text anew from the start just set, so the check
        // does not depend on when the panel last updated by itself.
        panel.enable();
        EXPECT_EQ(textOf(panel, "timeRemaining"), c.shown) << c.secondsLeft;
    }
    // The last case left the start at zero, where the message stands alone and a title for a
    // remaining time would make no sense.
    EXPECT_FALSE(shown(panel, "timeRemainingTitle"));
}

TEST_F(TournamentWindow, APoolAboveThePlayersTierAnnouncesItselfOnceAndMarksItselfSeen) {
    const Ref<TournamentPool> pool = offerTournaments();
    // The profile has 0 medals and so tier 1, which puts this pool two tiers above the player's
    // own.
    pool->m_Tier = 3;
    // The player needs a saved record for this event, as the record is where the viewing is noted
    // and it is read back below without a null check.
    player().addMPTournamentData(kPoolEvent);
    // The return value is dropped because the tier notice may be the active dialog, in which case
    // open gives null. The window is fetched by its type instead.
    open({.mode = kTournamentModeMultiplayer, .event = pool});
    const auto window = queued<TournamentDialog>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(queued<TournamentTierChangeDialog>()) << "medals of 0 give tier 1";
    // The record's medals field serves as the mark here: it holds 1 once the notice has been
    // shown, and is not a count of medals won.
    EXPECT_EQ(player().getMPTournamentData(kPoolEvent)->getMedals(), 1);
    // The first notice must be gone before the panel is enabled again, or the last check would
    // find it and take it for a second one.
    queued<TournamentTierChangeDialog>()->close();
    frames();

    // Enabling the panel with the same pool repeats what opening the window did. The tiers still
    // differ, so only the mark in the record can hold the notice back.
    window->child<MPTournamentPoolElements>(MPTournamentPoolElements::kSymbol).enable(*pool);
    frames();
    EXPECT_FALSE(queued<TournamentTierChangeDialog>()) << "only the first viewing";
}

TEST_F(TournamentWindow, TheBattleLogShowsWhoWonWithoutTokenCountersForALostAttack) {
    const Ref<TournamentPool> pool = offerTournaments();
    // The victory value is told from the attacker's side. Battle 1 has 1, so the opponent won as
    // attacker and the player lost a token; battle 2 has 0, so the player's own attack failed.
    pool->parseBattles(
        ValueList{ValueMap{{"battle_id", 1}, {"attacker_id", kOpponent}, {"defender_id", kPlayerId}, {"victory", 1}},
                  ValueMap{{"battle_id", 2}, {"attacker_id", kPlayerId}, {"defender_id", kOpponent}, {"victory", 0}}});
    const auto log = HudCreationManager::tournamentBattleLog(*pool);
    frames(2);
    auto& list = log->child<MPTournamentBattlesScrollCollection>(MPTournamentBattlesScrollCollection::kSymbol);
    // The two rows are read by index next, with battle 1 expected first, in the order the battles
    // were given.
    ASSERT_EQ(list.rowCount(), 2U);
    auto& won = *list.rowWidget<MPTournamentBattlesScrollItem>(*list.rows()[0]);
    EXPECT_EQ(textOf(won, "attackerVictoryText"), LocalizationManager::msg("win"));
    // The defender's loss is shown as a signed number of tokens. In the lost attack below no token
    // changes hands, so both counters are hidden instead of showing 0.
    EXPECT_EQ(textOf(won, "defenderVictory"), "-1");
    EXPECT_EQ(textOf(won, "player$getName"), "Zed");
    auto& lost = *list.rowWidget<MPTournamentBattlesScrollItem>(*list.rows()[1]);
    EXPECT_EQ(textOf(lost, "attackerVictoryText"), LocalizationManager::msg("lose"));
    EXPECT_FALSE(shown(lost, "attackerVictory"));
    EXPECT_FALSE(shown(lost, "defenderVictory"));
    EXPECT_FALSE(won.record()) << "a battle without a record shows no beasts and replays nothing";
    savePicture("tournament-battle-log");
}

// ---- The dialogs of a pool ----

TEST_F(TournamentWindow, CollectingGrantsTheWholeListAndLeavingWithoutCollectingOffersItAgain) {
    const Ref<TournamentPool> pool = offerTournaments(MPTournamentManager::kTournamentStatusEnded);
    // The flag is set by hand, as if the reward were already being collected, so that the dialog's
    // closing has something to take back.
    pool->m_Player->setCollected(true);
    const auto dialog = refCast<TournamentRewardDialog>(HudCreationManager::tournamentRewardDialog(2, *pool));
    frames(2);
    ASSERT_TRUE(dialog);
    // The place is put together from two messages, one chosen by the place's number and one for
    // the word after it.
    EXPECT_EQ(dialog->place(),
              LocalizationManager::msg("tournament_reward_2") + " " + LocalizationManager::msg("Place"));
    ASSERT_FALSE(dialog->rewards().empty());
    // Closing without the collect button counts as not collecting, so the flag goes back to false
    // and the reward can be offered again.
    dialog->close();
    frames();
    EXPECT_FALSE(pool->m_Player->getCollected());

    pool->m_Player->setCollected(true);
    // A second dialog for the same place is needed, since the first has closed.
    const auto again = refCast<TournamentRewardDialog>(HudCreationManager::tournamentRewardDialog(2, *pool));
    frames(2);
    // The balance is read after the dialog has opened and before the button is triggered, so the
    // difference comes from collecting alone.
    const double lunar = player().getGameVar(Player::GAME_VAR_CURRENCY);
    double granted = 0;
    // A place can hold several rewards, even several of the same currency. Those are added up, and
    // rewards of other kinds are left out because they do not change this balance.
    for (const auto& reward : again->rewards())
        if (reward->m_GameVar == Player::GAME_VAR_CURRENCY) granted += reward->getValue();
    // It waits for the homeworld, which this fixture has not.
    again->child<ButtonElement>(TournamentRewardDialog::kCollectButton).trigger();
    frames();
    EXPECT_TRUE(again->isClosed());
    EXPECT_EQ(player().getGameVar(Player::GAME_VAR_CURRENCY), lunar + granted);
    // The closing that follows a collection must leave the flag set, unlike the plain close above.
    EXPECT_TRUE(pool->m_Player->getCollected());
}

TEST_F(TournamentWindow, TheAnnouncementsWaitForTheHomeworldWithNoOtherDialogOpen) {
    // The mode is set to the homeworld's first, so in this half the open notice is the one thing
    // the signup has to wait for.
    Game::setGameMode(GAME_MODE_PLAY);
    const Ref<Dialog> notice = HudCreationManager::infoDialog("Notice", "Already open");
    frames();
    const Ref<Dialog> signup = HudCreationManager::tournamentSignupAnnounceDialog();
    ASSERT_TRUE(signup);
    // It asks every keeper with an arena to sign up, so it says what signing up takes.
    const Ref<TutorialDialogTag> words = TutorialManager::getTutorialDialog(TutorialManager::kDialogTournamentSignup);
    ASSERT_TRUE(words);
    EXPECT_THAT(LocalizationManager::msg(words->m_MessageTag),
                testing::AllOf(testing::HasSubstr("six"), testing::HasSubstr("level 25")));
    frames();
    EXPECT_TRUE(DialogManager::isActive(*notice)) << "not over another dialog";
    // A waiting dialog exists but its display has no parent, so it is not merely covered by the
    // other dialog: it is not on the stage at all.
    EXPECT_FALSE(signup->getDisplay()->parent());
    notice->close();
    frames();
    // Closing the notice is enough to bring up the signup, with no call to flush the dialogs.
    EXPECT_TRUE(DialogManager::isActive(*signup)) << "once the other has closed";
    signup->close();
    frames();

    // Now no dialog is open and the mode alone must hold the announcement back, the second of the
    // two conditions.
    Game::setGameMode(GAME_MODE_BATTLE);
    const Ref<Dialog> start = HudCreationManager::tournamentStartAnnounceDialog();
    ASSERT_TRUE(start);
    frames();
    EXPECT_FALSE(DialogManager::isActive(*start)) << "not during a battle";
    EXPECT_FALSE(start->getDisplay()->parent());
    // Back on the homeworld, as the end of a battle brings the dialogs that waited for it.
    Game::setGameMode(GAME_MODE_PLAY);
    // Changing the mode does not by itself show what waited, so the flush is called for the
    // dialogs that carry the homeworld flag.
    DialogManager::flushDialogs(kDialogFlagHomeworldOnly);
    frames();
    EXPECT_TRUE(DialogManager::isActive(*start));
}

}  // namespace
}  // namespace driftkin
