/*
 * Checks the records a player keeps in the save: parties, encounters, breeding, gifts, raids,
 * purchases and tournaments. The tests change them through player() and then often read save()
 * directly, because the stored form has to be right and not just the answer a method gives. Many
 * of the lists have a fixed size, so tests fill them and go one further to see whether the newest,
 * the oldest or the top entry gives way. Rules that depend on time are tried with wait() on either
 * side of the limit. Expected error reports are taken out with takeProblems().
 */
#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/social/GiftInbox.h"
#include "managers/tutorial/TutorialManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using PlayerRecords = test::RulesTest;

constexpr int kFlame = 441;
constexpr int kSnow = 243;
constexpr int kTerra = 106;
constexpr int kWildCard = 408;

TEST_F(PlayerRecords, ABeastThatMovesOrGoesLeavesItsSlotInTheSaveToo) {
    player().clearParty();
    const auto pet = addPet();
    const int index = pet->getIndex();
    EXPECT_EQ(player().autoPlacePetInParty(index), 4);
    // Setting the new slot also has to empty the old one. Slot 9 is kept in the sixth entry, and a
    // party length of 1 shows that the beast is not counted twice.
    player().setPartySlot(9, index);
    player().setPartySlot(0, index, Player::kPartyIdChallenge);
    EXPECT_THAT(save().m_Party.values(), ElementsAre(-1, -1, -1, -1, -1, index));
    EXPECT_EQ(save().getPartyLength(), 1);

    // The price is worked out before the sale. The second sale of the same beast must add nothing
    // to it.
    const int lunar = player().currency() + pet->calcSellValue();
    player().sellPet(*pet);
    player().sellPet(*pet);
    EXPECT_EQ(player().currency(), lunar);
    EXPECT_THAT(save().m_Party.values(), testing::Each(-1));
    EXPECT_FALSE(player().partyCanBattle(Player::kPartyIdChallenge));
    // The index of a sold beast is not given out again, so an old reference can't point to a new
    // beast.
    EXPECT_EQ(addPet()->getIndex(), index + 1);
}

TEST_F(PlayerRecords, ABreedingBeastSitsOutOfTheDefaultPartyOnly) {
    player().clearParty();
    const auto pet = addPet();
    for (const int party : {Player::kPartyIdDefault, Player::kPartyIdChallenge})
        player().setPartySlot(2, pet->getIndex(), party);
    // The beast stays in its slot while it breeds and is just left out when the default party is
    // read. Passing true brings it back into the result, and the challenge party takes no notice
    // of breeding.
    pet->setInBreeding(true);
    EXPECT_FALSE(player().partyCanBattle());
    EXPECT_EQ(player().createPartyAsPets()[2], nullptr);
    EXPECT_EQ(player().createPartyAsPets(true)[2], pet);
    EXPECT_EQ(player().createPartyAsPets(false, Player::kPartyIdChallenge)[2], pet);
}

TEST_F(PlayerRecords, EncountersKeepStagesApartAndOpenASecondPage) {
    player().resetMonsterEncounterData();
    // 128 entries fill the first page exactly. Owning species 32 at the same stage changes its
    // entry in place, so there is still one page. Species 5 at stage 0 is a new entry and opens
    // the second.
    for (int species = 1; species <= 128; ++species) player().setMonsterEncounterDataSeen(species, 2);
    player().setMonsterEncounterDataOwned(32, 2);
    EXPECT_EQ(save().m_Monsters.length(), 1);
    player().setMonsterEncounterDataOwned(5, 0);

    // An entry holds the stage from bit 29 upwards and the species below it. Stage 2 of species 5
    // is 1073741824 + 5, and stage 0 is simply 5.
    EXPECT_EQ(save().m_Monsters[0]->m_Ids[4], (2 << 29) + 5);
    EXPECT_EQ(save().m_Monsters[1]->m_Ids[0], 5);
    EXPECT_TRUE(player().hasOwnedMonsterById(32));
    EXPECT_FALSE(player().hasOwnedMonsterById(33));
    EXPECT_TRUE(player().hasOwnedMonsterByIdAndEvolution(5, 0));
    EXPECT_FALSE(player().hasOwnedMonsterByIdAndEvolution(5, 2));
    EXPECT_FALSE(player().hasSeenMonsterByIdAndEvolution(5, 1));
}

