#pragma once

#include "platform/codec/Image.h"
#include "platform/core/Core.h"
#include "platform/scene/Events.h"

namespace driftkin {

namespace display {
class Stage;
}
namespace scene {
class Scene;
struct Composition;
}  // namespace scene
class Overlay;

/// What the program can learn about itself and the machine.
struct Capabilities {
    std::string applicationId;
    std::string versionNumber;
    std::string manufacturer = "Desktop Linux";
    std::string os = "Linux";
    /// The runtime's version, which starts with three letters for the system.
    std::string version = "LNX 1,0,0,0";
    /// Two letters.
    std::string language = systemLanguage();
    double screenDpi = 96;

    /// From the locale's environment variables; "en" when they name none.
    static std::string systemLanguage();
};

struct ApplicationOptions {
    int width = 1024;
    int height = 768;
    Capabilities capabilities;
};

enum class IdleMode { kNormal, kKeepAwake };

/// The running program: both display trees, the frame, the life cycle and the way in for input. It needs no window;
/// `Window` shows it and feeds it, and a test can do the same by hand.
class Application : public EventDispatcher {
public:
    /// Besides `Event::ACTIVATE` and `Event::DEACTIVATE`.
    static constexpr char kEventSuspend[] = "suspend";
    static constexpr char kEventExiting[] = "exiting";

    /// Makes the current application, in place of any earlier one.
    static Application& create(const ApplicationOptions& options = {});
    /// Creates one with the default options if there is none.
    static Application& current();

    explicit Application(const ApplicationOptions& options);
    ~Application() override;

    const Capabilities& capabilities() const { return m_Options.capabilities; }
    /// The size of all three stages, fixed for the life of the application.
    int width() const { return m_Options.width; }
    int height() const { return m_Options.height; }

    // What is shown, from back to front

    scene::Scene& scene() const { return *m_Scene; }
    /// The classic display list. Its frame event is the application's.
    display::Stage& nativeStage() const { return *m_NativeStage; }
    /// For alerts. While it has children it takes all new input, and the game's listeners see none of it.
    display::Stage& modalStage() const { return *m_ModalStage; }

    // Frames

    /// The same as the classic stage's.
    double frameRate() const;
    void setFrameRate(double framesPerSecond);
    /// Turns the run loop, then gives the scene and the classic display list their frame. Draws nothing.
    void runFrame();
    /// Between frames, once the picture is shown: now and then hands back to the system what the game has freed, which
    /// can take a millisecond or two, too long to hold up a frame.
    void afterFrame();
    /// Asks for the next frame at once, without waiting for its time and without showing the picture of this one,
    /// for work that goes on from frame to frame and has nothing to show meanwhile. It holds for one frame.
    void hurryNextFrame() { m_Hurried = true; }
    /// Whether the frame that just ran asked to be followed at once; clears the wish.
    bool takeHurry() { return std::exchange(m_Hurried, false); }
    /// Everything as it would be shown now. Without a window this makes an offscreen GL context.
    Image screenshot();

    // Life cycle

    bool isActive() const { return m_Active; }
    /// Each sends its event if the state changes. Suspending deactivates first.
    void activate();
    void deactivate();
    void suspend();
    /// The user's wish to leave: deactivates, so that the game saves, sends "exiting" and exits with code 0.
    void requestExit();
    /// Ends the main loop after this frame. The first code holds.
    void exit(int code = 0);
    std::optional<int> exitCode() const { return m_ExitCode; }

    IdleMode systemIdleMode() const { return m_IdleMode; }
    void setSystemIdleMode(IdleMode mode) { m_IdleMode = mode; }
    /// While set, an exit is put off for a few seconds at most, so that uploads can finish.
    bool executeInBackground() const { return m_ExecuteInBackground; }
    void setExecuteInBackground(bool execute) { m_ExecuteInBackground = execute; }

    /// Whether the picture fills the screen; the window follows it between frames.
    bool fullScreen() const { return m_FullScreen; }
    void setFullScreen(bool fullScreen) { m_FullScreen = fullScreen; }

    /// One of "auto", "arrow", "button", "hand" and "ibeam".
    const std::string& cursor() const { return m_Cursor; }
    void setCursor(const std::string& name) { m_Cursor = name; }

    // Input, in stage coordinates. Pointer input reaches the classic stage and then, as touch 0, the scene.

    void pointerMove(Point position);
    void pointerDown(Point position);
    void pointerUp(Point position);
    /// One finger is the pointer. A second one ends that press without a click, and the two then pinch.
    void touch(std::int64_t finger, scene::TouchPhase phase, Point position);
    /// Positive is away from the user.
    void wheel(Point position, int delta);
    /// `scale` is the change since the last step of the gesture.
    void pinch(Point center, double scale);
    /// Keys go to the classic stage, the scene's stage and then the application's own listeners, as a
    /// `scene::KeyboardEvent`. The last get Escape as the back key, unless its default action was prevented before.
    void keyDown(const scene::Key& key);
    void keyUp(const scene::Key& key);
    void typeText(const std::string& text);

    // For the window

    /// Draws into the current GL window of that size in pixels, letterboxed. Unless forced, a picture that is the same
    /// as the last one is not drawn, and the answer is false.
    bool present(int windowWidth, int windowHeight, bool force);
    /// Where the picture lies in a window of that size.
    Rect viewport(int windowWidth, int windowHeight) const;
    /// True while a text field has the focus.
    bool wantsText() const;

private:
    struct Finger {
        std::int64_t id;
        Point position;
    };

    void updatePicture(double pixelScale);
    scene::Composition composition() const;
    bool isModal() const;
    display::Stage& inputStage() const;
    void announce(const char* type);
    void sendKey(const std::string& type, const scene::Key& key);
    void endPress(bool mayClick);
    void moveFinger(Finger& finger, Point position);

    ApplicationOptions m_Options;
    Ref<scene::Scene> m_Scene;
    Ref<display::Stage> m_NativeStage;
    Ref<display::Stage> m_ModalStage;
    std::unique_ptr<Overlay> m_NativeOverlay;
    /// Exists only while there is an alert.
    std::unique_ptr<Overlay> m_ModalOverlay;
    bool m_PictureChanged = true;

    bool m_Active = true;
    bool m_Suspended = false;
    std::optional<int> m_ExitCode;
    IdleMode m_IdleMode = IdleMode::kNormal;
    bool m_ExecuteInBackground = false;
    bool m_Hurried = false;
    bool m_FullScreen = false;
    std::string m_Cursor = "auto";

    Point m_Pointer;
    /// The stage that took the press under way.
    Ref<display::Stage> m_PressedStage;
    std::vector<Finger> m_Fingers;
    bool m_Pinching = false;
};

}  // namespace driftkin
