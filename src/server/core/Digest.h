#pragma once

#include "platform/core/Core.h"

namespace driftkin::server {

/// SHA-256. The database holds this in place of a random secret, so that a copy of it opens no account.
Bytes digestOf(std::string_view text);
Bytes digestOf(const Bytes& bytes);

}  // namespace driftkin::server
