#pragma once

#include <functional>
#include <string>

namespace driftkin {

/// Hands addresses to the user's browser or mail program.
class ExternalAddress {
public:
    using Opener = std::function<bool(const std::string& url)>;

    /// Only well-formed http, https and mailto addresses are.
    static bool isAllowed(const std::string& url);
    /// False when the address is refused or nothing could open it.
    static bool open(const std::string& url);

    /// Takes the place of the desktop's programs; an empty one brings them back.
    static void setOpener(Opener opener);
};

}  // namespace driftkin
