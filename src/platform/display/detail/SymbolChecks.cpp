/*
 * Refuses symbol files whose numbers point outside their lists or pass fixed limits, by throwing
 * `SymbolFileError` at the first fault. `checkSymbolFile` gives the symbols to `SymbolChecker` in
 * file order and checks the root last. For each symbol a short-lived `Checker` works out an extent
 * from the stored extents of earlier symbols. As a symbol can place only earlier ones, there are
 * no cycles, and depth and object totals need no recursion.
 */
#include "platform/display/detail/SymbolChecks.h"

#include <algorithm>
#include <set>

namespace driftkin::display {
namespace {

constexpr int kMostFrames = 10000;
constexpr int kMostChildren = 2000;
constexpr int kDeepestNesting = 64;
constexpr int kMostObjectsPerSymbol = 50000;

bool within(int value, int first, int last) {
    return value >= first && value <= last;
}

// Gives -1 for an empty list, so a range from 0 admits nothing, while a range from -1 still admits
// -1 as "none".
int lastIndex(const auto& list) {
    return static_cast<int>(list.size()) - 1;
}

// A symbol without a linkage name is reported by its index.
void requireOf(const SymbolDefinition& symbol, std::size_t index, bool condition, const char* fault) {
    if (condition) return;
    const std::string& name = symbol.linkageName;
    throw SymbolFileError("Symbol " + (name.empty() ? std::to_string(index) : name) + " " + fault);
}

/// Checks one symbol, which may place only the symbols before it.
class Checker {
public:
    // Keeps references to the symbol and the extents, so both must outlive the checker.
    Checker(const SymbolDefinition& symbol, std::span<const SymbolExtent> before, std::size_t artworks)
        : m_Symbol(symbol), m_Before(before), m_Artworks(artworks) {}

    SymbolExtent run() {
        // Depth and object count start at their defaults of 1, for the symbol itself. The frame
        // count is checked first because the frame checks below measure against it.
        m_Extent = {.frameCount = m_Symbol.frameCount};
        require(within(m_Symbol.frameCount, 1, kMostFrames), "has an impossible number of frames");
        require(m_Symbol.children.size() <= kMostChildren, "has too many children");
        require(!m_Symbol.exported || !m_Symbol.linkageName.empty(), "is exported without a name");
        for (const FrameLabel& label : m_Symbol.labels) requireFrame(label.frame);
        for (const int frame : m_Symbol.stopFrames) requireFrame(frame);
        for (const Placement& child : m_Symbol.children) check(child);
        return m_Extent;
    }

private:
    // The number of symbols before this one is also its own index.
    void require(bool condition, const char* fault) const { requireOf(m_Symbol, m_Before.size(), condition, fault); }

    // Frames count from 1, so 0 is refused.
    void requireFrame(int frame) const {
        require(within(frame, 1, m_Symbol.frameCount), "names a frame that it lacks");
    }

    void check(const Placement& child) {
        for (const int frame : child.frames) requireFrame(frame);
        // Repeated frames pass, as in 2, 2, 3.
        require(std::ranges::is_sorted(child.frames), "lists the frames of a child out of order");
        // A single pose serves all frames; otherwise there must be one for each. A child with no
        // poses fails both tests.
        require(child.poses.size() == 1 || std::ssize(child.poses) == m_Symbol.frameCount,
                "has a child without a pose for each frame");
        require(within(child.mask, -1, lastIndex(m_Symbol.children)), "names a mask that it lacks");
        // Indexing is valid only because the line before has checked the range. A child that names
        // itself as its mask is refused here too, since its mask is then itself masked.
        require(child.mask < 0 || m_Symbol.children[child.mask].mask < 0, "has a mask that is masked itself");
        // Counts the child, and for a clip the placed symbol's own total is added on top. A symbol
        // without children has 1, so one that places it twice has 1 + 2 + 2 = 5.
        ++m_Extent.objects;
        std::visit([this](const auto& content) { check(content); }, child.content);
        // Tested after each child, so the sum stays near twice the limit at most and cannot
        // overflow.
        require(m_Extent.objects <= kMostObjectsPerSymbol, "holds too many objects");
    }

