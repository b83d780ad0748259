#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/DialogCodes.h"

namespace driftkin {

class Player;
struct FriendsInfoVO;
struct PlayerInfoVO;

/// The pop-up of what the player may do with one member: see the profile, give a gift, remove the member or change
/// the member's rank. It shows while a member is published on it as "friend", and sends "complete" from its display
/// after every tap that it handled, for its host to close it.
class AllianceMemberOptions final : public HudElement {
public:
    static constexpr char kSymbol[] = "AllianceMemberOptionsMC";
    static constexpr char kEventComplete[] = "complete";
    static constexpr char kVisitButton[] = "VisitButtonMC";
    static constexpr char kProfileButton[] = "ProfilebuttonMC";
    static constexpr char kGiftButton[] = "GiftButtonMC";
    static constexpr char kKickOutButton[] = "KickOutButtonMC";
    static constexpr char kLieutenantButton[] = "PromoteToLieutenantButtonMC";
    static constexpr char kCaptainButton[] = "PromoteToCaptainButtonMC";
    static constexpr char kLeaderButton[] = "PromoteToLeaderButtonMC";
    static constexpr char kBackground[] = "BaseNewTagOrangeMC";
    static constexpr double kBufferSize = 5;
    static constexpr double kBackgroundPadding = 10;
    static constexpr std::uint32_t kAllianceMemberGift = 4;

    static bool hasValidOptionsForMember(const FriendsInfoVO& member);
    /// The rank that a rank button gives, by its symbol; -1 for another symbol.
    static int targetRankOf(const std::string& symbol);

    using HudElement::HudElement;
    void start() override;

    /// Null hides it.
    void setMember(const Ref<FriendsInfoVO>& member);
    Ref<FriendsInfoVO> member() const;
    /// The buttons shown, in their order from the top.
    std::vector<std::string> shownButtons() const;
    /// What stands behind the buttons shown, and ends below the last of them.
    Ref<display::DisplayObject> background() const;

    void onKickConfirmed(DialogResult result, const Ref<FriendsInfoVO>& member);
    void onRankConfirmed(DialogResult result, const Ref<FriendsInfoVO>& member, int rank);

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    enum Action : int { kActionGift, kActionProfile, kActionKickOut, kActionRank };

    /// The gap between two buttons, the same on every screen whatever the global scale.
    static double s_BufferSize();
    void onTap(Action action, int rank);
    void showProfile(const FriendsInfoVO& member);
    void onProfileInfo(const Ref<PlayerInfoVO>& info);
    void giveUpProfile();
    void onProfilePlayerLoaded();
    void openProfileWhenReady();
    void layOut(const std::vector<Ref<ButtonElement>>& shown);
    /// True inside the alliance screen, which comes back after a change.
    bool opensAllianceDialog() const;

    // The profile that a tap asked for.
    Ref<Player> m_PlayerData;
    Ref<PlayerInfoVO> m_PlayerHold;
    bool m_MadePlayer = false;
    bool m_ProfilePending = false;
};

/// A button that gives the member of its pop-up the rank that its symbol names, or says why not by hiding.
class AllianceRankButton final : public ButtonElement {
public:
    using ButtonElement::ButtonElement;

    int targetRank() const;

protected:
    void updateDisplayInternal() override;
};

}  // namespace driftkin
