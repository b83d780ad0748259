// Appointments on the main player's buildings, on the packed content and a virtual clock.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/hud/dialog/DialogCodes.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/EggSaveData.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/LaboratoryItemDataVO.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/codec/Amf3.h"
#include "support/game/RulesTest.h"
#include "wire/Crc.h"
#include "wire/FastBase64.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using BM = BuildingManager;

// Written over the first species' rarity in SetUp, so the incubation sums below rest on this value
// and not on the packed content.
constexpr double kIncubationSeconds = 100;
/// From the second level to the third, where an incubator holds three eggs.
constexpr int kIncubatorUpgradeSeconds = 7200;
// First habitat upgrade, level 0 to level 1. Nothing here installs this time or the price below,
// so both have to agree with the packed content.
constexpr int kHabitatUpgradeSeconds = 120;
constexpr int kHabitatUpgradePrice = 500;
// Installed through setTuning by the collector test, unlike the construction time below, which has
// to match the content.
constexpr int kDustPerHour = 60;
constexpr int kCollectorConstructionSeconds = 180;

// Fixture for the appointment tests. Eggs made by newEgg all belong to one species with a fixed
// incubation time, slots are looked up by type and zero-based number, and reload passes the player
// through the save format and back.
class Buildings : public test::RulesTest {
protected:
    // The base set-up runs first because the species is taken from tables that must already be
    // filled; at(0) throws if there are none. The time is set on the rarity, which is where the
    // species gets it from, so it has to be in place before an egg is scheduled.
    void SetUp() override {
        RulesTest::SetUp();
        species = MonsterManager::tagsArray.at(0);
        species->rarity()->m_IncubationTime = make<TimeLengthVO>(kIncubationSeconds);
    }

    // Each call adds a record to the save's battle egg queue and wraps it, before anything is
    // scheduled. An egg that a building then refuses has therefore still been added to the queue.
    // The monster id ties the egg to the species whose incubation time SetUp fixed.
    Ref<EggDataVO> newEgg() {
        auto egg = make<EggDataVO>(save().m_BattleEggQueue.add());
        egg->setMonsterId(species->id);
        return egg;
    }

    static Ref<BuildingAppointmentDataVO> slot(const Tile& tile, BM::AppointmentType type, int number) {
        return BM::getAppointmentData(tile, type, number);
    }

    /// What the server would hand back: every stored record, as the upload wrote it.
    static ValueList storedRows() {
        // Turns the pending changes into load rows: the data is encoded as AMF3 and then as
        // Base64, and the path is sent both as text and as its CRC. A field that the loader needs
        // must be added here too, or the reload test no longer goes through the real format.
        ValueList rows;
        for (const Value& entry : SaveDataManager::writeChanges()) {
            // A delete entry stands for a record that is gone, so it has no row to hand back.
            if (entry["type"].asText() == "delete") continue;
            const std::string path = entry["saveObjectFieldSpecification"].asText();
            rows.push_back(ValueMap{{"fieldSpecName", path},
                                    {"fieldSpecNameHash", std::to_string(Crc::crc(path))},
                                    {"data", FastBase64::encode(amf3::encode(entry["data"]))},
                                    {"version", SaveDataManager::kVersion},
                                    {"appVersion", 0},
                                    {"classNameHash", entry["classNameHash"]}});
        }
        // Reports the upload as finished only after the rows are built from the changes.
        SaveDataManager::onIo2SaveComplete({});
        return rows;
    }

    // The rows are gathered before loadPlayer starts, since they have to come from the player that
    // is still loaded. Tiles and slots fetched earlier should not be used afterwards; keep ids and
    // look the objects up again.
    static void reload() {
        const ValueList rows = storedRows();
        loadPlayer(
            [&](PlayerSaveData&) { SaveDataManager::onIo2LoadComplete([] {}, listOf(ValueMap(), rows, kPlayerId)); });
    }

    // Set in SetUp and used by newEgg, so it is null until SetUp has run.
    Ref<MonsterTag> species;
};

