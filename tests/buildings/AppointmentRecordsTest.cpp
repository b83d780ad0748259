// The clock of one appointment, and the repair of a building's appointment lists when its record is read.

#include <limits>

#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/LaboratoryItemDataVO.h"
#include "managers/saves/SaveDataManager.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using Type = BuildingConstants::AppointmentType;

// Holds a player's save with a single building record. The clock tests wrap one fresh appointment
// record at a time, while the repair tests write raw records first and then build the
// BuildingDataVO that puts them in order.
class AppointmentRecords : public testing::Test {
protected:
    void SetUp() override {
        SaveDataManager::init();
        save = make<PlayerSaveData>("7");
        building = save->m_BuildingTable.add();
    }

    // Every call adds a record of its own, so two jobs in one test don't share a clock.
    Ref<BuildingAppointmentDataVO> appointment() {
        return make<BuildingAppointmentDataVO>(3, *building->m_AppointmentDatas.add());
    }

    // The default duration of -1 marks a record on which nothing is scheduled; the repair tests
    // use it for idle slots.
    void addStored(Type type, int slot, double duration = -1) {
        const auto record = building->m_AppointmentDatas.add();
        record->setType(type);
        record->setSlot(slot);
        record->setDuration(duration);
    }

    // Keeps the order of the list, so the comparisons check the sorting of the slots as well as
    // their numbers.
    static std::vector<int> slotsOf(const std::vector<Ref<BuildingAppointmentDataVO>>& list) {
        std::vector<int> slots;
        for (const auto& entry : list) slots.push_back(entry->getSlot());
        return slots;
    }

    Ref<PlayerSaveData> save;
    Ref<BuildingSaveData> building;
};

// Pauses are counted, and the clock runs again only when the last is lifted. The job runs from
// 1000 to 1600 and stands still from 1300 to 1900, so it ends 600 later, at 2200.
TEST_F(AppointmentRecords, APauseFreezesTheClockAndShiftsTheJobByItsLength) {
    const auto job = appointment();
    job->schedule(1000, 600);
    job->addPause(1300);
    EXPECT_EQ(job->getTimeRemaining(1300), 300);
    EXPECT_EQ(job->getTimeRemaining(1800), 300);
    // A paused job has no known end, so its finish time is the largest double and no moment can
    // reach it.
    EXPECT_EQ(job->getFinishTime(), std::numeric_limits<double>::max());

    job->addPause(1500);
    job->removePause(1700);
    EXPECT_TRUE(job->isPaused());
    // While paused, the start is kept relative to the first pause: 1000 - 1300 = -300. The second
    // pause at 1500 leaves it alone.
    EXPECT_EQ(job->getStartTime(), -300);

    job->removePause(1900);
    // Lifting the last pause adds the present time to the stored start: 1900 - 300 = 1600, and
    // with the duration of 600 the end is 2200.
    EXPECT_EQ(job->getFinishTime(), 2200);
    EXPECT_FALSE(job->isFinished(2199));
    EXPECT_TRUE(job->isFinished(2200));
}

TEST_F(AppointmentRecords, StatesFollowTheClock) {
    struct Case {
        double start, duration, now;
        bool scheduled, started, finished;
    };
    // The job from 50 to 60 shows a small tolerance at the end: at 59.998 it still runs, at
    // 59.9995 it counts as finished. A duration of 0 is a scheduled job that finishes at its
    // start, while -1 is no job at all.
    for (const Case& c : {Case{0, -1, 50, false, false, false}, Case{50, 0, 50, true, true, true},
                          Case{50, 10, 59.998, true, true, false}, Case{50, 10, 59.9995, true, true, true},
                          Case{100, 10, 50, true, false, false}}) {
        const auto job = appointment();
        if (c.duration > -1) job->schedule(c.start, c.duration);
        EXPECT_EQ(job->isScheduled(), c.scheduled) << c.start << " " << c.duration;
        EXPECT_EQ(job->isStarted(c.now), c.started) << c.start << " " << c.duration;
        EXPECT_EQ(job->isFinished(c.now), c.finished) << c.start << " " << c.duration << " " << c.now;
    }
    EXPECT_EQ(appointment()->getTimeRemaining(10), 0);
}

