#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class BattleStyleButton;
class Monster;
class PartySetupCollection;
class TournamentImages;
struct CampaignPlanetTag;
struct CampaignBattleTag;
struct ChallengeTag;

/// The last screen before a trial battle: the trial party against the trial's enemies, and the battle style.
class ChallengePreBatleDialog : public Dialog {
public:
    static constexpr char kSymbol[] = "ChallengePreBattleDialogMC";

    ChallengePreBatleDialog(ChallengeTag& challenge, int difficulty);
    void start() override;
    static void describe(Members<ChallengePreBatleDialog>& m);

    int difficulty() const { return m_DifficultyHold; }
    void onAndroidBackButton() override { close(); }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onBattleStyleClick();
    void onStartClick();
    void startUnderCurtain();

    Ref<ChallengeTag> m_ChallengeHold;
    int m_DifficultyHold;
    std::vector<Ref<Monster>> m_EnemyMonsters;
    Ref<PartySetupCollection> m_Attackers;
    Ref<PartySetupCollection> m_Defenders;
    Ref<TournamentImages> m_LeftSymbol;
    Ref<TournamentImages> m_RightSymbol;
    Ref<ButtonElement> m_StartButton;
    Ref<BattleStyleButton> m_BattleStyleButton;
    Ref<ButtonElement> m_CancelButton;
};

/// The battles of one campaign planet with their stars; each entry starts its battle itself.
class BattleSelectDialog : public Dialog {
public:
    static constexpr char kSymbol[] = "InfoDialogMC";
    static constexpr char kBattleTagValue[] = "battleTag";
    static constexpr char kBattleProgressValue[] = "battleProgress";
    static constexpr char kPlanetValue[] = "planet";
    static constexpr char kBattlePrefix[] = "battle";

    explicit BattleSelectDialog(CampaignPlanetTag& planet);
    void start() override;

    /// The star bits saved for that battle of this planet; -1 without a record.
    int getBattleProgress(const CampaignBattleTag& battle) const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onBattleInitiated();

    Ref<CampaignPlanetTag> m_CampaignPlanetTag;
};

}  // namespace driftkin
