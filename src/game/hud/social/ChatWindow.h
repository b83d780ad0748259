#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class AllianceChatPanel;
class ButtonElement;
class GlobalChatPanel;

/// The chat panel that slides in from the left edge of the screen, with a tab for the global chat and one for the
/// alliance's, and the buttons of the global chat's rooms. Its owner attaches it and calls `extend`; once slid out it
/// takes itself off the screen, which its owner counts as closed.
class ChatWindow : public HudElement {
public:
    static constexpr char kSymbol[] = "ChatWindowDialogMC";
    enum Panel : int { kChatPanelNone = 0, kChatPanelGlobal = 1, kChatPanelAlliance = 2 };
    /// Design pixels a second.
    static constexpr double kExtendPixelsPerSecond = 2700;
    static constexpr double kRetractPixelsPerSecond = 2700;
    static constexpr int kRoomButtonCount = 4;
    /// Sent on the window when its close tab is tapped.
    static constexpr char kEventChatWindowClosed[] = "kEventChatWindowClosed";

    /// While held, `retract` does nothing: for dialogs opened over the chat. One hold for every window.
    static void keepExtended(bool hold) { s_KeepExtended = hold; }
    static inline bool s_KeepExtended = false;

    ChatWindow(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    void extend();
    void retract();
    bool isExtended() const { return m_Extended; }
    /// Activates the panel that suits the player the first time, and the last one afterwards.
    void enable();
    void disable();
    bool isActivePanel(int panel) const { return m_ActivePanel == panel; }
    void setActivePanel(int panel);
    /// The x at which the window rests when slid out.
    void setNewStartPoint();
    /// For a window that shows the alliance's chat alone.
    void disableGlobalChat();

    // The captions of the room buttons.
    std::string roomAName() const { return roomName(0); }
    std::string roomBName() const { return roomName(1); }
    std::string roomCName() const { return roomName(2); }
    std::string roomDName() const { return roomName(3); }

    int currentChatRoom() const { return m_CurrentChatRoom; }
    int currentChatRoomsRange() const { return m_CurrentChatRoomsRange; }
    Ref<GlobalChatPanel> globalChatPanel() const { return m_GlobalChatPanel; }
    Ref<AllianceChatPanel> allianceChatPanel() const { return m_AllianceChatPanel; }

    static void describe(Members<ChatWindow>& m);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    std::string roomName(int button) const;
    /// Whether the button stands for a room that the chat has.
    bool roomExists(int button) const;
    void onCloseTab();
    void onGlobalTab();
    void onAllianceTab();
    void onLeftArrow();
    void onRightArrow();
    void onRoomButton(int button);
    void changeRoom(int room);
    void onRoomChanged();
    void startSlide();
    void stopSlide();
    void slideStep();
    /// Where the window's left edge meets the screen's.
    int extendedX() const;
    static void redrawButton(ButtonElement& button, bool shown);
    /// The room buttons A to D, each of which the symbol may lack.
    std::array<Ref<ButtonElement>*, kRoomButtonCount> roomButtons() {
        return {&m_RoomAButton, &m_RoomBButton, &m_RoomCButton, &m_RoomDButton};
    }

    int m_StartX = 0;
    bool m_Extended = false;
    bool m_Sliding = false;
    std::int64_t m_LastFrameTimeMs = 0;
    Ref<ButtonElement> m_ChatButton;
    Ref<ButtonElement> m_GlobalButton;
    Ref<ButtonElement> m_AllianceButton;
    Ref<ButtonElement> m_ArrowLeftButton;
    Ref<ButtonElement> m_ArrowRightButton;
    Ref<ButtonElement> m_RoomAButton;
    Ref<ButtonElement> m_RoomBButton;
    Ref<ButtonElement> m_RoomCButton;
    Ref<ButtonElement> m_RoomDButton;
    Ref<GlobalChatPanel> m_GlobalChatPanel;
    Ref<AllianceChatPanel> m_AllianceChatPanel;
    Ref<HudElement> m_AllianceReminderPanel;
    int m_ActivePanel = kChatPanelNone;
    int m_CurrentChatRoom = 0;
    int m_CurrentChatRoomsRange = 0;
    bool m_GlobalChatDisabled = false;
};

}  // namespace driftkin
