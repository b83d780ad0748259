#pragma once

#include "pack/art/LibraryBuilder.h"
#include "pack/art/Rig.h"

namespace driftkin::pack {

/// Flattens moving rigs into the images, layers and keyframes of one animation library.
class MovieBaker {
public:
    explicit MovieBaker(Location where) : m_Where(std::move(where)) {}

    void add(const std::string& name, const Rig& rig, const Motion& motion);
    Asset build(const std::string& path) const { return m_Library.build(path); }

private:
    /// The image of a part at that scale, which is drawn the first time.
    std::string imageOf(const Stroke& part, Point scale);

    Location m_Where;
    LibraryBuilder m_Library;
    std::map<std::string, std::string> m_Images;
};

}  // namespace driftkin::pack
