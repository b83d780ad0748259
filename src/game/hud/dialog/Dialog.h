#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/DialogCodes.h"

namespace driftkin {

/// The base of every modal window: it scales and centres its symbol, and blocks the world's input until it closes.
class Dialog : public HudElement {
public:
    /// Sent on the dialog as a `HudEvent`, once. Its listeners are dropped afterwards.
    static constexpr const char* kEventTypeClose = driftkin::kEventTypeClose;
    /// A widget inside the active dialog closes it by sending this, bubbling, from its display object.
    static constexpr char kEventTypeChildClose[] = "kEventTypeChildClose";
    /// Sent on a dialog that is published as "info", to redraw what is bound to "info$currentCapacity".
    static constexpr char kEventTypeChangeCurrentCapacity[] = "kEventTypeChangeCurrentCapacity";

    /// Shows a new instance of the symbol. `flags` are `DialogFlag` bits.
    explicit Dialog(const std::string& symbol, std::uint32_t flags = 0);
    explicit Dialog(display::DisplayObject& display, std::uint32_t flags = 0);
    void start() override;

    /// The one way to end a dialog. Only the first call counts.
    void close();
    /// True from the beginning of `close`.
    bool isClosed() const { return m_Closed; }
    bool isActive() const;
    /// Whether it has any of the bits.
    bool doesDialogHaveFlag(std::uint32_t bits) const { return (m_DialogFlag & bits) != 0; }
    /// Such a dialog puts those with `kDialogFlagEndBattleItem` aside.
    virtual bool isEndBattleDialog() const { return false; }
    virtual void onAndroidBackButton() { onCloseClick(); }
    /// Points the tutorial's "close dialog" arrow at this dialog's close button again, after a view inside the
    /// dialog that covered it has gone.
    void offerCloseToTutorial();

    std::uint32_t m_DialogFlag;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    /// The steps of `close`. Before calling its base, an override can answer a caller or set `m_CloseData`.
    virtual void closeInternal();

    /// For flags that depend on more than the constructor knows.
    virtual void setDialogFlags() {}
    virtual void createBackdrop();
    virtual void constrainToStageSize();
    virtual void positionDisplay();
    /// Binds the child "CancelButtonMC", if there is one.
    virtual void initClose();
    virtual void onCloseClick() { close(); }
    virtual void onGainedActive() {}
    virtual void onLostActive() {}

    /// In stage pixels.
    double m_DialogWidth = 0;
    double m_DialogHeight = 0;
    Ref<ButtonElement> m_CloseButton;
    Ref<ButtonElement> m_InfoButton;
    // Set these two before the backdrop is made.
    double m_BackdropAlpha = 0;
    bool m_HasBackdropClose = false;
    /// The payload of the close event.
    Value m_CloseData;

private:
    void measure();
    void onChildClose();

    Ref<display::Sprite> m_Backdrop;
    bool m_InputManagerNativeReset = false;
    bool m_Closed = false;
};

}  // namespace driftkin