    // The range check must come before the lookup in `m_Before`. A stop frame may be 0 besides the
    // placed symbol's own frames. The depth is that of the deepest placed clip plus one: 1 for a
    // symbol without clips, 2 for one that places it.
    void check(const ClipContent& clip) {
        require(within(clip.symbol, 0, lastIndex(m_Before)), "places a symbol that does not come before it");
        const SymbolExtent& placed = m_Before[clip.symbol];
        require(within(clip.stopFrame, 0, placed.frameCount), "stops a child at a frame that it lacks");
        m_Extent.objects += placed.objects;
        m_Extent.depth = std::max(m_Extent.depth, placed.depth + 1);
        require(m_Extent.depth <= kDeepestNesting, "is nested too deeply");
    }

    void check(const ArtContent& art) const {
        require(within(art.artwork, 0, static_cast<int>(m_Artworks) - 1), "places an artwork that the file lacks");
    }

    void check(const TextContent& text) const {
        require(within(text.kind, TextContent::kStatic, TextContent::kInput), "has a text of an unknown kind");
        // A missing alignment counts as left and passes.
        require(within(text.format.align.value_or(kAlignLeft), kAlignLeft, kAlignRight),
                "has a text with an unknown alignment");
        require(text.width >= 0 && text.height >= 0 && text.maxChars >= 0, "has a text with a negative size");
    }

    void check(const Drawing& drawing) const {
        for (const Figure& figure : drawing.figures) {
            std::size_t points = 0;
            for (const Path::Verb verb : figure.path.verbs) {
                require(within(verb, Path::kMove, Path::kClose), "has a path with an unknown step");
                // A cubic takes three points, a close none and any other step one, so a move, a
                // cubic and a close need 1 + 3 + 0 = 4. Whoever walks the path by its verbs then
                // stays within its points.
                points += verb == Path::kCubic ? 3 : verb == Path::kClose ? 0 : 1;
            }
            require(points == figure.path.points.size(), "has a path with the wrong number of points");
            require(figure.lineWidth >= 0, "has a line of negative width");
            for (const Paint* paint : {&figure.fill, &figure.line}) {
                require(within(paint->kind, Paint::kNone, Paint::kRadial), "has a paint of an unknown kind");
            }
        }
    }

    const SymbolDefinition& m_Symbol;
    std::span<const SymbolExtent> m_Before;
    std::size_t m_Artworks;
    SymbolExtent m_Extent;
};

}  // namespace

SymbolChecker::SymbolChecker(const std::vector<ArtworkDefinition>& artworks) : m_Artworks(artworks.size()) {
    for (const ArtworkDefinition& artwork : artworks) {
        if (!(artwork.width > 0 && artwork.height > 0))
            throw SymbolFileError("The symbol file has an artwork without a size");
    }
}

// Compares with the symbols checked so far, so it belongs after the last `checkNext`. A root of -1
// means none.
void SymbolChecker::checkRoot(int root) const {
    if (!within(root, -1, lastIndex(m_Extents))) throw SymbolFileError("The symbol file lacks its root symbol");
}

// `checkSymbol` runs first and refuses an exported symbol without a name, so no empty name enters
// the set. The extent is added last: until then the size of `m_Extents` is this symbol's index,
// and a symbol that fails leaves no extent behind.
void SymbolChecker::checkNext(const SymbolDefinition& symbol) {
    SymbolExtent extent = checkSymbol(symbol, m_Extents, m_Artworks);
    requireOf(symbol, m_Extents.size(), !symbol.exported || m_Exported.insert(symbol.linkageName).second,
              "is exported twice");
    m_Extents.push_back(extent);
}

SymbolExtent checkSymbol(const SymbolDefinition& symbol, std::span<const SymbolExtent> before, std::size_t artworks) {
    return Checker(symbol, before, artworks).run();
}

void checkSymbolFile(const SymbolFile& file) {
    SymbolChecker checker(file.artworks);
    for (const SymbolDefinition& symbol : file.symbols) checker.checkNext(symbol);
    checker.checkRoot(file.root);
}

}  // namespace driftkin::display
