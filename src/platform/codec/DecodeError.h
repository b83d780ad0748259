#pragma once

#include <stdexcept>

namespace driftkin {

/// Input that is truncated, oversized, nested too deeply or inconsistent; the message says which.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace driftkin
