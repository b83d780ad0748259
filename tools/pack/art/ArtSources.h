#pragma once

#include "pack/art/ArtPiece.h"
#include "pack/ui/ContactSheet.h"

namespace driftkin::pack {

/// Everything in the content's art folder, as docs/art.md describes it.
class ArtSources {
public:
    /// A faulty piece is left out, and added to `problems`.
    ArtSources(const std::filesystem::path& artFolder, Problems& problems);

    std::vector<AssetJob> jobs() const;
    /// The pictures that "PATTERN" or "PATTERN:VIEW" asks for. The pattern fits a whole path, or its last component.
    std::vector<CaptionedImage> preview(const std::string& request, double scale) const;

private:
    std::vector<std::shared_ptr<const ArtPiece>> m_Pieces;
    std::vector<std::filesystem::path> m_Icons;
};

}  // namespace driftkin::pack
