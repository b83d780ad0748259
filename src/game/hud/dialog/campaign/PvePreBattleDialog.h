#pragma once

#include <array>

#include "game/hud/dialog/Dialog.h"
#include "platform/display/Effects.h"

namespace driftkin {

class BattleStyleButton;
class CampaignHud;
class Monster;
class PartySetupCollection;
struct CampaignBattleTag;
struct CampaignPlanetTag;
struct RewardTag;

/// Shown on the campaign map before a campaign battle: the player's party against the enemy's (or the boss), the
/// battle's three star rewards with the stars already earned, and the battle style. Its start button pays the fuel
/// and starts the battle.
class PvePreBattleDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagOnlyShowThisOne;
    static constexpr char kSymbol[] = "PvePreBattleDialogMC";
    static constexpr int kStarCount = 3;
    /// How far an earned reward's "claimed" marker drops, and how it tilts.
    static constexpr double kClaimedOffsetY = 17;
    static constexpr double kClaimedRotation = -15;
    /// Greys out the rewards that were claimed.
    static inline const display::ColorMatrixFilter s_DesaturateFilter{
        {0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0, 0, 0, 1, 0}};

    PvePreBattleDialog(CampaignPlanetTag& planet, CampaignBattleTag& battle);
    /// As the campaign map opens it; the map itself is not needed.
    PvePreBattleDialog(CampaignHud&, CampaignPlanetTag& planet, CampaignBattleTag& battle)
        : PvePreBattleDialog(planet, battle) {}
    void start() override;
    static void describe(Members<PvePreBattleDialog>& m);

    /// The battle's name.
    std::string battleCount() const;
    /// The boss's picture.
    std::string npcPortrait() const;
    void onAndroidBackButton() override { close(); }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    /// The bit word of the stars earned in this battle, none when it was never fought.
    int earnedStars() const;
    /// The rewards of the first, second and third star.
    std::array<Ref<RewardTag>, kStarCount> starRewards() const;
    void showEarnedStars();
    /// The most lunar that this battle can bring: the stars not yet earned, the chests and the rewards of a win.
    int mostLunarAtStake() const;
    void setButtonStates();
    void onBattleStyleClick();
    void onStartClick();
    void startUnderCurtain();
    void onFuelPurchased(DialogResult result, double fuel);

    Ref<ButtonElement> m_StartButton;
    Ref<BattleStyleButton> m_BattleStyleButton;
    Ref<CampaignPlanetTag> m_SelectedPlanet;
    Ref<CampaignBattleTag> m_SelectedBattle;
    std::vector<Ref<Monster>> m_EnemyMonsters;
    /// The random reward that the game screen rolled for this battle as the dialog opened; it is not shown.
    Ref<RewardTag> m_RolledReward;
    Ref<PartySetupCollection> m_Attackers;
    Ref<PartySetupCollection> m_Defenders;
};

}  // namespace driftkin