// Timeline in seconds: the first egg is due to run 0 to 100 and the second 100 to 200. At 30 the
// first is sped up, which moves the second's start to 30, and at 40 the second is cancelled. The
// first is then hatched and completed.
TEST_F(Buildings, EggsIncubateOneAfterAnotherAndTheQueueClosesUp) {
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation, 1);
    const auto scheduled = listenTo(Player::kEventScheduleAppointment);
    const double start = now();
    // The default type lets the building choose the job. For an incubator that is incubation, so
    // this egg is found in incubation slot 0 below.
    ASSERT_EQ(BM::payForAndScheduleAppointment(*incubator, BM::kAppointmentTypeDefault, BM::kAppointmentSlotIdle,
                                               {.eggData = newEgg()}),
              BM::kAppointmentErrorNone);
    ASSERT_EQ(BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle,
                                      {.eggData = newEgg()}),
              BM::kAppointmentErrorNone);
    EXPECT_EQ(scheduled->count(), 2);
    const auto first = slot(*incubator, BM::kAppointmentTypeIncubate, 0);
    const auto second = slot(*incubator, BM::kAppointmentTypeIncubate, 1);
    EXPECT_EQ(second->getStartTime(), start + kIncubationSeconds);
    // An incubator at level 1 holds two eggs. Asking for an idle slot when both are taken gives
    // "no such slot", while naming the taken slot 1 in the next check gives "slot busy".
    EXPECT_EQ(BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle,
                                      {.eggData = newEgg()}),
              BM::kAppointmentErrorNoSuchSlot);
    EXPECT_EQ(BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, 1, {.eggData = newEgg()}),
              BM::kAppointmentErrorSlotBusy);
    EXPECT_FALSE(BM::isBuildingIdle(*incubator));

    wait(30s);
    // Ends the first egg 70 seconds early. The queued egg must not keep its old start at 100, so
    // its start is checked against the present moment.
    BM::speedUpAppointment(*incubator, BM::kAppointmentTypeIncubate, 0);
    EXPECT_TRUE(first->isFinished(now()));
    EXPECT_EQ(second->getStartTime(), now());

    wait(10s);
    // The second egg is already 10 seconds into its run here. Cancelling clears the egg data along
    // with the schedule, while the slot object itself can still be read.
    EXPECT_EQ(BM::cancelAppointment(*incubator, BM::kAppointmentTypeIncubate, 1), BM::kAppointmentErrorNone);
    EXPECT_FALSE(second->isScheduled());
    EXPECT_FALSE(second->getEggData()->isValid());

    // Hatching can be asked for twice and gives the same beast both times, not a second one. The
    // beast counts as in incubation until completeAppointment empties the slot.
    const auto hatched = BM::attemptEggHatch(*first);
    ASSERT_TRUE(hatched);
    EXPECT_EQ(BM::attemptEggHatch(*first), hatched);
    EXPECT_TRUE(hatched->inIncubation());
    BM::completeAppointment(*incubator, BM::kAppointmentTypeIncubate, 0);
    EXPECT_FALSE(hatched->inIncubation());
    EXPECT_FALSE(first->isScheduled());
    EXPECT_TRUE(BM::isBuildingIdle(*incubator));
    // Two eggs were scheduled but one was cancelled, so only the completed one counts as a use.
    EXPECT_EQ(incubator->buildingData()->timesUsed(), 1);
}

TEST_F(Buildings, ANewEggGoesToTheIncubatorThatIsFreeSoonest) {
    // Both incubators are built alike, so the choice depends only on what is queued in them. The
    // names tell which one will be free later once both have eggs.
    const auto later = addBuilding(BM::kBuildingTypeIncubation);
    const auto sooner = addBuilding(BM::kBuildingTypeIncubation);
    for (int i = 0; i < 2; ++i) {
        BM::scheduleAppointment(*sooner, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, {.eggData = newEgg()});
    }
    wait(20s);
    // One incubator has work and the other is empty, so the empty one wins.
    EXPECT_EQ(BM::getBestIncubator({.eggData = newEgg()}), later);
    for (int i = 0; i < 2; ++i) {
        BM::scheduleAppointment(*later, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, {.eggData = newEgg()});
    }
    // The same calls were made on both incubators 20 seconds apart, so the one filled first is
    // also free first.
    EXPECT_EQ(BM::getBestIncubator({.eggData = newEgg()}), sooner);

    // Eggs that an upgrade holds never finish, so that incubator is never the one.
    BM::scheduleAppointment(*sooner, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                            {.flags = BM::kSchedulingFlagIgnoreCosts});
    EXPECT_EQ(BM::getBestIncubator({.eggData = newEgg()}), later);
}

