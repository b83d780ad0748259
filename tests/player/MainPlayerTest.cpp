// Loading, rewards, purchases and buildings, on the main player and the packed content.

#include "engine/objects/GameObj.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/crystals/CrystalListVerticalCenterSelect.h"
#include "game/hud/dialog/beasts/crystals/NewCrystalDialog.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/UnclaimedRewardVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/talismans/TalismanManager.h"
#include "support/game/RulesTest.h"

#include <cmath>
#include <functional>

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using test::setTuning;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using MainPlayer = test::RulesTest;

// Puts the main player through loads, grants, purchases, sales and building work on the packed
// content, then reads the outcome from the player, the save and the queued dialogs. loadPlayer
// takes an optional callback that edits the stored save before the load, and the load leaves a new
// Player object behind, so player() is asked afresh instead of being kept. setTuning fixes caps
// and weights where the expected sums depend on them. Time moves through wait, which also lets the
// periodic checks of the player run. Dialogs stay queued between steps, so the cases that count
// notices close them first.
constexpr int kStarterSpecies = 21;
constexpr int kAddStargemsAction = 7;

// Seeding needs both a first session and the main player's own account. The tuned 25 stargems also
// enter the earned total, so the statistics agree with the balance, while the other player's
// balance stays at -1.
TEST_F(MainPlayer, OnlyTheFirstLoadOfTheOwnAccountIsSeeded) {
    setTuning(Macro::kSeededCurrency2, {{25}});
    loadPlayer();
    EXPECT_TRUE(player().m_FirstSession);
    EXPECT_EQ(player().getCurrency2(), 25);
    EXPECT_EQ(save().m_PlayerStatsSaveData->getTotalCurrency2Earned(), 25);
    EXPECT_EQ(player().planetPos, (IsoVec{-7, -5, 0}));
    EXPECT_EQ(loadOtherPlayer(8)->getCurrency2(), -1);

    // With the first-time flag cleared before the load, the stored 3 stargems stay 3. A second
    // seeding would show as 25 or 28.
    loadPlayer([](PlayerSaveData& stored) {
        stored.setFirstTimePlayer(false);
        stored.setCurrency2(3);
    });
    EXPECT_FALSE(player().m_FirstSession);
    EXPECT_EQ(player().getCurrency2(), 3);
}

// Each stored entry below is a separate kind of damage, and one load has to deal with them
// together: unusable entries are dropped, while a usable pet is kept and only its wrong state is
// corrected.
TEST_F(MainPlayer, LoadingRepairsADamagedSave) {
    // The set-up loaded this save already, so the raid at stake has to be this run's own for the reload to settle it:
    // another device's raid is left to that device.
    PvpManager::setRaidUnderWayHere(true);
    loadPlayer([](PlayerSaveData& stored) {
        stored.m_Pets.add()->setTagId(-5);
        const auto pet = stored.m_Pets.add();
        pet->setTagId(kStarterSpecies);
        pet->setIndex(12);
        // The pet claims to be breeding, but no breeding is stored with it. The load has to clear
        // the flag and keep the pet.
        pet->setInBreeding(true);
        // The party slot names the pet by its index 12, not by its place in the list. The link
        // must still resolve after the broken pet in front of it is dropped.
        stored.m_Party.set(1, 12);
        stored.m_Talismans.add();
        stored.m_Talismans.add()->setRecipeId(-5);
        stored.m_StoreItems.add();
        stored.m_ExpansionStoreItemIds.set(1, 31);
        stored.setBattleStyle(Player::kBattleStyleTotalControl);
        stored.setMedals(3);
        // A negative risk is the number of medals at stake. Losing 5 out of 3 stops at 0, so the
        // recorded loss is 3 and not 5, and the risk is then set to 0 so that a later load does
        // not charge it again.
        stored.setPvpMedalRisk(-5);
    });
    ASSERT_EQ(player().pets.size(), 1U);
    EXPECT_FALSE(player().pets[0]->inBreeding());
    EXPECT_EQ(player().getPetFromPartySlot(1), player().pets[0]);
    EXPECT_EQ(save().m_Talismans.length(), 0);
    EXPECT_FALSE(player().getStoreItemData(-1));
    EXPECT_EQ(player().getBattleStyle(), Player::kBattleStyleNormal);
    EXPECT_EQ(player().getMedals(), 0);
    EXPECT_EQ(save().getPvpMedalRisk(), 0);
    EXPECT_EQ(player().m_UnfinishedRaidMedalsLost, 3) << "for the notice that says what became of the raid";

    // Expansion 31 was stored before the load. Adding 45 must extend that set, since replacing it
    // would lose an expansion the player already has.
    player().setHomeworldExpansion(45);
    EXPECT_THAT(save().m_ExpansionStoreItemIds.values(), testing::IsSupersetOf({31, 45}));
}

