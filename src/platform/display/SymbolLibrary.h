#pragma once

#include <map>

#include "platform/display/MovieClip.h"

namespace driftkin::display {

class Artwork;
struct SymbolFile;

/// A loaded symbol file, from which instances are made.
class SymbolLibrary : public Object {
public:
    /// Reads the library's file again; none when it cannot.
    using Reread = std::function<std::optional<Bytes>()>;

    /// Throws `SymbolFileError` for bytes that are not a sound symbol file.
    explicit SymbolLibrary(Bytes bytes);
    /// Keeps no copy of the bytes, and asks `reread` for them when they are wanted again.
    SymbolLibrary(const Bytes& bytes, Reread reread);
    ~SymbolLibrary() override;

    /// Makes the library's symbols known to `createSymbol`, ahead of those installed before.
    void install();

    bool has(const std::string& linkageName) const { return m_Exported.contains(linkageName); }
    /// In alphabetical order.
    std::vector<std::string> linkageNames() const;
    /// Throws `std::invalid_argument` for an unknown name.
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
    Ref<MovieClip> instantiate(int symbol);
    Ref<DisplayObject> instantiate(const Placement& placement);

    Bytes m_Bytes;
    Reread m_Reread;
    std::unique_ptr<SymbolFile> m_File;
    std::vector<std::shared_ptr<Artwork>> m_Artworks;
    std::map<std::string, int> m_Exported;
};

/// A new instance of a symbol of the installed libraries. Throws `std::invalid_argument` for an unknown name.
Ref<MovieClip> createSymbol(const std::string& linkageName);
bool hasSymbol(const std::string& linkageName);

}  // namespace driftkin::display
