#pragma once

#include "managers/assets/LoadArgumentsVO.h"

namespace driftkin {

namespace display {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
}  // namespace display

/// A request for the root display object of an art file.
using ClipLoadArgumentsVO = LoadArguments<display::DisplayObject>;

/// Loads vector art and images for the classic display list into holder clips, with one transfer per path.
class ClipAssetManager {
public:
    ClipAssetManager() = delete;

    static void init();
    static void update(int timeElapsed);

    /// Returns an empty holder at once, which gets the art as its child later. Null for an empty or folder path.
    static Ref<display::MovieClip> load(const std::string& relativeFilePath, ClipLoadArgumentsVO request);
    static Ref<display::MovieClip> loadSimple(const std::string& relativeFilePath,
                                              Callback<void(display::DisplayObject&)> onComplete = {});

    /// Cancels the holder's load and gives back its cached bytes. The holder keeps its content and its place.
    static void unload(const Ref<display::MovieClip>& holder);
    static void deferredUnload(const Ref<display::MovieClip>& holder);
    static void unloadChildren(display::DisplayObjectContainer& container);

    static void insertIntoCache(const std::string& relativeFilePath, const Bytes& bytes);
    static void removeFromCache(const std::string& relativeFilePath);
    /// A completion that stops every timeline of the loaded art.
    static void stopAllOnLoadCallback(display::DisplayObject& clip);
    static int getNumTotalLoads();
    /// How many holders still wait for their art, whether its bytes are on their way or being decoded.
    static int getNumPendingLoads();
};

}  // namespace driftkin
