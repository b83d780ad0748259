#pragma once

#include "managers/assets/LoadArgumentsVO.h"

namespace driftkin {

namespace tovin {
class Library;
class Movie;
}  // namespace tovin

using TovinLoadArgumentsVO = LoadArguments<tovin::Library>;
using MovieLoadArgumentsVO = LoadArguments<tovin::Movie>;

struct MovieOptions {
    bool looping = true;
};

/// Keeps one animation library for each path while any asset id refers to it, and makes self-playing movies.
class TovinAssetManager {
public:
    static constexpr int kInvalidAssetId = -1;
    static constexpr bool kTovinLoopingDefault = MovieOptions{}.looping;

    TovinAssetManager() = delete;

    /// Releases the ids that were unloaded, then answers the requests for libraries that were built already.
    static void update(int timeElapsed);

    /// Returns an asset id, or `kInvalidAssetId` for an empty or folder path.
    static int load(const std::string& relativeFilePath, TovinLoadArgumentsVO request);
    static int loadSimple(const std::string& relativeFilePath, Callback<void(tovin::Library&)> onComplete);
    /// Builds the library from bytes that came some other way.
    static int insertIntoCache(const std::string& relativeFilePath, const Bytes& bytes);
    /// Null while the library is not built.
    static Ref<tovin::Library> getLibrary(int assetId);
    /// Takes effect in the next update.
    static void unload(int assetId);

    /// Answers at once with a movie that plays whenever it is on the stage. A missing name falls back to "default",
    /// "idle" or "idle0". When no movie can be made, the error callback runs; without one this throws.
    static void create(tovin::Library& library, const std::string& animName, const MovieLoadArgumentsVO& request,
                       const MovieOptions& options = {});
    static void uncreate(const Ref<tovin::Movie>& movie);

    /// How many libraries have been started.
    static int getNumTotalLoads();
};

}  // namespace driftkin