TEST_F(PlayerRecords, ParentsInEitherOrderShareWhatWasLearnt) {
    player().markElementAsSeenInBreeding(kSnow, kTerra, kFlame);
    player().markElementAsSeenInBreeding(kSnow, kWildCard, kFlame);
    // The pair is kept in one cell of a table with six to a row: row 1, column 5, entry 11. The
    // value 16 is bit 4 alone, so a single element has been marked.
    EXPECT_EQ(save().m_LearnedElementsFromBreeding[6 * 1 + 5], 16);
    // The parents are given the other way round here and must lead to the same cell.
    EXPECT_TRUE(Player::hasThisElementBeenSeenInThisData(kSnow, player().getElementsSeenInBreeding(kFlame, kTerra)));
    // A pair with the wild card has no cell: marking it above changed nothing, and asking for it
    // gives -1.
    EXPECT_EQ(player().getElementsSeenInBreeding(kFlame, kWildCard), -1);
}

TEST_F(PlayerRecords, ASixthBredPairTakesTheTopOfTheStackAndAnEmptyStackStaysEmpty) {
    std::vector<Ref<Pet>> parents;
    for (int pet = 0; pet < 12; ++pet) parents.push_back(addPet());
    // The stack holds five pairs. The sixth replaces the fifth, parents 8 and 9, and not the
    // oldest. After one removal the top is therefore the fourth pair, which starts with
    // parents[6].
    for (int pair = 0; pair < 6; ++pair) {
        player().setNewLastBredPetIds(parents[2 * pair]->getIndex(), parents[2 * pair + 1]->getIndex());
    }
    EXPECT_EQ(player().getLastBredFirstPetFromStack(), parents[10]);
    EXPECT_EQ(player().getLastBredSecondPetFromStack(), parents[11]);
    player().removeLastBredPair();
    EXPECT_EQ(player().getLastBredFirstPetFromStack(), parents[6]);
    // Four pairs are left, so the fifth removal meets an empty stack and must do nothing.
    for (int pop = 0; pop < 5; ++pop) player().removeLastBredPair();
    EXPECT_FALSE(player().getLastBredFirstPetFromStack());
    EXPECT_THAT(save().m_PlayerStatsSaveData->m_LastBredPetsIds.values(), testing::Each(-1));
}

TEST_F(PlayerRecords, AFreedEggEntryIsUsedAgain) {
    player().addEggToBattleEggQueue(21);
    const auto middle = player().addEggToBattleEggQueue(484);
    const auto last = player().addEggToBattleEggQueue(239);
    player().removeEggFromBattleEggQueue(*middle);
    // The new egg takes over the freed entry itself, so middle now stands for egg 66.
    EXPECT_EQ(player().addEggToBattleEggQueue(66), middle);
    EXPECT_EQ(player().getFirstEggData(), last);
    EXPECT_EQ(save().m_BattleEggQueue[1]->getMonsterId(), 66);
}

TEST_F(PlayerRecords, StarsAreTheBitsOfTheMasksOfBattlesWon) {
    const auto planet = make<CampaignPlanetTag>();
    const auto battle = make<CampaignBattleTag>();
    planet->id = 1;
    // Masks 0, 3 and 7 have 0, 2 and 3 bits set, which makes 5 stars. A mask of 0 is recorded but
    // is no win, so two battles count.
    for (const int mask : {0, 3, 7}) {
        battle->id = 10 + mask;
        EXPECT_EQ(player().getCampaignProgressStarRating(*planet, *battle), -1);
        player().setCampaignProgress(*planet, *battle, mask);
    }
    EXPECT_EQ(player().getStarRating(*planet), 5);
    EXPECT_EQ(player().getTotalCampaignBattlesWon(), 2);
}

