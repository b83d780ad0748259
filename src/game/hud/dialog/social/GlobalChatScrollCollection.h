#pragma once

#include "game/hud/dialog/social/ChatRowList.h"

namespace driftkin {

class GlobalChatOptions;
class GlobalChatScrollItem;
struct GlobalChatMessageVO;

/// The messages of the current room of the global chat, newest at the top below the sticky ones. It keeps one row for
/// each message id, shows reported messages and those of muted authors greyed, and opens the options of a message.
class GlobalChatScrollCollection : public ChatRowList {
public:
    static constexpr char kSymbol[] = "GlobalChatScrollCollectionMC";
    static constexpr char kRowSymbol[] = "GlobalChatScrollItemMC";
    static constexpr char kOptionsSymbol[] = "GlobalChatOptionsMC";
    /// The options button of a row, a child of the row named "chatOptions".
    static constexpr char kOptionsButtonSymbol[] = "ProfileVisitButtonSmallMC";
    static constexpr char kOptionsButtonName[] = "chatOptions";
    /// Between rows, times the global scale.
    static constexpr double kYSpacing = 12;
    /// The list that hears of mutes: the one built last, until it is cleaned up.
    static inline Weak<GlobalChatScrollCollection> s_CurrentCollection;

    using Messages = std::vector<Ref<GlobalChatMessageVO>>;

    static void replaceMessageContent(GlobalChatMessageVO& message, const std::string& key);
    static void flagMessageAsInappropriate(GlobalChatMessageVO& message);
    static void displayMessageAsInappropriate(display::DisplayObject& row);
    static void displayMessageAsMuted(display::DisplayObject& row);
    static void displayMessageAsNormal(display::DisplayObject& row);
    /// Reported by enough players, or by this one.
    static bool isReported(const GlobalChatMessageVO& message);

    GlobalChatScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    /// Shows the list bound as "chatMessageList".
    void updateCollection();
    Ref<display::MovieClip> getGlobalChatScrollItemMC(int msgId) const { return rowOf(msgId); }
    Ref<GlobalChatScrollItem> getGlobalChatScrollItem(int msgId) const;
    void onPlayerMuted(std::int64_t id);
    void onPlayerUnmuted(std::int64_t id);
    void clearMessages();
    void hideGlobalChatOptions();
    // While a tool dialog stands over the chat, a touch elsewhere leaves the options open.
    void stopListen();
    void beginListen();

    const Messages& shownMessages() const { return m_MessageList; }
    std::int64_t optionsAuthorId() const { return m_GlobalChatOptionsId; }
    Ref<GlobalChatOptions> options() const { return m_GlobalChatOptions; }

protected:
    void cleanupInternal() override;
    void onClick(display::MouseEvent& event) override;
    void destroyGlobalChatOptions();

private:
    Ref<display::MovieClip> createRow(GlobalChatMessageVO& message);
    void removeRow(display::MovieClip& row) override;
    void showGlobalChatOptions(GlobalChatMessageVO& message, display::MovieClip& row, display::DisplayObject& button);
    void createGlobalChatOptions(double x);
    /// The rows that the open options grey: not reported, and by neither the chosen author nor a muted one.
    bool greyedByOptions(const GlobalChatMessageVO& message) const;
    void onStageTouch(display::MouseEvent& event) override;
    void onOptionsComplete();
    Ref<GlobalChatMessageVO> messageOfRow(const display::DisplayObject& row) const;

    Messages m_MessageList;
    std::int64_t m_GlobalChatOptionsId = -1;
    Ref<GlobalChatOptions> m_GlobalChatOptions;
    std::int64_t m_ClosedByPressAt = -1;
};

}  // namespace driftkin
