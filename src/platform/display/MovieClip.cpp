/*
 * Plays a symbol's timeline by matching the clip's children to the placements of the current
 * frame. Jumps and ticks alike end in enterFrame(), which removes, creates or poses children slot
 * by slot. m_Placed has one slot for each placement and lasts between frames, which is how a child
 * keeps its identity. A clip made from a library has no authored children until start() enters
 * frame 1.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/SymbolFile.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin::display {
namespace {

const SymbolDefinition& emptyDefinition() {
    static const SymbolDefinition kEmpty;
    return kEmpty;
}

// An empty list means every frame; otherwise the frames must be sorted for the binary search.
bool isInFrame(const Placement& placement, int frame) {
    return placement.frames.empty() || std::ranges::binary_search(placement.frames, frame);
}

void takePose(DisplayObject& child, const Placement& placement, int frame) {
    // A single pose serves all frames. Otherwise there is one for each frame of the timeline, so
    // frame 3 takes poses[2].
    const Pose& pose = placement.poses[placement.poses.size() > 1 ? frame - 1 : 0];
    child.setMatrix(pose.matrix);
    child.setColorTransform(pose.color);
}

}  // namespace

MovieClip::MovieClip() : m_Definition(&emptyDefinition()) {}

MovieClip::MovieClip(SymbolLibrary& library, const SymbolDefinition& definition)
    : m_Library(&library), m_Definition(&definition), m_Placed(definition.children.size()) {
    mayTick();
}

MovieClip::~MovieClip() = default;

void MovieClip::start() {
    Sprite::start();
    enterFrame(1);
}

const std::string& MovieClip::linkageName() const {
    return m_Definition->linkageName;
}

int MovieClip::totalFrames() const {
    return m_Definition->frameCount;
}

const std::vector<FrameLabel>& MovieClip::currentLabels() const {
    return m_Definition->labels;
}

std::optional<Bytes> MovieClip::sourceBytes() const {
    if (!m_Library) return std::nullopt;
    return m_Library->bytes();
}

std::string MovieClip::currentLabel() const {
    const FrameLabel* nearest = nullptr;
    for (const FrameLabel& label : currentLabels()) {
        // The labels need not be sorted: with labels at 20, 1 and 10, frame 15 gives the one at
        // 10. Of two on the same frame, the first wins.
        if (label.frame <= m_Frame && (!nearest || label.frame > nearest->frame)) nearest = &label;
    }
    return nearest ? nearest->name : "";
}

bool MovieClip::hasLabel(const std::string& label) const {
    return std::ranges::find(currentLabels(), label, &FrameLabel::name) != currentLabels().end();
}

int MovieClip::frameOf(const std::string& label) const {
    const auto found = std::ranges::find(currentLabels(), label, &FrameLabel::name);
    if (found == currentLabels().end()) {
        throw std::invalid_argument("No frame is labelled \"" + label + "\" in " +
                                    (linkageName().empty() ? name() : linkageName()));
    }
    return found->frame;
}

void MovieClip::gotoAndStop(int frame) {
    stop();
    enterFrame(clampTo(frame, 1, totalFrames()));
}

void MovieClip::gotoAndPlay(int frame) {
    // Playing is set first so that a stop frame can still halt the clip on arrival. The current
    // frame is not entered again, so a clip resting on a stop frame can play on from it.
    play();
    if (frame != m_Frame) enterFrame(clampTo(frame, 1, totalFrames()));
}

void MovieClip::gotoAndStop(const std::string& label) {
    gotoAndStop(frameOf(label));
}

void MovieClip::gotoAndPlay(const std::string& label) {
    gotoAndPlay(frameOf(label));
}

bool MovieClip::isAnimated() const {
    return m_Playing && m_Definition->frameCount > 1;
}

void MovieClip::advance() {
    // Wraps after the last frame: of 5 frames, 4 leads to 5, and 5 leads to 1.
    enterFrame(m_Frame % totalFrames() + 1);
}

void MovieClip::enterFrame(int frame) {
    m_Frame = frame;
    if (std::ranges::find(m_Definition->stopFrames, frame) != m_Definition->stopFrames.end()) stop();

    const std::vector<Placement>& placements = m_Definition->children;
    for (std::size_t slot = 0; slot < placements.size(); ++slot) {
        // m_Frame is read anew for each slot, so if a child's coming or going makes code jump
        // elsewhere, the remaining slots follow the newer frame.
        if (!isInFrame(placements[slot], m_Frame)) {
            // Asked before the slot is emptied, because holds() looks at the slot.
            const bool held = holds(slot);
            const Ref<DisplayObject> leaving = std::exchange(m_Placed[slot], nullptr);
            if (held) removeChild(leaving);
        } else if (!m_Placed[slot]) {
            placeChild(slot);
        } else if (placements[slot].poses.size() > 1) {
            // A child with a single pose is left alone, so changes that code made to its position
            // last.
            takePose(*m_Placed[slot], placements[slot], m_Frame);
        }
    }
}

/// Code may have removed an authored child or moved it elsewhere.
bool MovieClip::holds(std::size_t slot) const {
    return m_Placed[slot] && m_Placed[slot]->parent().get() == this;
}

// Places the child just above the nearest lower slot still held here, else just below the nearest
// higher one. If slots 0 and 3 are held, slot 2 goes right above slot 0.
int MovieClip::indexForSlot(std::size_t slot) const {
    for (std::size_t below = slot; below-- > 0;) {
        if (holds(below)) return getChildIndex(*m_Placed[below]) + 1;
    }
    for (std::size_t above = slot + 1; above < m_Placed.size(); ++above) {
        if (holds(above)) return getChildIndex(*m_Placed[above]);
    }
    return 0;
}

void MovieClip::placeChild(std::size_t slot) {
    const std::vector<Placement>& placements = m_Definition->children;
    const Placement& placement = placements[slot];
    const Ref<DisplayObject> child = m_Library->instantiate(placement);
    if (!placement.name.empty()) child->setName(placement.name);
    child->setFilters(placement.filters);
    child->setVisible(placement.visible);
    takePose(*child, placement, m_Frame);
    m_Placed[slot] = child;

    // A mask and the child it covers may appear in either order: this line links a mask already
    // placed, and the loop links children that were waiting for this one.
    if (placement.mask >= 0) child->setMask(m_Placed[placement.mask]);
    for (std::size_t other = 0; other < placements.size(); ++other) {
        if (placements[other].mask == static_cast<int>(slot) && m_Placed[other]) m_Placed[other]->setMask(child);
    }
    addChildAt(child, indexForSlot(slot));
}

}  // namespace driftkin::display
