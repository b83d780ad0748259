// One appointment: its clock, with pauses that freeze it, and what the job works on.

#include "managers/buildings/BuildingAppointmentDataVO.h"

#include <limits>

#include "game/Debug.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/ItemAppointmentSaveData.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/buildings/LaboratoryItemDataVO.h"

namespace driftkin {
namespace {

/// Less than this is nothing left to do.
constexpr double kFinishedEpsilon = 0.001;
// Larger than any real finish time, so a paused job compares as the last to finish.
constexpr double kNeverFinishes = std::numeric_limits<double>::max();

}  // namespace

// Only ties the view to its record. The crystal, egg and item views are made in start(), which
// must have run before reset() can use them.
BuildingAppointmentDataVO::BuildingAppointmentDataVO(int tileLuid, AppointmentSaveData& saveData)
    : m_TileLuid(tileLuid), m_SaveData(saveData) {}

// Each of these views is given its own part of the same save record.
void BuildingAppointmentDataVO::start() {
    m_CrystalData = make<CrystalDataVO>(m_SaveData->m_CrystalSaveData);
    m_EggData = make<EggDataVO>(m_SaveData->m_EggData);
    m_LaboratoryItemData = make<LaboratoryItemDataVO>(*m_SaveData->m_ItemAppointmentSaveData);
}

// Registers getters and no fields. The type passes through a lambda that casts the enum to a plain
// int.
void BuildingAppointmentDataVO::describe(Members<BuildingAppointmentDataVO>& m) {
    m.getter("getTileLuid", &BuildingAppointmentDataVO::getTileLuid)
        .getter("getType", [](BuildingAppointmentDataVO& a) { return static_cast<int>(a.getType()); })
        .getter("getSlot", &BuildingAppointmentDataVO::getSlot)
        .getter("getStartTime", &BuildingAppointmentDataVO::getStartTime)
        .getter("getDuration", &BuildingAppointmentDataVO::getDuration)
        .getter("isScheduled", &BuildingAppointmentDataVO::isScheduled)
        .getter("isPaused", &BuildingAppointmentDataVO::isPaused)
        .getter("getPetIndex", &BuildingAppointmentDataVO::getPetIndex)
        .getter("getRecipeId", &BuildingAppointmentDataVO::getRecipeId)
        .getter("getCrystalData", &BuildingAppointmentDataVO::getCrystalData)
        .getter("getEggData", &BuildingAppointmentDataVO::getEggData)
        .getter("getLaboratoryItemData", &BuildingAppointmentDataVO::getLaboratoryItemData);
}

// Compares instead of subtracting, so the result cannot overflow.
int BuildingAppointmentDataVO::compareBySlot(const BuildingAppointmentDataVO& a, const BuildingAppointmentDataVO& b) {
    return a.getSlot() < b.getSlot() ? -1 : a.getSlot() > b.getSlot() ? 1 : 0;
}

// Does nothing when the record is already gone or belongs to another building, so a repeated call
// has no effect.
void BuildingAppointmentDataVO::destroy(BuildingSaveData& building) {
    if (!m_SaveData || building.m_AppointmentDatas.indexOf(*m_SaveData) < 0) return;
    building.m_AppointmentDatas.erase(*m_SaveData);
    // Has to come after the erase, which still needs the record.
    m_SaveData = nullptr;
}

// A duration of -1 is what isScheduled() reads as idle. The pause count must be cleared too, or
// the start time of the next job would be read as relative to now.
void BuildingAppointmentDataVO::reset() {
    m_SaveData->setStartTime(0);
    m_SaveData->setDuration(-1);
    m_SaveData->setPauseCount(0);
    m_SaveData->setPetIndex(-1);
    m_SaveData->setPetIndex2(-1);
    m_SaveData->setRecipeId(-1);
    m_CrystalData->reset();
    m_EggData->reset();
    m_LaboratoryItemData->reset();
}

int BuildingAppointmentDataVO::getTileLuid() const {
    return m_TileLuid;
}

BuildingAppointmentDataVO::AppointmentType BuildingAppointmentDataVO::getType() const {
    return static_cast<AppointmentType>(m_SaveData->getType());
}

void BuildingAppointmentDataVO::setType(AppointmentType type) {
    m_SaveData->setType(type);
}

int BuildingAppointmentDataVO::getSlot() const {
    return m_SaveData->getSlot();
}

void BuildingAppointmentDataVO::setSlot(int slot) {
    m_SaveData->setSlot(slot);
}

// The clock

bool BuildingAppointmentDataVO::isScheduled() const {
    // A duration of 0 still counts as scheduled; such a job is finished as soon as it starts.
    return m_SaveData->getDuration() > -1;
}

bool BuildingAppointmentDataVO::isPaused() const {
    return m_SaveData->getPauseCount() > 0;
}

namespace {

// Gives the start time as if the job had never been interrupted. A paused record holds the start
// minus the moment of the pause, so adding now moves the start along with the clock and the
// elapsed time stands still. A job started at 100 and paused at 130 holds -30; at 200 it seems to
// have started at 170, which is still 30 seconds ago.
double effectiveStart(const AppointmentSaveData& data, double now) {
    return data.getPauseCount() > 0 ? data.getStartTime() + now : data.getStartTime();
}

}  // namespace

// For a paused job this comes down to whether the stored start is 0 or less, that is, whether it
// had started when the pause began.
bool BuildingAppointmentDataVO::isStarted(double now) const {
    return isScheduled() && now >= effectiveStart(*m_SaveData, now);
}

// The isStarted() test is needed because an idle slot also has no time remaining: its duration of
// -1 minus a completed time of -1 is 0. The epsilon absorbs rounding in the sums of times.
bool BuildingAppointmentDataVO::isFinished(double now) const {
    return isStarted(now) && getTimeRemaining(now) < kFinishedEpsilon;
}

double BuildingAppointmentDataVO::getStartTime() const {
    return m_SaveData->getStartTime();
}

double BuildingAppointmentDataVO::getDuration() const {
    return m_SaveData->getDuration();
}

// An idle slot gives a meaningless time here, since its duration is -1; ask isScheduled() first.
double BuildingAppointmentDataVO::getFinishTime() const {
    return isPaused() ? kNeverFinishes : m_SaveData->getStartTime() + m_SaveData->getDuration();
}

// A job due to start in the future has 0 elapsed, not a negative time.
double BuildingAppointmentDataVO::getTimeElapsedSinceStart(double now) const {
    return std::max(0.0, now - effectiveStart(*m_SaveData, now));
}

// Capped at the duration, which keeps getTimeRemaining() from going below 0 once a job is overdue.
double BuildingAppointmentDataVO::getTimeCompleted(double now) const {
    return std::min(getDuration(), getTimeElapsedSinceStart(now));
}

double BuildingAppointmentDataVO::getTimeRemaining(double now) const {
    return getDuration() - getTimeCompleted(now);
}

// Writes the two times and leaves the pause count alone. A slot that went through reset() has no
// pauses, so startTime is then taken as a server time.
void BuildingAppointmentDataVO::schedule(double startTime, double duration) {
    if (isScheduled()) {
        Debug::error("Appt(" + std::to_string(m_TileLuid) + ", " + std::to_string(m_SaveData->getType()) + ", " +
                     std::to_string(getSlot()) +
                     ") - schedule called on an appointment that has already been scheduled, use reschedule to "
                     "change time parameters");
    }
    m_SaveData->setStartTime(startTime);
    m_SaveData->setDuration(duration);
}

// Works for running and paused jobs alike, because lowering either form of the stored start adds
// the same number of seconds to the elapsed time.
void BuildingAppointmentDataVO::advanceBy(double seconds) {
    m_SaveData->setStartTime(m_SaveData->getStartTime() - seconds);
}

// Takes a server time in both cases and converts it to the relative form for a paused job, so that
// effectiveStart() gives startTime back at the same now.
void BuildingAppointmentDataVO::startAt(double startTime, double now) {
    m_SaveData->setStartTime(isPaused() ? startTime - now : startTime);
}

// Moves the start and keeps the duration, so the job must already be scheduled: finishing at 500
// with a duration of 60 means starting at 440.
void BuildingAppointmentDataVO::finishAt(double finishTime, double now) {
    startAt(finishTime - getDuration(), now);
}

// Only the first pause converts the start to its relative form. Doing it again for a nested pause
// would subtract now twice and lose the real start.
void BuildingAppointmentDataVO::addPause(double now) {
    m_SaveData->setPauseCount(m_SaveData->getPauseCount() + 1);
    if (m_SaveData->getPauseCount() == 1) m_SaveData->setStartTime(m_SaveData->getStartTime() - now);
}

void BuildingAppointmentDataVO::removePause(double now) {
    if (!isPaused()) {
        Debug::error("BuildingAppointment::removePause() - Error - appointment is not paused; for luid: " +
                     std::to_string(m_TileLuid) + " type: " + std::to_string(m_SaveData->getType()) + "  slot " +
                     std::to_string(getSlot()));
        // Leaving here keeps the count from going below 0 and the start time from being shifted
        // without a matching pause.
        return;
    }
    m_SaveData->setPauseCount(m_SaveData->getPauseCount() - 1);
    // Undoes the conversion of addPause() with the current time, which pushes the finish back by
    // the length of the pause. With the stored -30 and a resume at 200, the start becomes 170, so
    // a job of 60 seconds ends at 230.
    if (m_SaveData->getPauseCount() == 0) m_SaveData->setStartTime(m_SaveData->getStartTime() + now);
}

// What the job works on

int BuildingAppointmentDataVO::getPetIndex() const {
    return m_SaveData->getPetIndex();
}

void BuildingAppointmentDataVO::setPetIndex(int petIndex) {
    m_SaveData->setPetIndex(petIndex);
}

int BuildingAppointmentDataVO::getParentOnePetIndex() const {
    return m_SaveData->getPetIndex();
}

// Writes the same index as setPetIndex() and setBasePetIndex(), so the last call wins and one job
// can use only one of these roles.
void BuildingAppointmentDataVO::setParentOnePetIndex(int petIndex) {
    m_SaveData->setPetIndex(petIndex);
}

int BuildingAppointmentDataVO::getBasePetIndex() const {
    return m_SaveData->getPetIndex();
}

void BuildingAppointmentDataVO::setBasePetIndex(int petIndex) {
    m_SaveData->setPetIndex(petIndex);
}

int BuildingAppointmentDataVO::getParentTwoPetIndex() const {
    return m_SaveData->getPetIndex2();
}

void BuildingAppointmentDataVO::setParentTwoPetIndex(int petIndex) {
    m_SaveData->setPetIndex2(petIndex);
}

int BuildingAppointmentDataVO::getFeederPetIndex() const {
    return m_SaveData->getPetIndex2();
}

// Shares its index with parent two; setting either replaces the other.
void BuildingAppointmentDataVO::setFeederPetIndex(int petIndex) {
    m_SaveData->setPetIndex2(petIndex);
}

int BuildingAppointmentDataVO::getRecipeId() const {
    return m_SaveData->getRecipeId();
}

void BuildingAppointmentDataVO::setRecipeId(int recipeId) {
    m_SaveData->setRecipeId(recipeId);
}

// Hands out the view itself, and it is null until start() has run.
Ref<CrystalDataVO> BuildingAppointmentDataVO::getCrystalData() const {
    return m_CrystalData;
}

Ref<EggDataVO> BuildingAppointmentDataVO::getEggData() const {
    return m_EggData;
}

Ref<LaboratoryItemDataVO> BuildingAppointmentDataVO::getLaboratoryItemData() const {
    return m_LaboratoryItemData;
}

// The item of a laboratory slot

LaboratoryItemDataVO::LaboratoryItemDataVO(ItemAppointmentSaveData& saveData) : m_SaveData(saveData) {}

void LaboratoryItemDataVO::describe(Members<LaboratoryItemDataVO>& m) {
    m.getter("getLootId", &LaboratoryItemDataVO::getLootId).getter("isValid", &LaboratoryItemDataVO::isValid);
}

// Any negative id makes isValid() false; -1 is the one used for an empty slot.
void LaboratoryItemDataVO::reset() {
    setLootId(-1);
}

// Copies the id alone. Each view keeps its own save record, so later changes to one do not reach
// the other.
void LaboratoryItemDataVO::copy(const LaboratoryItemDataVO& other) {
    setLootId(other.getLootId());
}

bool LaboratoryItemDataVO::isValid() const {
    return getLootId() >= 0;
}

int LaboratoryItemDataVO::getLootId() const {
    return m_SaveData->getLootId();
}

// Writes straight to the save record; the view holds no copy of the id.
void LaboratoryItemDataVO::setLootId(int lootId) {
    m_SaveData->setLootId(lootId);
}

}  // namespace driftkin
