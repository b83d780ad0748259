// Entering a friend's referral code, against the real server and on the packed reward tiers.

#include <gmock/gmock.h>

#include "engine/events/CustomEvent.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/social/EnterReferralCodeDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/GiftInbox.h"
#include "managers/social/ReferralManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "server/Features.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

class ReferralOnline : public test::OnlineTest {
protected:
    void SetUp() override {
        test::OnlineTest::SetUp();
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        test::makeMainPlayer();
        ReferralManager::init();
    }

    void TearDown() override { Player::player = nullptr; }

    /// What `addReferral` answered: the referring player's id (-1 for a failure) and name.
    static std::pair<std::int64_t, std::string> enter(const std::string& code) {
        auto answer = std::make_shared<std::pair<std::int64_t, std::string>>(0, "no answer");
        ReferralManager::addReferral(code,
                                     [answer](std::int64_t id, const std::string& name) { *answer = {id, name}; });
        settle();
        return *answer;
    }

    static int giftsFrom(int source) {
        const auto& gifts = Player::player->m_PlayerSaveData->m_RewardGifts;
        int count = 0;
        for (int i = 0; i < gifts.length(); ++i)
            if (gifts[i]->getGiftSource() == source) ++count;
        return count;
    }
    static int referredGifts() { return giftsFrom(kGiftSourceReferred); }

    /// A friend whom the player brought in, who has reached the level of the first referring tier, and the game's
    /// referrals started: the tier's notice stands open.
    std::int64_t friendAtTheFirstTier() {
        const std::string code = callAs(Globals::playerID, "fetchReferralCode")[1]["referralCode"].asText();
        const std::int64_t friendId = addPlayer("Ann");
        callAs(friendId, "addReferral", {code});
        onServer([&](server::Context& context) {
            context.saves.setFields(friendId, {}, ValueMap{{"level", kFirstReferringTier}});
        });
        Player::player->setTutorialIndex(kPastEveryTutorial);
        ReferralManager::onGameLoadComplete();
        settle();
        return friendId;
    }

    void takeBackTheLevelsOfTheNotices(bool readFirst);

    static constexpr int kPastEveryTutorial = 100000;
    static constexpr int kFirstReferringTier = 5;
};

// The friend's first tier is paid when its notice closes, and counts only once the server stores the save that holds
// it. When the server says that the tier was paid already, it stores none of that save, and the game takes the tier
// back by loading its save again.
TEST_F(ReferralOnline, AReferringTierThatTheServerRefusesIsNotStored) {
    const std::int64_t friendId = friendAtTheFirstTier();
    const auto notice = DialogManager::getDialogByType<InfoDialog>();
    ASSERT_TRUE(notice) << "the tier's notice";
    // Claimed meanwhile from another device of the player's.
    onServer([&](server::Context& context) {
        context.db.run("UPDATE referrals SET last_reward_level = ? WHERE referred_player_id = ?", kFirstReferringTier,
                       friendId);
    });
    notice->close();
    settle();
    int stored = 0;
    onServer([&](server::Context& context) {
        for (const auto& [path, gift] : context.saves.elements(Globals::playerID, "rewardGifts"))
            stored += gift["giftSource"].asInt() == kGiftSourceReferring ? 1 : 0;
    });
    EXPECT_EQ(stored, 0) << "the server refused the save that holds the tier";
    // Without a game screen here, only the session that the reload begins with is asked for.
    EXPECT_NE(GameLoader::errorFlags() & GameLoader::kFlagsNeedSessionData, 0) << "the game loads its save again";
}

TEST_F(ReferralOnline, AReferringTierThatTheServerGrantsIsPaidOnce) {
    const std::int64_t friendId = friendAtTheFirstTier();
    const auto notice = DialogManager::getDialogByType<InfoDialog>();
    ASSERT_TRUE(notice);
    notice->close();
    settle();
    EXPECT_EQ(giftsFrom(kGiftSourceReferring), 1) << "the tier's one reward";
    int claimed = 0;
    onServer([&](server::Context& context) {
        claimed =
            context.db.value("SELECT last_reward_level FROM referrals WHERE referred_player_id = ?", friendId).asInt();
    });
    EXPECT_EQ(claimed, kFirstReferringTier);
    EXPECT_FALSE(DialogManager::getDialogByType<InfoDialog>()) << "no tier is due any more";
}

