#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

struct GiftVO;
struct PlayerInfoVO;
struct RewardGiftVO;
struct RewardTag;

/// The rows of the friends dialog: on the gifts tab what the player can open or claim, on the friends tab the
/// player's friends. The gifts themselves wait in `GiftInbox`, which outlives the dialog.
class FriendsScrollCollection : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "FriendsScrollCollectionMC";
    static constexpr char kDailyBonusRow[] = "GiftSpecialInboxObjectMC";
    static constexpr char kRewardGiftRow[] = "GiftSpecialEventInboxObjectMC";
    static constexpr char kAdminGiftRow[] = "AdminGiftInboxObjectMC";
    static constexpr char kGiftRow[] = "GiftInboxObjectMC";
    static constexpr char kFriendRow[] = "FriendPanelMC";
    /// Between a reward gift row's own name and the unique id of its gift.
    static constexpr char kRewardGiftMark[] = "_rg_";
    static constexpr double kRowGap = 6;

    // The tabs, as the dialog numbers them.
    static constexpr int kStateGifts = 1;
    static constexpr int kStateFriends = 2;
    static constexpr int kStateNews = 3;

    /// What each source of a reward gift counts as when it is granted.
    static std::string giftSourceStatsGainSource(int giftSource);
    /// Newer first; of two added in the same second, the lower sub-sort order first.
    static bool compare(const RewardGiftVO& first, const RewardGiftVO& second);
    /// Today's daily bonus, while it waits to be claimed.
    static Ref<RewardTag> getDailyBonus();

    FriendsScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    void createTotalFriendList();
    void onSwitchFriendsDialogState(int state);
    int getTotalFriendsCount() const { return static_cast<int>(m_AllFriends.size()); }
    /// The daily bonus, the reward gifts and the gifts from other players.
    int getTotalGiftCount() const;
    const std::vector<Ref<PlayerInfoVO>>& allFriends() const { return m_AllFriends; }
    /// The rows shown, top to bottom.
    const std::vector<Ref<display::MovieClip>>& rows() const { return m_Rows; }

    /// Takes that very record out of the gifts from other players.
    void removeThisGift(const GiftVO& gift) { removeGiftFromStore(gift); }
    /// The same, for a row whose list has gone by the time the server answers.
    static void removeGiftFromStore(const GiftVO& gift);
    void claimDailyBonus();
    /// False when the gift cannot be opened yet: one that a reward brought (a referral's tier) waits until the server
    /// has stored the save that holds that reward, and the player is told to open it again in a moment.
    bool claimRewardGift(const std::string& uniqueId);

    int m_FriendsDialogState = kStateGifts;

protected:
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onGiveGift();
    /// Most medals first.
    static void sortFriendsByMedals(std::vector<Ref<PlayerInfoVO>>& friends);
    void onGiftsFetched(const std::vector<Ref<GiftVO>>& gifts);
    void showGiftsToReceive();
    void showFriends();
    void addRow(const std::string& symbol, const std::vector<std::pair<std::string, Value>>& bindings,
                const std::string& nameSuffix = "");
    void clearRows();

    std::vector<Ref<PlayerInfoVO>> m_AllFriends;
    std::vector<Ref<display::MovieClip>> m_Rows;
    /// The name and the row of each value bound for a row.
    std::vector<std::pair<std::string, std::string>> m_RowBindings;
    double m_NextRowOffset = 0;
    bool m_Ready = false;
};

}  // namespace driftkin
