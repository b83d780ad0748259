/*
 * Plays one layer of a movie by switching between display objects that are all made up front. The
 * constructor adds them to the movie hidden, except the first; drawFrame then finds the keyframe
 * for a frame, lets show swap the display and place set its transform. The keyframe index only
 * grows while frames are drawn, so movieLooped has to come before an earlier frame is drawn.
 */
#include "tovin/display/Layer.h"

#include "platform/scene/Quad.h"
#include "tovin/display/Library.h"
#include "tovin/display/Movie.h"
#include "tovin/mold/MovieMold.h"

namespace driftkin::tovin {
namespace {

// Blends linear progress with a quadratic curve, weighted by the size of the ease. Negative values
// start fast and positive ones start slowly: at progress 0.5, an ease of -1 gives 0.75 and an ease
// of 0.5 gives 0.375.
double eased(double progress, double ease) {
    if (ease == 0) return progress;
    const double remaining = 1 - progress;
    const double curve = ease < 0 ? 1 - remaining * remaining : progress * progress;
    const double strength = std::abs(ease);
    return strength * curve + (1 - strength) * progress;
}

void tint(const Ref<scene::DisplayObject>& object, std::uint32_t color) {
    if (const auto movie = refCast<Movie>(object)) {
        movie->setColor(color);
    } else if (const auto quad = refCast<scene::Quad>(object)) {
        quad->setColor(color);
    } else if (const auto container = refCast<scene::Container>(object)) {
        for (const auto& child : container->children()) tint(child, color);
    }
}

}  // namespace

Layer::Layer(Movie& movie, const LayerMold& mold, Library& library, bool flipbook)
    : m_Mold(&mold), m_NumFrames(mold.frames()) {
    const std::vector<KeyframeMold>& keyframes = mold.keyframes;
    if (keyframes.empty()) throw std::invalid_argument("Layer '" + mold.name + "' has no keyframes");

    // A layer without content needs just one empty container to carry its name. m_Displays stays
    // empty, which drawFrame and setColor take as the sign of such a layer.
    if (!flipbook && std::ranges::all_of(keyframes, &KeyframeMold::isEmpty)) {
        m_Current = make<scene::Container>();
        movie.addChild(m_Current);
    } else {
        for (std::size_t i = 0; i < keyframes.size(); ++i) {
            const KeyframeMold& keyframe = keyframes[i];
            // Neighbouring keyframes with the same symbol share one display, so a nested movie
            // plays on across them. The entry is still pushed, because m_Displays is indexed by
            // keyframe.
            if (i > 0 && keyframe.ref == keyframes[i - 1].ref) {
                m_Displays.push_back(m_Displays.back());
                continue;
            }
            m_Displays.push_back(keyframe.isEmpty() ? Ref<scene::DisplayObject>(make<scene::Container>())
                                                    : library.createDisplayObject(keyframe.ref));
            m_Displays.back()->setVisible(false);
            movie.addChild(m_Displays.back());
        }
        m_Current = m_Displays.front();
        m_Current->setVisible(true);
    }
    m_Current->setName(mold.name);
    m_CurrentMovie = refCast<Movie>(m_Current).get();
}

void Layer::movieLooped() {
    m_KeyframeIndex = 0;
    m_NeedsKeyframeUpdate = true;
}

void Layer::advanceTime(double seconds) {
    if (m_CurrentMovie) m_CurrentMovie->advanceTime(seconds);
}

void Layer::drawFrame(int frame) {
    if (m_Displays.empty()) return;
    const std::vector<KeyframeMold>& keyframes = m_Mold->keyframes;
    const std::size_t last = keyframes.size() - 1;
    // A layer shorter than its movie is hidden for the remaining frames. The flag makes the next
    // frame within range select its display again.
    if (frame >= m_NumFrames) {
        m_Current->setVisible(false);
        m_KeyframeIndex = last;
        m_NeedsKeyframeUpdate = true;
        return;
    }

    while (m_KeyframeIndex < last && keyframes[m_KeyframeIndex + 1].index <= frame) {
        ++m_KeyframeIndex;
        m_NeedsKeyframeUpdate = true;
    }
    if (m_NeedsKeyframeUpdate) show(m_Displays[m_KeyframeIndex]);
    m_NeedsKeyframeUpdate = false;

    const KeyframeMold& keyframe = keyframes[m_KeyframeIndex];
    // Testing for the last keyframe first keeps the index + 1 below in range, and the test of the
    // duration avoids a division by zero.
    if (m_KeyframeIndex == last || frame == keyframe.index || !keyframe.tweened || keyframe.duration == 0) {
        place(keyframe, keyframe, 0);
    } else {
        // A keyframe at index 10 with duration 10 is halfway, at 0.5, on frame 15.
        const double progress = static_cast<double>(frame - keyframe.index) / keyframe.duration;
        place(keyframe, keyframes[m_KeyframeIndex + 1], eased(progress, keyframe.ease));
    }
}

void Layer::show(const Ref<scene::DisplayObject>& display) {
    if (display == m_Current) return;
    // The name moves along with the current display, so just one of the layer's displays carries
    // it at a time. The new display becomes visible in place, if its keyframe says so.
    m_Current->setName({});
    m_Current->setVisible(false);
    m_Current = display;
    m_Current->setName(m_Mold->name);
    m_CurrentMovie = refCast<Movie>(display).get();
    if (m_CurrentMovie) m_CurrentMovie->addedToLayer();
}

void Layer::place(const KeyframeMold& from, const KeyframeMold& to, double progress) {
    const auto between = [&](double KeyframeMold::* field) {
        return from.*field + (to.*field - from.*field) * progress;
    };
    scene::DisplayObject& display = *m_Current;
    display.setX(between(&KeyframeMold::x));
    display.setY(between(&KeyframeMold::y));
    display.setScaleX(between(&KeyframeMold::scaleX));
    display.setScaleY(between(&KeyframeMold::scaleY));
    display.setSkewX(between(&KeyframeMold::skewX));
    display.setSkewY(between(&KeyframeMold::skewY));
    display.setAlpha(between(&KeyframeMold::alpha));
    // Pivot and visibility are not interpolated; they hold the values of the starting keyframe
    // until the next one is reached.
    display.setPivotX(from.pivotX);
    display.setPivotY(from.pivotY);
    display.setVisible(from.visible);
}

void Layer::setColor(std::uint32_t color) {
    if (m_Displays.empty()) tint(m_Current, color);
    // Hidden displays are tinted too, so the colour is already there when their keyframe comes up.
    for (const auto& display : m_Displays) tint(display, color);
}

Rect Layer::expandBounds(const scene::DisplayObject* targetSpace, const Rect& bounds) const {
    if (m_Mold->keyframes[m_KeyframeIndex].isEmpty()) return bounds;
    return bounds.united(m_Current->getBounds(targetSpace));
}

}  // namespace driftkin::tovin
