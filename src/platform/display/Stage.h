#pragma once

#include "platform/codec/Image.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin::display {

class TextField;

/// The root of the classic display list. It knows no window: its owner feeds it input and frames, and shows its image.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height);
    ~Stage() override;

    int stageWidth() const { return m_Width; }
    int stageHeight() const { return m_Height; }
    /// Frames a second; the owner of the stage keeps to it.
    double frameRate() const { return m_FrameRate; }
    void setFrameRate(double rate) { m_FrameRate = rate; }

    /// The object that gets key events, or null. An object loses the focus when it leaves the stage.
    Ref<InteractiveObject> focus() const;
    void setFocus(const Ref<InteractiveObject>& object);
    /// Whether an input field has the focus.
    bool wantsTextInput() const;

    /// What a press at this point would hit: the stage itself where nothing lies.
    Ref<InteractiveObject> targetAt(Point point);
    Point pointerPosition() const { return m_Pointer; }

    // Input, in stage coordinates

    void pointerMove(Point point);
    void pointerDown(Point point);
    /// Followed by a click when the press was on the same object.
    void pointerUp(Point point);
    /// Ends the press with a release but no click.
    void pointerCancel();
    void wheel(Point point, int steps);
    void zoom(Point centre, double scaleX, double scaleY);
    /// Takes a `KeyCode`. False when a listener prevented the key's default action.
    bool keyDown(int keyCode);
    bool keyUp(int keyCode);
    /// Typed or pasted text for the field with the focus.
    void textInput(const std::string& text);

    /// A link was tapped in a text field and no listener prevented it; the owner opens the address.
    Signal<const std::string&> linkActivated;

    // Frames

    /// Steps every playing clip, then sends the frame event to every display object that listens for it.
    void advanceFrame();
    /// How many frames the stage has advanced: input that comes between two of them came in one batch.
    std::int64_t framesAdvanced() const { return m_FramesAdvanced; }

    /// Brings `image()` up to date and returns the parts of it, in whole pixels, that were drawn anew.
    std::vector<Rect> render();
    /// Transparent where nothing lies. Empty before the first render.
    const Image& image() const { return m_Image; }
    /// Image pixels per stage unit, for a window that is larger or smaller than the stage.
    double pixelScale() const { return m_PixelScale; }
    void setPixelScale(double scale);

private:
    Ref<InteractiveObject> trackPointer(Point point);
    void sendMouseEvent(InteractiveObject& target, const char* type, bool bubbles = true, int delta = 0);
    void click(InteractiveObject& target);
    bool sendKeyEvent(const char* type, int keyCode);
    Ref<TextField> editedField() const;

    int m_Width;
    int m_Height;
    double m_FrameRate = 30;
    std::int64_t m_FramesAdvanced = 0;
    double m_PixelScale = 1;
    Image m_Image;
    Point m_Pointer;
    bool m_ButtonDown = false;
    Weak<InteractiveObject> m_Focus;
    Weak<InteractiveObject> m_Hovered;
    Weak<InteractiveObject> m_Pressed;
    Weak<InteractiveObject> m_LastClicked;
    std::int64_t m_LastClickTime = 0;
};

}  // namespace driftkin::display