TEST_F(ReferralOnline, AFriendsCodePaysEveryTierUpToThePlayersLevelOnce) {
    const std::int64_t friendId = addPlayer("Zed");
    const std::string code = callAs(friendId, "fetchReferralCode")[1]["referralCode"].asText();
    ASSERT_EQ(code.size(), 9U);
    Player::player->setLevel(10);

    EXPECT_EQ(enter("12 34").first, -1) << "too short to send";
    EXPECT_EQ(enter(code == "100000000" ? "100000001" : "100000000").first, -1) << "nobody's code";
    EXPECT_FALSE(Player::player->getWasReferred());

    const std::string typed = code.substr(0, 3) + " " + code.substr(3, 3) + " " + code.substr(6);
    EXPECT_EQ(enter(typed), std::make_pair(friendId, std::string("Zed")));
    EXPECT_EQ(Player::player->getReferringPlayerId(), friendId);
    EXPECT_EQ(referredGifts(), 2) << "the tiers of levels 5 and 10";

    EXPECT_EQ(enter(code).first, -1) << "a player is referred once";
    EXPECT_EQ(referredGifts(), 2);
}

// The device moves to another save while a claim and a code are on their way: their answers pay the save that asked,
// never the one that is loaded when they land.
TEST_F(ReferralOnline, AnAnswerThatLandsAfterAnotherSaveWasLoadedPaysNothingThere) {
    friendAtTheFirstTier();
    const auto notice = DialogManager::getDialogByType<InfoDialog>();
    ASSERT_TRUE(notice);
    const std::int64_t zed = addPlayer("Zed");
    const std::string code = callAs(zed, "fetchReferralCode")[1]["referralCode"].asText();
    notice->close();
    ReferralManager::addReferral(code, {});
    const std::int64_t asker = Player::player->playerID;
    Player::replaceMainPlayer();
    Player::player->playerID = asker + 1;
    Player::player->m_PlayerDataLoaded = true;

    settle();
    EXPECT_EQ(giftsFrom(kGiftSourceReferring), 0) << "the claim's tier";
    EXPECT_EQ(referredGifts(), 0) << "the code's tiers";
    EXPECT_EQ(Player::player->getReferringPlayerId(), Player::kReferringPlayerIdUnset);
}

// A call dropped with its batch (a reload, a move to another save) ends as an answered one does: the next minute's
// refresh goes out.
TEST_F(ReferralOnline, ADroppedCallHoldsBackNoLaterRefresh) {
    const std::string code = callAs(Globals::playerID, "fetchReferralCode")[1]["referralCode"].asText();
    const std::int64_t friendId = addPlayer("Ann");
    callAs(friendId, "addReferral", {code});
    onServer([&](server::Context& context) {
        context.saves.setFields(friendId, {}, ValueMap{{"level", kFirstReferringTier}});
    });
    Player::player->setTutorialIndex(kPastEveryTutorial);
    ReferralManager::onGameLoadComplete();
    TransactionManager::purgeAll();
    settle();
    ASSERT_FALSE(DialogManager::getDialogByType<InfoDialog>()) << "the refresh was dropped";

    TimeManager::minuteTimer().dispatchEventWith(TimeManager::kEventTimer);
    settle();
    const auto notice = DialogManager::getDialogByType<InfoDialog>();
    ASSERT_TRUE(notice) << "the tier's notice, from the next refresh";
    notice->close();
    settle();
    EXPECT_EQ(giftsFrom(kGiftSourceReferring), 1);

    // The notice held back the refreshes while it stood open; its claim, answered, holds back none.
    onServer([&](server::Context& context) {
        context.saves.setFields(friendId, {}, ValueMap{{"level", 2 * kFirstReferringTier}});
    });
    TimeManager::minuteTimer().dispatchEventWith(TimeManager::kEventTimer);
    settle();
    EXPECT_TRUE(DialogManager::getDialogByType<InfoDialog>()) << "the next tier's notice";
}

// The offer's dialog: a refused code asks again, an accepted one thanks the friend, and closing ends the offer.
TEST_F(ReferralOnline, TheEntryDialogAsksAgainAfterARefusalAndThanksTheFriendOnceAccepted) {
    const std::int64_t friendId = addPlayer("Zed");
    const std::string code = callAs(friendId, "fetchReferralCode")[1]["referralCode"].asText();
    const auto confirm = [](EnterReferralCodeDialog& dialog, const std::string& typed) {
        dialog.input().setText(typed);
        dialog.child<ButtonElement>(EnterReferralCodeDialog::kConfirmButton).trigger();
        settle();
    };

    auto dialog = refCast<EnterReferralCodeDialog>(HudCreationManager::enterReferralCodeDialog());
    ASSERT_TRUE(dialog);
    confirm(*dialog, "12 34");
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(dialog->child<HudText>(EnterReferralCodeDialog::kPrompt).getText(),
              LocalizationManager::msg("referral_code_invalid"));

    confirm(*dialog, code);
    EXPECT_TRUE(dialog->isClosed());
    const auto thanks = refCast<InfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(thanks);
    EXPECT_EQ(thanks->infoText(), LocalizationManager::msg("referral_code_success", ValueList{"Zed"}));
    DialogManager::closeAll();

    Player::player->setReferralWindowOpen();
    dialog = refCast<EnterReferralCodeDialog>(HudCreationManager::enterReferralCodeDialog());
    DialogManager::onAndroidBackButton();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(Player::player->getReferralWindowOpen());
}

