#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

class Player;
struct PlayerInfoVO;

/// One row of the friends list: the friend's public information, a gift for the friend, and the friend's profile card
/// when the row is tapped.
class FriendPanel : public ButtonElement {
public:
    static constexpr char kSymbol[] = "FriendPanelMC";
    static constexpr char kLoadingId[] = "FriendPanel:showPlayerInfo";

    FriendPanel(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;
    static void describe(Members<FriendPanel>& m);

    std::string allianceRankString() const { return m_AllianceRankName; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    Ref<PlayerInfoVO> boundFriend() const;
    void setPartVisible(const std::string& name, bool visible);
    void refreshGiftButton();
    void onGiftClick();
    void onRowClick();
    void onPlayerLoaded();

    std::string m_AllianceRankName;
    Ref<ButtonElement> m_GiftButton;
    bool m_GiftClickBound = false;
    Ref<ButtonElement> m_VisitButton;
    Ref<PlayerInfoVO> m_PlayerHold;
    Ref<Player> m_PlayerData;
};

}  // namespace driftkin
