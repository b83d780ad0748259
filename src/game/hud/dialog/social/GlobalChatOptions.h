#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/dialog/DialogCodes.h"

namespace driftkin {

class ButtonElement;
class GlobalChatScrollCollection;
class Player;
struct GlobalChatMessageVO;
struct PlayerInfoVO;

/// What the player can do about one message of the global chat: see its author's profile, report it, mute its author
/// and, for staff, silence the author, send a gift or give a title. It shows itself while a message is bound.
class GlobalChatOptions : public HudElement {
public:
    static constexpr char kSymbol[] = "GlobalChatOptionsMC";
    static constexpr char kProfileButton[] = "ProfilebuttonMC";
    static constexpr char kReportButton[] = "ReportButtonMC";
    static constexpr char kMuteButton[] = "MuteButtonMC";
    static constexpr char kSilenceButton[] = "SilenceButtonMC";
    static constexpr char kGiftButton[] = "GiftButtonMC";
    static constexpr char kTitleButton[] = "TitleButtonMC";
    static constexpr char kBackgroundSymbol[] = "BaseNewTagOrangeMC";
    static constexpr char kProfileLoading[] = "AllianceMemberScrollCollectionItem:showPlayerInfo";

    using HudElement::HudElement;
    void start() override;

    Ref<GlobalChatMessageVO> message() const;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void onButtonClick(const std::string& button);
    void showProfile(GlobalChatMessageVO& message);
    void onProfileLoaded();
    void releasePlayer();
    void report(GlobalChatMessageVO& message);
    void toggleMute(GlobalChatMessageVO& message);
    void askToSilence(GlobalChatMessageVO& message);
    void onSilenceConfirmed(DialogResult result, Ref<GlobalChatMessageVO> message);
    void openAdminTool(GlobalChatMessageVO& message, bool title);
    Ref<GlobalChatScrollCollection> list() const;
    Ref<ButtonElement> button(const std::string& symbol) const;

    std::map<std::string, Ref<ButtonElement>> m_Buttons;
    Ref<display::DisplayObject> m_Background;
    Ref<Player> m_PlayerData;
    Ref<PlayerInfoVO> m_PlayerHold;
    /// Whether the options made m_PlayerData, and so release it; an author whom another screen holds stays theirs.
    bool m_MadePlayer = false;
};

}  // namespace driftkin
