/*
 * Plays a movie by turning elapsed time into frame numbers, having its layers draw them and
 * announcing the labels on the way. Ticks come in through advanceTime and advanceFrame, jumps
 * through goTo, and both end in updateFrame, which is where the current frame changes. There a
 * positive time means playback and zero means a jump. A label listener may call back into the
 * movie, so updateFrame parks a nested request and carries it out last. start must run before
 * anything else, as it builds the layers and counts the frames.
 */
#include "tovin/display/Movie.h"

#include <fmt/format.h>

#include "tovin/display/Library.h"
#include "tovin/mold/MovieMold.h"

namespace driftkin::tovin {

const std::string Movie::FIRST_FRAME = kFirstFrameLabel;
const std::string Movie::LAST_FRAME = kLastFrameLabel;

Movie::Movie(std::shared_ptr<const MovieMold> mold, double frameRate, Library& library)
    : m_Mold(std::move(mold)), m_Library(library), m_FrameRate(frameRate) {}

Movie::~Movie() = default;

void Movie::start() {
    setName(m_Mold->id);
    const bool flipbook = m_Mold->flipbook();
    for (const LayerMold& layer : m_Mold->layers) {
        // The longest layer sets the length of the movie. A flipbook takes its frames from the
        // first layer alone.
        m_NumFrames = std::max(m_NumFrames, m_Layers.emplace_back(*this, layer, *m_Library, flipbook).numFrames());
        if (flipbook) break;
    }
    // Must precede updateFrame: with a duration still at 0, a jump of 0 seconds would count as a
    // wrap and tell the layers that they had looped.
    m_Duration = m_NumFrames / m_FrameRate;
    updateFrame(0, 0);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &Movie::onRemovedFromStage);
}

void Movie::onRemovedFromStage() {
    dispatchEventWith(scene::kEventRemoveFromJuggler);
}

void Movie::setColor(std::uint32_t color) {
    if (color == m_Color) return;
    m_Color = color;
    for (Layer& layer : m_Layers) layer.setColor(color);
}

int Movie::getFrameForLabel(const std::string& label) const {
    for (int frame = 0; frame < std::ssize(m_Mold->labels); ++frame) {
        if (std::ranges::count(m_Mold->labels[frame], label) > 0) return frame;
    }
    return NO_FRAME;
}

int Movie::extractFrame(const MoviePosition& position) const {
    if (position.label) {
        const int frame = getFrameForLabel(*position.label);
        if (frame == NO_FRAME) throw std::invalid_argument("No such label '" + *position.label + "'");
        return frame;
    }
    const int frame = toInt(position.frame);
    // A fraction such as 2.5 differs from its int and is refused. The range is left for
    // updateFrame to check.
    if (frame != position.frame) throw std::invalid_argument("Movie position must be an int frame or String label");
    return frame;
}

Movie& Movie::loop() {
    m_State = PLAYING;
    m_StopFrame = NO_FRAME;
    return *this;
}

Movie& Movie::goTo(const MoviePosition& position) {
    updateFrame(extractFrame(position), 0);
    return *this;
}

Movie& Movie::stopAt(const MoviePosition& position) {
    m_StopFrame = extractFrame(position);
    return *this;
}

Movie& Movie::play() {
    m_State = m_Frame == m_StopFrame ? STOPPED : PLAYING;
    return *this;
}

Movie& Movie::stop() {
    m_State = STOPPED;
    return *this;
}

Movie& Movie::playChildrenOnly() {
    m_State = PLAYING_CHILDREN_ONLY;
    return *this;
}

void Movie::addedToLayer() {
    goTo(0);
    // The next tick is swallowed, whatever its length, so that the time of the frame that added
    // the movie does not carry it past frame 0.
    m_SkipAdvanceTime = true;
}

