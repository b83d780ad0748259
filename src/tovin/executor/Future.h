#pragma once

#include "platform/core/Core.h"

namespace driftkin::tovin {

/// The outcome of work that ends later. A listener added after the completion is never called.
class Future : public Object {
public:
    enum State : int { STATE_DEFAULT = 0, STATE_FAILED = 1, STATE_SUCCEEDED = 2, STATE_CANCELLED = 3 };

    /// The callback runs once, after the first success or failure has been announced.
    explicit Future(Callback<void(Future&)> onCompleted = {}) : m_OnCompleted(std::move(onCompleted)) {}

    bool isSuccessful() const { return m_State == STATE_SUCCEEDED; }
    bool isFailure() const { return m_State == STATE_FAILED; }
    bool isCancelled() const { return m_State == STATE_CANCELLED; }
    bool isComplete() const { return m_State != STATE_DEFAULT; }
    /// Null unless a success brought one.
    const Ref<Object>& result() const { return m_Result; }
    const std::string& error() const { return m_Error; }

    Signal<const Ref<Object>&> succeeded;
    Signal<const std::string&> failed;
    Signal<> cancelled;
    Signal<Future&> completed;

protected:
    void onSuccess(const Ref<Object>& result);
    void onFailure(const std::string& error);
    void onCancel();

private:
    friend class Executor;

    void dispatchCompletion();

    State m_State = STATE_DEFAULT;
    Ref<Object> m_Result;
    std::string m_Error;
    Callback<void(Future&)> m_OnCompleted;
};

}  // namespace driftkin::tovin