// A reload swaps the Player object, while listeners were registered on the old one. They have to
// move to the new player, and the old one must drop out of allInstances, or events and ticks would
// go to an object that is no longer played.
TEST_F(MainPlayer, AReloadKeepsListenersAndRewardsWorking) {
    const auto changes = listenTo(Player::EVENT_GAME_VAR_CHANGE);
    const Ref<Player> old = Player::player;
    loadPlayer();
    EXPECT_FALSE(old->hasEventListener(Player::EVENT_GAME_VAR_CHANGE));
    EXPECT_THAT(Player::allInstances, ElementsAre(Player::player));

    const int before = player().getCurrency2();
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency2";
    reward->m_Value = 50;
    // The count does not multiply a game variable reward: a value of 50 with a count of 3 brings
    // 50 stargems, not 150.
    reward->m_Count = 3;
    LootManager::giveReward(*reward, "test");
    EXPECT_EQ(player().getCurrency2(), before + 50);
    // Exactly one event shows that the listener was moved once. A listener lost in the reload
    // would give 0 and one registered twice would give 2.
    ASSERT_EQ(changes->count(), 1);
    EXPECT_EQ(changes->events[0].changeCount, 50);

    // Both ticks reach the new player: the one-second one stamps the play time, the five-second one tests the VIP
    // window, which a big spender who has not bought for long finds open.
    save().m_PlayerStatsSaveData->setUsdBought(60);
    wait(2min);
    EXPECT_EQ(save().getLastPlayTime(), now());
    EXPECT_TRUE(StoreManager::getVipPromotionUnderway());
}

// The source text picks the total: "store purchase" counts as bought, "CRM" has its own total, and
// "mission" counts as earned. A negative change goes to the spent total as a positive number, so
// -7 adds 7.
TEST_F(MainPlayer, StargemsAreTotalledByTheirSource) {
    // The earned total is the one reset here, so that the 3 from the mission is all it holds when
    // it is compared.
    player().setTotalCurrency2Earned(0);
    player().adjustGameVar("currency2", 100, "store purchase");
    player().adjustGameVar("currency2", 20, "CRM");
    player().adjustGameVar("currency2", 3, "mission");
    player().adjustGameVar("currency2", -7, "speed up");
    const PlayerStatsSaveData& stats = *save().m_PlayerStatsSaveData;
    EXPECT_THAT((std::array{stats.getTotalCurrency2Bought(), stats.getTotalCurrency2Crm(),
                            stats.getTotalCurrency2Earned(), stats.getTotalCurrency2Spent()}),
                ElementsAre(100, 20, 3, 7));
}

// A day is counted from 86,400 seconds away, and the streak survives only below twice that. With 5
// days and a streak of 2 stored, 86,399 seconds change nothing, 86,400 and 172,799 give 6 and 3,
// and 172,800 give 6 with the streak restarted at 1. The session count rises from 3 to 4 in each
// case.
TEST_F(MainPlayer, EachLoadCountsASessionAndADayOnlyAfterAWholeDayAway) {
    constexpr double kDay = 86400;
    struct Case {
        double away;
        int days;
        int consecutiveDays;
    };
    // Stored before the load: 3 sessions, 5 days of play, the last 2 of them in a row.
    for (const Case& c : {Case{-kDay, 5, 2}, {kDay - 1, 5, 2}, {kDay, 6, 3}, {2 * kDay - 1, 6, 3}, {2 * kDay, 6, 1}}) {
        wait(std::chrono::seconds(static_cast<int>(3 * kDay)));  // each case is the first load after a new log-in
        // A negative absence puts the last activity a day into the future, as after a clock
        // change. It must count as no absence, not as a day.
        Globals::m_LastActiveTime = now() - c.away;
        loadPlayer([](PlayerSaveData& stored) {
            PlayerStatsSaveData& stats = *stored.m_PlayerStatsSaveData;
            stats.setTotalLogins(3);
            stats.setDaysPlayed(5);
            stats.setConsecutiveDaysPlayed(2);
        });
        EXPECT_EQ(player().getTotalLogins(), 4) << c.away;
        EXPECT_EQ(player().getDaysPlayed(), c.days) << c.away;
        EXPECT_EQ(player().getConsecutiveDaysPlayed(), c.consecutiveDays) << c.away;
    }
    EXPECT_EQ(loadOtherPlayer(8)->getTotalLogins(), 1);
    EXPECT_EQ(save().m_PlayerStatsSaveData->getLastServerTime(), 0U);
}

// The day count depends on two times: the last activity told by the log-in and the last load of
// the same save in this run. The later of them decides, because the log-in's time does not move
// while the game keeps running and would otherwise add a day at every reload.
TEST_F(MainPlayer, AReloadInTheSameRunCountsNoDayAgain) {
    constexpr auto kDay = std::chrono::seconds(86400);
    // The expected result of one reload is passed in as the stored state of the next, because the
    // counts are not carried over from load to load here.
    const auto reload = [](int days, int consecutiveDays) {
        loadPlayer([=](PlayerSaveData& stored) {
            stored.m_PlayerStatsSaveData->setDaysPlayed(days);
            stored.m_PlayerStatsSaveData->setConsecutiveDaysPlayed(consecutiveDays);
        });
        return std::pair(player().getDaysPlayed(), player().getConsecutiveDaysPlayed());
    };
    // Three days put the set-up's load further back than the two days told by the log-in, so the
    // log-in decides the first reload: 1 day becomes 2 and the streak restarts at 1.
    wait(3 * kDay);
    Globals::m_LastActiveTime = now() - 2 * 86400;  // the log-in tells of two days away
    EXPECT_EQ(reload(1, 1), std::pair(2, 1));
    wait(60s);
    EXPECT_EQ(reload(2, 1), std::pair(2, 1)) << "a minute later, the log-in's time still lies two days back";
    wait(kDay);
    EXPECT_EQ(reload(2, 1), std::pair(3, 2)) << "a whole day after the last load";
    wait(kDay / 2);
    EXPECT_EQ(reload(3, 2), std::pair(3, 2));
    // The device moves to another player's save, whose log-in tells of two days away: that save's days are its own.
    wait(60s);
    // The time of the last load belongs to one player id. With a new id, the load a minute earlier
    // is ignored and the two days from the log-in count again: 4 days become 5, and the streak of
    // 3 restarts at 1.
    Globals::playerID += 1;
    Globals::m_LastActiveTime = now() - 2 * 86400;
    EXPECT_EQ(reload(4, 3), std::pair(5, 1)) << "the other save's load a minute before does not count";
    wait(60s);
    EXPECT_EQ(reload(5, 1), std::pair(5, 1));
    EXPECT_EQ(player().getTotalLogins(), 1) << "each load here starts from a record without logins";
}

