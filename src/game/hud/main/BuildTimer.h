#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

class BuildingAppointmentDataVO;
class Tile;

/// The countdown bar and time text above a building that runs a timed job.
class BuildTimer final : public scene::Container {
public:
    BuildTimer(Tile& tile, BuildingAppointmentDataVO& appointment);
    ~BuildTimer() override;
    void start() override;

    /// Lays the bar out again at the current zoom.
    void qvRender();
    void cleanup();
    Ref<BuildingAppointmentDataVO> buildingApointmentData() const;
};

}  // namespace driftkin