// The first egg runs for 20 seconds, then the upgrade holds it with 80 left. The second is added
// during the upgrade and must wait for the first one's remaining 80 seconds before its own 100
// begin.
TEST_F(Buildings, AnEggQueuedBehindOnePausedByAnUpgradeStillHatches) {
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation, 1);
    BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, {.eggData = newEgg()});
    wait(20s);
    ASSERT_EQ(BM::scheduleAppointment(*incubator, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                      {.flags = BM::kSchedulingFlagIgnoreCosts}),
              BM::kAppointmentErrorNone);
    const auto first = slot(*incubator, BM::kAppointmentTypeIncubate, 0);
    EXPECT_TRUE(first->isPaused());
    ASSERT_EQ(BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle,
                                      {.eggData = newEgg()}),
              BM::kAppointmentErrorNone);
    const auto second = slot(*incubator, BM::kAppointmentTypeIncubate, 1);
    // An egg is accepted while the incubator is being upgraded, but it starts out paused like the
    // one ahead of it.
    EXPECT_TRUE(second->isPaused());

    wait(std::chrono::seconds(kIncubatorUpgradeSeconds));
    // Moving the clock does not complete the upgrade by itself. This check raises the level from 1
    // to 2 and lets both eggs go on.
    BM::checkTileUpdates();
    EXPECT_EQ(incubator->buildingData()->upgrade(), 2);
    EXPECT_FALSE(first->isPaused());
    EXPECT_FALSE(second->isPaused());
    EXPECT_EQ(BM::getAppointmentCapacity(*incubator, BM::kAppointmentTypeIncubate), 3);

    // 100 seconds less the 20 that ran before the upgrade. The upgrade's 7200 seconds do not count
    // towards the egg.
    wait(80s);
    EXPECT_TRUE(first->isFinished(now()));
    // The second egg may start at the very moment the first one ends, so the test looks one second
    // earlier, when it must not have started.
    EXPECT_FALSE(second->isStarted(now() - 1));
    wait(100s);
    EXPECT_TRUE(second->isFinished(now()));
}

