#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class ButtonElement;
class ChatScrollCollection;
class GlobalChatScrollCollection;
class HudText;

/// What the two tabs of the chat window share: the line the player types in, its send button, and being the tab shown.
class ChatPanel : public HudElement {
public:
    static constexpr int kChatMessageCharacterMax = 140;

    using HudElement::HudElement;
    void start() override;

    virtual void enable() = 0;
    virtual void disable() = 0;
    bool isEnabled() const { return m_Enabled; }
    /// What Enter in the input and the send button do.
    void sendMessage();

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    virtual void send(const std::string& text) = 0;
    void onMinute();

    Ref<HudText> m_Input;
    /// The text that stands for the input where the player cannot type.
    Ref<HudText> m_Mirror;
    Ref<ButtonElement> m_SendButton;
    bool m_Enabled = false;
};

/// The tab of the global chat: the messages of the player's current room.
class GlobalChatPanel : public ChatPanel {
public:
    static constexpr char kSymbol[] = "GlobalChatWindowMC";

    using ChatPanel::ChatPanel;
    void start() override;

    void enable() override;
    void disable() override;
    /// Closes the options of a message and drops every row, before the player changes rooms.
    void clearMessages();
    GlobalChatScrollCollection& list() const { return *m_List; }

protected:
    void updateDisplayInternal() override;
    void send(const std::string& text) override;

private:
    /// Shows the room's messages anew when some are unviewed or the room has just changed.
    void updateGlobalChatMessages();

    Ref<GlobalChatScrollCollection> m_List;
};

/// The tab of the alliance's chat.
class AllianceChatPanel : public ChatPanel {
public:
    static constexpr char kSymbol[] = "AllianceChatPanelMC";

    using ChatPanel::ChatPanel;
    void start() override;

    void enable() override;
    void disable() override;
    ChatScrollCollection& list() const { return *m_List; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    void send(const std::string& text) override;

private:
    void bindMessages();
    /// Shows the messages anew when they changed since the player last saw them.
    void updateAllianceMessages();

    Ref<ChatScrollCollection> m_List;
};

}  // namespace driftkin
