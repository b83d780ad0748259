#pragma once

#include "game/hud/HudElement.h"
#include "platform/display/Effects.h"

namespace driftkin {

class HudText;
struct GlobalChatMessageVO;
struct PlayerInfoVO;

/// One message of the global chat: its author with the author's title, and a backdrop that grows with the text.
class GlobalChatScrollItem : public HudElement {
public:
    static constexpr char kContentText[] = "chatMessage$content";
    static constexpr char kTitleText[] = "title";
    static constexpr char kBackgroundSymbol[] = "ModalBackgroundMC";
    static constexpr char kMascotSymbol[] = "PlayerMascotButtonMC";
    /// Below the text, inside the backdrop.
    static constexpr double kBottomMargin = 10;

    // The backdrop of the first row ever built, against which every row measures.
    static inline double s_OriginalBackgroundSize = 0;
    static inline std::optional<display::ColorTransform> s_OriginalColorTransform;

    using HudElement::HudElement;
    void start() override;

    bool showsTitle() const;
    Ref<GlobalChatMessageVO> message() const;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void setAuthorInfo(const Ref<PlayerInfoVO>& info);
    int authorTitle() const;
    void askForRelayout();
    void onSetText();

    Ref<HudText> m_Content;
    Ref<HudText> m_Title;
    Ref<display::DisplayObject> m_Background;
};

}  // namespace driftkin
