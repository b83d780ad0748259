#pragma once

#include <map>

#include "platform/display/MovieClip.h"

namespace driftkin::display {

class Artwork;
struct SymbolDefinition;
struct SymbolIndex;

/// A loaded symbol file, from which instances are made.
///
/// A symbol is decoded when an instance of it is first made, with the symbols that it places, and kept from then on;
/// the file has many symbols, and most are never shown.
class SymbolLibrary : public Object {
public:
    /// Reads `length` bytes of the library's file from `position` again; none when it cannot.
    using Reread = std::function<std::optional<Bytes>(std::size_t position, std::size_t length)>;

    /// Throws `SymbolFileError` for bytes that are not a sound symbol file.
    explicit SymbolLibrary(Bytes bytes);
    /// Keeps no copy of the bytes, and asks `reread` for those of a symbol when it is first made, or for the whole
    /// file.
    SymbolLibrary(const Bytes& bytes, Reread reread);
    ~SymbolLibrary() override;

    /// Makes the library's symbols known to `createSymbol`, ahead of those installed before.
    void install();

    bool has(const std::string& linkageName) const { return m_Exported.contains(linkageName); }
    /// In alphabetical order.
    std::vector<std::string> linkageNames() const;
    /// Throws `std::invalid_argument` for an unknown name, and `SymbolFileError` when the symbol's part of the file can
    /// no longer be read as it was.
    Ref<MovieClip> create(const std::string& linkageName);
    /// The clip of a vector-art file; an empty clip when the file has no root.
    Ref<MovieClip> createRoot();

    /// Parses every SVG document now rather than when it is first drawn. Throws `SymbolFileError`.
    void decodeArtworks();
    /// The file that the library was made from; none when it cannot be read again.
    std::optional<Bytes> bytes() const;

private:
    friend class MovieClip;

    void index();
    /// Decodes the symbol, and those that it places, when it is first asked for.
    const SymbolDefinition& definition(int symbol);
    Ref<MovieClip> instantiate(int symbol);
    Ref<DisplayObject> instantiate(const Placement& placement);

    Bytes m_Bytes;
    Reread m_Reread;
    std::unique_ptr<SymbolIndex> m_Index;
    /// By symbol; null for those not yet decoded.
    std::vector<std::unique_ptr<SymbolDefinition>> m_Decoded;
    std::vector<std::shared_ptr<Artwork>> m_Artworks;
    std::map<std::string, int> m_Exported;
};

/// A new instance of a symbol of the installed libraries. Throws `std::invalid_argument` for an unknown name.
Ref<MovieClip> createSymbol(const std::string& linkageName);
bool hasSymbol(const std::string& linkageName);

}  // namespace driftkin::display
