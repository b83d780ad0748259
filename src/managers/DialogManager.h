#pragma once

#include "game/hud/dialog/DialogCodes.h"

namespace driftkin {

namespace display {
class DisplayObject;
}

class Dialog;

/// Keeps the open dialogs in order of arrival, and shows, stacks or holds back each as its flags ask.
class DialogManager {
public:
    // Sent on `dispatcher()`.
    static constexpr char kEventTypeDialogSetActive[] = "kEventTypeDialogSetActive";
    static constexpr char kEventTypeDialogRemoveActive[] = "kEventTypeDialogRemoveActive";
    static constexpr char kEventTypeAllDialogClose[] = "kEventTypeAllDialogClose";
    // Sent on the dialog concerned.
    static constexpr char kEventTypeDialogGainedActive[] = "kEventTypeDialogGainedActive";
    static constexpr char kEventTypeDialogLostActive[] = "kEventTypeDialogLostActive";

    DialogManager() = delete;

    /// Queues the dialog unless it is queued already, and shows it if it may be shown.
    static void pushDialog(Dialog& dialog);
    /// Like `pushDialog`, for a new dialog. It too joins the end of the queue.
    static void unshiftDialog(Dialog& dialog);
    /// Tries again to show the queued dialogs: all of them, or with `kDialogFlagHomeworldOnly` those that have it.
    static void flushDialogs(std::uint32_t flags = 0);
    /// Takes the dialogs with `kDialogFlagHomeworldOnly` off the screen as a battle begins; they stay queued, and
    /// `flushDialogs` shows them again on the return to the homeworld.
    static void holdHomeworldDialogs();

    /// Also closes the dialogs that closing ones open, but gives up on one that keeps coming back.
    static void closeAll();
    static void closeActive();
    static void onAndroidBackButton();

    // For callers that hold a dialog without knowing its class. A null dialog is ignored.
    static void closeDialog(const Ref<Dialog>& dialog);
    /// Calls back once, when the dialog closes.
    static void whenClosed(const Ref<Dialog>& dialog, Callback<void()> callback);

    /// Homeworld-only dialogs do not count outside the play mode.
    static bool hasDialog();
    static Ref<Dialog> getActive();
    static bool isActive(const Dialog& dialog);
    /// On screen, but not on top.
    static bool dialogIsCovered(const Dialog& dialog);
    /// In order of arrival. Copy it before a loop that may open or close a dialog.
    static const std::vector<Ref<Dialog>>& queuedDialogs();
    static Ref<Dialog> getDialogByDisplayObject(const display::DisplayObject& displayObject);
    /// The first queued dialog that has any of the bits.
    static Ref<Dialog> getDialogByFlag(std::uint32_t bits);
    /// The first queued dialog of that class or of a subclass.
    template <class T>
    static Ref<T> getDialogByType() {
        for (const auto& dialog : queuedDialogs()) {
            if (auto match = refCast<T>(dialog)) return match;
        }
        return nullptr;
    }

    static EventDispatcher& dispatcher();
    template <class... Listener>
    static void addEventListener(const std::string& type, Listener... listener) {
        dispatcher().addEventListener(type, listener...);
    }
    template <class... Listener>
    static void removeEventListener(const std::string& type, Listener... listener) {
        dispatcher().removeEventListener(type, listener...);
    }
};

}  // namespace driftkin