TEST_F(PlayerRecords, TheGiftAllowanceReturnsAfterTwentyHours) {
    // The first number is how many gifts may be given in one period, here 2.
    test::setTuning(Macro::kGiftUpgradeValues, {{2, 5}});
    player().addGivenGiftToPlayer(100);
    EXPECT_FALSE(player().canGiveGift(100));
    // The player can't give to themselves, even with a gift left.
    EXPECT_FALSE(player().canGiveGift(kPlayerId));
    wait(4h);
    player().addGivenGiftToPlayer(101);
    // This third gift is over the allowance and is not recorded.
    player().addGivenGiftToPlayer(102);
    EXPECT_EQ(player().getTotalGiftsGiven(), 2);
    // The period runs from the first gift and not from the second, four hours later. This is one
    // second short of twenty hours, and the next wait goes one second past them.
    wait(16h - 1s);
    EXPECT_FALSE(player().canGiveGift());
    wait(2s);
    EXPECT_TRUE(player().canGiveGift(100));
    EXPECT_EQ(player().getTotalGiftsLeftToGive(), 2);
}

TEST_F(PlayerRecords, TheStargemsReceivedFromGiftsCountAgainAfterTwentyHoursWithoutGiving) {
    test::setTuning(Macro::kGiftMaxStargemsPerDay, {{10}});
    test::setTuning(Macro::kGiftStargemThresholdsByLevel, {{1, 1}});
    player().addReceivedStargemsFromGiftsCount(4);
    wait(19h);
    // 4 + 6 reaches the limit of 10. This later gift must not move the start of the period.
    player().addReceivedStargemsFromGiftsCount(6);
    EXPECT_TRUE(player().hasReceivedMaxStargemsFromGifts());
    wait(1h);
    EXPECT_TRUE(player().hasReceivedMaxStargemsFromGifts()) << "twenty hours after the first, not after the last";
    wait(1s);
    EXPECT_FALSE(player().hasReceivedMaxStargemsFromGifts());
    player().addReceivedStargemsFromGiftsCount(9);
    EXPECT_EQ(save().getMaxStargemsFromGiftsPerDay(), 9) << "a new period counts from 0";
    EXPECT_FALSE(player().hasReceivedMaxStargemsFromGifts());

    // The end of a period of given gifts starts the count again too.
    player().addGivenGiftToPlayer(100);
    wait(20h + 1s);
    EXPECT_TRUE(player().canGiveGift());
    EXPECT_EQ(save().getMaxStargemsFromGiftsPerDay(), 0);
}

TEST_F(PlayerRecords, AFullFixedListTakesNothingMoreAndSaysSo) {
    const auto planet = make<CampaignPlanetTag>();
    const auto battle = make<CampaignBattleTag>();
    planet->id = 1;
    // A planet has room for ten battles. The eleventh is not stored, so its rating stays -1 and
    // the planet has ten stars, one for each mask of 1.
    for (int id = 1; id <= 11; ++id) {
        battle->id = id;
        player().setCampaignProgress(*planet, *battle, 1);
    }
    EXPECT_EQ(player().getCampaignProgressStarRating(*planet, *battle), -1);
    EXPECT_EQ(player().getStarRating(*planet), 10);

    // An allowance above the twelve slots still fills only those.
    test::setTuning(Macro::kGiftUpgradeValues, {{20, 5}});
    // Thirteen gifts for twelve slots: the last is dropped without a report. Nothing is left to
    // give, although 20 - 12 would allow eight more.
    for (int id = 100; id < 113; ++id) player().addGivenGiftToPlayer(id);
    EXPECT_EQ(player().getTotalGiftsGiven(), 12);
    EXPECT_FALSE(player().canGiveGift(200));
    EXPECT_EQ(player().getTotalGiftsLeftToGive(), 0);

    EXPECT_THAT(takeProblems(), ElementsAre(HasSubstr("Ran out of battle indices in progress for 1")));
}

