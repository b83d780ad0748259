#pragma once

#include <string>

namespace driftkin::server {

/// The text as it stands inside an element or a quoted attribute of the pages that the server makes.
std::string htmlEscaped(const std::string& text);

}  // namespace driftkin::server
