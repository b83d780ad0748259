/*
 * Each alert pairs a ModalPanel with a callback and stands in a list of those showing. That list
 * holds a reference, so an alert stays alive even if the caller drops the one it got. Clicks, keys
 * and calls from code meet in press() and cancel(), which lead to answer(): it posts the callback
 * and takes the alert away.
 */
#include "platform/services/NativeAlert.h"

#include "platform/core/RunLoop.h"
#include "platform/services/ModalPanel.h"

namespace driftkin {
namespace {

/// From back to front. Never destroyed, since an alert may still be showing when the program exits.
std::vector<Ref<NativeAlert>>& showingAlerts() {
    static auto* alerts = new std::vector<Ref<NativeAlert>>;
    return *alerts;
}

NativeAlertTexts& currentTexts() {
    static NativeAlertTexts texts;
    return texts;
}

}  // namespace

Ref<NativeAlert> NativeAlert::show(AlertOptions options, Answer onAnswer) {
    return make<NativeAlert>(std::move(options), std::move(onAnswer));
}

Ref<NativeAlert> NativeAlert::showMessage(const std::string& message, Callback<void()> onClosed) {
    // The button index is ignored, so a press and a cancellation both run `onClosed`.
    return show({.message = message}, [onClosed = std::move(onClosed)](int) {
        if (onClosed) onClosed();
    });
}

Ref<NativeAlert> NativeAlert::current() {
    return showingAlerts().empty() ? nullptr : showingAlerts().back();
}

void NativeAlert::setTexts(NativeAlertTexts texts) {
    currentTexts() = std::move(texts);
}

const NativeAlertTexts& NativeAlert::texts() {
    return currentTexts();
}

NativeAlert::NativeAlert(AlertOptions options, Answer onAnswer)
    : m_Options(std::move(options)), m_OnAnswer(std::move(onAnswer)) {
    // The list is never empty from here on, so button 0 exists. Later changes of the texts do not
    // reach this alert.
    if (m_Options.buttons.empty()) m_Options.buttons = {texts().ok};
}

void NativeAlert::start() {
    m_Panel = make<ModalPanel>();
    m_Panel->setContent({.title = m_Options.title, .message = m_Options.message, .buttons = m_Options.buttons});
    m_Panel->pressed.add(this, &NativeAlert::press);
    m_Panel->escaped.add(this, &NativeAlert::cancel);
    showingAlerts().emplace_back(this);
}

void NativeAlert::press(int button) {
    // Thrown before anything is answered, so the alert stays up.
    if (button < 0 || button >= std::ssize(m_Options.buttons)) throw std::out_of_range("The alert has no such button");
    answer(button);
}

void NativeAlert::cancel() {
    if (m_Options.cancelable) answer(kCancelled);
}

void NativeAlert::dispose() {
    if (m_Panel) m_Panel->removeFromParent();
    m_Panel.reset();
    m_OnAnswer = nullptr;
    // Comes last, because the list may hold the last reference to this alert.
    std::erase(showingAlerts(), this);
}

void NativeAlert::answer(int result) {
    // The posted call has its own copy of the callback, since dispose() clears the member. That
    // clearing also means a second press or cancel posts nothing.
    if (m_OnAnswer) RunLoop::post([onAnswer = m_OnAnswer, result] { onAnswer(result); });
    dispose();
}

}  // namespace driftkin
