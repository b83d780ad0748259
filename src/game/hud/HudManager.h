#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace display

class HudElement;

/// Turns symbols into widgets, redraws them once a frame, and covers the screen while it changes or waits.
class HudManager {
public:
    HudManager() = delete;

    static void init();

    // The redraw queue

    static void addToUpdateList(HudElement& element);
    /// Redraws each queued widget once, ancestors first.
    static void update();

    // Conversion

    /// Makes widgets of the container's contents and attaches them to `parent`, without initialising them.
    static void searchChildren(const Ref<display::DisplayObjectContainer>& display, const Ref<HudElement>& parent);
    /// Makes widgets of something that was added after the parent was built.
    static void checkDisplay(const Ref<display::DisplayObject>& display, const Ref<HudElement>& parent,
                             bool init = true);

    // The transition curtain

    /// Sent on the native stage when the curtain has lifted.
    static constexpr char kFinishHudTransition[] = "FinishHudTransition";
    /// The key that releases itself as soon as the curtain is down.
    static constexpr char kCurtainKeyCurtainsDown[] = "__curtainsDown__";
    /// Frames of each fade.
    static constexpr int kCurtainSpeed = 4;
    /// Frames for which the curtain stays down at least.
    static constexpr int kCurtainPlacesSpeed = 1;

    /// Fades to black, calls the function, and fades back once every key has been released.
    static void onTransitionHudElements(Callback<void()> initFunction,
                                        const std::string& unlockKey = kCurtainKeyCurtainsDown);
    static void unlockTransitionHudElements(const std::string& unlockKey);
    /// Ends the transition at once.
    static void cleanupCurtainCall();

    // Courtesy loading: a dialog blocks the screen while any named wait is pending.

    /// Without `refCountThisLoadingId`, one `doneLoading` ends the wait however often it was started.
    static void startLoading(const std::string& loadingId, bool refCountThisLoadingId = true);
    /// After the last wait, the dialog closes on the next frame.
    static void doneLoading(const std::string& loadingId);
    static void doneLoadingHard();
    /// Forgets every wait and closes the dialog at once.
    static void resetLoading();
    /// The names of the waits that keep the dialog up, for reports.
    static std::vector<std::string> pendingLoadings();
};

}  // namespace driftkin
