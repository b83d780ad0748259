#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

class AllianceMemberOptions;
class Player;
struct FriendsInfoVO;
struct PlayerInfoVO;

/// The members of the alliance published as "alliance", most medals first. In the player's own alliance a row's
/// options button opens a pop-up of what the player's rank allows on that member, and greys the other rows.
class AllianceMemberScrollCollection final : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "AllianceMemberListMC";
    static constexpr char kRowSymbol[] = "AllianceMemberInfoMC";
    static constexpr char kOptionsSymbol[] = "AllianceMemberOptionsMC";
    static constexpr double kRowGap = 12;
    static constexpr display::ColorMatrixFilter kNotSelectedFilter{
        {0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 1, 0}};

    AllianceMemberScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);

    void rebuildCollection();
    /// Opens the pop-up for the member of that row.
    void showMemberOptions(const display::DisplayObject& row);
    /// Places the open pop-up beside its row's options button, as tall as its buttons have made it.
    void repositionMemberOptions();

    const std::vector<Ref<FriendsInfoVO>>& memberList() const { return m_MemberList; }
    const std::vector<Ref<display::MovieClip>>& rows() const { return m_Rows; }
    int selectedMemberIndex() const { return m_SelectedMemberIndex; }
    Ref<AllianceMemberOptions> memberOptions() const { return m_MemberOptions; }

protected:
    void initVariablesInternal() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

    void selectMember(int index);
    void deselectMember();
    void createMemberOptions();
    void destroyMemberOptions();

private:
    void clearRows();
    void onGiveGift();
    void onStagePress(display::MouseEvent& event);

    std::vector<Ref<FriendsInfoVO>> m_MemberList;
    std::vector<Ref<display::MovieClip>> m_Rows;
    int m_SelectedMemberIndex = -1;
    Ref<AllianceMemberOptions> m_MemberOptions;
    bool m_ListeningToStage = false;
    /// The top right of the chosen row's options button, in the list's coordinates.
    Point m_OptionsAnchor;
};

/// One member's row: the name, the rank and the title, and in the player's own alliance the last activity and the
/// gift and options buttons. A tap on the row opens the member's profile.
class AllianceMemberScrollCollectionItem final : public ButtonElement {
public:
    static constexpr char kGiftButton[] = "GiftButtonMC";
    static constexpr char kOptionsButton[] = "optionsBtn";
    static constexpr char kVisitButton[] = "VisitButtonMC";
    static constexpr char kTitle[] = "title";
    static constexpr char kRankName[] = "friend$allianceRankName";
    static constexpr char kName[] = "friend$name";
    static constexpr char kLastActive[] = "friend$secondsAgo";
    static constexpr char kLastActiveCaption[] = "loginText";
    static constexpr char kBackground[] = "ModalBackgroundMC";
    static constexpr char kLoadingKey[] = "AllianceMemberScrollCollectionItem:showPlayerInfo";
    /// Gifts to alliance members are told apart from gifts to friends.
    static constexpr std::uint32_t kAllianceMemberGift = 4;
    static constexpr double kTitleShift = 3;

    using ButtonElement::ButtonElement;
    void start() override;

    void showPlayerInfo();
    bool titleShown() const { return m_TitleShown; }

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    Ref<FriendsInfoVO> member() const;
    void showTitle(const FriendsInfoVO& member);
    void onTitleInfo(const Ref<PlayerInfoVO>& info);
    void onGift();
    void onOptions();
    void onPlayerLoaded();
    void openProfile(Player& player, bool release);

    Ref<PlayerInfoVO> m_PlayerHold;
    Ref<Player> m_PlayerData;
    bool m_TitleShown = false;
    bool m_TitleAsked = false;
};

}  // namespace driftkin