TEST_F(MainPlayer, ARandomCrystalLeavesItsDefinitionRandom) {
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeCrystal;
    reward->m_CrystalData = make<CrystalDataVO>();
    reward->m_CrystalData->setElementId(ElementManager::kRandomElementId);
    LootManager::giveReward(*reward, "test");
    EXPECT_THAT(ElementManager::getAllIds(), testing::Contains(player().getFirstCrystalData()->getElementId()));
    // The reward tag is a definition that can be granted again. The element has to be drawn on the
    // player's own crystal, since writing it into the tag would fix every later grant to the first
    // draw.
    EXPECT_EQ(reward->m_CrystalData->getElementId(), ElementManager::kRandomElementId);
}

TEST_F(MainPlayer, AWonCrystalGoesIntoAFreeCrystallizerSlotBeforeTheShip) {
    addBuilding(BuildingManager::kBuildingTypeCrystallizer);
    // The free slot is fetched before the reward, because once filled it would no longer be found
    // as free. The same appointment is then read again to see the crystal in it.
    const auto storage = player().getFreeCrystalizerAppointment();
    ASSERT_TRUE(storage);
    const int element = ElementManager::getAllIds().at(0);
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeCrystal;
    reward->m_CrystalData = make<CrystalDataVO>();
    reward->m_CrystalData->setElementId(element);
    LootManager::giveReward(*reward, "test");
    EXPECT_FALSE(player().hasBattleCrystal());
    ASSERT_TRUE(storage->getCrystalData());
    EXPECT_EQ(storage->getCrystalData()->getElementId(), element);
    EXPECT_TRUE(DialogManager::hasDialog());
}

// The value is a percentage of the cap, not of what is held. With a cap of 1,000, 25 means 250:
// 500 becomes 750, while 900 would reach 1,150 and stops at 1,000.
TEST_F(MainPlayer, AFillTopsUpItsShareOfTheCapAndNoFurther) {
    setTuning(Macro::kGameVarCapCurrency, {{1000}});
    const auto fill = make<RewardTag>();
    fill->m_Type = RewardTag::kRewardTypeFill;
    fill->m_GameVar = "currency";
    fill->m_Value = 25;
    for (const auto& [held, after] : {std::pair{900, 1000}, {500, 750}}) {
        player().setCurrency(held);
        LootManager::giveReward(*fill, "test");
        EXPECT_EQ(player().currency(), after) << held;
    }
}

