#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class ModalPanel;

/// The words an alert uses of its own, in the player's language once the texts are loaded.
struct NativeAlertTexts {
    std::string ok = "OK";
};

struct AlertOptions {
    std::string title;
    std::string message;
    /// The first is the one that Enter presses. None gives the one button "OK" of the current texts.
    std::vector<std::string> buttons;
    /// Whether Escape closes the alert.
    bool cancelable = true;
};

/// A message above everything else in the window. It needs nothing of the game, so it works while that is stopped.
class NativeAlert : public Object {
public:
    static constexpr int kCancelled = -1;

    /// Gets the index of the button pressed, or `kCancelled`, between frames and after the alert has gone.
    using Answer = Callback<void(int)>;

    /// The alert stays, above any earlier one, until it is answered or disposed of.
    static Ref<NativeAlert> show(AlertOptions options, Answer onAnswer = {});
    /// A message with one button; `onClosed` runs however it is dismissed.
    static Ref<NativeAlert> showMessage(const std::string& message, Callback<void()> onClosed = {});
    /// The alert in front, or null.
    static Ref<NativeAlert> current();

    static void setTexts(NativeAlertTexts texts);
    static const NativeAlertTexts& texts();

    NativeAlert(AlertOptions options, Answer onAnswer);
    void start() override;

    const AlertOptions& options() const { return m_Options; }
    bool isShowing() const { return m_Panel != nullptr; }

    /// What the user's click and Escape do.
    void press(int button);
    void cancel();
    /// Takes the alert away unanswered.
    void dispose();

private:
    void answer(int result);

    AlertOptions m_Options;
    Answer m_OnAnswer;
    Ref<ModalPanel> m_Panel;
};

}  // namespace driftkin
