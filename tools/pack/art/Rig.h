#pragma once

#include "pack/art/Motion.h"
#include "pack/art/Painter.h"
#include "pack/art/Palette.h"

namespace driftkin::pack {

class PartKit;

/// A tree of painted parts, each of which moves with its parent.
class Rig {
public:
    struct Layer {
        std::string name;
        /// An earlier layer; the root has none.
        std::optional<std::size_t> parent;
        /// Empty for a layer that only holds others.
        std::string markup;
        Matrix rest;
        double alpha = 1;
        double outline = 0;
        double z = 0;
        double phase = 0;
    };

    /// `root` is a layer that may have other keys as well. Throws `SourceError`.
    Rig(const Node& root, const PartKit& kit, const Node& palettes);

    /// The layers that show something, from back to front.
    const std::vector<std::size_t>& drawn() const { return m_Drawn; }
    const std::vector<Layer>& layers() const { return m_Layers; }
    /// One stroke for each of `drawn`. With `only`, all but the layers of that name and their children are clear.
    std::vector<Stroke> pose(const Motion& motion, int frame, const std::string& only = "") const;

private:
    struct Context;

    void add(const Node& source, const Context& context);
    void addLayer(const Node& source, Context context);

    std::vector<Layer> m_Layers;
    std::vector<std::size_t> m_Drawn;
};

}  // namespace driftkin::pack
