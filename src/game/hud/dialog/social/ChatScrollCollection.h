#pragma once

#include "game/hud/dialog/social/ChatRowList.h"

namespace driftkin {

class AllianceMemberOptions;
struct AllianceMessageVO;
struct FriendsInfoVO;

/// The messages of the player's alliance, newest at the top below the sticky ones, one row for each message id. A tap
/// on a member's row opens the options for that member.
class ChatScrollCollection : public ChatRowList {
public:
    static constexpr char kSymbol[] = "AllianceChatScrollCollectionMC";
    static constexpr char kRowSymbol[] = "ChatScrollItemMC";
    static constexpr char kMemberOptionsSymbol[] = "AllianceMemberOptionsMC";
    static constexpr double s_YSpacing = 12;

    using Messages = std::vector<Ref<AllianceMessageVO>>;

    ChatScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    /// Shows the list bound as "chatMessageList".
    void updateCollection();
    /// Called by the member options once they have laid out their buttons.
    void repositionMemberOptions();
    void hideMemberOptions();
    void toggleMemberOptions(const Ref<FriendsInfoVO>& member);
    void showMemberOptions(const Ref<FriendsInfoVO>& member);

    const Messages& shownMessages() const { return m_MessageList; }
    std::int64_t memberOptionsId() const { return m_MemberOptionsId; }

protected:
    void cleanupInternal() override;
    void onClick(display::MouseEvent& event) override;
    void createMemberOptions();
    void destroyMemberOptions();

private:
    Ref<display::MovieClip> createRow(AllianceMessageVO& message);
    void removeRow(display::MovieClip& row) override;
    Ref<FriendsInfoVO> boundAuthorOfRow(const display::DisplayObject& row) const;
    /// The alliance's own record of the row's author, when the author is a member.
    Ref<FriendsInfoVO> authorOfRow(const display::DisplayObject& row) const;
    /// Where the options of a member stand across the list, for options that wide.
    double memberOptionsX(double width) const;
    void forOtherAuthorsRows(const std::function<void(display::DisplayObject&)>& work) const;
    void onStageTouch(display::MouseEvent& event) override;
    void onMemberOptionsComplete();

    Messages m_MessageList;
    std::int64_t m_MemberOptionsId = -1;
    Ref<AllianceMemberOptions> m_MemberOptions;
    double m_TouchY = 0;
    double m_ScreenBottom = 0;
};

}  // namespace driftkin
