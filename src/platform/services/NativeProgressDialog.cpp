/*
 * Title, message and progress are held here, and each change passes all three to the panel, so the
 * setters also work before `show` and after `dispose`.
 */
#include "platform/services/NativeProgressDialog.h"

#include "platform/services/ModalPanel.h"

namespace driftkin {

NativeProgressDialog::~NativeProgressDialog() {
    dispose();
}

void NativeProgressDialog::setTitle(const std::string& title) {
    m_Title = title;
    refresh();
}

void NativeProgressDialog::setMessage(const std::string& message) {
    m_Message = message;
    refresh();
}

void NativeProgressDialog::setProgress(double progress) {
    // NaN is tested first because it compares false with everything and has no place in a range.
    // With a maximum of 100, 130 becomes 100.
    m_Progress = std::isnan(progress) ? 0 : clampTo(progress, 0, m_Maximum);
    refresh();
}

void NativeProgressDialog::show() {
    if (!m_Panel) m_Panel = make<ModalPanel>();
    refresh();
}

void NativeProgressDialog::dispose() {
    if (m_Panel) m_Panel->removeFromParent();
    m_Panel.reset();
}

void NativeProgressDialog::refresh() {
    if (!m_Panel) return;
    // The panel gets a fraction, so 25 of 100 is passed as 0.25.
    m_Panel->setContent(
        {.title = m_Title, .message = m_Message, .progress = m_Maximum > 0 ? m_Progress / m_Maximum : 0});
}

}  // namespace driftkin