TEST_F(Buildings, WorkOnABuildingThatIsBuiltOrUpgradedIsRefusedOrWaits) {
    const auto fusion = addBuilding(BM::kBuildingTypeFusion);
    const auto crystallizer = addBuilding(BM::kBuildingTypeCrystallizer);
    const auto forge = addBuilding(BM::kBuildingTypeCosmicForge);
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    const auto base = addPet();
    const auto feeder = addPet();
    const auto recipe = TalismanManager::getAllRecipes().at(0);
    // All four upgrades are started first, so that each request below meets a building that is
    // already busy with one.
    for (const auto& tile : {fusion, crystallizer, forge, habitat}) {
        ASSERT_EQ(BM::scheduleAppointment(*tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                          {.flags = BM::kSchedulingFlagIgnoreCosts}),
                  BM::kAppointmentErrorNone);
    }
    // Leaves costs out of the requests that carry it, so that a missing price cannot hide the
    // error being tested.
    constexpr int kFree = BM::kSchedulingFlagIgnoreCosts;
    EXPECT_EQ(BM::canScheduleAppointment(*fusion, BM::kAppointmentTypeFuse, BM::kAppointmentSlotIdle,
                                         {.basePet = base, .feederPet = feeder, .flags = kFree}),
              BM::kAppointmentErrorBuildingUpgrading);
    EXPECT_EQ(BM::canScheduleAppointment(*crystallizer, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotIdle,
                                         {.petIndex = base->getIndex()}),
              BM::kAppointmentErrorBuildingUpgrading);
    EXPECT_EQ(BM::canScheduleAppointment(*forge, BM::kAppointmentTypeCraftRecipe, BM::kAppointmentSlotIdle,
                                         {.recipe = recipe, .flags = kFree}),
              BM::kAppointmentErrorBuildingUpgrading);
    // A beast may move into a habitat that is being upgraded; it starts producing when the upgrade ends.
    ASSERT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                      {.petIndex = base->getIndex()}),
              BM::kAppointmentErrorNone);
    // The beast has its home at once, even though the slot is paused.
    EXPECT_TRUE(BM::getPetHome(*base)->isPaused());

    // Under construction nothing but the construction itself may start.
    const auto cryo = addBuilding(BM::kBuildingTypeCryo);
    ASSERT_EQ(BM::scheduleAppointment(*cryo, BM::kAppointmentTypeConstruction), BM::kAppointmentErrorNone);
    // Uses the feeder because the base beast has just been given a home in the habitat.
    EXPECT_EQ(BM::canScheduleAppointment(*cryo, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotIdle,
                                         {.petIndex = feeder->getIndex()}),
              BM::kAppointmentErrorBuildingUpgrading);

    // At the last level there is no upgrade slot; an upgrade named from the last level finds none further.
    const int last = static_cast<int>(habitat->getBuildingTag()->upgrades.size()) - 1;
    // Levels count from 0, so the last one is the number of upgrade entries less one: with four
    // entries they run from 0 to 3.
    const auto top = addBuilding(BM::kBuildingTypeHabitat, last);
    EXPECT_FALSE(BM::hasAppointment(*top, BM::kAppointmentTypeUpgrade));
    EXPECT_EQ(BM::canScheduleAppointment(*top, BM::kAppointmentTypeUpgrade), BM::kAppointmentErrorNoSuchSlot);
    const auto second = addBuilding(BM::kBuildingTypeHabitat, last - 1);
    // This habitat stands one level below the last, so an upgrade named from its own level is
    // still possible.
    EXPECT_EQ(BM::canScheduleAppointment(*second, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                         {.fromLevel = last - 1, .flags = kFree}),
              BM::kAppointmentErrorNone);
    // Here the upgrade slot exists but the level named has nothing above it, so the options are at
    // fault. For the habitat at the last level it was the slot that was missing.
    EXPECT_EQ(BM::canScheduleAppointment(*second, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                         {.fromLevel = last, .flags = kFree}),
              BM::kAppointmentErrorInvalidOptions);
}

TEST_F(Buildings, AHabitatStoresLunarUpToItsCapacityAndACollectionRestartsIt) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    const auto pet = addPet();
    ASSERT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeDefault, BM::kAppointmentSlotIdle,
                                      {.petIndex = pet->getIndex()}),
              BM::kAppointmentErrorNone);
    // Scheduled with the default type, the beast lands in farm slot 0, the job a habitat chooses
    // for itself.
    EXPECT_EQ(BM::getPetHome(*pet), slot(*habitat, BM::kAppointmentTypeFarm, 0));

    wait(100s);
    // The product is cut to a whole number, as the harvest is. The check above zero matters: with
    // nothing produced, the comparisons below would pass without proving a collection.
    const int expected = toInt(100 * pet->lunarProductionPerSecond());
    ASSERT_GT(expected, 0);
    EXPECT_EQ(BM::getBuildingHarvest(*habitat), expected);
    const int before = player().getCurrencyByType(Player::GAME_VAR_CURRENCY);
    EXPECT_EQ(BM::harvestLunarFromTile(*habitat), expected);
    EXPECT_EQ(player().getCurrencyByType(Player::GAME_VAR_CURRENCY), before + expected);
    EXPECT_EQ(BM::getBuildingHarvest(*habitat), 0);

    // Long enough to fill the habitat after the collection above, so the result is the limit and
    // no longer rate times time.
    wait(std::chrono::hours(100));
    EXPECT_EQ(BM::getBuildingHarvest(*habitat), BM::getBuildingHarvestMax(*habitat));
}

