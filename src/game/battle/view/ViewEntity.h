#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

class BattleEntity;
class Model;

/// The figure of one battle entity: its art, and for a beast its shadow and tombstone; it leans, shakes and dances.
class ViewEntity : public scene::Container {
public:
    static constexpr double kLeanDistance = 50;
    static constexpr int kShakeFrameTime = 25;
    static constexpr double kShakeDistance = 30;

    explicit ViewEntity(BattleEntity& entity);

    /// Once a frame, with the battle time and the continuous time.
    void update(int time, int continuousTime);
    /// Shake plus lean.
    double getOffsetX() const { return m_ShakeOffsetX + m_CurrentOffsetX; }
    double getOffsetY() const { return m_ShakeOffsetY + m_CurrentOffsetY; }
    /// Rebuilds the art from the entity's present file.
    void updateFilename();
    void killEntity();
    void reviveEntity();
    void dance();
    void destroy();

    bool m_MouseTarget = false;
    double m_MouseTargetX = 0;
    double m_MouseTargetY = 0;
    double m_TargetOffsetX = 0;
    double m_TargetOffsetY = 0;
    double m_CurrentOffsetX = 0;
    double m_CurrentOffsetY = 0;
    int m_EndShakeTime = 0;
    double m_ShakeOffsetX = 0;
    double m_ShakeOffsetY = 0;

private:
    void buildMain();
    void updateLean(int time);
    void updateShake(int continuousTime);
    void clearOffsets();
    void jump();
    void removeEffect();
    void fitArt();

    Ref<BattleEntity> m_Entity;
    Ref<Model> m_Main;
    Ref<Model> m_Shadow;
    Ref<Model> m_Tomb;
    std::string m_EffectString;
    Ref<Model> m_Effect;
    /// The share of the global scale at which the main art is drawn: below 1 for art too tall for the top row.
    double m_ArtScale = 1;
    bool m_ArtFitted = false;
};

}  // namespace driftkin
