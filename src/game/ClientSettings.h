#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace driftkin {

/// What an installation decides: where its servers are, and the values it has agreed with them.
struct ClientSettings {
    static constexpr char kLocalServer[] = "http://127.0.0.1:8470/";

    std::string prodServer = kLocalServer;
    std::string qaServer = kLocalServer;
    std::string develServer = kLocalServer;
    /// With none, the production server serves the content too.
    std::vector<std::string> contentHosts{};
    /// With none, the CRC of the project code.
    std::optional<std::uint32_t> projectHash{};
    std::string releasePublicKey{};
    std::string developmentPublicKey{};
    /// Where a newer version is to be had (DRIFTKIN_STORE_PAGE). With none, the production server's front page.
    std::string storePage{};
    /// The mail address of this installation's support, which the game's mails to support go to and which a suspended
    /// player is told to write to. With none, the game server's help page stands in its place.
    std::string supportEmail{};

    /// Reads DRIFTKIN_SERVER, DRIFTKIN_QA_SERVER, DRIFTKIN_DEVEL_SERVER, DRIFTKIN_CONTENT_HOSTS (separated by commas),
    /// DRIFTKIN_PROJECT_HASH, DRIFTKIN_RELEASE_PUBLIC_KEY, DRIFTKIN_DEVELOPMENT_PUBLIC_KEY and DRIFTKIN_SUPPORT_EMAIL.
    static ClientSettings fromEnvironment();
};

}  // namespace driftkin