TEST_F(Buildings, ATapCollectsAfterTheLevelsWaitAndNoMoreThanThePlayerHasRoomFor) {
    TutorialManager::debugCompleteTutorial();
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    const auto pet = addPet();
    // The shortest case below waits 14 seconds and still needs a harvest above 0. Otherwise a
    // refusal could come from an empty habitat and not from the wait.
    ASSERT_GT(pet->lunarProductionPerSecond(), 0.07) << "a beast that makes a lunar within 14 s";
    struct Case {
        int level;
        int seconds;
        bool collects;
    };
    // 5 s at level 1, 10 s more at each level, never more than 2 minutes.
    for (const Case& c :
         {Case{2, 14, false}, Case{2, 15, true}, Case{13, 119, false}, Case{13, 120, true}, Case{30, 120, true}}) {
        // Level 2 waits 5 + 10 = 15 seconds, so 14 is too short. Level 13 would wait 5 + 120 = 125
        // and level 30 would wait 295, and both are held to 120.
        player().setLevel(c.level);
        BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, 0, {.petIndex = pet->getIndex()});
        wait(std::chrono::seconds(c.seconds));
        ASSERT_GT(BM::getBuildingHarvest(*habitat), 0);
        EXPECT_EQ(BM::isHabitatThresholdMet(*habitat), c.collects) << c.level << " " << c.seconds;
        // Empties the slot so that the next case, which names slot 0 again, starts with a fresh
        // production time.
        BM::cancelAppointment(*habitat, BM::kAppointmentTypeFarm, 0);
    }

    // Lunar beyond the room left below the cap is lost when the habitat starts again.
    BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, 0, {.petIndex = pet->getIndex()});
    wait(std::chrono::hours(1));
    // Must exceed the 50 of room left below, or nothing would be lost and the limit would not be
    // tested.
    const int stored = BM::getBuildingHarvest(*habitat);
    ASSERT_GT(stored, 50);
    player().setCurrency(player().getMaxCurrency() - 50);
    // Returns what the player received, not what was stored. The habitat is empty afterwards all
    // the same.
    EXPECT_EQ(BM::harvestLunarFromTile(*habitat), 50);
    EXPECT_EQ(player().currency(), player().getMaxCurrency());
    EXPECT_EQ(BM::getBuildingHarvest(*habitat), 0);
    EXPECT_EQ(BM::harvestLunarFromTile(*habitat), 0) << "a full player collects nothing";
}

TEST_F(Buildings, TheTickCompletesFinishedUpgradesOnceASecondAndMakesUpALongFrame) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    BM::onGameLoadComplete();
    // Schedules an upgrade and ends its time at once, but leaves the level alone: only the tick
    // applies it. A failed ASSERT inside the lambda leaves the lambda, not the test.
    const auto upgradeNow = [&] {
        ASSERT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                          {.flags = BM::kSchedulingFlagIgnoreCosts}),
                  BM::kAppointmentErrorNone);
        BM::speedUpAppointment(*habitat, BM::kAppointmentTypeUpgrade);
    };
    upgradeNow();
    BM::update(400);
    BM::update(400);
    EXPECT_EQ(BM::getUpgradeLevel(*habitat), 0) << "800 ms into the first second";
    // The third call brings the total to 1200 ms and runs the check. The 200 ms beyond the second
    // count towards the next one, which leaves 1000 - 200 = 800.
    BM::update(400);
    EXPECT_EQ(BM::getUpgradeLevel(*habitat), 1);

    // The countdown stands at 800 ms: a frame of 2.5 s runs the check at once.
    upgradeNow();
    BM::update(2500);
    EXPECT_EQ(BM::getUpgradeLevel(*habitat), 2);
}

TEST_F(Buildings, AnUpgradeIsPaidPausesTheHabitatAndCompletesByItself) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    const auto pet = addPet();
    BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                            {.petIndex = pet->getIndex()});
    // Adds exactly the price on top of what the player has, so the payment cannot fail for lack of
    // lunar.
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, kHabitatUpgradePrice, "test");
    const int lunar = player().getCurrencyByType(Player::GAME_VAR_CURRENCY);
    ASSERT_EQ(BM::payForAndScheduleAppointment(*habitat, BM::kAppointmentTypeUpgrade), BM::kAppointmentErrorNone);
    EXPECT_EQ(player().getCurrencyByType(Player::GAME_VAR_CURRENCY), lunar - kHabitatUpgradePrice);
    // The running upgrade holds the only upgrade slot, so a second request finds none idle.
    EXPECT_EQ(BM::payForAndScheduleAppointment(*habitat, BM::kAppointmentTypeUpgrade), BM::kAppointmentErrorNoSuchSlot);

    const auto farm = slot(*habitat, BM::kAppointmentTypeFarm, 0);
    EXPECT_TRUE(farm->isPaused());
    // At 119 seconds the check must change nothing; one second later, at exactly 120, the upgrade
    // counts as finished.
    wait(std::chrono::seconds(kHabitatUpgradeSeconds - 1));
    BM::checkTileUpdates();
    EXPECT_EQ(habitat->buildingData()->upgrade(), 0);
    wait(1s);
    BM::checkTileUpdates();
    EXPECT_EQ(habitat->buildingData()->upgrade(), 1);
    EXPECT_FALSE(farm->isPaused());
    // Reaching level 1 also changes how many beasts the habitat can hold.
    EXPECT_EQ(BM::getAppointmentCapacity(*habitat, BM::kAppointmentTypeFarm), 4);
}

