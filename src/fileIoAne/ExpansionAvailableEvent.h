#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Announces that the expansion file has been set up.
class ExpansionAvailableEvent : public Event {
public:
    static constexpr char COMPLETE[] = "expansionAvailableEvent";

    explicit ExpansionAvailableEvent(bool bubbles = false, bool cancelable = false)
        : Event(COMPLETE, bubbles, cancelable) {}

    ExpansionAvailableEvent clone() const;
    std::string toString() const;
};

}  // namespace driftkin
