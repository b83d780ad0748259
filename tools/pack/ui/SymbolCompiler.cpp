/*
 * Compiles the yaml files below the "ui" folder into one set of symbols. The theme is loaded
 * first, then the definitions, and then each wanted symbol is expanded and handed to the builder.
 */
#include "pack/ui/SymbolCompiler.h"

#include "pack/common/Node.h"
#include "pack/ui/Expander.h"
#include "pack/ui/SymbolBuilder.h"
#include "pack/ui/Theme.h"

namespace driftkin::pack {

namespace {

void compileSymbol(const std::string& name, const Location& where, const Expander& expander, SymbolBuilder& builder) {
    try {
        builder.exportSymbol(expander.expandSymbol(name));
    } catch (const SourceError& error) {
        // The fault may show in a template, and have its cause in the symbol that used it.
        throw error.noting(fmt::format("in {}, {}", name, where.text()));
    }
}

}  // namespace

CompiledSymbols compileSymbols(const std::filesystem::path& contentFolder, Problems& problems,
                               const CompileOptions& options) {
    const std::filesystem::path folder = contentFolder / "ui";
    const std::filesystem::path themeFile = folder / "theme.yaml";
    const std::vector<std::filesystem::path> files = filesBelow(folder, ".yaml");
    std::optional<Theme> theme;
    if (!files.empty()) problems.attempt([&] { theme.emplace(Node::load(themeFile)); });
    // A folder without yaml files ends here too, with an empty result and no problem added.
    if (!theme) return {};

    Expander expander(*theme);
    for (const std::filesystem::path& file : files) {
        // All files are read before the first symbol is expanded, so a symbol can use a template
        // from any of them.
        if (file != themeFile) problems.attempt([&] { expander.addDefinitions(Node::load(file), problems); });
    }

    SymbolBuilder builder(*theme, contentFolder / "art" / "icons", options, problems);
    for (const std::string& name : options.only.empty() ? expander.symbolNames() : options.only) {
        if (const std::optional<Location> where = expander.findSymbol(name)) {
            // One builder serves all symbols, so clips that are equal across symbols are stored
            // once.
            problems.attempt([&] { compileSymbol(name, *where, expander, builder); });
        } else {
            problems.add({folder}, fmt::format("there is no symbol '{}'", name));
        }
    }
    return builder.finish();
}

}  // namespace driftkin::pack
