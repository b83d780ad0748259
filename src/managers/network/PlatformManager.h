#pragma once

#include "managers/network/UuidPlayerIdPair.h"
#include "platform/core/Core.h"
#include "wire/Protocol.h"

namespace driftkin {

/// Identifies the device to the game server: keeps its ids, logs in and resumes the session.
class PlatformManager {
public:
    static constexpr char kUserGuidPath[] = "userGuid";
    static constexpr char kUserGuidVersion[] = "3";
    static constexpr char kPreviousPlayInfo[] = "previousPlayInfo";
    static constexpr const char* kPlayerGetInfoUrl = protocol::kPlayerInfoPath;
    static constexpr char kLostConnectionInfoTag[] = "lost_connection_info";
    static constexpr int kTimeoutMilliseconds = 12000;

    /// The device's ids, of every environment, in the order of the file.
    static inline std::vector<UuidPlayerIdPair> s_Uuids;

    /// Whether the latest resume asked for the player's data to be loaded again.
    static inline bool s_ReloadRequired = false;

    /// Loads the device's ids and starts the log-in.
    static void init();
    /// Whether the log-in has completed.
    static bool inited();

    // The device's files

    /// Whether the id file or the version file is still to be written, so that start-up must first make sure there is
    /// room.
    static bool needToCreateFiles();
    /// Records this start's build identifier and returns that of the previous start, if there was one.
    static std::optional<std::string> initAppVersion();

    static void deleteUuid(const std::string& uuid);
    /// Adds a device id and registers it with the server.
    static void createNewPlayerUuid(Callback<void()> onComplete = nullptr);

    // The session

    /// Sends a log-in request.
    static void setPlatformUuid();
    /// Closes every log-in request that is still open.
    static void cancelSetPlatformUuid();

    /// Asks for a new session key. Throws before the log-in has completed.
    static void resumeSessionStart(Callback<void()> onComplete, Callback<void()> onError);

private:
    static void loadUuids();
    /// Appends a new id of the current environment, and gives it.
    static std::string addUuid();
    static void createGuidFile();
};

}  // namespace driftkin