// Each row starts a given distance below the cap and grants more, less or exactly that much. The
// first row starts at 5,000 of 10,000 and grants 8,000, so 5,000 fit and 3,000 are lost. A grant
// that fits exactly must stay without a notice.
TEST_F(MainPlayer, AGrantOfLunarOrDustBeyondTheCapSaysHowMuchDidNotFit) {
    setTuning(Macro::kGameVarCapCurrency, {{10000}});
    struct Case {
        const char* gameVar;
        int belowTheCap;
        int granted;
        const char* source;
        const char* notice;  // none when all of it fits
    };
    const Case cases[] = {
        {"currency", 5000, 8000, "store purchase",
         "Your lunar capacity is full: of 8,000 lunar, only 5,000 fit and 3,000 were lost."},
        {"currency", 100, 1500, "skill point reward",
         "Your lunar capacity is full: of 1,500 lunar, only 100 fit and 1,400 were lost."},
        {"currency", 0, 400, "gift", "Your lunar capacity is full: 400 lunar did not fit and was lost."},
        {"currency", 8000, 8000, "skill point reward", nullptr},
        // Without a cosmic forge the advice is to build one and upgrade it (a new forge holds no more than none); once
        // there is one, to upgrade it.
        {"dust", 50, 300, "store purchase",
         "Of 300 cosmic dust, only 50 fit in your storage and 250 were lost. Build a cosmic forge and upgrade it to "
         "hold more."},
        {"dust", 0, 30, "gift", "30 cosmic dust did not fit in your storage and was lost. Build a cosmic forge"},
        {"dust", 300, 300, "gift", nullptr},
        {"dust", 50, 300, "store purchase", "only 50 fit in your storage and 250 were lost. Upgrade your cosmic forge"},
        {"dust", 0, 30, "gift", "30 cosmic dust did not fit in your storage and was lost. Upgrade your cosmic forge"},
    };
    // The forge is built when the loop reaches the second row from the end and it stays for the
    // last one. Rows added to the table must keep the two forge rows last, or the advice in the
    // expected texts no longer matches.
    const Case* const withForge = &cases[std::size(cases) - 2];
    // The rows are taken by reference because the forge row is recognised by its address; a copy
    // would never compare equal.
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.gameVar) + " " + std::to_string(each.granted));
        DialogManager::closeAll();
        if (&each == withForge) addBuilding(BuildingManager::kBuildingTypeCosmicForge);
        const bool lunar = std::string(each.gameVar) == "currency";
        // The cap is read after the forge may have been added, so that the starting amount and the
        // expected result use the limit that holds for this row.
        const int cap = lunar ? player().getMaxCurrency() : player().getMaxDust();
        if (lunar) {
            player().setCurrency(cap - each.belowTheCap);
        } else {
            player().setDust(cap - each.belowTheCap);
        }
        const auto reward = make<RewardTag>();
        reward->m_Type = RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = each.gameVar;
        reward->m_Value = each.granted;
        LootManager::giveReward(*reward, each.source);
        EXPECT_EQ(player().getGameVar(each.gameVar), std::min(cap, cap - each.belowTheCap + each.granted));
        const auto notice = DialogManager::getDialogByType<InfoDialog>();
        if (!each.notice) {
            EXPECT_FALSE(notice) << "nothing was lost";
            // The remaining checks need a notice and an expected text, and in this branch both
            // pointers are null.
            continue;
        }
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->infoTitle(), lunar ? "Lunar Capacity Reached" : "Dust Storage Full");
        EXPECT_THAT(notice->infoText(), HasSubstr(each.notice));
    }
}

// While a hold is open, losses are added up per currency and no dialog is queued. Holds nest, so
// only the release that matches the outermost hold tells the sums. grantGameVar answers with the
// part that was lost, not with the part that fitted.
TEST_F(MainPlayer, WhatHeldGrantsLoseBeyondTheCapIsToldOnceForEachCurrencyWhenTheHoldEnds) {
    setTuning(Macro::kGameVarCapCurrency, {{10000}});
    DialogManager::closeAll();
    // Only open info dialogs are collected, in queue order, so the checks see the number of
    // notices as well as their order.
    const auto notices = [] {
        std::vector<std::string> texts;
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            if (const auto info = refCast<InfoDialog>(dialog); info && !info->isClosed())
                texts.push_back(info->infoText());
        }
        return texts;
    };
    player().setCurrency(player().getMaxCurrency() - 100);
    player().setDust(player().getMaxDust() - 10);
    player().holdOverCapNotices();
    // With room for 100, a grant of 300 loses 200. The next 50 are lost in full, which makes the
    // single lunar notice speak of 350 granted, 100 fitted and 250 lost.
    EXPECT_EQ(player().grantGameVar("currency", 300, "pve battle victory"), 200);
    player().holdOverCapNotices();  // a hold inside a hold tells nothing at its end
    EXPECT_EQ(player().grantGameVar("currency", 50, "pve battle victory"), 50);
    EXPECT_EQ(player().grantGameVar("dust", 40, "pve battle victory"), 30);
    EXPECT_EQ(player().grantGameVar("currency2", 40, "pve battle victory"), 0) << "stargems have no cap";
    player().releaseOverCapNotices();
    EXPECT_THAT(notices(), IsEmpty());
    player().releaseOverCapNotices();
    EXPECT_THAT(notices(), ElementsAre(HasSubstr("of 350 lunar, only 100 fit and 250 were lost"),
                                       HasSubstr("Of 40 cosmic dust, only 10 fit in your storage and 30 were lost")));
    EXPECT_EQ(player().currency(), player().getMaxCurrency());

    DialogManager::closeAll();
    // An unmatched release must not unbalance the nesting: the grant after it still reports its
    // loss at once.
    player().releaseOverCapNotices();  // a release without a hold changes nothing
    EXPECT_EQ(player().grantGameVar("currency", 5, "pve battle victory"), 5);
    EXPECT_THAT(notices(), ElementsAre(HasSubstr("5 lunar did not fit")));

    // A hold that an error cuts short ends without a word, and the next hold tells only of its own losses.
    DialogManager::closeAll();
    // Dropping unwinds one level like a release, but discards the losses. After the first drop the
    // outer hold is still open, so the 20 dust stay silent, and the second drop forgets them
    // together with the 200 lunar. The next hold then tells of 7, not 207.
    player().holdOverCapNotices();
    player().holdOverCapNotices();
    EXPECT_EQ(player().grantGameVar("currency", 200, "pve battle victory"), 200);
    player().dropOverCapNotices();
    EXPECT_EQ(player().grantGameVar("dust", 20, "pve battle victory"), 20);
    player().dropOverCapNotices();
    EXPECT_THAT(notices(), IsEmpty());
    player().holdOverCapNotices();
    EXPECT_EQ(player().grantGameVar("currency", 7, "pve battle victory"), 7);
    player().releaseOverCapNotices();
    EXPECT_THAT(notices(), ElementsAre(HasSubstr("7 lunar did not fit")));
}

