#pragma once

#include "engine/models/ModelParams.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace scene {
class TextField;
}
class Model;

/// A floating popup over a battle entity: a text and perhaps a status icon, which waits for its start tick, rises and
/// fades. Its clock is the continuous time of the simulation.
class BattleStatChange : public scene::Container {
public:
    static constexpr int kFloatTime = 45;
    static constexpr int kDelayTime = 18;
    static constexpr int kFadeTime = 36;
    static constexpr double kFadeSpeed = 1.0 / 9;
    static constexpr double kRiseSpeed = 1.5;
    static constexpr double kBaseFontSize = 30;
    static constexpr double kBaseTextHeight = 40;

    /// How icons are requested; scaled by the global scale when the first popup is built.
    static ModelParams s_ImageLoadOptions;

    BattleStatChange(const std::string& text, const std::string& iconFile);

    void setStartTime(int time);
    void update(int time);
    bool isComplete(int time) const { return m_StartTime + kFloatTime < time; }
    void cleanup();

private:
    static double measure(const std::string& text, const std::string& font, double size);

    std::string m_String;
    std::string m_Filename;
    Ref<scene::TextField> m_Text;
    Ref<Model> m_Image;
    int m_StartTime = 0;
    int m_LastTime = 0;
};

}  // namespace driftkin