TEST_F(Buildings, SellingABeastCollectsAndFreesItsHome) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    const auto kept = addPet();
    const auto sold = addPet();
    for (const auto& pet : {kept, sold}) {
        BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                {.petIndex = pet->getIndex()});
    }
    wait(60s);
    // Read before the sale, which empties the habitat.
    const int stored = BM::getBuildingHarvest(*habitat);
    const int lunar = player().getCurrencyByType(Player::GAME_VAR_CURRENCY);
    player().sellPet(*sold);
    // A lower bound, because anything paid for the beast itself comes on top of the collected
    // lunar.
    EXPECT_GE(player().getCurrencyByType(Player::GAME_VAR_CURRENCY), lunar + stored);
    // The sold beast was scheduled second and so held slot 1. The other one stays in slot 0 and is
    // not moved.
    EXPECT_FALSE(slot(*habitat, BM::kAppointmentTypeFarm, 1)->isScheduled());
    EXPECT_EQ(BM::getPetHome(*kept), slot(*habitat, BM::kAppointmentTypeFarm, 0));
    // The lunar of the beast that stays is collected too, since the habitat is emptied as a whole.
    EXPECT_EQ(BM::getBuildingHarvest(*habitat), 0);
}

TEST_F(Buildings, AReloadOfTheSaveFindsTheSameJobs) {
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation, 1);
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat, 1);
    const int petIndex = addPet()->getIndex();
    BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, {.petIndex = petIndex});
    BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, {.eggData = newEgg()});
    BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, {.eggData = newEgg()});
    // The upgrade begins with the first egg partly done, so the save has to carry a paused egg, a
    // queued egg and a running upgrade together.
    wait(30s);
    BM::scheduleAppointment(*incubator, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                            {.flags = BM::kSchedulingFlagIgnoreCosts});
    // Ids are kept because the reload needs the tiles to be looked up again.
    const int incubatorLuid = incubator->luid();
    const int habitatLuid = habitat->luid();
    // Taken after the upgrade has paused the queue, so the reload is compared with the state that
    // was really saved.
    const double secondStart = slot(*incubator, BM::kAppointmentTypeIncubate, 1)->getStartTime();

    reload();
    // The lookup may find no tile, so both results are asserted before they are dereferenced.
    const auto tileOf = [](int luid) { return player().getTileFromBuildTable(luid); };
    ASSERT_TRUE(tileOf(incubatorLuid));
    ASSERT_TRUE(tileOf(habitatLuid));
    EXPECT_EQ(tileOf(habitatLuid)->buildingData()->upgrade(), 1);
    const auto home = slot(*tileOf(habitatLuid), BM::kAppointmentTypeFarm, 0);
    EXPECT_TRUE(home->isScheduled());
    EXPECT_EQ(home->getPetIndex(), petIndex);
    const auto first = slot(*tileOf(incubatorLuid), BM::kAppointmentTypeIncubate, 0);
    const auto second = slot(*tileOf(incubatorLuid), BM::kAppointmentTypeIncubate, 1);
    EXPECT_TRUE(first->isPaused());
    EXPECT_EQ(second->getStartTime(), secondStart);
    EXPECT_EQ(first->getEggData()->getMonsterId(), species->id);
    EXPECT_TRUE(BM::isAppointmentScheduled(*tileOf(incubatorLuid), BM::kAppointmentTypeUpgrade));
}

