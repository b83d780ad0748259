#pragma once

#include "pack/common/Node.h"

namespace driftkin::pack {

/// Named colours. One with several stops is a gradient from top to bottom.
struct Palette {
    std::map<std::string, std::vector<std::string>> colors;

    /// Lays `source` over these colours: the name of one of `palettes`, a map of colours, or a list of either.
    Palette with(const Node& source, const Node& palettes) const;
    /// The markup with each `$name` or `$name.STOP` written out, after the gradients that this calls for.
    std::string paint(const std::string& markup, const Location& where) const;
};

}  // namespace driftkin::pack
