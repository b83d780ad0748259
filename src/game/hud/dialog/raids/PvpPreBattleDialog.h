#pragma once

#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/DialogCodes.h"

namespace driftkin {

class BattleStyleButton;
class PartySetupCollection;
class Player;
struct RewardTag;

/// The raid screen: a search for another player to attack, both parties, the medals and lunar at stake and the loot
/// that a win brings, and 30 seconds to start the battle before the opponent is let go.
class PvpPreBattleDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagOnlyShowThisOne;
    static constexpr char kSymbol[] = "PvpPreBattleDialogMC";
    /// Seconds that a found opponent is held for the player.
    static constexpr int kHoldSeconds = 30;
    /// Where the search spinner stands while nobody is held.
    static constexpr double kSpinnerX = 740;
    static constexpr double kSpinnerY = 272;

    PvpPreBattleDialog();
    void start() override;
    static void describe(Members<PvpPreBattleDialog>& m);

    void onAndroidBackButton() override { onCloseClick(); }

    // For the tests, as the player sees them.
    const Ref<Player>& enemy() const { return m_Enemy; }
    bool isSearching() const { return m_Searching; }
    /// Whose hold ran out since the last search; empty while somebody is held or searched for.
    const std::string& lostOpponent() const { return m_LostOpponentName; }
    const std::vector<std::int64_t>& foundPlayers() const { return m_FoundPlayerList; }

protected:
    /// A screen of the same behaviour over a layout of its own.
    explicit PvpPreBattleDialog(const std::string& symbol);

    /// What the screen says once the hold of an opponent, whose name fills it, has run out: what the player can do now.
    virtual std::string holdEndedWordsKey() const;

    /// Starts the battle with the lunar at stake that the screen showed.
    virtual void startBattle(Player& enemy, int lunarAtStake);
    void onGetPlayer(Player& player);

    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void updateDisplayInternal() override;
    void onCloseClick() override;
    void cleanupInternal() override;

    int m_PvpSearchFuelCost = 0;
    int m_PvpBattleFuelCost = 0;
    Ref<ButtonElement> m_SearchButton;

private:
    void onSearchClick();
    void onSearchFuelPurchased(DialogResult result, double fuel);
    void search();
    void releaseEnemy();
    void onStartClick();
    void startUnderCurtain();
    void onBattleStyleClick();
    void onSecond();
    void onFiveSeconds();
    void onDefendersMoved();
    int lunarStealAmount();
    /// Shows a figure in the text field of that name, drawn at the size at which it fits now.
    void showFigure(const std::string& name, const std::string& figure) const;
    /// Says, once a hold has run out and until the next search, whom the player lost and what to do now.
    void showHoldEnded() const;

    Ref<Player> m_Enemy;
    std::string m_LostOpponentName;
    int m_EndViewTime = 0;
    bool m_Searching = false;
    std::vector<std::int64_t> m_FoundPlayerList;
    int m_LunarStealAmount = -1;
    Ref<RewardTag> m_RandomReward;
    Ref<PartySetupCollection> m_Attackers;
    Ref<PartySetupCollection> m_Defenders;
    Ref<ButtonElement> m_StartButton;
    Ref<BattleStyleButton> m_BattleStyleButton;
    Ref<display::DisplayObject> m_WaitingSpinner;
};

/// The raid screen aimed at the attacker of a raid in the battle log: no search, and the battle is a revenge.
class PvpPreRevengeDialog : public PvpPreBattleDialog {
public:
    static constexpr char kSymbol[] = "PvpPreRevengeDialogMC";

    PvpPreRevengeDialog(int revengeId, std::int64_t playerId);
    void start() override;

protected:
    std::string holdEndedWordsKey() const override;
    void startBattle(Player& enemy, int lunarAtStake) override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    int m_RevengeId;
    std::int64_t m_PlayerId;
};

}  // namespace driftkin