// Every way of gaining lunar runs through the same check: set the balance a known distance below
// the cap, pay, and compare balance and notice with the amount that the payer returned. A payer
// that reported its loss twice, or not at all, would fail the list comparison.
TEST_F(MainPlayer, LunarFromARewardARefundOrASaleBeyondTheCapIsToldOfOnce) {
    setTuning(Macro::kGameVarCapCurrency, {{10000}});
    const auto laboratory = addBuilding(BuildingManager::kBuildingTypeLaboratory);
    const auto item = laboratory->getBuildingTag()->items.at(0);
    const int price = toInt(item->getBuildCost(0).front()->value);
    // Half the price is refunded, rounded down, so a price below 2 would refund nothing and leave
    // the refund rows without a loss to tell of.
    ASSERT_GE(price, 2);
    // Filtered by title, because the grants may queue dialogs of their own that say nothing about
    // the cap.
    const auto lostNotices = [] {
        std::vector<std::string> texts;
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            const auto info = refCast<InfoDialog>(dialog);
            if (info && !info->isClosed() && info->infoTitle() == "Lunar Capacity Reached")
                texts.push_back(info->infoText());
        }
        return texts;
    };
    // Each grant pays and answers how much lunar it brought.
    const auto levelUp = [] {
        // Grants exactly the experience that the current level asks for. The 100 returned has to
        // equal the lunar paid for a level, as the balance is checked against it.
        player().incXP(player().calcXpForCurrentLevel(), "test");
        return 100;
    };
    const auto gift = [] {
        GiftVO present;
        present.m_GiftType = GiftVO::kGiftTypeLunar;
        present.m_GiftValue = 700;
        GiftManager::unboxGift(present);
        return 700;
    };
    int challengeId = 40;
    const auto challengeReward = [&challengeId] {
        const auto challenge = make<ChallengeStateVO>();
        // Each claim gets a new challenge id, so no row depends on a challenge that an earlier row
        // has already claimed. The claim takes no argument and works on the static state, which
        // must therefore be set first.
        challenge->m_ChallengeId = ++challengeId;
        const auto record = make<ChallengePlayerStateVO>();
        record->m_PlayerId = player().playerID;
        record->m_ChallengeId = challengeId;
        record->m_RewardLunar = 900;
        challenge->m_ChallengePlayerStates[record->m_PlayerId] = record;
        AllianceManager::s_PlayerRewardChallengeState = challenge;
        AllianceManager::claimChallengeRewards();
        return 900;
    };
    // The craft has to be paid before it can be cancelled, so the balance is set to the exact
    // price for the start and put back afterwards. The refund is then the only change to the row's
    // balance. A price of 25, for example, would bring back 12.
    const auto refund = [&] {
        const int held = player().currency();
        player().setCurrency(price);
        BuildingManager::beginCraftingItemConfirmation(*laboratory, *item, {}, 0, kReturnTypeTrue);
        player().setCurrency(held);
        const auto craft = BuildingManager::getCraftItemAppointmentById(*laboratory, item->getItemId());
        if (!craft) ADD_FAILURE() << "the craft did not start";
        if (craft) BuildingManager::cancelItemCraftingCallBack(kReturnTypeTrue, *laboratory, *craft, {}, 0);
        return price / 2;
    };
    // Sales: a beast, an egg, a crystal from the crystallizer's storage or from the cargo, and a decoration.
    const auto beastSale = [] {
        const auto pet = addPet(5);
        // The value is worked out before the sale, while the pet still belongs to the player.
        const int value = pet->calcSellValue();
        player().sellPet(*pet);
        return value;
    };
    const auto eggSale = [] {
        const auto species = MonsterManager::tagsArray.at(0);
        player().sellEggByMonsterTag(species);
        return EggDataVO::sellValueOf(species);
    };
    const auto crystallizer = addBuilding(BuildingManager::kBuildingTypeCrystallizer);
    // Puts a crystal into an idle storage slot and returns the one the slot holds, or an empty
    // reference when no slot is idle. The empty result also ends the loop that fills the storage.
    const auto storeCrystal = [&crystallizer] {
        using BM = BuildingManager;
        const auto slot =
            BM::getAppointmentData(*crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle);
        if (!slot) return Ref<CrystalDataVO>();
        const auto crystal = make<CrystalDataVO>();
        crystal->setElementId(ElementManager::nameToId("flame"));
        crystal->setAttack(30);
        crystal->setDefense(20);
        BM::scheduleAppointment(*crystallizer, BM::kAppointmentTypeCrystalStorage, slot->getSlot(),
                                {.crystalData = crystal});
        return slot->getCrystalData();
    };
    const auto storedCrystalSale = [&] {
        const auto crystal = storeCrystal();
        // The failure is recorded and 0 returned, because the fatal assertions of GoogleTest can
        // only be used in functions that return void. The 0 then also fails the check that
        // something was paid.
        if (!crystal) ADD_FAILURE() << "no storage slot was free";
        if (!crystal) return 0;
        const int value = crystal->getSellValue();
        EXPECT_TRUE(CrystalSelectorInfo::sellStoredCrystal(*crystallizer, *crystal));
        return value;
    };
    const auto cargoCrystalSale = [&] {
        // The cargo's crystal is offered for sale when the storage has no room for it.
        while (storeCrystal()) {
        }
        const auto crystal = make<CrystalDataVO>();
        crystal->setElementId(ElementManager::nameToId("snow"));
        crystal->setAttack(25);
        crystal->setDefense(15);
        // The returned crystal is the one in the queue. Its value is read before the sale, and its
        // validity afterwards shows that this very crystal was sold.
        const auto queuedCrystal = player().addCrystalToBattleQueue(*crystal);
        const int value = queuedCrystal->getSellValue();
        HudCreationManager::newCrystalDialog(*queuedCrystal);
        frames();
        const auto dialog = queued<NewCrystalDialog>();
        if (!dialog) ADD_FAILURE() << "no crystal dialog";
        if (!dialog) return 0;
        tap(*dialog, NewCrystalDialog::kSellButton);
        const auto question = queued<ConfirmationDialog>();
        // The lookup may answer with the crystal dialog itself. That means no separate question
        // was opened, and there is nothing to confirm.
        if (!question || question == dialog) ADD_FAILURE() << "no sale confirmation";
        if (!question || question == dialog) return 0;
        tap(*question, "OkButtonMC");
        EXPECT_FALSE(queuedCrystal->isValid()) << "the crystal was not sold";
        return value;
    };
    const auto tileSale = [] {
        constexpr int kPine = 205;
        // The building data and the saved tile record share one new id, which ties them to the
        // same decoration. Without both, the sale would work on a half-registered tile.
        const int luid = GameObj::getNewBuildUID();
        const auto data = player().createBuildingData(luid, Player::kHomeLevelId);
        data->setTileId(kPine);
        const auto record = save().m_Tiles.add();
        record->setLuid(luid);
        record->setTagId(kPine);
        const auto tile = Tile::io2Constructor(*record);
        tile->levelID = Player::kHomeLevelId;
        player().buildTable.push_back(tile);
        const auto item = StoreManager::getStoreItemFromTile(*tile);
        if (!item) ADD_FAILURE() << "the pine has no store item";
        if (!item) return 0;
        // The expected value is the lunar cost times the sell share, rounded down, and is worked
        // out separately from the sale it checks.
        const int value =
            static_cast<int>(std::floor(StoreManager::getCostByType(item->getCosts(), CostVO::kCostTypeCurrency) *
                                        Macro::getVal("percentSellValue")));
        make<TargetTileHud>(nullptr)->completeSellDecoration(kReturnTypeTrue, tile);
        return value;
    };
    // The order of the rows matters for crystals: the cargo rows fill every idle storage slot, so
    // the stored crystal rows, which need a free one, must run before them.
    const struct {
        const char* grant;
        std::function<int()> pay;
        int belowTheCap;
    } cases[] = {
        {"level up", levelUp, 0},
        {"level up", levelUp, 40},
        {"level up", levelUp, 100},
        {"gift", gift, 0},
        {"gift", gift, 200},
        {"gift", gift, 700},
        {"challenge", challengeReward, 0},
        {"challenge", challengeReward, 900},
        {"refund", refund, 0},
        {"refund", refund, price / 2},
        {"beast sale", beastSale, 0},
        {"beast sale", beastSale, 1},
        {"beast sale", beastSale, -1},
        {"egg sale", eggSale, 0},
        {"egg sale", eggSale, -1},
        {"stored crystal sale", storedCrystalSale, 0},
        {"stored crystal sale", storedCrystalSale, -1},
        {"cargo crystal sale", cargoCrystalSale, 0},
        {"cargo crystal sale", cargoCrystalSale, -1},
        {"decoration sale", tileSale, 0},
        {"decoration sale", tileSale, -1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.grant) + " " + std::to_string(each.belowTheCap) + " below the cap");
        DialogManager::closeAll();
        const int cap = player().getMaxCurrency();
        // -1 stands for an empty storage.
        const int below = each.belowTheCap < 0 ? cap : each.belowTheCap;
        // An empty storage is reached by making the distance equal to the whole cap, which gives a
        // balance of 0.
        player().setCurrency(cap - below);
        const int brought = each.pay();
        EXPECT_GT(brought, 0);
        // For a gift of 700 with room for 200, the loss is 500 and the balance ends at the cap.
        // With room for 700 the loss is 0 and no notice may appear.
        const int lost = std::max(brought - below, 0);
        EXPECT_EQ(player().currency(), std::min(cap, cap - below + brought));
        // A level tells of its own loss where it shows its payout, and leaves the notices to the rest.
        if (std::string(each.grant) == "level up") {
            EXPECT_THAT(lostNotices(), IsEmpty());
            EXPECT_EQ(player().lastLevelPayoutLost(), lost);
        } else if (lost == 0) {
            EXPECT_THAT(lostNotices(), IsEmpty());
        } else if (lost == brought) {
            EXPECT_THAT(lostNotices(),
                        ElementsAre(HasSubstr(Utils::numberWithCommas(lost) + " lunar did not fit and was lost")));
        } else {
            // The verb follows the lost amount alone: "1 was lost", but "500 were lost".
            EXPECT_THAT(lostNotices(), ElementsAre(HasSubstr(fmt::format(
                                           "of {} lunar, only {} fit and {} {} lost", Utils::numberWithCommas(brought),
                                           Utils::numberWithCommas(brought - lost), Utils::numberWithCommas(lost),
                                           lost == 1 ? "was" : "were"))));
        }
    }
}

