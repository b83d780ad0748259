#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

class DebugPlayerSelectorInfoLight;

/// The developer's list of the players that this device has used in the current server environment.
class DebugPlayerVerticalContainer : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "DebugPlayerVerticalContainerMC";

    DebugPlayerVerticalContainer(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// Adds entries for the pairs stored since the last build.
    void updatePlayerButtons();
    void resetList();
    void enable() override;
    void disable() override;
    void removeChild(DebugPlayerSelectorInfoLight& entry);
    std::size_t entryCount() const { return m_Entries.size(); }

protected:
    void initCompletedInternal() override;

private:
    std::vector<Ref<display::MovieClip>> m_Entries;
    /// How many of the stored pairs have been looked at.
    std::size_t m_PairsBuilt = 0;
};

}  // namespace driftkin
