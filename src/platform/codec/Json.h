#pragma once

#include <string_view>

#include "platform/codec/DecodeError.h"
#include "platform/core/Core.h"

/// JSON text. Maps keep their key order both ways.
namespace driftkin::json {

/// Throws `DecodeError`.
Value parse(std::string_view text);

/// An object is written through its member table, bytes as a list of numbers, NaN and infinity as null.
/// With an `indent` of 0 the text has no white space.
std::string stringify(const Value& value, int indent = 0);

}  // namespace driftkin::json
