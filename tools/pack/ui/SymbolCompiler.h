#pragma once

#include <filesystem>
#include <map>

#include "pack/common/Problems.h"
#include "platform/display/SymbolFile.h"

namespace driftkin::pack {

struct CompileOptions {
    /// The symbols to export; empty for all.
    std::vector<std::string> only;
    /// For previews: texts show their "sample".
    bool showSamples = false;
};

struct CompiledSymbols {
    /// `file.encode()` gives the bytes of the library.
    display::SymbolFile file;
    /// Each start text with letters in it, which the game looks up among its texts, and where it is first used.
    std::map<std::string, Location> textKeys;
};

/// Compiles ui/theme.yaml, every other YAML file below ui/, and the icons of art/icons/ that they use, as
/// docs/ui-symbols.md describes. A faulty symbol is left out and a missing icon is a crossed box; both are
/// added to `problems`.
CompiledSymbols compileSymbols(const std::filesystem::path& contentFolder, Problems& problems,
                               const CompileOptions& options = {});

}  // namespace driftkin::pack
