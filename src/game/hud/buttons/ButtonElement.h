#pragma once

#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/HudElement.h"

namespace driftkin {

class ScrollCollection;

/// Makes a symbol clickable: it shrinks while pressed, sounds when released, and is grey while disabled.
class ButtonElement : public HudElement {
public:
    static constexpr double kScaleDown = 0.9;
    /// A release this many pixels outside the button still counts.
    static constexpr double kButtonHitAreaBuffer = 15;
    /// Milliseconds after a press in which no button takes another.
    static constexpr int kClickSpamTime = 210;
    static constexpr int kNoSound = -1;
    static constexpr display::ColorMatrixFilter s_DesaturateFilter{
        {0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0, 0, 0, 1, 0}};
    static constexpr display::GlowFilter s_HighlightFilter{
        .color = 0xFFFFFF, .alpha = 1, .blurX = 10, .blurY = 10, .strength = 4};

    using HudElement::HudElement;
    void start() override;

    void setEnabled(bool enabled);
    void enable();
    virtual void disable();
    // The selected look is grey, and is also the look of a disabled button.
    virtual void deselect();
    virtual void select();
    void setHighlit(bool isHighlit);
    void setScaleWithClick(bool scale);

    /// Replaces the earlier one. Make it with `weakly`, or use the owner's `bindButton`.
    void addClickFunction(ClickFunction function) { m_ClickFunction = std::move(function); }
    void removeClickFunction() { m_ClickFunction = nullptr; }
    /// Runs the click function at once, silently, even while disabled. Its event names no button.
    void trigger();

    void surpressMouseEffect(bool surpress = true) { m_SurpressEffect = surpress; }
    void setMouseUpSound(int id) { m_MouseUpSoundId = id; }
    int getButtonSoundId() const { return m_MouseUpSoundId; }
    /// In stage coordinates.
    Rect getButtonHitArea() const;
    /// For a button that a list holds but that does not scroll with it, such as one on a pop-up over the list: its
    /// presses count wherever they land, not only where the list itself takes presses.
    void leaveScrollCollection() { m_ParentScrollCollection.reset(); }

    bool m_ButtonEnabled = true;
    bool m_ButtonSelected = false;
    bool m_SurpressEffect = false;

protected:
    void cleanupInternal() override;
    virtual void onMouseUpEffect();
    /// Stops the symbol at a label, and localizes the "toggleText" that the frame holds.
    void showToggleFrame(const std::string& label);

    /// When off, a press also reaches the widgets around the button.
    bool m_StopEventPropagation = true;
    Weak<ScrollCollection> m_ParentScrollCollection;

private:
    void routePointerToSymbol();
    void setTakesPointer(bool takes);
    void onPress(display::MouseEvent& event);
    void onMove(display::MouseEvent& event);
    void onRelease(display::MouseEvent& event);
    void endPress();
    void scaleDown();
    void restoreScale();

    double m_BaseScaleX = 1;
    double m_BaseScaleY = 1;
    double m_DeltaPositionX = 0;
    double m_DeltaPositionY = 0;
    bool m_ButtonDown = false;
    bool m_ScaleWithClick = true;
    std::optional<Rect> m_InitialHitArea;
    int m_MouseUpSoundId = kNoSound;
    ClickFunction m_ClickFunction;
};

}  // namespace driftkin
