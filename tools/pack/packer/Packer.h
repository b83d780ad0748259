#pragma once

#include "pack/common/AssetSet.h"

namespace driftkin::pack {

class Texts;

/// Makes everything that the game loads from a content folder.
class Packer {
public:
    /// Slow results are kept in `cache` between runs.
    Packer(std::filesystem::path content, std::filesystem::path cache)
        : m_Content(std::move(content)), m_Cache(std::move(cache)) {}

    /// Builds it all in memory, and says what is wrong with the sources.
    std::vector<std::string> build();
    /// Replaces the folder in one step, so that it is never seen half written.
    void write(const std::filesystem::path& output) const;

    const AssetSet& assets() const { return m_Assets; }
    /// How many texts of other languages were filled from English.
    std::size_t filledTexts() const { return m_FilledTexts; }

private:
    /// Refuses a text with a letter that a font that draws it has not.
    void checkLetters(const Texts& texts);
    void addJsonFiles();
    void addUiSymbols(const Texts& texts);
    void writeStash(const std::filesystem::path& folder) const;

    std::filesystem::path m_Content;
    std::filesystem::path m_Cache;
    AssetSet m_Assets;
    /// Files that lie beside the stash, because players must not be served them.
    std::map<std::string, std::string> m_ServerFiles;
    Bytes m_UiSymbols;
    Problems m_Problems;
    std::size_t m_FilledTexts = 0;
};

}  // namespace driftkin::pack
