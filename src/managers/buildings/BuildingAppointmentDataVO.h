#pragma once

#include "managers/buildings/BuildingConstants.h"

namespace driftkin {

class AppointmentSaveData;
class BuildingSaveData;
class CrystalDataVO;
class EggDataVO;
class LaboratoryItemDataVO;

/// One slot of a building and the timed job in it: a view over its save record. Times are server seconds, and the
/// caller says what time it is.
class BuildingAppointmentDataVO : public Object {
public:
    using AppointmentType = BuildingConstants::AppointmentType;

    BuildingAppointmentDataVO(int tileLuid, AppointmentSaveData& saveData);
    /// Makes the views over the crystal, the egg and the item.
    void start() override;
    static void describe(Members<BuildingAppointmentDataVO>& m);
    /// -1, 0 or 1, by ascending slot.
    static int compareBySlot(const BuildingAppointmentDataVO& a, const BuildingAppointmentDataVO& b);
    /// Takes the save record out of the building's and deletes it. The view is unusable afterwards.
    void destroy(BuildingSaveData& building);
    /// Makes the slot idle; its type and number stay.
    void reset();

    int getTileLuid() const;
    AppointmentType getType() const;
    void setType(AppointmentType type);
    int getSlot() const;
    void setSlot(int slot);

    // The clock

    bool isScheduled() const;
    bool isPaused() const;
    bool isStarted(double now) const;
    bool isFinished(double now) const;
    /// While paused, this is relative to the moment when the pause began.
    double getStartTime() const;
    /// -1 while idle.
    double getDuration() const;
    /// The largest real while paused.
    double getFinishTime() const;
    double getTimeElapsedSinceStart(double now) const;
    double getTimeCompleted(double now) const;
    double getTimeRemaining(double now) const;

    void schedule(double startTime, double duration);
    /// Moves the job earlier.
    void advanceBy(double seconds);
    void startAt(double startTime, double now);
    void finishAt(double finishTime, double now);
    /// Pauses are counted: the clock runs again when the last one is removed.
    void addPause(double now);
    void removePause(double now);

    // What the job works on. There are two pet indices, under a name for each role.

    int getPetIndex() const;
    void setPetIndex(int petIndex);
    int getParentOnePetIndex() const;
    void setParentOnePetIndex(int petIndex);
    int getBasePetIndex() const;
    void setBasePetIndex(int petIndex);

    int getParentTwoPetIndex() const;
    void setParentTwoPetIndex(int petIndex);
    int getFeederPetIndex() const;
    void setFeederPetIndex(int petIndex);

    int getRecipeId() const;
    void setRecipeId(int recipeId);
    Ref<CrystalDataVO> getCrystalData() const;
    Ref<EggDataVO> getEggData() const;
    Ref<LaboratoryItemDataVO> getLaboratoryItemData() const;

private:
    int m_TileLuid = 0;
    Ref<AppointmentSaveData> m_SaveData;
    Ref<CrystalDataVO> m_CrystalData;
    Ref<EggDataVO> m_EggData;
    Ref<LaboratoryItemDataVO> m_LaboratoryItemData;
};

}  // namespace driftkin
