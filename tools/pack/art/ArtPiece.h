#pragma once

#include "pack/art/Rig.h"
#include "pack/common/AssetSet.h"

namespace driftkin::pack {

/// One thing that is drawn, such as a beast at one stage: its movies, which make a library, and its stills.
class ArtPiece {
public:
    struct Movie {
        std::string name;
        Motion motion;
        std::shared_ptr<const Rig> rig;
    };

    /// Throws `SourceError`.
    ArtPiece(const Node& source, const PartKit& kit, const Node& palettes);

    /// Below "art/", and without an extension.
    const std::string& path() const { return m_Source.at("path").text(); }
    const Location& where() const { return m_Source.where; }
    const std::vector<Movie>& movies() const { return m_Movies; }
    /// Text that changes whenever the results would.
    std::string fingerprint() const;

    std::vector<Asset> build() const;
    /// What a preview shows: the piece at rest for no view, a still by its ending, or some frames of a movie.
    std::vector<Image> pictures(const std::string& view, double scale) const;

private:
    const Movie* findMovie(const std::string& name) const;
    Asset buildLibrary() const;
    Image paintStill(const Node& still) const;
    Image paintPose(const Node& still) const;

    Node m_Source;
    std::shared_ptr<const Rig> m_Rig;
    std::vector<Movie> m_Movies;
};

}  // namespace driftkin::pack
