#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

class AchievementObject;
class CustomEvent;
struct SkillPointTag;

/// The rows of the player's unlocked missions, on a tab of primary missions or of all of them.
class AchievementScrollCollection : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "AchievementCollectionMC";
    static constexpr double kRowX = 10;
    static constexpr double kRowGap = 5;
    /// The last row can be scrolled this far above the window's bottom edge.
    static constexpr double kEndMargin = 25;

    AchievementScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);

    void switchToPrimaryAchievements();
    void switchToAllAchievements();
    /// Every row built, primary or not, in the order of the missions.
    const std::vector<Ref<display::MovieClip>>& rows() const { return m_Rows; }
    const std::vector<Ref<SkillPointTag>>& missions() const { return m_Missions; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setFinalObjects() override;

private:
    void buildRows();
    void placeRows(bool primaryOnly);
    void onMissionCollected(CustomEvent& event);
    double rowPitch(const display::DisplayObject& row) const { return row.height() + kRowGap; }

    std::vector<Ref<display::MovieClip>> m_Rows;
    std::vector<Ref<SkillPointTag>> m_Missions;
    bool m_ShowPrimary = true;
};

}  // namespace driftkin