TEST_F(MainPlayer, ARecipeAlreadyOwnedIsTakenQuietlyAndALootRecipeThenBecomesATalisman) {
    const auto recipe = TalismanManager::getAllRecipes().at(0);
    // Owning every recipe of the rarity covers both halves: the named recipe is a duplicate, and a
    // loot item of that rarity has no new recipe left to give, so it pays a talisman instead.
    for (const auto& each : TalismanManager::getRecipeTagsByRarity(recipe->m_Rarity)) {
        TalismanManager::ownRecipe(each->id);
    }
    const auto named = make<RewardTag>();
    named->m_Type = RewardTag::kRewardTypeRecipe;
    named->m_Id = recipe->id;
    UnclaimedRewardVO offer{.m_RewardTag = named, .m_Source = "test"};
    // A duplicate still counts as handled. The handler answers true although nothing is shown.
    EXPECT_TRUE(player().onMiscRewardHandler(offer));
    EXPECT_FALSE(DialogManager::hasDialog());

    const auto items = LootManager::getAllInventoryItems(LootTag::kInvenTypeRecipe);
    const auto loot =
        std::ranges::find_if(items, [&](const auto& item) { return item->m_ItemRarityId == recipe->m_Rarity; });
    ASSERT_NE(loot, items.end()) << "the content sells a recipe of every rarity";
    const std::size_t talismans = player().getTalismansList().size();
    const auto item = make<RewardTag>();
    item->m_Type = RewardTag::kRewardTypeLoot;
    item->m_Id = (*loot)->id;
    offer.m_RewardTag = item;
    EXPECT_TRUE(player().onLootRewardHandler(offer));
    EXPECT_EQ(player().getTalismansList().size(), talismans + 1);
    EXPECT_TRUE(DialogManager::hasDialog());
}