// A level reached as the game loads can come before the server has told the player's code: the instructions that
// name the code wait for it rather than show "...".
TEST_F(ReferralOnline, TheInstructionsOfTheReferralLevelWaitForThePlayersCode) {
    constexpr int kPastEveryTutorial = 100000;
    Player::player->setTutorialIndex(kPastEveryTutorial);
    ASSERT_TRUE(TutorialManager::tutorialComplete(TutorialManager::kTutorialLAST));
    Macro::init();
    ReferralManager::onGameLoadComplete();
    const int level = toInt(Macro::getVal("referralTutorialLevel"));
    Player::player->dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = level, .level = level}));
    EXPECT_FALSE(DialogManager::getDialogByType<InfoDialog>()) << "the code is not known yet";
    settle();
    const auto instructions = DialogManager::getDialogByType<InfoDialog>();
    ASSERT_TRUE(instructions);
    EXPECT_THAT(instructions->infoText(),
                testing::EndsWith(fmt::format("Your referral code:\n{}", ReferralManager::getFormattedReferralCode())));
    EXPECT_THAT(ReferralManager::getFormattedReferralCode(), testing::MatchesRegex("[0-9]{3} [0-9]{3} [0-9]{3}"));
    EXPECT_EQ(instructions->infoText(),
              LocalizationManager::msg("referral_instructions", {ReferralManager::getFormattedReferralCode()}));
}

// A level that a raid brings comes while its results are on the screen: the instructions wait for the homeworld, as
// the level-up dialog does, and do not stand over the results.
TEST_F(ReferralOnline, TheInstructionsOfTheReferralLevelWaitForTheBattlesResultsToClose) {
    Player::player->setTutorialIndex(kPastEveryTutorial);
    Macro::init();
    ReferralManager::onGameLoadComplete();
    settle();
    const GameMode before = Game::gameMode();
    Game::forceSetGameMode(GAME_MODE_END_OF_BATTLE);
    const int level = toInt(Macro::getVal("referralTutorialLevel"));
    Player::player->dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = level, .level = level}));
    settle();
    const auto instructions = DialogManager::getDialogByType<InfoDialog>();
    ASSERT_TRUE(instructions) << "the instructions are lost";
    EXPECT_NE(DialogManager::getActive(), instructions) << "the instructions stand over the battle's results";
    EXPECT_FALSE(instructions->getDisplay() && instructions->getDisplay()->stage());

    Game::forceSetGameMode(GAME_MODE_PLAY);
    DialogManager::flushDialogs(kDialogFlagHomeworldOnly);
    EXPECT_EQ(DialogManager::getActive(), instructions) << "back home, the instructions come";
    Game::forceSetGameMode(before);
}