void Movie::advanceTime(double seconds) {
    if (seconds < 0) throw std::invalid_argument("Invalid time [dt=" + numberToText(seconds) + "]");
    // The exchange stands first so that a stopped movie uses up its skipped tick too. Returning
    // here also keeps time from the layers, which playChildrenOnly does not.
    if (std::exchange(m_SkipAdvanceTime, false) || m_State == STOPPED) return;
    // A tick without time would count as a jump, and announce the labels of the current frame a second time.
    if (m_State == PLAYING && m_NumFrames > 1 && seconds > 0) advanceFrame(seconds);
    for (Layer& layer : m_Layers) layer.advanceTime(seconds);
}

void Movie::advanceFrame(double seconds) {
    const double unwrappedTime = m_PlayTime + seconds;
    m_PlayTime = unwrappedTime >= m_Duration ? std::fmod(unwrappedTime, m_Duration) : unwrappedTime;
    // Rounding can lift the product to the frame count itself, which updateFrame would refuse.
    int target = clampTo(toInt(m_PlayTime * m_FrameRate), 0, m_NumFrames - 1);

    if (m_StopFrame != NO_FRAME) {
        // Frames still to go, counted across the end if need be: from frame 8 to stop frame 2 of
        // 10 it is 2 - 8 + 10 = 4. The unwrapped time is compared, so frame 12 reaches it.
        const double distance = static_cast<double>(m_StopFrame) - m_Frame + (m_Frame <= m_StopFrame ? 0 : m_NumFrames);
        if (std::trunc(unwrappedTime * m_FrameRate) - m_Frame >= distance) {
            m_State = STOPPED;
            target = m_StopFrame;
            // However long the tick was, the movie went no further than its stop frame.
            if (distance > 0) seconds = std::min(seconds, distance / m_FrameRate);
        }
    }
    updateFrame(target, seconds);
}

void Movie::updateFrame(int newFrame, double seconds) {
    if (newFrame < 0 || newFrame >= m_NumFrames) {
        throw std::out_of_range(fmt::format("Invalid frame [frame={} validRange=0-{}]", newFrame, m_NumFrames - 1));
    }
    // Reached when a label listener jumps. Of several such jumps the last one wins.
    if (m_IsUpdatingFrame) {
        m_PendingFrame = newFrame;
        return;
    }
    m_PendingFrame = NO_FRAME;
    m_IsUpdatingFrame = true;

    const bool jump = seconds <= 0;
    const bool wrapped = seconds >= m_Duration || newFrame < m_Frame;
    try {
        if (newFrame != m_Frame) {
            for (Layer& layer : m_Layers) {
                if (wrapped) layer.movieLooped();
                layer.drawFrame(newFrame);
            }
        }
        const int previous = std::exchange(m_Frame, newFrame);
        if (jump) {
            m_PlayTime = newFrame / m_FrameRate;
            announceLabels(newFrame, 1);
        } else {
            // From frame 8 to frame 2 of 10 this starts at 9 and counts 2 - 8 + 10 = 4, which
            // announces 9, 0, 1 and 2.
            announceLabels(previous + 1, newFrame - previous + (wrapped ? m_NumFrames : 0));
        }
    } catch (...) {
        // Left set, the flag would make each later update park its frame and draw nothing.
        m_IsUpdatingFrame = false;
        throw;
    }
    m_IsUpdatingFrame = false;
    if (m_PendingFrame != NO_FRAME) updateFrame(m_PendingFrame, 0);
}

void Movie::announceLabels(int firstFrame, int count) {
    for (int i = 0; i < count; ++i) {
        for (const std::string& label : m_Mold->labels.at((firstFrame + i) % m_NumFrames)) {
            // A listener has asked for a jump, so the labels that remain are dropped.
            if (m_PendingFrame != NO_FRAME) return;
            labelPassed.dispatch(label);
        }
    }
}

Rect Movie::getBounds(const scene::DisplayObject* targetSpace) const {
    if (!targetSpace) targetSpace = this;
    Rect bounds;
    for (const Layer& layer : m_Layers) bounds = layer.expandBounds(targetSpace, bounds);
    return bounds.isEmpty() ? transformBounds({}, targetSpace) : bounds;
}

}  // namespace driftkin::tovin