TEST_F(PlayerRecords, APurchaseOrderIsFoundByTheProductIdInAnyCase) {
    const auto order = player().addPurchaseOrderSaveData("Stargems.Pile", 12);
    EXPECT_EQ(player().getPurchaseOrderSaveDataByProductId("stargems.pile"), order);
    EXPECT_FALSE(player().getPurchaseOrderSaveDataByProductId("stargems.heap"));
    player().removePurchaseSaveData(*order);
    EXPECT_FALSE(player().hasPurchaseOrders());
}

TEST_F(PlayerRecords, OnlyTheMainPlayersRewardGiftsReachTheInbox) {
    const auto lunar = make<RewardTag>();
    lunar->m_Type = RewardTag::kRewardTypeGameVar;
    lunar->m_GameVar = "currency";
    player().addRewardGift(kGiftSourceSpecialEvent, *lunar);
    // The other player's save holds the same reward as it loads, yet the inbox must still count
    // one.
    loadOtherPlayer(8, [&](PlayerSaveData& other) { lunar->copyToSaveData(*other.m_RewardGifts.add()->m_Reward); });
    EXPECT_EQ(player().getGiftsReceievedCount(), 1);
}

TEST_F(PlayerRecords, TheOldestRaidDropsOffWithItsRevengeMark) {
    // The mark is set before the raids are recorded, so that it can be seen to go when raid 1
    // does.
    player().markReplayRevenge(1);
    // The newest raid comes first and 32 are kept, so the 33rd pushes out raid 1.
    for (int id = 1; id <= 33; ++id) player().addOffensiveRecord(id);
    EXPECT_EQ(save().m_OffensiveBattles[0], 33);
    EXPECT_EQ(save().m_OffensiveBattles[31], 2);
    EXPECT_FALSE(player().isReplayRevenged(1));
    player().markReplayRevenge(40);
    // The mark for raid 1 was removed from the save and not just ignored; the one left is for raid
    // 40.
    EXPECT_EQ(save().m_ReplayData.length(), 1);
}

TEST_F(PlayerRecords, TheLastSixteenReportedMessagesCannotBeReportedAgain) {
    for (int message = 1; message <= 16; ++message) player().reportGlobalChatMessage(message);
    EXPECT_FALSE(player().canReportGlobalChatMessage(1));
    EXPECT_FALSE(player().canReportGlobalChatMessage(16));
    EXPECT_TRUE(player().canReportGlobalChatMessage(17));

    player().reportGlobalChatMessage(17);
    EXPECT_TRUE(player().canReportGlobalChatMessage(1)) << "the oldest report is forgotten";
    EXPECT_FALSE(player().canReportGlobalChatMessage(2));
    EXPECT_FALSE(player().canReportGlobalChatMessage(17));
}

TEST_F(PlayerRecords, StargemsSpentInTheTutorialComeBackOnceAsEarned) {
    player().setTutorialIndex(0);
    ASSERT_FALSE(TutorialManager::tutorialComplete(TutorialManager::kTutorialLAST));
    player().setCurrency2(100);
    // What is spent during the tutorial adds up in the save: 20 + 30 = 50.
    player().adjustGameVar("currency2", -20, "test");
    player().adjustGameVar("currency2", -30, "test");
    EXPECT_EQ(save().getTutorialStargems(), 50);

    player().returnTutorialStargems();
    const PlayerStatsSaveData& stats = *save().m_PlayerStatsSaveData;
    // The 50 left and the 50 returned make 100 again. The totals read 100 earned and 0 spent, as
    // if nothing had been bought, and the amount set aside is cleared so that it can't come back
    // twice.
    EXPECT_EQ(player().getCurrency2(), 100);
    EXPECT_EQ(save().getTutorialStargems(), 0);
    EXPECT_EQ(stats.getTotalCurrency2Earned(), 100);
    EXPECT_EQ(stats.getTotalCurrency2Spent(), 0);

    TutorialManager::debugCompleteTutorial();
    player().adjustGameVar("currency2", -10, "test");
    EXPECT_EQ(save().getTutorialStargems(), 0) << "spending after the tutorial is not set aside";
}

