#include "platform/desktop/ExternalAddress.h"

#include <SDL.h>

#include "platform/core/Core.h"
#include "platform/core/Log.h"
#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

constexpr std::string_view kAllowedStarts[] = {"http://", "https://", "mailto:"};

ExternalAddress::Opener s_Opener;

bool openOnDesktop(const std::string& url) {
    // A run that nobody watches must not start a browser.
    const char* display = SDL_GetCurrentVideoDriver();
    if (!display || std::string_view(display) == "offscreen") return false;
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::line(fmt::format("Cannot open an address: {}", SDL_GetError()));
    return false;
}

}  // namespace

bool ExternalAddress::isAllowed(const std::string& url) {
    if (std::ranges::any_of(url, [](unsigned char c) { return c <= ' ' || c == '\x7F'; })) return false;
    const std::string lowered = unicode::toLower(url);
    return std::ranges::any_of(kAllowedStarts, [&](std::string_view start) {
        return lowered.starts_with(start) && lowered.size() > start.size();
    });
}

bool ExternalAddress::open(const std::string& url) {
    if (!isAllowed(url)) {
        Log::line("Refused to open an address that is no web or mail address");
        return false;
    }
    return s_Opener ? s_Opener(url) : openOnDesktop(url);
}

void ExternalAddress::setOpener(Opener opener) {
    s_Opener = std::move(opener);
}

}  // namespace driftkin
