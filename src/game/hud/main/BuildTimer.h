#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

namespace scene {
class Quad;
class TextField;
}  // namespace scene

class BuildingAppointmentDataVO;
class Tile;

/// The countdown bar and time text above a building that runs a timed job.
class BuildTimer final : public scene::Container {
public:
    static constexpr char kFontName[] = "buildTimerFont";
    static constexpr char kFontNameCyrillic[] = "buildTimerFontC";

    BuildTimer(Tile& tile, BuildingAppointmentDataVO& appointment);
    ~BuildTimer() override;
    void start() override;

    /// Lays the bar out again at the current zoom.
    void qvRender();
    void cleanup();
    Ref<BuildingAppointmentDataVO> buildingApointmentData() const;
    /// The time text shown.
    const std::string& timeText() const { return m_TimeText; }
    /// The share of the bar's width that is filled, at the timer's scale.
    double fill() const;

private:
    void onTick();
    double remainingSeconds() const;
    void buildText(const std::string& text);
    void layout();

    Weak<Tile> m_ParentTile;
    Ref<BuildingAppointmentDataVO> m_BuildingAppoinmentDataVO;
    Ref<scene::Quad> m_QuadBackgroundBar;
    Ref<scene::Quad> m_QuadProgressBar;
    Ref<scene::TextField> m_RemainingTimeTextImage;
    std::string m_TimeText;
    double m_Scale = 1;
    bool m_Ticking = false;
};

}  // namespace driftkin