TEST_F(AppointmentRecords, FinishingAPausedJobKeepsItFinishedAfterThePause) {
    const auto job = appointment();
    job->schedule(100, 500);
    job->addPause(200);
    job->finishAt(300, 300);
    EXPECT_TRUE(job->isFinished(300));
    // Finished during the pause, the job must not come back to life when its times are shifted at
    // the end of the pause.
    job->removePause(400);
    EXPECT_TRUE(job->isFinished(400));

    const auto restarted = appointment();
    restarted->schedule(100, 500);
    restarted->addPause(200);
    restarted->startAt(300, 300);
    EXPECT_EQ(restarted->getTimeElapsedSinceStart(350), 0);
    restarted->removePause(400);
    // Restarted at 300 within the pause, the job counts from the pause's end at 400, so at 450
    // only 50 have passed.
    EXPECT_EQ(restarted->getTimeElapsedSinceStart(450), 50);
}

// The reset clears the schedule, the beast, the egg and the item, but leaves type and slot, by
// which the building finds the record in its lists.
TEST_F(AppointmentRecords, AResetSlotIsIdleButKeepsItsPlace) {
    const auto job = appointment();
    job->setType(BuildingConstants::kAppointmentTypeIncubate);
    job->setSlot(2);
    job->schedule(10, 20);
    job->setPetIndex(4);
    job->getEggData()->setMonsterId(21);
    job->getLaboratoryItemData()->setLootId(601);
    job->reset();
    EXPECT_FALSE(job->isScheduled());
    EXPECT_EQ(job->getType(), BuildingConstants::kAppointmentTypeIncubate);
    EXPECT_EQ(job->getSlot(), 2);
    EXPECT_EQ(job->getPetIndex(), -1);
    EXPECT_FALSE(job->getEggData()->isValid());
    EXPECT_FALSE(job->getLaboratoryItemData()->isValid());
}

TEST_F(AppointmentRecords, ReadingARecordDropsDoubledSlotsAndFillsGaps) {
    addStored(BuildingConstants::kAppointmentTypeIncubate, 0, 40);
    addStored(BuildingConstants::kAppointmentTypeIncubate, 0);
    addStored(BuildingConstants::kAppointmentTypeIncubate, 2, 40);
    addStored(BuildingConstants::kAppointmentTypeFarm, 2, 7);
    addStored(BuildingConstants::kAppointmentTypeFarm, -1);
    const auto data = make<BuildingDataVO>(*building);

    const auto& eggs = data->getAppointmentDatasForType(BuildingConstants::kAppointmentTypeIncubate);
    EXPECT_THAT(slotsOf(eggs), ElementsAre(0, 1, 2));
    EXPECT_FALSE(eggs[1]->isScheduled());
    EXPECT_TRUE(eggs[2]->isScheduled());
    const auto& farms = data->getAppointmentDatasForType(BuildingConstants::kAppointmentTypeFarm);
    // Only slot 2 was stored validly, so slots 0 and 1 are filled in below it and the list can be
    // indexed by slot.
    EXPECT_THAT(slotsOf(farms), ElementsAre(0, 1, 2));
    EXPECT_EQ(farms[2]->getDuration(), 7);
    // Two doubled or negative records went, two idle ones came.
    EXPECT_EQ(building->m_AppointmentDatas.length(), 6);
}

TEST_F(AppointmentRecords, AnotherPlayersAbsurdSlotNumbersAndTypesAreDropped) {
    // Filling the gaps below such a slot would create a billion records, so the number has to be
    // rejected before any filling.
    addStored(BuildingConstants::kAppointmentTypeFarm, 1000000000, 5);
    addStored(static_cast<Type>(99), 0, 5);
    addStored(BuildingConstants::kAppointmentTypeFarm, 1, 5);
    const auto data = make<BuildingDataVO>(*building);
    EXPECT_THAT(slotsOf(data->getAppointmentDatasForType(BuildingConstants::kAppointmentTypeFarm)), ElementsAre(0, 1));
    // What remains is the stored farm slot 1 and the idle slot 0 added below it; the absurd slot
    // and the unknown type leave the building's record too.
    EXPECT_EQ(building->m_AppointmentDatas.length(), 2);
}

}  // namespace
}  // namespace driftkin
