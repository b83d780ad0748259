// Where an asset lies, on disk and on the network, and the small file writers.

#include "engine/util/Utils.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "managers/assets/AssetManager.h"
#include "platform/codec/Amf3.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace driftkin {
namespace {

// The slash belongs to the prefix: findPackagedFile tests for it and getHttpCachedVersion cuts
// through it, so what remains is relative to the folder.
constexpr std::string_view kAssetFolder = "assets/";
constexpr char kCacheFolder[] = "cache";

bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// The scheme, host and port with the slash that ends them, so that no longer host name begins with it.
std::string originOf(const std::string& baseAddress) {
    constexpr std::string_view kSchemeEnd = "://";
    // The search starts behind the scheme's own two slashes, so the slash found is the one that
    // ends the host and port. A base without a path has none and gets one appended.
    const auto slash = baseAddress.find('/', baseAddress.find(kSchemeEnd) + kSchemeEnd.size());
    return slash == std::string::npos ? baseAddress + '/' : baseAddress.substr(0, slash + 1);
}

bool isOnOwnServer(const std::string& url) {
    const auto serves = [&](const std::string& base) { return url.starts_with(originOf(base)); };
    return serves(Globals::SERVER_ROOT_PATH) || std::ranges::any_of(Globals::SERVER_DEV_CDNS, serves);
}

// An IoError passes through to the caller. tryWritingAppStorage turns it into false, while the
// other writers let it go on to whoever called them.
void writeWithoutBackup(const std::string& file, const Bytes& bytes) {
    Files::write(file, bytes);
    Files::excludeFromBackup(file);
}

/// The game can do without its cache, so trouble there is only noted.
void changeCache(const Callback<>& change) {
    try {
        change();
    } catch (const IoError& error) {
        Debug::warning(error.what());
    }
}

}  // namespace

bool AssetManager::isFilePath(const std::string& relativeFilePath) {
    return !relativeFilePath.empty() && !relativeFilePath.ends_with('/');
}

bool AssetManager::isPathCachable(const std::string& pathOrUrl) {
    // The parts are looked for anywhere in the text, not just at its end, and a filename hash
    // rules a path out before the exception below is reached. Without a hash, "data/items.sno"
    // gives false and "data/globalDataPatch.sno" gives true.
    if (Utils::hasFilenameHash(pathOrUrl) || holds(pathOrUrl, ".xml")) return false;
    return !holds(pathOrUrl, ".sno") || holds(pathOrUrl, "globalDataPatch");
}

AssetManager::AssetType AssetManager::getAssetTypeFromUrlStr(const std::string& urlStr) {
    // Endings are compared without their dot and with regard to case, so "a.png" is a PNG, but
    // "a.PNG" or "a.png?v=2" is unknown.
    if (urlStr.ends_with("zip")) return kAssetTypeTovin;
    if (urlStr.ends_with(std::string_view(kVectorArtExtension).substr(1))) return kAssetTypeVectorArt;
    if (urlStr.ends_with("atf")) return kAssetTypeAtf;
    if (urlStr.ends_with("png")) return kAssetTypePng;
    return kAssetTypeUnknown;
}

std::optional<std::string> AssetManager::findPackagedFile(const std::string& relativeFilePath) {
    // Callers may pass the path with or without the folder: "img/a.png" and "assets/img/a.png"
    // both become "assets/img/a.png", which is also the form returned.
    const std::string path =
        relativeFilePath.starts_with(kAssetFolder) ? relativeFilePath : std::string(kAssetFolder) + relativeFilePath;
    // The part behind the folder is checked first, so the disk is not asked about a path that
    // climbs out of the folder.
    const bool found =
        Files::staysInside(path.substr(kAssetFolder.size())) && Files::exists(Files::inApplication(path));
    return found ? std::optional(path) : std::nullopt;
}

std::optional<std::string> AssetManager::getDownloadUrl(const std::string& pathOrUrl) {
    if (Utils::isAbsoluteUrl(pathOrUrl)) return isOnOwnServer(pathOrUrl) ? std::optional(pathOrUrl) : std::nullopt;
    // The slash put in front lets one search find a leading "../" as well as one in the middle:
    // "../a.png" is refused, "a..b/c.png" is not.
    if (holds(pathOrUrl, "http") || holds('/' + pathOrUrl, "/../")) return std::nullopt;
    return Globals::getAssetUrl(pathOrUrl);
}

