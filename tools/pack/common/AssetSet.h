#pragma once

#include <filesystem>

#include "pack/common/Problems.h"

namespace driftkin::pack {

/// One file that the client can load.
struct Asset {
    /// As the data and the client name it: "art/beasts/emberkit_1.zip".
    std::string path;
    Bytes bytes;
    /// The movies of an animation library, or the symbols of a symbol library.
    std::vector<std::string> contents;
};

/// Slow work that yields assets, and that is skipped when an earlier run had the same inputs.
struct AssetJob {
    Location source;
    /// Everything that the result depends on, including a revision to raise when the code that builds it changes.
    std::string inputs;
    /// Runs on any thread, so it makes no `Object`. May throw `SourceError`.
    std::function<std::vector<Asset>()> build;
};

/// The assets made so far, by path.
class AssetSet {
public:
    /// Throws `SourceError` for a path that is taken, or that the client would mistake for an address.
    void add(Asset asset, const Location& source);
    /// Runs the jobs side by side, keeping their results in `cacheFolder` for the next run.
    void build(const std::vector<AssetJob>& jobs, const std::filesystem::path& cacheFolder, Problems& problems);

    const Asset* find(const std::string& path) const;
    const std::map<std::string, Asset>& all() const { return m_Assets; }

private:
    std::map<std::string, Asset> m_Assets;
};

}  // namespace driftkin::pack
