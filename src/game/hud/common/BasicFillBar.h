#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// A progress bar of the children "bg", "fill" and, optionally, "outline".
///
/// Its instance name chooses its bindings and its colour. With any other name than those below, its owner drives it.
class BasicFillBar : public HudElement {
public:
    static constexpr char kFillBarExperience[] = "experience";
    static constexpr char kFillBarPetAttack[] = "attack";
    static constexpr char kFillBarPetDefense[] = "defense";
    static constexpr char kFillBarPetHealth[] = "health";
    static constexpr char kFillBarPetSpeed[] = "speed";
    static constexpr char kFillBarPetExperienceOne[] = "experienceone";
    static constexpr char kFillBarCraftTimeRemaining[] = "craftTimeRemainingBar";
    static constexpr char kFillBarAchievementBar[] = "achievementBar";
    static constexpr char kFillBarHabitatCapacity[] = "habitatCapacity";
    static constexpr char kFillBarFuel[] = "fuel";
    static constexpr char kFillBarDust[] = "dust";
    static constexpr char kFillBarGameLoad[] = "gameLoad";
    static constexpr char kFillBarLunar[] = "lunar";
    static constexpr char kFillBarBestiaryLoad[] = "bestiaryLoad";
    static constexpr char kFillBarChallengeToken[] = "token";

    static constexpr std::uint32_t kFillBarPetAttackColor = 0xFF1111;
    static constexpr std::uint32_t kFillBarPetDefenseColor = 0x9999CC;
    static constexpr std::uint32_t kFillBarPetSpeedColor = 0xBBBB00;
    static constexpr std::uint32_t kFillBarPetHealthColor = 0xFF0000;
    static constexpr std::uint32_t kFillBarPetExperienceColor = 0xFFFF00;
    static constexpr std::uint32_t kFillBarExperienceColor = 0x0099CC;
    static constexpr std::uint32_t kFillBarCraftTimeRemainingColor = 0xFF00FF;
    static constexpr std::uint32_t kFillBarAchievementBarColor = 0xF0F00F;
    static constexpr std::uint32_t kFillBarHabitatCapacityColor = 0x00FF22;
    static constexpr std::uint32_t kFillBarLunarColor = 0xFDC82D;
    static constexpr std::uint32_t kFillBarFuelColor = 0x4E24E1;
    static constexpr std::uint32_t kFillBarDustColor = 0xBF40FF;
    static constexpr std::uint32_t kFillBarGameLoadColor = 0xF96604;
    static constexpr std::uint32_t kFillBarRarityCommon = 0x44CA6F;
    static constexpr std::uint32_t kFillBarRarityUncommon = 0x1E72B3;
    static constexpr std::uint32_t kFillBarRarityRare = 0x9853C9;
    static constexpr std::uint32_t kFillBarRarityElite = 0xD54141;
    static constexpr std::uint32_t kFillBarRarityEpic = 0xF27734;
    static constexpr std::uint32_t kFillBarRarityLegendary = 0xFFD44B;

    /// In place of a binding, stands for 0.
    static constexpr char kValueOfZero[] = "IAMZERO";

    using HudElement::HudElement;
    void start() override;

    void updateBar();
    /// Fills the share `current / (max - min)`. An empty range changes nothing.
    void updateBarWithValue(double min, double max, double current);
    void colorBar(std::uint32_t color);
    /// Call it after publishing another object under a name that the bar reads.
    void reformatBar();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;

private:
    void resize();
    void selectKind();
    void listenForChanges();
    double limitOf(const std::string& binding) const;

    Ref<display::DisplayObject> m_Background;
    Ref<display::DisplayObject> m_Fill;
    std::string m_MinVal;
    std::string m_CurrentValue;
    std::string m_MaxVal;
};

}  // namespace driftkin
