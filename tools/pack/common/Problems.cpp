/*
 * Turns the `SourceError` that ends a step into a kept message. The step runs without the lock
 * held, so it may itself report problems or attempt further steps.
 */
#include "pack/common/Problems.h"

namespace driftkin::pack {

void Problems::attempt(const std::function<void()>& step) {
    try {
        step();
    } catch (const SourceError& error) {
        add(error.what());
    }
}

void Problems::add(const std::string& message) {
    const std::lock_guard guard(m_Lock);
    if (std::ranges::find(m_Messages, message) == m_Messages.end()) m_Messages.push_back(message);
}

std::vector<std::string> Problems::messages() const {
    const std::lock_guard guard(m_Lock);
    return m_Messages;
}

}  // namespace driftkin::pack
