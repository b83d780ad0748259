#pragma once

#include "engine/models/ModelParams.h"
#include "platform/scene/Container.h"

namespace driftkin {

class TimeActiveSimulation;
struct StartBattleOptionsVO;

/// Draws a battle from the events of its simulation.
class BattleView : public scene::Container {
public:
    /// How beasts and chests are requested.
    static const ModelParams kMonsterImageManagerOptions;
    /// How the icon of a stat popup is requested.
    static ModelParams statPopupImageOptions();

    explicit BattleView(TimeActiveSimulation& simulation, const Ref<StartBattleOptionsVO>& options = nullptr);

    /// Plays the intro, and starts the simulation at its end.
    void startBattle();
    virtual void update();
    void restart();
    virtual void destroy();

    void setSpeedOptionsAvailable(bool available);
    void showSpeedButton();
    void setPlayersNames(const std::string& leftName, const std::string& rightName);

    // What the tutorial battles use
    /// The point of a slot of the grid.
    static Point getScreenPosition(int side, int position);
    Point getElementChartPos() const;
    /// Cleared by a tutorial that keeps the frenzy quiet.
    bool m_ShowLunarFrenzy = true;
};

}  // namespace driftkin
