#pragma once

#include "pack/art/LibraryBuilder.h"
#include "pack/art/Rig.h"

namespace driftkin::pack {

/// Flattens moving rigs into the images, layers and keyframes of one animation library.
class MovieBaker {
public:
    explicit MovieBaker(Location where) : m_Where(std::move(where)) {}

    /// The rig and the motion must last until `build`.
    void add(const std::string& name, const Rig& rig, const Motion& motion);
    Asset build(const std::string& path);

private:
    struct Posed {
        std::string name;
        const Rig* rig;
        const Motion* motion;
        std::vector<Stroke> rest;
        std::vector<std::vector<Stroke>> poses;
        /// Of the rest's strokes, those that show in some frame.
        std::vector<std::size_t> shown;
    };

    static Posed pose(const std::string& name, const Rig& rig, const Motion& motion, const Location& where);
    bool bakesWhole(const Posed& movie, const std::map<std::string, int>& showings) const;
    tovin::MovieMold inLayers(const Posed& movie);
    tovin::MovieMold whole(const Posed& movie);
    /// The image of a part at that scale, which is drawn the first time.
    std::string imageOf(const Stroke& part, Point scale);

    Location m_Where;
    LibraryBuilder m_Library;
    std::vector<std::pair<std::string, std::pair<const Rig*, const Motion*>>> m_Movies;
    std::map<std::string, std::string> m_Images;
};

}  // namespace driftkin::pack
