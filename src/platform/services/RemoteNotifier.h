#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Registration for push notifications. It gives this installation a lasting token, to which nothing can be pushed.
class RemoteNotifier : public Object {
public:
    /// Comes between frames.
    Signal<const std::string&> tokenReceived;

    void subscribe(const std::vector<std::string>& styles);
    const std::vector<std::string>& styles() const { return m_Styles; }

private:
    std::vector<std::string> m_Styles;
};

}  // namespace driftkin
