/*
 * Plays one labelled part of the star's clip and detects its end by comparing the frame number on
 * successive ENTER_FRAME events, then hides the star and stops listening.
 */
#include "game/hud/beasts/UpgradeStar.h"

namespace driftkin {

UpgradeStar::UpgradeStar(display::DisplayObject& display, const Ref<HudElement>& parent) : HudElement(display, parent) {
    setVisible(false);
}

void UpgradeStar::showStarAnimation(int version) {
    setVisible(true);
    static constexpr std::array<const char*, 5> kParts = {"part4", "part1", "part2", "part3", "part4"};
    if (version >= 0 && version < static_cast<int>(kParts.size()) && clip().hasLabel(kParts[version]))
        clip().gotoAndPlay(kParts[version]);
    // Forgets the frame of an earlier run, so that a restart is not mistaken for a stopped clip.
    m_PreviousFrame.reset();
    if (!m_Watching) addEventListener(Event::ENTER_FRAME, this, &UpgradeStar::onFrame);
    m_Watching = true;
    updateDisplay();
}

void UpgradeStar::onFrame() {
    const int frame = clip().currentFrame();
    // The first event always differs from the empty value. Frames 10, 11, 11 end the star on the
    // third event.
    if (m_PreviousFrame != frame) {
        m_PreviousFrame = frame;
        return;
    }
    // The part has stopped on its last frame.
    setVisible(false);
    stopWatch();
    updateDisplay();
}

// Can be called repeatedly: the listener is removed only if it was registered.
void UpgradeStar::stopWatch() {
    m_PreviousFrame.reset();
    if (std::exchange(m_Watching, false)) removeEventListener(Event::ENTER_FRAME, this, &UpgradeStar::onFrame);
}

void UpgradeStar::cleanupInternal() {
    stopWatch();
    HudElement::cleanupInternal();
}

}  // namespace driftkin
