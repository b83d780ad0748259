/*
 * Turns expanded element trees into clip definitions, the artworks they use and the keys of their
 * texts. define fills a clip from an element in a box, and add decides for a part below it whether
 * it becomes a clip of its own, through addClip, or goes straight into the clip at hand, through
 * addContent. As addClip calls define again, inner clips are stored before the clips that hold
 * them, and equal ones already share an index when the outer ones are compared. Clip::frames
 * carries the current frames down through these calls.
 */
#include "pack/ui/SymbolBuilder.h"

#include <algorithm>

#include "pack/ui/Appearance.h"
#include "pack/ui/Arithmetic.h"
#include "pack/ui/Layout.h"
#include "platform/io/Files.h"

namespace driftkin::pack {
namespace {

using display::Placement;
using display::SymbolDefinition;

constexpr char kMissingIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
<path d="M4 4h56v56H4zl56 56M60 4 4 60" fill="none" stroke="#f0f" stroke-width="3"/></svg>)";

/// Everything else dissolves into the clip around it, so that code finds named parts as direct children.
bool needsOwnClip(const Element& element) {
    if (element["animate"]) return true;
    // A text becomes a placement that carries its name and effects itself. Only an animation,
    // which moves a clip's children, needs a clip around it, hence the order of these tests.
    if (element.isText()) return false;
    const auto isSet = [&](std::string_view name) { return static_cast<bool>(element[name]); };
    return !element.linkageName.empty() || element.flag("clip") || element.flag("mask") || isSet("name") ||
           isSet("frame") || isSet("corners") || std::ranges::any_of(kEffectSettings, isSet);
}

/// From the top left corner of a clip's box.
Point originOf(const Element& element, Point size) {
    const Point anchor = element["origin"] ? anchorOf(element["origin"]) : Point{};
    return {roundHalfUp(anchor.x * size.x), roundHalfUp(anchor.y * size.y)};
}

/// 0 when there is none.
int frameLabelled(const SymbolDefinition& clip, const std::string& label) {
    const auto found = std::ranges::find(clip.labels, label, &display::FrameLabel::name);
    return found == clip.labels.end() ? 0 : found->frame;
}

int frameNumber(const Node& written, const SymbolDefinition& clip) {
    const int frame = written.integer();
    // Frames count from 1, so a clip of 3 frames takes 1, 2 and 3.
    if (frame < 1 || frame > clip.frameCount) written.fail(fmt::format("the clip has no frame {}", frame));
    return frame;
}

int startFrame(const Node& written, const SymbolDefinition& clip) {
    if (!written) return 0;
    // Labels go before numbers: if frame 5 has the label "2", then "2" means frame 5.
    if (const int frame = frameLabelled(clip, written.text())) return frame;
    if (std::isnan(parseNumber(written.text())))
        written.fail(fmt::format("the clip has no frame '{}'", written.text()));
    return frameNumber(written, clip);
}

bool shareAFrame(const std::vector<int>& a, const std::vector<int>& b) {
    // An empty list stands for all frames, so it overlaps with any other.
    return a.empty() || b.empty() || std::ranges::find_first_of(a, b) != a.end();
}

}  // namespace

void SymbolBuilder::exportSymbol(const Element& root) {
    // The index may be that of a clip stored earlier as part of another symbol; the flag is then
    // set on that one.
    m_Result.file.symbols[store(define(root, sizeAlone(root)))].exported = true;
}

int SymbolBuilder::store(SymbolDefinition definition) {
    auto& symbols = m_Result.file.symbols;
    // Only clips with the same linkage name and number of children are compared in full. Clips
    // with different linkage names are never merged.
    std::vector<int>& alike = m_StoredByShape[{definition.linkageName, definition.children.size()}];
    for (const int index : alike) {
        // Copying the flag first keeps it from making otherwise equal clips differ.
        definition.exported = symbols[index].exported;
        if (definition == symbols[index]) return index;
    }
    // Clips start out unexported; exportSymbol sets the flag once it has the index.
    definition.exported = false;
    alike.push_back(static_cast<int>(symbols.size()));
    symbols.push_back(std::move(definition));
    return alike.back();
}

SymbolDefinition SymbolBuilder::define(const Element& element, Point size) {
    const Point origin = originOf(element, size);
    // Puts the clip's (0, 0) at the origin: a size of 100 by 40 with the origin "center" gives a
    // box from (-50, -20) to (50, 20).
    const Rect box{-origin.x, -origin.y, size.x, size.y};
    Clip clip;
    addContent(clip, element, box);
    for (Placement& child : clip.definition.children) {
        if (auto* drawing = std::get_if<display::Drawing>(&child.content))
            drawing->fixedBorder = evaluateOr(element["corners"], 0);
    }
    // Has to follow the content, because it works on the poses that the children already have.
    if (element["animate"]) animate(clip.definition, element["animate"], box.center());
    clip.definition.linkageName = element.linkageName;
    // The move is spelled out because a member of a local variable is not moved by a plain return.
    return std::move(clip.definition);
}

