/*
 * Builds the settings from environment variables, starting from the struct's defaults so that an
 * unset variable keeps its default.
 */
#include "game/ClientSettings.h"

#include "engine/util/Utils.h"

#include <cstdlib>

namespace driftkin {

namespace {

// Unset and blank variables are treated alike, since a null pointer becomes empty text before the
// trim. A value of spaces therefore also gives the fallback.
std::string readVariable(const char* name, const std::string& fallback = {}) {
    const char* value = std::getenv(name);
    const std::string text = Utils::trimString(value ? value : "");
    return text.empty() ? fallback : text;
}

}  // namespace

ClientSettings ClientSettings::fromEnvironment() {
    ClientSettings settings;
    settings.prodServer = readVariable("DRIFTKIN_SERVER", settings.prodServer);
    settings.qaServer = readVariable("DRIFTKIN_QA_SERVER", settings.qaServer);
    settings.develServer = readVariable("DRIFTKIN_DEVEL_SERVER", settings.develServer);
    for (const std::string& entry : Utils::split(readVariable("DRIFTKIN_CONTENT_HOSTS"), ',')) {
        // Blank entries are dropped: "a, ,b" gives the hosts "a" and "b".
        if (const std::string host = Utils::trimString(entry); !host.empty()) settings.contentHosts.push_back(host);
    }
    // Other text leaves the optional empty, which keeps "no hash" distinct from a hash of 0.
    if (const std::string hash = readVariable("DRIFTKIN_PROJECT_HASH"); Utils::isNumeric(hash)) {
        settings.projectHash = toUint(parseNumber(hash));
    }
    settings.releasePublicKey = readVariable("DRIFTKIN_RELEASE_PUBLIC_KEY");
    settings.developmentPublicKey = readVariable("DRIFTKIN_DEVELOPMENT_PUBLIC_KEY");
    settings.supportEmail = readVariable("DRIFTKIN_SUPPORT_EMAIL", settings.supportEmail);
    settings.storePage = readVariable("DRIFTKIN_STORE_PAGE");
    return settings;
}

}  // namespace driftkin