TEST_F(MainPlayer, ABuildingWonAsARewardIsBuiltUnlessItComesFinished) {
    // Looks for a tile whose building is a habitat. The id is tested first, because tiles without
    // a building have none to look up.
    const auto habitat = std::ranges::find_if(TileTag::allTags(), [](const auto& tag) {
        const auto building = tag->buildingID > 0 ? BuildingManager::getTag(tag->buildingID) : nullptr;
        return building && building->type == BuildingManager::kBuildingTypeHabitat;
    });
    ASSERT_NE(habitat, TileTag::allTags().end());
    const auto placed = listenTo(Player::EVENT_TILE_PLACED);
    for (const int flags : {RewardTag::kRewardTileFlagsNone, RewardTag::kRewardTileFlagsInstant}) {
        const auto reward = make<RewardTag>();
        reward->m_Type = RewardTag::kRewardTypeTile;
        reward->m_Id = (*habitat)->id;
        reward->m_TileFlags = flags;
        // The position depends on the flag, so each habitat gets its own place and the check shows
        // that the requested position is used.
        UnclaimedRewardVO offer{
            .m_RewardTag = reward, .m_Source = "test", .m_SourceInfo = {.pos = IsoVec{4, 8.0 * flags}}};
        ASSERT_TRUE(player().onMiscRewardHandler(offer));
        const Ref<Tile> tile = player().buildTable.back();
        EXPECT_EQ(tile->pos, (IsoVec{4, 8.0 * flags}));
        EXPECT_EQ(BuildingManager::hasAppointment(*tile, BuildingManager::kAppointmentTypeConstruction,
                                                  BuildingManager::kAppointmentSlotScheduled),
                  flags == RewardTag::kRewardTileFlagsNone);
        ASSERT_GT(placed->count(), 0);
        EXPECT_EQ(placed->events.back().luid, tile->luid());
    }
}

// The grant of 50,000 is cut to 10,000. The unknown function is reported and skipped without
// stopping the action behind it, and the second apply finds nothing left to grant.
TEST_F(MainPlayer, AdminActionsAreLimitedAndAppliedOnce) {
    const int before = player().getCurrency2();
    const ValueMap unknown{{"id", 1}, {"function", 9999}};
    const ValueMap stargems{{"id", 2}, {"function", kAddStargemsAction}, {"amount", 50000}};
    // The reply carries the actions at index 1, after a null, and the player type at index 2,
    // which is what makes the player a moderator.
    Player::receiveAdminActions(listOf(nullptr, listOf(unknown, stargems), Player::kPlayerTypeMod));
    Player::applyAdminActions();
    Player::applyAdminActions();
    EXPECT_EQ(player().getCurrency2(), before + 10000);
    EXPECT_TRUE(player().isMod());
    EXPECT_THAT(takeProblems(), ElementsAre(HasSubstr("Invalid crm action with ID: 9999")));
    EXPECT_THAT(SaveDataManager::writeChanges(), testing::IsEmpty()) << "the grant has been handed to the channel";
}

