#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class ButtonElement;
struct GiftVO;

/// A gift from another player: open it, then give one back.
class GiftInboxElement : public HudElement {
public:
    static constexpr char kSymbol[] = "GiftInboxObjectMC";

    GiftInboxElement(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    Ref<GiftVO> gift() const;
    /// Whether the player may give the giver a gift back.
    bool canGiveBack() const;
    void onOpen();
    void open();
    void onGiveBack();
    void onVerified(const std::string& result);

    Ref<ButtonElement> m_UnboxButton;
    Ref<GiftVO> m_TheGift;
    /// Whether the row was opened in the friends dialog, whose store holds the gift.
    bool m_InFriendsList = false;
};

}  // namespace driftkin