TEST_F(Buildings, AFinishedCollectorOpensDustAndGathersFromTheMomentItWasBuilt) {
    test::setTuning("CosmicDustCollectorRate", {{kDustPerHour}});
    // Far above the 60 dust gathered in the test, so the cap never shapes the result.
    test::setTuning("CosmicDustCollectorCap", {{1000}});
    const auto collector = addBuilding(BM::kBuildingTypeCosmicDustCollector);
    ASSERT_EQ(BM::scheduleAppointment(*collector, BM::kAppointmentTypeConstruction), BM::kAppointmentErrorNone);
    // The moment the construction is due to end, whatever the time at which the game notices it.
    const double built = now() + kCollectorConstructionSeconds;
    // Dust reads -1 until a collector is finished, and 0 once it is open but nothing has been
    // collected.
    EXPECT_EQ(player().getDust(), -1);

    // Noticed a minute late, as when the game was closed.
    wait(std::chrono::seconds(kCollectorConstructionSeconds + 60));
    BM::checkTileUpdates();
    EXPECT_EQ(player().getDust(), 0);
    const auto run = slot(*collector, BM::kAppointmentTypeDust, 0);
    ASSERT_TRUE(run->isScheduled());
    EXPECT_FALSE(run->isPaused());
    // If the run started when it was noticed, the player would lose the minute in between.
    EXPECT_EQ(run->getStartTime(), built);
    EXPECT_FALSE(BM::isBuildingIdle(*collector));

    // With the minute already passed this makes 3600 seconds since the construction ended, and so
    // one full hour of dust. Counted from the late check it would be only 59 minutes.
    wait(std::chrono::seconds(3600 - 60));
    EXPECT_EQ(BM::getBuildingHarvest(*collector), kDustPerHour);
    EXPECT_EQ(BM::harvestDustFromTile(*collector), kDustPerHour);
    EXPECT_EQ(player().getDust(), kDustPerHour);
}

TEST_F(Buildings, CraftsQueueInTheLaboratoryAndACancelRefundsHalf) {
    const auto laboratory = addBuilding(BM::kBuildingTypeLaboratory);
    const auto item = laboratory->getBuildingTag()->items.at(0);
    const int price = toInt(item->getBuildCost(0).front()->value);
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, price, "test");
    const int lunar = player().getCurrencyByType(Player::GAME_VAR_CURRENCY);
    std::vector<int> started;
    // Records the slot of each craft that starts. The callback refers to the local list, so the
    // list has to outlive the dialog.
    const LaboratoryCallbacks dialog{.onCraftStarted = [&](int slot, int, int) { started.push_back(slot); }};

    // The last argument stands for the player's answer, so the craft is confirmed, paid for and
    // started without a dialog being opened.
    BM::beginCraftingItemConfirmation(*laboratory, *item, dialog, 0, kReturnTypeTrue);
    ASSERT_EQ(started, std::vector<int>{0});
    EXPECT_EQ(player().getCurrencyByType(Player::GAME_VAR_CURRENCY), lunar - price);
    const auto craft = slot(*laboratory, BM::kAppointmentTypeCraftItem, 0);
    EXPECT_EQ(craft->getLaboratoryItemData()->getLootId(), item->getItemId());
    EXPECT_EQ(BM::getCraftItemAppointmentById(*laboratory, item->getItemId()), craft);

    BM::cancelItemCraftingCallBack(kReturnTypeTrue, *laboratory, *craft, dialog, 0);
    // Half is an integer division, so an odd price is rounded down: a price of 75 would give back
    // 37.
    EXPECT_EQ(player().getCurrencyByType(Player::GAME_VAR_CURRENCY), lunar - price + price / 2);
    EXPECT_FALSE(craft->isScheduled());
    // The slot object is still there after the cancel; only its item data is cleared.
    EXPECT_FALSE(craft->getLaboratoryItemData()->isValid());
}

