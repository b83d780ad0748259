#pragma once

#include <set>

#include "pack/common/AssetSet.h"

namespace driftkin::pack {

/// Adds a job that makes "art/fonts/NAME.png" and the glyph description "art/fonts/NAME.xml" for each font described
/// in the folder.
void addBitmapFontJobs(const std::filesystem::path& folder, std::vector<AssetJob>& jobs, Problems& problems);

/// The texts that a bitmap font draws, in the languages for which the game picks it.
struct BitmapFontUse {
    std::string name;
    /// The letters that it has.
    std::set<char32_t> characters;
    /// Codes of languages ("fr"), and where each is written.
    std::vector<std::pair<std::string, Location>> languages;
    /// Keys of texts, where "*" stands for any run of characters without an underscore.
    std::vector<std::string> texts;
};

/// What each font described in the folder draws; the fonts that name no texts are left out.
std::vector<BitmapFontUse> bitmapFontUses(const std::filesystem::path& folder, Problems& problems);

/// Those of the letters that the typeface of the game's texts has no glyph for.
std::set<char32_t> lettersMissingFromTypeface(const std::set<char32_t>& letters);

}  // namespace driftkin::pack
