#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class HudText;
struct PlayerTitle;

/// Lets an administrator give the author of a chat message a title, or take it away, with a preview of the title.
class AdminPlayerTitleDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "AdminPlayerTitleDialogMC";
    static constexpr char kGiveButton[] = "GiveTitleButtonMC";
    static constexpr char kStripButton[] = "StripTitleButtonMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    AdminPlayerTitleDialog(std::int64_t playerId, Callback<void()> onClose);
    void start() override;

    int getTitleIndex() const { return m_TitleIndex; }
    std::int64_t playerId() const { return m_PlayerId; }
    /// Makes the title the chosen one, and shows it.
    void updateExample(const PlayerTitle& title);

protected:
    void closeInternal() override;
    void cleanupInternal() override;

private:
    void onButton(bool give);

    Callback<void()> m_OnClose;
    std::int64_t m_PlayerId;
    Ref<HudText> m_Title;
    Ref<HudText> m_PlayerName;
    Ref<display::DisplayObject> m_Background;
    int m_TitleIndex = -1;
    Ref<ButtonElement> m_RemoveButton;
    Ref<ButtonElement> m_GiveButton;
};

/// The titles of the game, one row each, of which one is highlighted.
class PlayerTitleScrollCollection final : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "PlayerTitleScrollCollectionMC";
    static constexpr char kRowSymbol[] = "PlayerTitleButtonMC";
    static constexpr double s_YSpacing = 12;

    PlayerTitleScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    const std::vector<Ref<ButtonElement>>& buttons() const { return m_Buttons; }
    Ref<ButtonElement> selectedButton() const { return m_SelectedButton; }

protected:
    void cleanupInternal() override;

private:
    void onSelect(int row);

    std::vector<Ref<ButtonElement>> m_Buttons;
    std::vector<Ref<PlayerTitle>> m_Titles;
    Ref<ButtonElement> m_SelectedButton;
};

}  // namespace driftkin
