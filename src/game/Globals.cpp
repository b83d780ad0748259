/*
 * Holds the client's shared state and works out what derives from it: server and content
 * addresses, the two stage scales, the build's profile and the checksum of the account id. The
 * addresses and public keys rest on one set of settings, which `applySettings` stores and turns
 * into ready strings. Functions here that need the settings go through `settings()`, so they also
 * work before `init`; code that reads the address fields directly finds them empty until settings
 * are applied. The scales need `nativeStage` to be set first.
 */
#include "game/Globals.h"

#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "fileIoAne/FileIoAne.h"
#include "game/ClientSettings.h"
#include "generated/BranchInfo.h"
#include "generated/BuildInfo.h"
#include "generated/ProjectInfo.h"
#include "platform/core/Log.h"
#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "wire/Crc.h"

#include <stdexcept>

namespace driftkin {

namespace {

constexpr double kMaxPlayfieldScale = 1.75;
constexpr char kAssetFolder[] = "assets/";
constexpr char kRelativeUrlRequired[] = "Error - pass relative URL here";

std::optional<ClientSettings> s_Settings;
std::string s_Uuid;
std::uint32_t s_UuidCrc = 0;
std::string s_SessionKey;

std::string withTrailingSlash(const std::string& address) {
    return address.ends_with('/') ? address : address + '/';
}

// Reads the process environment only when nothing has been applied yet. `applySettings` fills
// `s_Settings`, so there is a value to return afterwards.
const ClientSettings& settings() {
    if (!s_Settings) Globals::applySettings(ClientSettings::fromEnvironment());
    return *s_Settings;
}

}  // namespace

Ref<FileIoAne> Globals::s_FileIoAne;
Ref<display::Stage> Globals::nativeStage;
Ref<display::DisplayObjectContainer> Globals::nativeOverlay;
Ref<scene::Stage> Globals::stage;

void Globals::init() {
    settings();
    const Capabilities& capabilities = Application::current().capabilities();
    s_FileIoAne = make<FileIoAne>();
    s_Environment = kEnvironmentProd;
    s_BuildIdentifier = Utils::getApplicationVersionString();
    s_FirstTimePlayer = false;
    s_NewAppVersion = false;
    s_Manufacturer = deviceText(capabilities.manufacturer, capabilities.os);
    s_ProfileId = profileForApplicationId(capabilities.applicationId);
    Log::line(BuildInfo::lastChangelistLine);
    Log::line(std::string("Branch ") + BranchInfo::BRANCH);
}

// The match is exact, so "Prod" gives the development environment, as does any unknown text.
Globals::Environment Globals::parseEnvironment(const std::string& text) {
    if (text == kEnvironmentProdString) return kEnvironmentProd;
    if (text == kEnvironmentQaString) return kEnvironmentQa;
    return kEnvironmentDevel;
}

std::string Globals::environmentToString(int environment) {
    if (environment == kEnvironmentProd) return kEnvironmentProdString;
    if (environment == kEnvironmentQa) return kEnvironmentQaString;
    return kEnvironmentDevelString;
}

// An unknown id counts as internal, and `getPublicKey` then hands out the development key.
Globals::Profile Globals::profileForApplicationId(const std::string& applicationId) {
    if (applicationId == kApplicationIdStore) return kProfileStore;
    if (applicationId == kApplicationIdPlaytest) return kProfilePlaytest;
    return kProfileInternal;
}

std::string Globals::deviceText(const std::string& manufacturer, const std::string& operatingSystem) {
    if (manufacturer.find("iOS") == std::string::npos) return manufacturer;

    // There the system text reads: name, "OS", version, model.
    constexpr std::size_t kModelWord = 3;
    const std::vector<std::string> words = Utils::split(operatingSystem, ' ');
    // "iPhone OS 9.1 iPhone8,1" splits into four words and gives "iPhone8,1"; a shorter text gives
    // its first word.
    return words.size() > kModelWord ? words[kModelWord] : words.front();
}

std::string Globals::getPublicKey() {
    return s_ProfileId == kProfileStore ? settings().releasePublicKey : settings().developmentPublicKey;
}

void Globals::setGlobalStageScale() {
    // The smaller ratio wins, so that the whole 1024 by 768 layout fits. A stage of 2560 by 1600
    // gives min(2.5, 2.083) = 2.083, and the playfield stops at 1.75.
    s_GlobalScale = MathUtils::minf(static_cast<double>(nativeStage->stageWidth()) / s_UIStageWidth,
                                    static_cast<double>(nativeStage->stageHeight()) / s_UIStageHeight);
    s_PlayfieldScale = MathUtils::minf(s_GlobalScale, kMaxPlayfieldScale);
}

std::string Globals::getStorePageUrl() {
    return settings().storePage.empty() ? settings().prodServer : settings().storePage;
}

void Globals::applySettings(const ClientSettings& newSettings) {
    s_Settings = newSettings;
    const std::string server = withTrailingSlash(newSettings.prodServer);
    // `SERVER_PATH`, `SERVER_ROOT_DEV_PATH` and `TRANSACTIONS_URL` are references to this string,
    // so they change with it.
    SERVER_ROOT_PATH = server + kServerBranch + '/';
    SERVER_DEV_CDNS.clear();
    for (const std::string& host : newSettings.contentHosts) SERVER_DEV_CDNS.push_back(withTrailingSlash(host));
    // `getCdn` takes a remainder by the size of this list, so it must not stay empty. Without
    // content hosts the game server takes their place.
    if (SERVER_DEV_CDNS.empty()) SERVER_DEV_CDNS.push_back(server);
    ProjectInfo::PROJECT_HASH = newSettings.projectHash.value_or(Crc::crc(ProjectInfo::PROJECT));
}

void Globals::setPaths(const std::string& /*ignored*/) {}

std::string Globals::getCdn(const std::string& path) {
    if (path.find("http") != std::string::npos) throw std::invalid_argument(kRelativeUrlRequired);
    settings();
    // Needs a slash on both sides: "xml/a.xml" passed straight in goes to a content host, but
    // `getAssetUrl` makes it "assets/xml/a.xml", which goes to the game server.
    if (path.find("/xml/") != std::string::npos) return SERVER_ROOT_PATH;
    // The checksum ties a path to one host while the list is unchanged: with three hosts, a
    // checksum of 10 gives index 1.
    return SERVER_DEV_CDNS[Crc::crc(path) % SERVER_DEV_CDNS.size()];
}

std::string Globals::getAssetUrl(const std::string& path) {
    // The folder is added before the host is chosen, so "ui/a.png" and "assets/ui/a.png" give the
    // same address.
    const std::string assetPath = path.starts_with(kAssetFolder) ? path : kAssetFolder + path;
    return getCdn(assetPath) + assetPath;
}

bool Globals::fromCdn(const std::string& address) {
    settings();
    return std::ranges::any_of(SERVER_DEV_CDNS,
                               [&](const std::string& host) { return address.find(host) != std::string::npos; });
}

void Globals::setUuid(const std::string& uuid) {
    s_Uuid = uuid;
    s_UuidCrc = Crc::crc(uuid);
}

const std::string& Globals::getUuid() {
    return s_Uuid;
}

std::uint32_t Globals::getUuidCrc() {
    return s_UuidCrc;
}

void Globals::setSessionKey(const std::string& key) {
    s_SessionKey = key;
}

const std::string& Globals::getSessionKey() {
    return s_SessionKey;
}

}  // namespace driftkin
