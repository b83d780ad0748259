#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "platform/core/Unicode.h"

#include <regex>
#include <stdexcept>

namespace driftkin {

namespace {

constexpr int kMaxMarkerNumber = 100000;

std::string worldBuilderHashStr;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string drawMarker() {
    return "tmp=" + std::to_string(MathUtils::randInRangeInt(1, kMaxMarkerNumber));
}

std::string withQuery(const std::string& name, const std::string& parameter) {
    return name + (contains(name, "?") ? '&' : '?') + parameter;
}

}  // namespace

std::string Utils::stripPath(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string Utils::addPath(const std::string& name, const std::string& path) {
    if (name.empty() || contains(name, path)) return name;
    return path.ends_with('/') ? path + name : path + '/' + name;
}

std::string Utils::santizeFilename(const std::string& name) {
    std::string result = unicode::toLower(name);
    std::erase(result, ' ');
    return result;
}

bool Utils::hasFilenameHash(const std::string& name) {
    return contains(name, "?tmp=") || contains(name, "&tmp=");
}

std::string Utils::addFilenameHash(const std::string& name) {
    return withQuery(name, drawMarker());
}

std::string Utils::removeFilenameHash(const std::string& name) {
    static const std::regex kMarker("[?&]tmp=[0-9]*");
    return std::regex_replace(name, kMarker, "");
}

std::string Utils::addWorldBuilderHash(const std::string& name) {
    if (worldBuilderHashStr.empty()) worldBuilderHashStr = drawMarker();
    return withQuery(name, worldBuilderHashStr);
}

bool Utils::isAbsoluteUrl(const std::string& url) {
    return url.starts_with("http");
}

bool Utils::isExternalURL(const std::string& url) {
    if (url.starts_with('/') || Globals::fromCdn(url)) return false;

    const std::string& root = Globals::SERVER_ROOT_PATH;
    const bool secureTwin = root.starts_with("http:") && url.starts_with("https:");
    return !(secureTwin ? "http" + url.substr(url.find(':')) : url).starts_with(root);
}

std::string Utils::getSiteFromURL(const std::string& url) {
    static const std::regex kSite(R"(^(\w+://)?[\w+.]+)");
    std::smatch match;
    if (!std::regex_search(url, match, kSite)) throw std::invalid_argument("No site in the address " + url);
    return match.str();
}

}  // namespace driftkin
