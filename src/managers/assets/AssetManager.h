#pragma once

#include "managers/assets/LoadArgumentsVO.h"
#include "wire/AssetStash.h"

namespace driftkin {

/// Turns an asset path into bytes, trying the stash, the packaged files, the HTTP cache and the network in turn.
class AssetManager {
public:
    static constexpr const char* kAssetStashPath = AssetStash::kStashFile;
    static constexpr const char* kAssetStashTocPath = AssetStash::kContentsFile;
    static constexpr int kInvalidCancelKey = 0;
    static constexpr int kLowPriorityCallbackPerFrame = 10;
    /// Milliseconds without progress before a transfer is tried again.
    static constexpr int kUrlStreamTimeout = 8000;
    static constexpr int kMaxRetries = 5;
    static constexpr int kMaxOpenFileStreams = 16;

    enum UpdateFlag : std::uint32_t { kUpdateFlagNone = 0, kUpdateFlagSafeOnly = 1 };
    enum AssetType : int {
        kAssetTypeUnknown = -1,
        kAssetTypeTovin = 0,
        kAssetTypeVectorArt = 1,
        kAssetTypeAtf = 2,
        kAssetTypePng = 3,
    };

    AssetManager() = delete;

    static void init();
    static bool inited();
    /// Delivers completions, then advances the clip loader and the animation-library cache.
    static void update(int timeElapsed, std::uint32_t flags = kUpdateFlagNone);

    /// Returns the cancel key, or `kInvalidCancelKey` for an empty or folder path. The path may be an absolute URL.
    static int loadAsset(const std::string& relativeFilePath, LoadArgumentsVO request);
    /// Looks only in the stash and the packaged files.
    static int loadAssetFile(const std::string& relativeFilePath, LoadArgumentsVO request);
    /// Cancels a load at whatever stage it is.
    static void unload(int cancelKey);
    static int generateCancelKey();

    /// False for an empty path and for one that ends in "/".
    static bool isFilePath(const std::string& relativeFilePath);
    static bool isPathCachable(const std::string& pathOrUrl);
    static AssetType getAssetTypeFromUrlStr(const std::string& urlStr);
    static std::string getFileUrl(const std::string& relativeFilePath);
    /// The cache's file for a path or address, whether or not it exists; none when that would lie outside the cache.
    static std::optional<std::string> getHttpCachedVersion(const std::string& pathOrUrl);
    /// None for an address on a host that is not configured, and for a path that climbs out of the assets.
    static std::optional<std::string> getDownloadUrl(const std::string& pathOrUrl);
    /// The file streams that are open.
    static int getNumLoadingAssets();
    /// How many loads have brought their bytes, from any source.
    static int getNumTotalReadAssets();

    static bool tryWritingAppStorage(int size);
    static void writeStringToFile(const std::string& file, const std::string& text);
    // These write below application storage, or to a new temporary file for an empty path, and return the file's name.
    static std::string writeStringToCacheFile(const std::string& relativeFilePath, const std::string& text);
    static std::string writeByteArrayToCacheFile(const std::string& relativeFilePath, const Bytes& bytes);
    static std::string writeObjectToCacheFile(const std::string& relativeFilePath, const Value& object);
    /// Forgets the downloaded copy of a file that proved to be damaged.
    static void deleteHttpCachedVersion(const std::string& relativeFilePath);
    static void deleteHttpCacheDirectory();
    /// Reports bytes that could not be decoded and forgets their downloaded copy. The result is for the requester.
    static LoadError rejectDamagedFile(const std::string& relativeFilePath, const std::string& reason);

private:
    static void createHttpCacheDirectory();
    /// The path within the application directory, if the file is there.
    static std::optional<std::string> findPackagedFile(const std::string& relativeFilePath);
};

}  // namespace driftkin
