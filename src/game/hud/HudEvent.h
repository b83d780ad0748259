#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// An announcement of the HUD, with a free payload that is usually a small map.
struct HudEvent : Event {
    explicit HudEvent(const std::string& type, Value data = {}, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles, cancelable), m_Data(std::move(data)) {}

    Value m_Data;
};

}  // namespace driftkin
