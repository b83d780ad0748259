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

int lastIndex(const auto& list) {
    return static_cast<int>(list.size()) - 1;
}

/// Checks the symbols in their order, in which each one comes after those that it holds.
class Checker {
public:
    explicit Checker(const SymbolFile& file) : m_File(file) {}

    void checkNext(const SymbolDefinition& symbol) {
        m_Symbol = &symbol;
        m_Extent = {};
        require(within(symbol.frameCount, 1, kMostFrames), "has an impossible number of frames");
        require(symbol.children.size() <= kMostChildren, "has too many children");
        require(!symbol.exported || !symbol.linkageName.empty(), "is exported without a name");
        require(!symbol.exported || m_Exported.insert(symbol.linkageName).second, "is exported twice");
        for (const FrameLabel& label : symbol.labels) requireFrame(label.frame);
        for (const int frame : symbol.stopFrames) requireFrame(frame);
        for (const Placement& child : symbol.children) check(child);
        m_Extents.push_back(m_Extent);
    }

private:
    struct Extent {
        int depth = 1;
        int objects = 1;
    };

    void require(bool condition, const char* fault) const {
        if (condition) return;
        const std::string& name = m_Symbol->linkageName;
        throw SymbolFileError("Symbol " + (name.empty() ? std::to_string(m_Extents.size()) : name) + " " + fault);
    }

    void requireFrame(int frame) const {
        require(within(frame, 1, m_Symbol->frameCount), "names a frame that it lacks");
    }

    void check(const Placement& child) {
        for (const int frame : child.frames) requireFrame(frame);
        require(std::ranges::is_sorted(child.frames), "lists the frames of a child out of order");
        require(child.poses.size() == 1 || std::ssize(child.poses) == m_Symbol->frameCount,
                "has a child without a pose for each frame");
        require(within(child.mask, -1, lastIndex(m_Symbol->children)), "names a mask that it lacks");
        require(child.mask < 0 || m_Symbol->children[child.mask].mask < 0, "has a mask that is masked itself");
        ++m_Extent.objects;
        std::visit([this](const auto& content) { check(content); }, child.content);
        require(m_Extent.objects <= kMostObjectsPerSymbol, "holds too many objects");
    }

    void check(const ClipContent& clip) {
        require(within(clip.symbol, 0, lastIndex(m_Extents)), "places a symbol that does not come before it");
        require(within(clip.stopFrame, 0, m_File.symbols[clip.symbol].frameCount),
                "stops a child at a frame that it lacks");
        m_Extent.objects += m_Extents[clip.symbol].objects;
        m_Extent.depth = std::max(m_Extent.depth, m_Extents[clip.symbol].depth + 1);
        require(m_Extent.depth <= kDeepestNesting, "is nested too deeply");
    }

    void check(const ArtContent& art) const {
        require(within(art.artwork, 0, lastIndex(m_File.artworks)), "places an artwork that the file lacks");
    }

    void check(const TextContent& text) const {
        require(within(text.kind, TextContent::kStatic, TextContent::kInput), "has a text of an unknown kind");
        require(within(text.format.align.value_or(kAlignLeft), kAlignLeft, kAlignRight),
                "has a text with an unknown alignment");
        require(text.width >= 0 && text.height >= 0 && text.maxChars >= 0, "has a text with a negative size");
    }

    void check(const Drawing& drawing) const {
        for (const Figure& figure : drawing.figures) {
            std::size_t points = 0;
            for (const Path::Verb verb : figure.path.verbs) {
                require(within(verb, Path::kMove, Path::kClose), "has a path with an unknown step");
                points += verb == Path::kCubic ? 3 : verb == Path::kClose ? 0 : 1;
            }
            require(points == figure.path.points.size(), "has a path with the wrong number of points");
            require(figure.lineWidth >= 0, "has a line of negative width");
            for (const Paint* paint : {&figure.fill, &figure.line}) {
                require(within(paint->kind, Paint::kNone, Paint::kRadial), "has a paint of an unknown kind");
            }
        }
    }

    const SymbolFile& m_File;
    const SymbolDefinition* m_Symbol = nullptr;
    Extent m_Extent;
    std::vector<Extent> m_Extents;
    std::set<std::string> m_Exported;
};

}  // namespace

void checkSymbolFile(const SymbolFile& file) {
    if (!within(file.root, -1, lastIndex(file.symbols))) throw SymbolFileError("The symbol file lacks its root symbol");
    for (const ArtworkDefinition& artwork : file.artworks) {
        if (!(artwork.width > 0 && artwork.height > 0))
            throw SymbolFileError("The symbol file has an artwork without a size");
    }
    Checker checker(file);
    for (const SymbolDefinition& symbol : file.symbols) checker.checkNext(symbol);
}

}  // namespace driftkin::display