void SymbolBuilder::animate(SymbolDefinition& clip, const Node& animation, Point centre) {
    // Labels at this point come from addFrames, which has also set the frame count that is
    // overwritten below.
    if (!clip.labels.empty())
        animation.fail("a clip cannot both be animated and have 'frames'; animate a clip around it");
    const std::vector<display::Pose> motion = posesOf(animation, centre);
    clip.frameCount = static_cast<int>(motion.size());
    for (Placement& child : clip.children) {
        // A copy, since assign replaces the contents of the vector that it comes from.
        const display::Pose still = child.poses.front();
        child.poses.assign(motion.size(), still);
        for (std::size_t frame = 0; frame < motion.size(); ++frame) {
            child.poses[frame].matrix.concat(motion[frame].matrix);
            // Motion comes on top of the child's own pose: an alpha of 0.5 under a motion of 0.5
            // gives 0.25.
            child.poses[frame].color.alphaMultiplier *= motion[frame].color.alphaMultiplier;
        }
    }
    // frameNumber checks against frameCount, so the new count must be set by now.
    for (const Node& frame : animation["labels"].entries())
        clip.labels.push_back({frame.key, frameNumber(frame, clip)});
    // Stable, so labels on the same frame keep the order in which they were added.
    std::ranges::stable_sort(clip.labels, {}, &display::FrameLabel::frame);
    for (const Node& frame : animation["stop"].oneOrMany()) clip.stopFrames.push_back(frameNumber(frame, clip));
}

void SymbolBuilder::add(Clip& clip, const Element& element, const Rect& box, bool ownClip) {
    // ownClip is set for what a mask covers, so that a container becomes one placement and not
    // several. addContent does not ask needsOwnClip about the element itself again, which is what
    // ends the round from addClip through define.
    if (needsOwnClip(element) || (ownClip && !element.isText())) {
        addClip(clip, element, box);
    } else {
        addContent(clip, element, box);
    }
}

// The clip's content lies around its origin, so the origin is added back to find its place in the
// parent: a box at (10, 10) with its origin at (50, 20) is placed at (60, 30).
void SymbolBuilder::addClip(Clip& clip, const Element& element, const Rect& box) {
    const Point size{box.width, box.height};
    SymbolDefinition definition = define(element, size);
    // Looked up before the definition is moved into store, as it needs the labels and the frame
    // count.
    const int frame = startFrame(element["frame"], definition);
    Placement placement{.content = display::ClipContent{store(std::move(definition)), frame}};
    // An animated text keeps its name and effects for itself.
    place(clip, std::move(placement), element.isText() ? Element{} : element, box.topLeft() + originOf(element, size),
          box.center());
}

void SymbolBuilder::addContent(Clip& clip, const Element& element, const Rect& box) {
    // Background parts are added before the content and are laid out in the element's full box,
    // padding included.
    for (const Element& part : element.background) add(clip, part, placeFreely(part, box), false);
    switch (element.kind) {
        case Element::kGroup:
        case Element::kRow:
        case Element::kColumn:
        case Element::kGrid: return addChildren(clip, element, box);
        case Element::kFrames: return addFrames(clip, element, box);
        case Element::kRect:
        case Element::kEllipse: return addFigure(clip, figureOf(element, box, m_Theme));
        case Element::kIcon: return addIcon(clip, element, box);
        case Element::kText:
        case Element::kInput: return addText(clip, element, box);
        case Element::kSpace: return;
    }
}

void SymbolBuilder::addChildren(Clip& clip, const Element& container, const Rect& box) {
    const std::vector<Rect> boxes = layOutChildren(container, box);
    std::vector<Placement>& placed = clip.definition.children;
    bool masked = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Element& child = container.children[i];
        const bool isMask = child.flag("mask");
        // masked still tells about the child before, so this refuses two masks in a row as well as
        // a mask with nothing after it.
        if (isMask && (masked || i + 1 == boxes.size()))
            child["mask"].fail("a mask must come right before what it masks");
        add(clip, child, boxes[i], masked);
        // Takes the last placement as the masked child and the one before it as the mask: with 5
        // placements the index is 3.
        if (masked) placed.back().mask = static_cast<int>(placed.size()) - 2;
        masked = isMask;
    }
}

void SymbolBuilder::addFrames(Clip& clip, const Element& frames, const Rect& box) {
    // clip.frames is filled only while the content of a frame is being added, so this is a nested
    // set, whose labels would mix with the outer ones.
    if (!clip.frames.empty())
        throw SourceError(frames.where, "frames inside a frame need a clip of their own: give them a name");
    SymbolDefinition& definition = clip.definition;
    const std::vector<Rect> boxes = layOutChildren(frames, box);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (const std::string& label : frames.children[i].labels) {
            // Several sets of frames in one clip share their labels: if "up" and "down" took
            // frames 1 and 2, a later set with "over" and "up" adds frame 3 and uses 1 again.
            if (frameLabelled(definition, label) == 0) {
                definition.frameCount = static_cast<int>(definition.labels.size()) + 1;
                definition.labels.push_back({label, definition.frameCount});
                definition.stopFrames.push_back(definition.frameCount);
            }
            clip.frames.push_back(frameLabelled(definition, label));
        }
        // addFigure and store compare these lists element by element, so the order in which labels
        // are written must not show in them.
        std::ranges::sort(clip.frames);
        addContent(clip, frames.children[i], boxes[i]);
        // Empty again, so that what follows in the clip is in all frames.
        clip.frames.clear();
    }
}