/// A change of the save brings the referral level and the level of a referred tier, and is taken back (a raid's
/// results that the server refused), the notices waiting for the homeworld behind the raid's results; the player
/// reads the instructions before the take-back when `readFirst`. Then the levels come again.
void ReferralOnline::takeBackTheLevelsOfTheNotices(bool readFirst) {
    Macro::init();
    const int instructionsLevel = toInt(Macro::getVal("referralTutorialLevel"));
    constexpr int kReferredTier = 10;
    ASSERT_EQ(instructionsLevel + 1, kReferredTier) << "the two levels that one change brings here";
    Player& player = *Player::player;
    player.playerID = Globals::playerID;
    player.setTutorialIndex(kPastEveryTutorial);
    player.setReferringPlayerId(addPlayer("Ann"));
    player.setLevel(instructionsLevel - 1);
    ReferralManager::onGameLoadComplete();
    settle();
    DialogManager::closeAll();
    const GameMode mode = Game::gameMode();
    Game::forceSetGameMode(GAME_MODE_END_OF_BATTLE);
    const auto shown = [](const std::string& text) {
        return std::ranges::count_if(DialogManager::queuedDialogs(), [&text](const Ref<Dialog>& dialog) {
            const auto info = refCast<InfoDialog>(dialog);
            return info && !info->isClosed() && info->infoText() == text;
        });
    };
    const std::string tierNotice = LocalizationManager::msg("referral_referred_reward", {kReferredTier});
    const std::string instructions =
        LocalizationManager::msg("referral_instructions", {ReferralManager::getFormattedReferralCode()});
    const SaveDataManager::NotedChanges noted = SaveDataManager::noteChanges([&player] {
        player.incLevel();
        player.incLevel();
    });
    ASSERT_EQ(player.level(), kReferredTier);
    ASSERT_EQ(referredGifts(), 1);
    ASSERT_EQ(shown(tierNotice), 1);
    ASSERT_EQ(shown(instructions), 1);
    if (readFirst) {
        // Home from the raid, the player reads the notices, and the raid's results are taken back after.
        Game::forceSetGameMode(GAME_MODE_PLAY);
        DialogManager::flushDialogs(kDialogFlagHomeworldOnly);
        for (int tries = 0; tries < 5 && shown(instructions) > 0; ++tries) DialogManager::closeActive();
        ASSERT_EQ(shown(instructions), 0) << "read";
    }
    SaveDataManager::takeBack(noted);
    player.announceFigures();
    ReferralManager::followSavedLevel();
    ASSERT_EQ(player.level(), instructionsLevel - 1);
    EXPECT_EQ(referredGifts(), 0) << "the tier's gift went with its level";
    EXPECT_EQ(shown(tierNotice), 0) << "and so did its notice";
    EXPECT_EQ(shown(instructions), 0);

    player.incLevel();
    player.incLevel();
    EXPECT_EQ(referredGifts(), 1) << "the tier, paid once";
    EXPECT_EQ(shown(tierNotice), 1) << "its notice, once";
    EXPECT_EQ(shown(instructions), readFirst ? 0 : 1) << "the instructions, once in all";
    Game::forceSetGameMode(mode);
}

// The tier's notice and the instructions that levels taken back brought, both unread, go with the levels, and come
// once when the levels come again.
TEST_F(ReferralOnline, TheNoticesOfLevelsTakenBackGoWithThemAndComeOnceWithTheLevels) {
    takeBackTheLevelsOfTheNotices(false);
}

// Instructions that the player read at a level taken back are not shown again when the level comes.
TEST_F(ReferralOnline, InstructionsReadAtALevelTakenBackAreNotShownAgainWithIt) {
    takeBackTheLevelsOfTheNotices(true);
}

/// A server that will not tell the player's code.
class ReferralCodeRefused : public ReferralOnline {
protected:
    void SetUp() override {
        server::Registry registry = accountsAndSaves();
        server::registerReports(registry);
        registry.addHandler("fetchReferralCode", [](server::Call&) {
            return listOf(ValueMap{{"success", false}, {"error_code", "unavailable"}});
        });
        registry.addHandler("getReferrals", [](server::Call&) {
            return listOf(ValueMap{{"success", true}, {"referrals", ValueList()}});
        });
        startServer(std::move(registry));
        useServer(gameServer().url());
        logIn();
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        test::makeMainPlayer();
        ReferralManager::init();
    }
};

// The instructions that waited for the code still come once the server has answered without one.
TEST_F(ReferralCodeRefused, TheInstructionsOfTheReferralLevelComeWithoutTheCode) {
    Player::player->setTutorialIndex(kPastEveryTutorial);
    Macro::init();
    ReferralManager::onGameLoadComplete();
    const int level = toInt(Macro::getVal("referralTutorialLevel"));
    Player::player->dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = level, .level = level}));
    settle();
    const auto instructions = DialogManager::getDialogByType<InfoDialog>();
    ASSERT_TRUE(instructions) << "the instructions are lost";
    EXPECT_EQ(instructions->infoText(), LocalizationManager::msg("referral_instructions", {"..."}));
}

TEST(ReferralCode, OnlyDigitsAndSpacesOfAtMostOneCodeLookRight) {
    EXPECT_TRUE(EnterReferralCodeDialog::looksLikeACode("123 456 789"));
    EXPECT_TRUE(EnterReferralCodeDialog::looksLikeACode("12"));
    EXPECT_FALSE(EnterReferralCodeDialog::looksLikeACode("123 456 7890"));
    EXPECT_FALSE(EnterReferralCodeDialog::looksLikeACode("12a"));
}

}  // namespace
}  // namespace driftkin
