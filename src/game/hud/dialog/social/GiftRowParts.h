#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class HudElement;
class FriendsScrollCollection;
struct GiftVO;
struct RewardTag;

/// What the three kinds of gift row share: their parts, and the list whose store they change.
class GiftRowParts {
public:
    static constexpr char kButton[] = "unboxButton";
    static constexpr char kButtonText[] = "buttonText";
    static constexpr char kRewardIcon[] = "rewardIcon";
    static constexpr char kPetIcon[] = "petIcon";
    static constexpr char kPlayerName[] = "playerName";
    static constexpr char kDescription[] = "giftDescription";
    static constexpr char kLunarFrame[] = "currency";
    static constexpr char kStargemFrame[] = "currency2";
    static constexpr char kSpecialFrame[] = "special";

    /// Stops the reward picture at a frame; one that the picture lacks shows "special".
    static void showIconFrame(HudElement& row, const std::string& label);
    /// A loot item of that id, as a gift's picture shows it.
    static Ref<RewardTag> lootReward(int id);
    /// What of a gift between players the storage caps apply to: its lunar, as a reward; nothing for other gifts.
    static std::vector<Ref<RewardTag>> cappedContentsOf(const GiftVO& gift);
    /// Runs `claim` at once when the storage can take the lunar and dust that `rewards` bring. Otherwise the player
    /// is told first what would be lost and `claim` runs only on yes; closing the question leaves the gift waiting.
    static void claimIfTheCapAllows(const std::vector<Ref<RewardTag>>& rewards, Callback<void()> claim);
    /// Shows a gift of lunar or stargems by its currency's icon, any other by `picture(gift)` as its reward; a row
    /// without a gift shows the special frame and no reward.
    static void showGiftPicture(HudElement& row, const GiftVO* gift, Ref<RewardTag> (*picture)(const GiftVO&));
    /// The giver's name, and the gift as `description` tells it.
    static void showGiftTexts(HudElement& row, const GiftVO& gift, const std::string& description);
    /// The friends list the row sits in, or null in another list.
    static Ref<FriendsScrollCollection> friendsList(const HudElement& row);
};

}  // namespace driftkin
