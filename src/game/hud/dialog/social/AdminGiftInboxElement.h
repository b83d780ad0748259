#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class ButtonElement;
struct GiftVO;

/// A gift from the game's administrators, which can be opened but not answered.
class AdminGiftInboxElement : public HudElement {
public:
    static constexpr char kSymbol[] = "AdminGiftInboxObjectMC";
    /// A crystal gift's value above this holds an element, an attack and a defence.
    static constexpr int kCrystalCodeFloor = 10000;

    AdminGiftInboxElement(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    /// "23/45" for a crystal, the bare amount of stargems or lunar, the name of a rune.
    static std::string describeGift(const GiftVO& gift);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onOpen();
    void open();
    void onVerified(const std::string& result);

    Ref<ButtonElement> m_UnboxButton;
    Ref<GiftVO> m_TheGift;
    bool m_InFriendsList = false;
};

}  // namespace driftkin