TEST_F(MainPlayer, APurchaseIsGrantedOnceAndAnUnknownOneStaysOpen) {
    const int itemId = StoreManager::getBuyGiftUpgradeItem()->id;
    const ValueMap known{{"transactionId", "a"}, {"itemId", itemId}};
    const ValueMap unknown{{"transactionId", "b"}, {"itemId", -5}};
    const auto grants = listenTo(Player::kUpgradeGiftChange);
    // Transaction "a" comes twice in one reply and must be granted once. Transaction "b" names an
    // unknown item, so it is not recorded as finalized and can still be granted later.
    Player::getPurchasesCallback(listOf(nullptr, listOf(known, unknown, known)));
    EXPECT_EQ(grants->count(), 1);
    EXPECT_THAT(save().m_IapSaveData->m_FinalizedTransactions.values(), ElementsAre("a"));
    EXPECT_TRUE(player().getHasMonetized());
}

TEST_F(MainPlayer, EverySpendSendsTheStatsThatTheCatalogueLists) {
    for (const char* name : {"currency", "currency2", "fuel", "token", "dust"}) {
        player().setGameVar(name, 50);
        player().adjustGameVar(name, -5, "test", {.itemId = 24, .itemQuantity = 1});
        // Problems are collected after each spend, so a stat missing from the catalogue is
        // reported under the currency that caused it.
        EXPECT_THAT(takeProblems(), testing::IsEmpty()) << name;
    }
}

// The window is still shut at exactly 14 days and open 10 seconds later, which leaves time for the
// five-second check to notice. It holds 23 hours on and is shut after 24. It opens once more for
// the last day before VIP expires.
TEST_F(MainPlayer, TheVipWindowOpensForADayAfterAQuietFortnight) {
    save().m_PlayerStatsSaveData->setUsdBought(60);
    player().addProcessedFinancialTransactionId("a", 1);
    const auto openAfter = [](std::chrono::seconds time) {
        wait(time);
        return StoreManager::getVipPromotionUnderway();
    };
    EXPECT_FALSE(openAfter(14 * 24h));
    EXPECT_TRUE(openAfter(10s));
    EXPECT_TRUE(openAfter(23h));
    EXPECT_FALSE(openAfter(1h));

    const std::chrono::seconds untilEnd(toInt(player().getVipExpires() - now()));
    EXPECT_THAT(untilEnd, testing::AllOf(testing::Ge(10 * 24h), testing::Lt(21 * 24h)));
    // Stops 25 hours before the expiry, where the window is still shut. Two hours more leave 23,
    // which lies inside the last day.
    EXPECT_FALSE(openAfter(untilEnd - 25h));
    EXPECT_TRUE(openAfter(2h));
}

TEST_F(MainPlayer, ARemovedBuildingLeavesNoRecord) {
    const auto habitat = addBuilding(BuildingManager::kBuildingTypeHabitat);
    const auto forge = addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    // The building added first is the one removed, so the checks on the survivor show that the
    // matching records went, and not simply the last ones.
    player().deleteTile(*habitat);
    EXPECT_THAT(player().getBuildingTiles(), ElementsAre(forge));
    EXPECT_EQ(player().buildingTable.size(), 1U);
    EXPECT_EQ(save().m_Tiles.length(), 1);
    ASSERT_EQ(save().m_BuildingTable.length(), 1);
    EXPECT_EQ(save().m_BuildingTable[0]->getLuid(), forge->luid());
}

TEST_F(MainPlayer, AGrantedUpgradeIsFreeAndMayComeFinished) {
    const std::string ship = BuildingManager::kBuildingTypeSpaceShip;
    addBuilding(ship);
    // The caps are listed by upgrade level from 0, so reaching level 1 shows as a cap of 200. With
    // a balance of 0, the upgrade can only succeed if it costs nothing.
    setTuning(Macro::kGameVarCapCurrency, {{100}, {200}, {300}});
    player().setCurrency(0);
    player().upgradeBuildings(ship, 1, Player::kFlagUpgradeBuildingsInstant);
    EXPECT_EQ(player().getMaxCurrency(), 200);

    player().upgradeBuildings(ship, 2);
    // Without the instant flag the upgrade is only under way. The last argument decides whether
    // such an unfinished upgrade counts.
    EXPECT_TRUE(player().hasBuildingUpgradeAlready(ship, 2, true));
    EXPECT_FALSE(player().hasBuildingUpgradeAlready(ship, 2, false));
}

TEST_F(MainPlayer, OnlyTheSixStrongestOfARarityCount) {
    // A rarity multiplier of 1 and a single weight of 2 reduce the team's power to twice the sum
    // of the beasts that count.
    setTuning(Macro::kChallengePowerRarityMultiplierBase, {{1}});
    setTuning(Macro::kChallengePowerTeamWeights, {{2}});
    const auto weakest = addPet(1);
    int sum = 0;
    // Levels 3 to 8 give six beasts stronger than the one of level 1, which therefore ranks
    // seventh. It is left out of the sum, so counting it would make the stored total too high.
    for (int level = 3; level < 9; ++level) sum += addPet(level)->power();
    EXPECT_FALSE(player().isTopBeast(*weakest, 6));
    EXPECT_TRUE(player().isTopBeast(*weakest, 7));
    wait(2min);
    EXPECT_EQ(save().getTopMonsterPower(), 2 * sum);
}

}  // namespace
}  // namespace driftkin
