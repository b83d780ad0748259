#pragma once

#include <map>

#include "managers/buildings/BuildingConstants.h"

namespace driftkin {

class BuildingAppointmentDataVO;
class BuildingSaveData;

/// One placed building: a view over its save record, with its appointments grouped by type.
class BuildingDataVO : public Object {
public:
    using AppointmentType = BuildingConstants::AppointmentType;

    Ref<BuildingSaveData> m_SaveData;

    explicit BuildingDataVO(BuildingSaveData& saveData);
    /// Builds the appointment lists, dropping doubled slots and filling missing ones.
    void start() override;
    static void describe(Members<BuildingDataVO>& m);
    /// Deletes the save record.
    void destroy();

    int luid() const;
    void setLuid(int luid);
    /// The id of the map that the building stands on.
    int level() const;
    void setLevel(int levelId);
    int tileId() const;
    void setTileId(int tileTagId);
    /// Counted from 0.
    int upgrade() const;
    void setUpgrade(int upgrade);
    int timesUsed() const;
    void setTimesUsed(int count);

    /// Slot i is at index i. The list may be shorter than the building's capacity.
    const std::vector<Ref<BuildingAppointmentDataVO>>& getAppointmentDatasForType(AppointmentType type);
    /// Inserts an idle appointment; `slot` is at most the list's length.
    void addAppointmentData(AppointmentType type, int slot);

private:
    std::map<AppointmentType, std::vector<Ref<BuildingAppointmentDataVO>>> m_AppointmentDataHash;
};

}  // namespace driftkin
