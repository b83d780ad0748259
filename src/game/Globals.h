#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class DisplayObjectContainer;
class Stage;
}  // namespace display

namespace scene {
class Stage;
}

class FileIoAne;
struct ClientSettings;

/// What the whole client shares: the build, the stages and their scale, the server addresses and the account.
class Globals {
public:
    static constexpr int kFrameRate = 30;
    static constexpr double kMillisecondsPerFrame = 33.3;
    static constexpr int s_UIStageWidth = 1024;
    static constexpr int s_UIStageHeight = 768;

    enum DeviceType : int { kDeviceTypePc = 0, kDeviceTypeiOS = 1, kDeviceTypeAndroid = 2 };
    enum Environment : int { kEnvironmentDevel = 0, kEnvironmentProd = 1, kEnvironmentQa = 2 };
    enum Profile : int { kProfileInternal = 0, kProfilePlaytest = 1, kProfileStore = 2 };

    static constexpr char kEnvironmentDevelString[] = "devel";
    static constexpr char kEnvironmentProdString[] = "prod";
    static constexpr char kEnvironmentQaString[] = "qa";

    static constexpr char kApplicationIdInternal[] = "com.vivevurizarav.internal.k7.qel";
    static constexpr char kApplicationIdPlaytest[] = "com.vivevurizarav.k7.qelPlaytest";
    static constexpr char kApplicationIdStore[] = "com.vivevurizarav.release.k7.qel";

    // ---- Build and device ----

    /// Also applies the settings of the process environment, unless `applySettings` came first.
    static void init();

    static Environment parseEnvironment(const std::string& text);
    static std::string environmentToString(int environment);
    static Profile profileForApplicationId(const std::string& applicationId);
    /// The device text for logins and telemetry.
    static std::string deviceText(const std::string& manufacturer, const std::string& operatingSystem);
    /// The store's public key for this build's profile.
    static std::string getPublicKey();

    static inline DeviceType s_DeviceType = kDeviceTypePc;
    static inline Environment s_Environment = kEnvironmentDevel;
    static inline Profile s_ProfileId = kProfileInternal;
    static inline std::string s_BuildIdentifier;
    static inline std::string s_Manufacturer;
    static inline bool s_FirstTimePlayer = false;
    static inline bool s_NewAppVersion = false;
    static Ref<FileIoAne> s_FileIoAne;

    // ---- Stages ----

    /// Derives both scales from the native stage's size.
    static void setGlobalStageScale();

    static Ref<display::Stage> nativeStage;
    static Ref<display::DisplayObjectContainer> nativeOverlay;
    static Ref<scene::Stage> stage;
    static inline int initStageWidth = 0;
    static inline int initStageHeight = 0;
    static inline Point m_ScreenCenter{};
    static inline double s_GlobalScale = 1;
    static inline double s_PlayfieldScale = 1;

    // ---- Addresses (every base address ends in "/") ----

    static constexpr char kServerBranch[] = "1427496999006";

    static void applySettings(const ClientSettings& settings);
    /// Only a build hosted in a web page has cross-domain policies to load, so this does nothing.
    static void setPaths(const std::string& ignored = {});
    /// The base address that serves a relative path. Throws when the path holds "http".
    static std::string getCdn(const std::string& path);
    /// The full address of a file under "assets/". Throws when the path holds "http".
    static std::string getAssetUrl(const std::string& path);
    static std::string getStorePageUrl();
    static bool fromCdn(const std::string& address);

    static inline std::vector<std::string> SERVER_DEV_CDNS;
    static inline std::string SERVER_ROOT_PATH;
    static inline const std::string& SERVER_ROOT_DEV_PATH = SERVER_ROOT_PATH;
    static inline const std::string& SERVER_PATH = SERVER_ROOT_PATH;
    static inline const std::string& TRANSACTIONS_URL = SERVER_ROOT_PATH;

    // ---- Account and session ----

    static void setUuid(const std::string& uuid);
    static const std::string& getUuid();
    static std::uint32_t getUuidCrc();
    static void setSessionKey(const std::string& key);
    static const std::string& getSessionKey();

    static inline std::int64_t playerID = -1;
    static inline std::string playerName;
    static inline std::string phpSessID;
    static inline int m_AbTestId = 0;
    static inline int m_AbTestGroupId = 0;
    static inline double timeSinceInstall = 0;
    /// In seconds of server time.
    static inline double m_LastActiveTime = 0;
    static inline std::uint32_t s_GooglePlayPlayerIdHashCrc = 0;
    static inline std::string s_GooglePlayPlayerIdHashMd5;
    static inline std::uint32_t s_GameCenterPlayerIdHashCrc = 0;
    static inline std::string s_GameCenterPlayerIdHashMd5;
    static inline std::string m_FacebookId;
    /// A developer is looking at someone else's account, whose save must not be written.
    static inline bool s_IsSpoofing = false;
    /// When set, the currency code for price texts in place of the store's.
    static inline std::string s_PriceLocal;
};

}  // namespace driftkin
