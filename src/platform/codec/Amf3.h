#pragma once

#include <span>

#include "platform/codec/DecodeError.h"
#include "platform/core/Core.h"

/// The Action Message Format, version 3. Values without objects in them may be read and written on any thread.
namespace driftkin::amf3 {

struct DecodeOptions {
    /// Leaves a typed object as a map that carries its alias, and makes no `Object`. An alias that nobody has
    /// registered is always read this way.
    bool typedAsMaps = false;
};

/// Maps keep their key order, whole numbers of 29 bits become integers, and repeated strings, traits and objects become
/// references, so equal values give equal bytes. An object is written through its member table, under its alias.
/// Throws `ValueError` for a value nested deeper than the reader accepts.
Bytes encode(const Value& value);

/// Reads the value at the start of the bytes and ignores what follows. Throws `DecodeError`.
/// Undefined reads as null, a vector as a list, a dictionary as a map, a date as its milliseconds and XML as its text.
Value decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});

}  // namespace driftkin::amf3
