#include "platform/desktop/ExternalAddress.h"

#include <SDL.h>

#include <cstdlib>
#if defined(__linux__) || defined(__FreeBSD__)
#include <unistd.h>
#endif

#include "platform/core/Core.h"
#include "platform/core/Log.h"
#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

constexpr std::string_view kAllowedStarts[] = {"http://", "https://", "mailto:"};

ExternalAddress::Opener s_Opener;

/// Whether the desktop has the program that hands an address to the user's browser or mail program. Elsewhere the
/// system itself does it.
bool desktopHasOpener() {
#if defined(__linux__) || defined(__FreeBSD__)
    // The hand-over runs in a process of its own, whose failure never comes back: a missing program must be found
    // beforehand, or the address would be taken as opened.
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view folders(path);
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) continue;
        const std::string program = std::string(folder) + "/xdg-open";
        if (::access(program.c_str(), X_OK) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

bool openOnDesktop(const std::string& url) {
    // A run that nobody watches must not start a browser.
    const char* display = SDL_GetCurrentVideoDriver();
    if (!display || std::string_view(display) == "offscreen") return false;
    if (!desktopHasOpener()) {
        Log::line("Cannot open an address: this desktop has no program to open it with");
        return false;
    }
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
