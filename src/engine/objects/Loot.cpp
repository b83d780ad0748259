/*
 * Shows a pickup on the playfield and pays it out once. start() finds the definition and calls
 * load(), which gives the listed files clips holding a question mark and requests their art; the
 * pickup stays transparent meanwhile. loaderCallback() then draws it and calls spawn(), which
 * starts the collect timer and the pointer listeners. A pointer event or update() leads to
 * collect(), which hands over the value and takes the pickup away. The clips serve as measures and
 * sources: setCurImage() makes the picture on show from one, and placeShownImage() keeps the two
 * aligned.
 */
#include "engine/objects/Loot.h"

#include <cmath>

#include "engine/display/Geom.h"
#include "engine/display/GpuUtils.h"
#include "engine/events/MouseEvent.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/LootTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Debug.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "platform/core/Random.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Juggler.h"
#include "platform/scene/Tween.h"

namespace driftkin {

namespace {

constexpr char kPlaceholderSymbol[] = "QuestionMarkMC";
constexpr char kPlaceholderName[] = "QuestionMark";
constexpr char kRewardSource[] = "loot pickup";
constexpr double kSpawnScale = 0.2;
constexpr double kClickPadRatio = 0.8;
// One list serves adding and removing, so no listener is left behind. Hovering collects just as a
// click does, since all three go to onPointer().
constexpr std::array<const char*, 3> kPointerEvents = {MouseEvent::MOUSE_OVER, MouseEvent::ROLL_OVER,
                                                       MouseEvent::CLICK};

}  // namespace

// Images

void LootImage::setScaleX(double value) {
    if (clip) clip->setScaleX(value);
}

void LootImage::setScaleY(double value) {
    if (clip) clip->setScale(clip->scaleX(), value);
}

double LootImage::width() const {
    return clip ? clip->width() : 0;
}

double LootImage::height() const {
    return clip ? clip->height() : 0;
}

void LootImage::addChild(const Ref<display::DisplayObject>& child) {
    if (clip) clip->addChild(child);
}

Rect LootImage::getBounds(const display::DisplayObject& target) const {
    return clip ? clip->getBounds(Ref<display::DisplayObject>(const_cast<display::DisplayObject*>(&target))) : Rect{};
}

bool LootImage::hitTestImage(double x, double y) const {
    return clip && clip->hitTestPoint(x, y, true);
}

// Bounds measured in the clip's own space leave out its own scale, so it is multiplied in here: x
// -10 and width 20 at scale 2 give x -20 and width 40.
Rect LootImage::scaledBounds() const {
    if (!clip) return {};
    const Rect own = clip->getBounds(clip);
    return {own.x * clip->scaleX(), own.y * clip->scaleY(), own.width * clip->scaleX(), own.height * clip->scaleY()};
}

// The pickup

Loot::Loot(const Ref<LootTag>& definition, int amount, const LootOptions& options)
    : tag(definition), value(amount), m_Options(options) {}

Loot::Loot(int definitionId, int amount, const LootOptions& options)
    : value(amount), m_DefinitionId(definitionId), m_Options(options) {}

Loot::~Loot() = default;

void Loot::start() {
    GameObj::start();
    spawnDelayInSecs = m_Options.spawnDelayInSecs;
    if (!tag && m_DefinitionId != 0) tag = LootManager::getTagById(m_DefinitionId);
    if (!tag) Debug::log("Tried to create invalid loot: " + std::to_string(m_DefinitionId));
    // An amount of zero or less stands for the definition's own value; with no definition it ends
    // as 0 and collect() gives nothing.
    if (value <= 0) value = tag ? tag->value : 0;
    classType = CLASS_LOOT;
    collected = false;
    if (m_Options.pos) pos = *m_Options.pos;
    images.clear();
    load();
    setAlpha(0);
}

// Can run again, as old clips are unloaded first. An image keeps the index of its file in the
// definition, so a null file before a later one leaves a null slot; loops over the images must
// check for it.
void Loot::load() {
    if (!tag) return;
    for (const Ref<LootImage>& image : images) {
        if (image) ClipAssetManager::unload(image->clip);
    }
    images.clear();
    addToModelDictionary();
    for (int i = 0; i < int(tag->filenames.size()); ++i) {
        const Ref<FilenameTagVO>& file = tag->filenames[i];
        if (!file) continue;
        if (int(images.size()) < i + 1) images.resize(i + 1);
        const Ref<LootImage> image = make<LootImage>();
        images[i] = image;
        // The references are weak, so a pending request does not keep the pickup alive, and art
        // that arrives after it is gone finds nothing to act on.
        image->clip = ClipAssetManager::loadSimple(
            file->getFilename(),
            [image = Weak<LootImage>(image), loot = Weak<Loot>(this)](display::DisplayObject& art) {
                const Ref<LootImage> target = image;
                const Ref<Loot> owner = loot;
                if (target && owner) loaderCallback(art, *target, *owner);
            });
        image->isLoaded = false;
        if (display::hasSymbol(kPlaceholderSymbol)) {
            const Ref<display::MovieClip> placeholder = display::createSymbol(kPlaceholderSymbol);
            placeholder->setName(kPlaceholderName);
            image->addChild(placeholder);
        }
        image->animName = file->animName;
        image->rot = file->rot;
        addAnimName(file->animName);
        image->setScaleX(tag->scale);
        image->setScaleY(tag->scale);
    }
}

void Loot::loaderCallback(display::DisplayObject& content, LootImage& image, Loot& loot) {
    // Art can arrive after cleanup(), when the clips are already unloaded and there is nothing
    // left to draw it on.
    if (loot.m_ImagesDropped || !loot.m_Model) return;
    image.isLoaded = true;
    if (const Ref<display::DisplayObject> placeholder = Utils::getChildByName(image.clip, kPlaceholderName))
        placeholder->removeFromParent();
    Utils::stopAll(Ref<display::DisplayObject>(content));
    // A picture made while the art was on its way shows the question mark: the art takes its place.
    if (loot.curImage.get() == &image) loot.setCurImage(loot.curImage);
    loot.qvRender();
    loot.spawn();
}

// Runs again for each image whose art arrives, which restarts the collect timer and the growth;
// m_Listening keeps the listeners from being added twice.
void Loot::spawn() {
    spawnTime = TimeManager::getTime();
    // In seconds, while the clock counts milliseconds: a random part of 0.5 gives 2.5, and
    // update() collects once more than 2500 ms have passed.
    autoCollectTime = AUTO_COLLECT_SECONDS + Random::next();
    if (m_Model) {
        m_Model->setScaleX(kSpawnScale);
        m_Model->setScaleY(kSpawnScale);
    }
    setAlpha(1);
    spawnDelayInSecs = 0;
    setX(Iso::getX(pos));
    setY(Iso::getY(pos));
    // The pickup stands at full height at once and its width grows out of the spawn scale.
    if (m_Model) {
        m_Model->setScaleY(1);
        const auto grow = make<scene::Tween>(m_Model, SPAWN_ANIM_DURATION, scene::Transition::kEaseOutBounce);
        grow->animate(&scene::DisplayObject::scaleX, &scene::DisplayObject::setScaleX, 1);
        if (scene::Juggler* clock = animationClock()) {
            clock->add(grow);
        } else {
            m_Model->setScaleX(1);
        }
    }
    if (m_Listening || !m_Model) return;
    for (const char* type : kPointerEvents)
        InputManager::addEventListener(m_Model, type, this, &Loot::onPointer, {.priority = 0, .skipChecks = true});
    m_Listening = true;
}

void Loot::onPointer(Event& /*event*/) {
    if (m_Listening && m_Model) {
        for (const char* type : kPointerEvents) InputManager::removeEventListener(m_Model, type, this);
    }
    m_Listening = false;
    collect();
}

void Loot::update() {
    if (spawnDelayInSecs > 0 || collected) return;
    // autoCollectTime is NaN until spawn() sets it, and NaN fails the comparison with 0, so a
    // pickup still waiting for its art is not collected here.
    if (autoCollect && autoCollectTime > 0 && autoCollectTime * 1000 < double(TimeManager::timeSince(spawnTime)))
        collect();
}

void Loot::pauseLoot() {
    if (pauseTime == -1) pauseTime = TimeManager::getTime();
}

// Moves spawnTime forward by the length of the pause. Spawned at 1000, paused at 1800 and resumed
// at 5000 gives 5000 - 800 = 4200, so 800 ms have passed, just as when the pause began.
void Loot::unpauseLoot() {
    if (pauseTime == -1) return;
    spawnTime = TimeManager::getTime() - (pauseTime - spawnTime);
    pauseTime = -1;
}

void Loot::collect() {
    // Taken once: a second tap or a later frame finds it collected.
    if (collected) return;
    // Set before the value is handed over, so that a call back into collect() from there returns
    // at once.
    collected = true;
    if (tag && value > 0) LootManager::giveLoot(*tag, value, kRewardSource);
    if (const Ref<Playfield> playfield = Playfield::getInstance()) {
        playfield->removeObject(Ref<GameObj>(this));
    } else {
        cleanup();
    }
}

bool Loot::hitTest(int globalX, int globalY) const {
    if (!curImage || !m_Model) return false;
    const Point local = m_Model->globalToLocal(Point{double(globalX), double(globalY)});
    return curImage->hitTestImage(local.x, local.y);
}

void Loot::setCurImage(const Ref<LootImage>& image) {
    if (!image || !m_Model) return;
    // This also detaches the click ellipse, whose missing parent makes qvRender() build a new one
    // for the new picture.
    m_Model->removeChildren();
    m_ShownImage = image->clip ? Ref<scene::DisplayObject>(GpuUtils::fromClassicDisplayObject(*image->clip)) : nullptr;
    if (m_ShownImage) m_Model->addChild(m_ShownImage);
    curImage = image;
    placeShownImage();
}

void Loot::placeShownImage() {
    if (!m_ShownImage || !curImage || !curImage->clip) return;
    // The picture is placed by its top left corner, while the clip's origin may lie elsewhere in
    // its art; the scaled bounds give the offset between them.
    const Rect bounds = curImage->scaledBounds();
    m_ShownImage->setScaleX(curImage->clip->scaleX());
    m_ShownImage->setScaleY(curImage->clip->scaleY());
    m_ShownImage->setPosition(bounds.x, bounds.y);
}

// An empty name means the current animation and, if none is set yet, makes the first known one
// current. With no names at all the first image will do. Returns null when nothing matches.
Ref<LootImage> Loot::getImage(const std::string& animName) {
    std::string name = animName;
    if (name.empty()) {
        if (curAnimName.empty() && !animNameArray.empty()) curAnimName = animNameArray.front();
        name = curAnimName;
    }
    if (m_ImagesDropped) {
        Debug::error("Tried to render loot with no images.  Loot name: " + (tag ? tag->name : std::string()) +
                     ", id: " + std::to_string(tag ? tag->id : m_DefinitionId));
        return nullptr;
    }
    for (const Ref<LootImage>& image : images) {
        if (image && (name.empty() || image->animName == name)) return image;
    }
    return nullptr;
}

void Loot::playAnim(const std::string& animName) {
    const auto found = std::ranges::find(animNameArray, animName);
    if (found != animNameArray.end()) {
        curAnimIndex = int(found - animNameArray.begin());
        curAnimName = animName;
    }
    curImage = getImage(curAnimName);
}

void Loot::incAnim() {
    if (animNameArray.empty()) return;
    curAnimIndex = (curAnimIndex + 1) % int(animNameArray.size());
    playAnim(animNameArray[curAnimIndex]);
}

void Loot::addAnimName(const std::string& animName) {
    if (std::ranges::find(animNameArray, animName) == animNameArray.end()) animNameArray.push_back(animName);
}

bool Loot::isLoaded() const {
    return std::ranges::all_of(images, [](const Ref<LootImage>& image) { return !image || image->isLoaded; });
}

void Loot::qvRender(double scale) {
    if (!curImage) setCurImage(getImage(curAnimName));
    if (!curImage) return;
    setX(Iso::getX(pos));
    setY(Iso::getY(pos));
    const double imageScale = Iso::getScale() * scale * (tag ? tag->scale : 1);
    curImage->setScaleX(imageScale);
    curImage->setScaleY(imageScale);
    placeShownImage();
    const double width = curImage->width();
    const double height = curImage->height();
    if (width == 0 || height == 0 || !m_Model) return;
    // An ellipse still on the model is kept as it is, even if the scale has changed since.
    if (clickPadding && clickPadding->parent()) return;
    const Ref<display::Sprite> ellipse =
        Geom::drawEllipse(width * kClickPadRatio, height * kClickPadRatio, {.color = 0xFFFFFF, .alpha = 0});
    clickPadding = GpuUtils::fromClassicDisplayObject(*ellipse);
    // Behind the middle of the picture, which stands where the scaled clip would.
    const Rect bounds = curImage->scaledBounds();
    clickPadding->setPosition(bounds.left() + width / 2 - clickPadding->width() / 2,
                              bounds.top() + height / 2 - clickPadding->height() / 2);
    m_Model->addChildAt(clickPadding, 0);
}

void Loot::cleanup() {
    if (m_Listening && m_Model) {
        for (const char* type : kPointerEvents) InputManager::removeEventListener(m_Model, type, this);
        m_Listening = false;
    }
    if (m_Model) m_Model->removeFromParent();
    GameObj::cleanup();
    if (m_ImagesDropped) return;
    for (const Ref<LootImage>& image : images) {
        if (image) ClipAssetManager::unload(image->clip);
    }
    images.clear();
    curImage = nullptr;
    m_ShownImage = nullptr;
    // From here on loaderCallback() ignores late art, getImage() reports an error and a second
    // cleanup() unloads nothing.
    m_ImagesDropped = true;
}

}  // namespace driftkin
