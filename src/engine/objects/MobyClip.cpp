/*
 * Shows one animation of a creature as a front or a back picture, each held by its own loader. The
 * wanted scale and angle are only remembered until commitScale finds art for the shown angle,
 * applies the scale and puts that loader alone into clipContainer. A turn that cannot commit yet
 * joins a list shared by the whole class, which the static update retries and cleanup leaves. The
 * start method makes the containers, so it must run before setAngle.
 */
#include "engine/objects/MobyClip.h"

#include <cmath>

#include "engine/models/DLoader.h"
#include "engine/models/Model.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Iso.h"
#include "engine/util/MathUtils.h"

namespace driftkin {

namespace {

constexpr char kClipContainerName[] = "MobyClipClipContainer";
constexpr char kShadowContainerName[] = "MobyClipShadowContainer";
constexpr int kScaleDecimals = 3;

/// The clips whose scale waits for their art, in the order they joined.
std::vector<Ref<MobyClip>>& updateMobyClips() {
    static std::vector<Ref<MobyClip>> clips;
    return clips;
}

// Any facing other than 1 or 2 falls to the front, so the result is a valid index into the
// two-slot arrays.
int drawnAngle(int facing) {
    return facing == 1 || facing == 2 ? MobyClip::kBack : MobyClip::kFront;
}

}  // namespace

MobyClip::MobyClip(GameObj& parentGameObj) : m_Parent(parentGameObj) {}

MobyClip::~MobyClip() = default;

void MobyClip::start() {
    scene::Container::start();
    m_ScaleX = m_ScaleY = MathUtils::round(Iso::getScale(), kScaleDecimals);
    clipContainer = make<scene::Container>();
    clipContainer->setName(kClipContainerName);
    shadowContainer = make<scene::Container>();
    shadowContainer->setName(kShadowContainerName);
    addChild(clipContainer);
}

void MobyClip::update(int /*timeElapsed*/) {
    std::vector<Ref<MobyClip>>& clips = updateMobyClips();
    // Walks a copy, because erasing from the list inside the loop would invalidate its iterators.
    // A clip still without art stays for the next call.
    for (const Ref<MobyClip>& clip : std::vector(clips)) {
        if (clip->commitScale()) std::erase(clips, clip);
    }
}

void MobyClip::addDeferredClip(MobyClip& mobyClip) {
    if (!isDeferred(mobyClip)) updateMobyClips().push_back(mobyClip);
}

bool MobyClip::isDeferred(const MobyClip& mobyClip) {
    return std::ranges::any_of(updateMobyClips(),
                               [&mobyClip](const Ref<MobyClip>& clip) { return clip.get() == &mobyClip; });
}

void MobyClip::load(const std::string& filename, const std::string& anim, int angle, bool xflip) {
    if (m_CleanedUp || angle < 0 || angle >= kAngles) return;
    animName = anim;
    if (!m_Clips[angle]) {
        m_Clips[angle] = make<DLoader>();
        // The mirror is fixed when the angle's loader is first made; loading the same angle again
        // reuses both.
        if (xflip) m_XFlips[angle] = -1;
    }
    m_Loaded[angle] = false;
    m_Clips[angle]->load(filename, anim, weakly(this, &MobyClip::loadComplete));
}

void MobyClip::loadComplete(DLoader& loader) {
    if (m_CleanedUp) return;
    for (int angle = 0; angle < kAngles; ++angle) {
        if (m_Clips[angle].get() == &loader) m_Loaded[angle] = true;
    }
}

void MobyClip::setAngle(int angle) {
    const int drawn = drawnAngle(angle);
    if (drawn == m_CurAngle || !m_Clips[drawn]) return;
    m_CurAngle = drawn;
    // Until the new angle's art arrives the old picture stays in clipContainer, while totFrames
    // and curFrame already ask the new loader and return 0.
    if (!commitScale()) addDeferredClip(*this);
    shadowContainer->removeChildren();
}

void MobyClip::setScaleX(double value) {
    m_ScaleX = MathUtils::round(value, kScaleDecimals);
}

void MobyClip::setScaleY(double value) {
    const double rounded = MathUtils::round(value, kScaleDecimals);
    // A value of -0.5 puts -1 on this container at once and leaves 0.5 pending for the art.
    scene::Container::setScaleY(rounded < 0 ? -1 : 1);
    m_ScaleY = std::abs(rounded);
}

Ref<DLoader> MobyClip::shownHolder() const {
    return m_Clips[m_CurAngle];
}

bool MobyClip::commitScale() {
    const Ref<DLoader> holder = shownHolder();
    if (!holder || !holder->getContent()) return false;
    // A pending scale of 0.8 becomes -0.8 on a mirrored angle and stays 0.8 on the other.
    holder->setScaleX(m_ScaleX * m_XFlips[m_CurAngle]);
    holder->setScaleY(m_ScaleY);
    if (holder->parent() != clipContainer) {
        clipContainer->removeChildren();
        clipContainer->addChild(holder);
    }
    return true;
}

namespace {

Ref<Model> shownArt(const Ref<DLoader>& holder) {
    return holder ? holder->getContent() : nullptr;
}

}  // namespace

int MobyClip::totFrames() const {
    const Ref<Model> art = shownArt(shownHolder());
    return art ? art->totalFrames() : 0;
}

int MobyClip::curFrame() const {
    const Ref<Model> art = shownArt(shownHolder());
    return art ? art->curFrame() : 0;
}

bool MobyClip::animCycleTriggered() const {
    const Ref<Model> art = shownArt(shownHolder());
    if (!art || !art->getIsLoaded()) return false;
    // A still picture has no frames to wait for, so every look at it finds it complete.
    if (!art->getIsAnimated()) return true;
    // Frames count from 0, so a movie of 12 frames triggers on frame 11.
    return art->curFrame() == art->totalFrames() - 1;
}

void MobyClip::playFromFrame(int frame) {
    if (const Ref<Model> art = shownArt(shownHolder())) art->playFromFrame(frame);
}

bool MobyClip::hitTestXY(int globalX, int globalY) const {
    const Ref<Model> art = shownArt(shownHolder());
    return art && art->hitTestModel(globalX, globalY);
}

void MobyClip::cleanup() {
    if (clipContainer) clipContainer->removeChildren();
    if (shadowContainer) shadowContainer->removeChildren();
    for (Ref<DLoader>& holder : m_Clips) {
        if (holder) holder->cleanup();
        holder = nullptr;
    }
    m_Loaded = {false, false};
    // Without art this clip could never commit again, so the shared list would keep and retry it
    // forever.
    std::erase_if(updateMobyClips(), [this](const Ref<MobyClip>& clip) { return clip.get() == this; });
    m_CleanedUp = true;
}

}  // namespace driftkin
