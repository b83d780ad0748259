#pragma once

#include "managers/assets/LoadArgumentsVO.h"

namespace driftkin {

struct SnoVO;

/// Loads the packed data files, which are deflated and scrambled, and hands over their plain bytes.
class SnoAssetManager {
public:
    SnoAssetManager() = delete;

    static void init();
    static bool inited();
    static const SnoVO& getSnoObject();

    /// Returns a key for `AssetManager::unload`. Bytes that do not inflate go to the error callback.
    static int load(const std::string& relativeFilePath, LoadArgumentsVO request);
    static int loadSimple(const std::string& relativeFilePath, Callback<void(const Bytes&)> onComplete);
    /// The pass is its own inverse.
    static void decrypt(Bytes& bytes);
};

}  // namespace driftkin
