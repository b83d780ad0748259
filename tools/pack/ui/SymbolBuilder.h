/*
 * Declares the builder that gathers clips, artworks and text keys over many symbols. A caller
 * passes each root to exportSymbol and then takes everything at once with finish.
 */
#pragma once

#include "pack/ui/Element.h"
#include "pack/ui/SymbolCompiler.h"

namespace driftkin::pack {

class Theme;

/// Lays element trees out and gathers them into one symbol file, in which equal clips are stored once.
class SymbolBuilder {
public:
    // The theme and the problems are kept by reference and must outlive the builder.
    SymbolBuilder(const Theme& theme, std::filesystem::path iconFolder, CompileOptions options, Problems& problems)
        : m_Theme(theme), m_IconFolder(std::move(iconFolder)), m_Options(std::move(options)), m_Problems(problems) {}

    void exportSymbol(const Element& root);
    // Moves the result out, so it has to come last: the indices kept below would no longer match.
    CompiledSymbols finish() { return std::move(m_Result); }

private:
    /// A clip that is being filled.
    struct Clip {
        display::SymbolDefinition definition;
        std::vector<int> frames;  ///< Those that new children are in; empty for all.
    };

    display::SymbolDefinition define(const Element& element, Point size);
    void animate(display::SymbolDefinition& clip, const Node& animation, Point centre);
    // Returns the index of an equal clip if there is one, or else that of the new one.
    int store(display::SymbolDefinition definition);

    void add(Clip& clip, const Element& element, const Rect& box, bool ownClip);
    void addClip(Clip& clip, const Element& element, const Rect& box);
    void addContent(Clip& clip, const Element& element, const Rect& box);
    void addChildren(Clip& clip, const Element& container, const Rect& box);
    void addFrames(Clip& clip, const Element& frames, const Rect& box);
    void addFigure(Clip& clip, display::Figure figure);
    void addIcon(Clip& clip, const Element& icon, const Rect& box);
    void addText(Clip& clip, const Element& text, const Rect& box);
    void place(Clip& clip, display::Placement placement, const Element& element, Point origin, Point centre);
    int artworkOf(const Node& name);

    const Theme& m_Theme;
    std::filesystem::path m_IconFolder;
    CompileOptions m_Options;
    Problems& m_Problems;
    CompiledSymbols m_Result;
    // From an icon's name to its index in the artworks of the file.
    std::map<std::string, int> m_Artworks;
    // Indices of stored clips by linkage name and number of children, which narrows the search in
    // store.
    std::map<std::pair<std::string, std::size_t>, std::vector<int>> m_StoredByShape;
};

}  // namespace driftkin::pack
