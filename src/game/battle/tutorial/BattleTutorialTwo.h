#pragma once

#include "game/battle/tutorial/BattleTutorial.h"

namespace driftkin {

/// The second campaign battle as a lesson on elements, with a short note on the lunar frenzy.
class BattleTutorialTwo : public BattleTutorial {
public:
    /// How much stronger an attack of the player's side is when its element beats the target's.
    static constexpr double kStrongDamageMod = 5;
    /// The element spotlight before the global scale, and where its gradient starts, out of 255.
    static constexpr double kElementSpotlightSize = 300;
    static constexpr double kElementSpotlightInner = 220;
    /// Frames that the frenzy note holds the battle, and the shorter hold while a touch is down.
    static constexpr int kFrenzyNoteFrames = 120;
    static constexpr int kFrenzyNoteTouchFrames = 30;
    static constexpr double kArrowFadeTime = 0.4;

    using BattleTutorial::BattleTutorial;
    void start() override;
    void destroy() override;
    void handleStartAttack(BattleAttackInfo& attack) override;
    Ref<scene::Tween> fadeArrow(const Ref<Model>& arrow, double alpha);

    int attackCount() const { return m_AttackCount; }
    bool lunarFrenzyShown() const { return m_LunarFrenzyShown; }
    int lunarFrenzyTimer() const { return m_LunarFrenzyTimer; }
    bool characterDimmed() const { return m_CharDimmed; }

protected:
    void updateBattle() override;

private:
    /// Answers whether the note still holds the battle.
    bool updateFrenzyNote();
    void updateElementLesson(IBattleAttacker& beast);
    void showCharacterLook();
    void showElementLook();
    Ref<scene::Container> createElementDimmer();
    /// A text box centred across the stage.
    void showCentredText(const std::string& key, double top);

    int m_AttackCount = 0;
    Ref<scene::Container> m_CharacterDim;
    Ref<scene::Container> m_ElementDim;
    bool m_CharDimmed = false;
    Ref<scene::Texture> m_ElementSpotlightTexture;
    Ref<Model> m_PlayerArrow;
    Ref<Model> m_EnemyArrow;
    Ref<scene::Container> m_ArrowHolder;
    bool m_LunarFrenzyShown = false;
    int m_LunarFrenzyTimer = 0;
    bool m_TwoDestroyed = false;
};

}  // namespace driftkin