void SymbolBuilder::addFigure(Clip& clip, display::Figure figure) {
    std::vector<Placement>& placed = clip.definition.children;
    // Figures in a row share one drawing while they are in the same frames. A clip, icon or text
    // between them starts a new drawing, which keeps the order of the children.
    const bool continues = !placed.empty() && std::holds_alternative<display::Drawing>(placed.back().content) &&
                           placed.back().frames == clip.frames;
    if (!continues) placed.push_back({.content = display::Drawing{}, .frames = clip.frames});
    std::get<display::Drawing>(placed.back().content).figures.push_back(std::move(figure));
}

void SymbolBuilder::addIcon(Clip& clip, const Element& icon, const Rect& box) {
    const int index = artworkOf(icon["icon"]);
    // Taken only after artworkOf, which may grow the vector and so move its elements.
    const display::ArtworkDefinition& artwork = m_Result.file.artworks[index];
    Point scale{box.width / artwork.width, box.height / artwork.height};
    // Keeps the proportions: artwork of 64 by 64 in a box of 80 by 40 has scales of 1.25 and
    // 0.625, uses 0.625 for both, and lies 40 by 40 with its corner at (20, 0).
    if (!icon.flag("stretch")) scale.x = scale.y = std::min(scale.x, scale.y);
    const Point corner = box.center() - Point{artwork.width * scale.x, artwork.height * scale.y} * 0.5;
    clip.definition.children.push_back({.content = display::ArtContent{index},
                                        .frames = clip.frames,
                                        .poses = {{.matrix = {scale.x, 0, 0, scale.y, corner.x, corner.y}}}});
}

void SymbolBuilder::addText(Clip& clip, const Element& text, const Rect& box) {
    display::TextContent content = textOf(text, box, m_Theme);
    // Text without letters, such as "12:30", gets no key. The parameter is unsigned because
    // isalpha is undefined for negative characters.
    const bool hasWords = std::ranges::any_of(content.text, [](unsigned char c) { return std::isalpha(c) != 0; });
    if (hasWords && content.kind != display::TextContent::kStatic) {
        // Keeps the place where a text was found first; later uses change nothing.
        m_Result.textKeys.try_emplace(content.text, text["text"].where);
    }
    // Follows the recording of the key, which is thus the real text and not the sample.
    if (m_Options.showSamples && text["sample"]) content.text = text["sample"].text();
    place(clip, {.content = std::move(content)}, text, box.topLeft(), box.center());
}

void SymbolBuilder::place(Clip& clip, Placement placement, const Element& element, Point origin, Point centre) {
    placement.name = element.text("name");
    placement.frames = clip.frames;
    // The pose is made around the origin, so the centre is given relative to it. The translation
    // then moves the result to its place in the parent clip.
    placement.poses = {poseOf(element, centre - origin, m_Theme)};
    placement.poses[0].matrix.translate(origin.x, origin.y);
    placement.filters = filtersOf(element, m_Theme);
    placement.visible = !element.flag("hidden");

    // A name with "$" is a binding, which several texts may show.
    const bool mustBeUnique = !placement.name.empty() && placement.name.find('$') == std::string::npos;
    for (const Placement& other : clip.definition.children) {
        // Names may repeat in frames that never show together, such as a "label" in frame 1 and
        // another in frame 2.
        if (mustBeUnique && other.name == placement.name && shareAFrame(other.frames, placement.frames)) {
            element["name"].fail(fmt::format("two children of one clip are named '{}'", placement.name));
        }
    }
    clip.definition.children.push_back(std::move(placement));
}

int SymbolBuilder::artworkOf(const Node& name) {
    // Missing icons are remembered too, so a name is reported once, however often it is used.
    if (const auto found = m_Artworks.find(name.text()); found != m_Artworks.end()) return found->second;

    const std::filesystem::path file = m_IconFolder / (name.text() + ".svg");
    // A name that fails staysInside counts as missing without the file being looked up.
    const bool exists = Files::staysInside(name.text()) && Files::exists(file);
    if (!exists) m_Problems.add(name.where, fmt::format("there is no icon '{}'", name.text()));
    try {
        // A missing icon still gets an artwork, so the index that its placement holds is valid.
        m_Result.file.artworks.push_back(display::measureSvg(exists ? Files::readText(file) : kMissingIcon));
    } catch (const display::SymbolFileError& error) {
        throw SourceError({file}, error.what());
    }
    return m_Artworks[name.text()] = static_cast<int>(m_Result.file.artworks.size()) - 1;
}

}  // namespace driftkin::pack
