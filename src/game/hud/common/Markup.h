#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A bound value that a text widget shows as rich text. Any other value is plain, so a player's words cannot be markup.
struct Markup : Object {
    explicit Markup(std::string markup) : text(std::move(markup)) {}

    /// For putting a name, or other outside text, into markup.
    static std::string escape(const std::string& plain);

    std::string text;
};

}  // namespace driftkin
