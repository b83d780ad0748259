#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class TournamentPool;
struct RewardTag;

/// The end of a pool: the player's place, wins and losses, and the rewards of the place, granted on collecting.
class TournamentRewardDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground |
                                            kDialogFlagOnlyShowThisOne | kDialogFlagAlwaysInBack;
    static constexpr char kSymbol[] = "MPTournamentRewardsDialogMC";
    static constexpr char kCollectButton[] = "MPTournamentRewardButtonMC";
    static constexpr char kSource[] = "multiplayer tournament reward";
    static constexpr int kMaxPlace = 3;

    TournamentRewardDialog(int place, TournamentPool& pool);
    void start() override;
    static void describe(Members<TournamentRewardDialog>& m);

    std::string infoTitle() const;
    std::string tier() const;
    std::string place() const;
    const std::vector<Ref<RewardTag>>& rewards() const { return m_Rewards; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onCollect();

    /// 0 for any place after the third, which wins the cup's default rewards.
    int m_Place;
    Ref<TournamentPool> m_Pool;
    std::vector<Ref<RewardTag>> m_Rewards;
    bool m_Collected = false;
};

/// Tells the player that a pool runs at a higher tier than theirs, with what its first three places win.
class TournamentTierChangeDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;
    static constexpr char kSymbol[] = "MPTournamentTierChangeMC";

    explicit TournamentTierChangeDialog(TournamentPool& pool);
    void start() override;
    static void describe(Members<TournamentTierChangeDialog>& m);

    std::string infoTitle() const;
    std::string infoDesc() const;
    std::string tier() const;
    void onDoneClick() { close(); }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    Ref<TournamentPool> m_Pool;
};

}  // namespace driftkin
