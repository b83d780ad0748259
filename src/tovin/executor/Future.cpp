/*
 * Records how the work ended, then announces it: first the signal for that outcome, then
 * completed, and last the callback from the constructor.
 */
#include "tovin/executor/Future.h"

namespace driftkin::tovin {

void Future::onSuccess(const Ref<Object>& result) {
    if (result) m_Result = result;
    m_State = STATE_SUCCEEDED;
    succeeded.dispatch(m_Result);
    dispatchCompletion();
}

void Future::onFailure(const std::string& error) {
    m_Result = nullptr;
    m_Error = error;
    m_State = STATE_FAILED;
    failed.dispatch(error);
    dispatchCompletion();
}

void Future::onCancel() {
    m_State = STATE_CANCELLED;
    cancelled.dispatch();
    // A cancelled future still announces completed, but its callback is dropped.
    m_OnCompleted = nullptr;
    dispatchCompletion();
}

void Future::dispatchCompletion() {
    completed.dispatch(*this);
    if (const auto callback = std::exchange(m_OnCompleted, nullptr)) callback(*this);
}

}  // namespace driftkin::tovin