TEST_F(Buildings, AnItemUpgradeCompletesByItselfAndStopsAtLevelFour) {
    const auto laboratory = addBuilding(BM::kBuildingTypeLaboratory);
    const int lootId = laboratory->getBuildingTag()->items.at(0)->getItemId();
    const auto level = player().getItemUpgradeData(lootId);
    ASSERT_TRUE(level);
    // Starts one level below the top, so the first upgrade reaches 4 and the second shows that it
    // goes no further.
    level->setUpgradeLevel(3);
    ASSERT_EQ(BM::scheduleAppointment(*laboratory, BM::kAppointmentTypeUpgradeItem, BM::kAppointmentSlotIdle,
                                      {.lootId = lootId, .flags = BM::kSchedulingFlagIgnoreCosts}),
              BM::kAppointmentErrorNone);
    BM::speedUpAppointment(*laboratory, BM::kAppointmentTypeUpgradeItem, 0);
    BM::checkTileUpdates();
    EXPECT_EQ(level->getUpgradeLevel(), 4);
    // The result is left unchecked on purpose: whether the request is refused or has no effect,
    // the level has to stay at 4.
    BM::scheduleAppointment(*laboratory, BM::kAppointmentTypeUpgradeItem, BM::kAppointmentSlotIdle,
                            {.lootId = lootId, .flags = BM::kSchedulingFlagIgnoreCosts});
    BM::speedUpAppointment(*laboratory, BM::kAppointmentTypeUpgradeItem, 0);
    BM::checkTileUpdates();
    EXPECT_EQ(level->getUpgradeLevel(), 4);
}

TEST_F(Buildings, BeastsWithoutAHomeFillTheHabitatsFirstThenTheCryoVault) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    const auto cryo = addBuilding(BM::kBuildingTypeCryo);
    // The player is given at least one beast more than the habitat can take, so that one is left
    // for the vault.
    const int room = BM::getAppointmentCapacity(*habitat, BM::kAppointmentTypeFarm);
    while (std::ssize(player().pets) < room + 1) addPet();
    const auto pets = player().pets;
    BM::findHomesForWaywardPets();

    // Homes are given in the order of the player's list. With room for two, beasts 0 and 1 get
    // farm slots 0 and 1, and beast 2 is frozen.
    for (int place = 0; place < room; ++place)
        EXPECT_EQ(slot(*habitat, BM::kAppointmentTypeFarm, place)->getPetIndex(), pets[place]->getIndex()) << place;
    const auto frozen = slot(*cryo, BM::kAppointmentTypeFreeze, 0);
    const Ref<Pet> last = pets[room];
    EXPECT_EQ(frozen->getPetIndex(), last->getIndex());
    EXPECT_TRUE(last->inCryo());

    BM::cancelAppointment(*cryo, BM::kAppointmentTypeFreeze, 0);
    EXPECT_FALSE(last->inCryo());
    // Leaving the vault does not find the beast a new home; it is without one again.
    EXPECT_FALSE(BM::getPetHome(*last));
}

TEST_F(Buildings, BreedingPausesTheParentsHomesUntilItEnds) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    const auto breeder = addBuilding(BM::kBuildingTypeBreeding);
    const auto one = addPet();
    const auto two = addPet();
    for (const auto& pet : {one, two}) {
        BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                {.petIndex = pet->getIndex()});
    }
    // A beast cannot be both parents. The request is refused before the breeder is taken, so the
    // valid pair below still finds it idle.
    EXPECT_EQ(BM::scheduleAppointment(*breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle,
                                      {.parentOnePet = one, .parentTwoPet = one}),
              BM::kAppointmentErrorInvalidOptions);
    wait(60s);
    ASSERT_EQ(BM::scheduleAppointment(*breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle,
                                      {.parentOnePet = one, .parentTwoPet = two}),
              BM::kAppointmentErrorNone);
    EXPECT_TRUE(one->inBreeding());
    EXPECT_TRUE(BM::getPetHome(*one)->isPaused());
    // After 60 seconds of farming the store reads 0, so nothing is left waiting in the homes that
    // breeding pauses.
    EXPECT_EQ(BM::getBuildingHarvest(*habitat), 0);
    // The egg is set when breeding starts, not when it ends, which is why a cancel has to clear it
    // again.
    EXPECT_TRUE(slot(*breeder, BM::kAppointmentTypeBreed, 0)->getEggData()->isValid());

    BM::cancelAppointment(*breeder, BM::kAppointmentTypeBreed, 0);
    EXPECT_FALSE(one->inBreeding());
    // The other parent is checked here, so that between them the two checks cover both homes.
    EXPECT_FALSE(BM::getPetHome(*two)->isPaused());
    EXPECT_FALSE(slot(*breeder, BM::kAppointmentTypeBreed, 0)->getEggData()->isValid());
}

}  // namespace
}  // namespace driftkin