std::string AssetManager::getFileUrl(const std::string& relativeFilePath) {
    if (!isFilePath(relativeFilePath)) return {};
    // Only network addresses carry the versioned name. The packaged file is looked up by its plain
    // name and goes before the server.
    const std::string versionedPath = FilenameTagVO::getVersionedFilename(relativeFilePath);
    if (Utils::isAbsoluteUrl(relativeFilePath)) return versionedPath;
    if (const auto packaged = findPackagedFile(relativeFilePath)) return *packaged;
    return Globals::getAssetUrl(versionedPath);
}

// ---- The HTTP cache ----

std::optional<std::string> AssetManager::getHttpCachedVersion(const std::string& pathOrUrl) {
    // An address and a relative path of the same asset must lead to the same cache file, so
    // everything through the first "assets/" is cut. With either scheme in front,
    // "host/assets/img/a.png" becomes "img/a.png" and lies in storage as "cache/img/a.png".
    // Without that folder in the address, the host stays as the first folder of the name.
    std::string name = pathOrUrl;
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (name.starts_with(scheme)) name.erase(0, scheme.size());
    }
    if (const auto folder = name.find(kAssetFolder); folder != std::string::npos) {
        name.erase(0, folder + kAssetFolder.size());
    }
    // Checked after the cutting, because that can leave nothing: "assets/" alone ends up empty.
    if (!isFilePath(name) || !Files::staysInside(name)) return std::nullopt;
    return Files::inStorage(fmt::format("{}/{}", kCacheFolder, name));
}

void AssetManager::deleteHttpCachedVersion(const std::string& relativeFilePath) {
    // Callers pass the plain path. The versioned name is worked out here and must match the one
    // the file was cached under, or nothing is deleted.
    const auto file = getHttpCachedVersion(FilenameTagVO::getVersionedFilename(relativeFilePath));
    if (file && Files::exists(*file)) changeCache([&] { Files::remove(*file); });
}

void AssetManager::createHttpCacheDirectory() {
    changeCache([] { Files::createDirectory(Files::inStorage(kCacheFolder)); });
}

void AssetManager::deleteHttpCacheDirectory() {
    Debug::log("AssetManager.deleteHttpCacheDirectory");
    changeCache([] { Files::removeDirectory(Files::inStorage(kCacheFolder)); });
}

LoadError AssetManager::rejectDamagedFile(const std::string& relativeFilePath, const std::string& reason) {
    // Without this, a later load could read the same damaged bytes from the cache again. The
    // returned error leaves willRetry false, so loaders treat it as final.
    deleteHttpCachedVersion(relativeFilePath);
    Debug::logError(fmt::format("Cannot load {}: {}", relativeFilePath, reason));
    return {relativeFilePath, reason};
}

// ---- Writers ----

bool AssetManager::tryWritingAppStorage(int size) {
    try {
        const std::string file = Files::inStorage(fmt::format("dummy{}", Clock::epochMillis()));
        // A negative size would turn into a huge unsigned length, so it is raised to 0 and an
        // empty file is tried.
        writeWithoutBackup(file, Bytes(std::max(size, 0)));
        Files::remove(file);
        return true;
    } catch (const IoError& error) {
        Log::line(fmt::format("Error: {}", error.what()));
        return false;
    }
}

void AssetManager::writeStringToFile(const std::string& file, const std::string& text) {
    writeWithoutBackup(file, Bytes(text.begin(), text.end()));
}

std::string AssetManager::writeStringToCacheFile(const std::string& relativeFilePath, const std::string& text) {
    return writeByteArrayToCacheFile(relativeFilePath, Bytes(text.begin(), text.end()));
}

std::string AssetManager::writeByteArrayToCacheFile(const std::string& relativeFilePath, const Bytes& bytes) {
    // An empty path asks for a temporary file. Other paths lie directly in storage and not under
    // the HTTP cache folder, so deleteHttpCacheDirectory leaves "a.bin" alone.
    const std::string file = relativeFilePath.empty() ? Files::createTemporary() : Files::inStorage(relativeFilePath);
    writeWithoutBackup(file, bytes);
    return Files::nameOf(file);
}

std::string AssetManager::writeObjectToCacheFile(const std::string& relativeFilePath, const Value& object) {
    return writeByteArrayToCacheFile(relativeFilePath, amf3::encode(object));
}

}  // namespace driftkin