TEST_F(PlayerRecords, TheDailyBonusIsOfferedTwentyThreeHoursAfterTheLastClaim) {
    // The inbox is static and may already hold a bonus, which would make the checks below
    // meaningless.
    GiftInbox::setDailyBonusGift(nullptr);
    // Counts as a claim made now, from which the 23 hours run.
    player().increaseDailyBonusCount();
    wait(22h);
    player().handleDailyEvent();
    EXPECT_FALSE(GiftInbox::getDailyBonus());
    wait(1h);
    player().handleDailyEvent();
    EXPECT_TRUE(GiftInbox::getDailyBonus());

    GiftInbox::setDailyBonusGift(nullptr);
    // -1 stands for no claim so far and must not be taken for a time.
    player().setLastDailyBonusGiven(-1);
    player().handleDailyEvent();
    EXPECT_TRUE(GiftInbox::getDailyBonus()) << "a player who never claimed one is due";
}

TEST_F(PlayerRecords, ABattleRuneCountsByItsElementAndRarity) {
    const auto rune = make<LootTag>();
    rune->type = LootTag::LOOT_TAG_TYPE_INVENTORY;
    rune->invenType = LootTag::kInvenTypeRune;
    rune->m_ItemElementId = ElementManager::getAllIds().at(2);
    rune->m_ItemRarityId = MonsterRarityManager::getRarityByOrder(3)->m_Id;
    const auto gained = listenTo(Player::kEventGainedBattleRune);

    player().increaseSeenBattleRune(*rune);
    player().increaseSeenBattleRune(*rune);
    // The element at position 2 and the rarity of order 3 share entry 13 of one flat list.
    EXPECT_EQ(save().m_PlayerStatsSaveData->m_TotalRunesFromBattle[13], 2);
    EXPECT_EQ(player().getSeenBattleRuneCountByLootItem(rune), 2);

    rune->m_ItemElementId = -5;
    player().increaseSeenBattleRune(*rune);
    // The valid element is put back so that the item kind is the one thing wrong with the next
    // call.
    rune->m_ItemElementId = ElementManager::getAllIds().at(2);
    rune->invenType = "egg";
    player().increaseSeenBattleRune(*rune);
    EXPECT_EQ(gained->count(), 2) << "an unknown element and an item that is no rune count nothing";
    EXPECT_EQ(player().getSeenBattleRuneCountByRarityAndElement(rune->m_ItemRarityId, -5), 0);
}

TEST_F(PlayerRecords, TrialAndTournamentRecordsAreMadeOnceAndEntriesOfPastTournamentsGo) {
    const auto trial = player().addTournamentData(5);
    // Adding the same id again gives back the record that is there and reports a problem, but
    // makes no second one.
    EXPECT_EQ(player().addTournamentData(5), trial);
    EXPECT_EQ(save().m_Tournaments.length(), 1);

    // With no current tournaments, all three entries belong to past ones. They lie side by side,
    // so a removal that steps over the next entry would leave one behind.
    MPTournamentManager::s_CurrentTournaments.clear();
    for (const int event : {1, 2, 3}) player().addMPTournamentData(event);
    EXPECT_EQ(player().addMPTournamentData(2), player().getMPTournamentData(2));
    player().cleanMPTournamentData();
    EXPECT_EQ(save().m_Mptournaments.length(), 0) << "adjacent entries go too";

    EXPECT_THAT(takeProblems(),
                ElementsAre(HasSubstr("tournament data for a tournament id that already exists"),
                            HasSubstr("multiplayer tournament data for a tournament id that already exists")));
}

}  // namespace
}  // namespace driftkin
