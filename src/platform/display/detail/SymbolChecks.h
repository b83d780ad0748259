#pragma once

#include <set>
#include <span>

#include "platform/display/SymbolFile.h"

namespace driftkin::display {

/// What the checks learn of a symbol that the symbols placing it need, so that one can be checked without the others.
struct SymbolExtent {
    int frameCount = 1;
    int depth = 1;    ///< Of the deepest nesting of clips, this one included.
    int objects = 1;  ///< Display objects that an instance makes, at most.

    bool operator==(const SymbolExtent&) const = default;
};

/// Checks a file's symbols in their order, in which each one comes after those that it places.
class SymbolChecker {
public:
    /// Throws `SymbolFileError` for an artwork without a size.
    explicit SymbolChecker(const std::vector<ArtworkDefinition>& artworks);

    /// Throws `SymbolFileError` unless the symbol can be made, stepped and drawn safely.
    void checkNext(const SymbolDefinition& symbol);
    /// Throws `SymbolFileError` unless the root is none or one of the symbols checked.
    void checkRoot(int root) const;
    /// Of the symbols checked so far, by their order.
    std::vector<SymbolExtent>& extents() { return m_Extents; }

private:
    std::size_t m_Artworks = 0;
    std::vector<SymbolExtent> m_Extents;
    std::set<std::string> m_Exported;
};

/// Checks one symbol of a file as `SymbolChecker` does, given the extents of the symbols before it and the number of
/// the file's artworks, and gives the symbol's own extent; whether its name is exported twice is not known here.
SymbolExtent checkSymbol(const SymbolDefinition& symbol, std::span<const SymbolExtent> before, std::size_t artworks);

/// Throws `SymbolFileError` unless every symbol of the file can be made, stepped and drawn safely.
void checkSymbolFile(const SymbolFile& file);

}  // namespace driftkin::display
