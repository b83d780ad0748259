/*
 * Shows a pet as a figure with a shadow that hops about on its tile. start() reserves a spot,
 * builds the models and begins listening; a tick of the second timer may then move the reservation
 * to a neighbouring spot. The container jumps to the new spot at once, and its pivot is tweened
 * back to zero so that the figure seems to travel there. Leaving has two stages: removeFromTile()
 * frees the spot and fades the figure, and cleanup() then releases models, tweens and listeners.
 */
#include "engine/objects/TileDecoPet.h"

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Moby.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "managers/data/UIManager.h"
#include "managers/network/TimeManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Juggler.h"
#include "platform/scene/Tween.h"

namespace driftkin {

namespace {

constexpr char kShadowImage[] = "pet_shadow";
constexpr char kDropImage[] = "pet_drop";
constexpr char kIdleMovie[] = "idle";
constexpr double kArrivalAlpha = 0.5;
constexpr double kDropHeight = 256;
constexpr double kDropSeconds = 0.175;
constexpr double kSquashScale = 0.5;
constexpr double kSquashSeconds = 0.1;
constexpr int kSquashPasses = 2;
constexpr int kMaxStartDelayMs = 1000;
/// Eager hops run faster while many are left: the hop time is scaled by 3 / count, within these bounds.
constexpr double kAggroTimeFactor = 3;
constexpr double kAggroTimeMin = 0.5;
constexpr double kAggroTimeMax = 1;
constexpr int kFirstBeastAggro = 10;
constexpr int kLevelOneAggro = 7;
constexpr int kBakeDelayMs = 1;
/// Enough to finish any tween at once.
constexpr double kForeverSeconds = 1e9;

/// The eight neighbouring spots, shuffled in place before each attempt.
std::vector<std::pair<int, int>> s_MoveDirections = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                                     {0, 1},   {1, -1}, {1, 0},  {1, 1}};
std::vector<Ref<Model>> s_CachedModels;

// Without an animation clock the tween is run to its end immediately, so its final values still
// take hold.
void runTween(const Ref<scene::Tween>& tween) {
    if (scene::Juggler* clock = GameObj::animationClock()) {
        clock->add(tween);
    } else {
        tween->advanceTime(kForeverSeconds);
    }
}

void stopTween(const Ref<scene::Tween>& tween) {
    if (!tween) return;
    if (scene::Juggler* clock = GameObj::animationClock()) clock->remove(tween);
}

// Takes the reference itself so that the caller's field is null afterwards, which makes a second
// call do nothing.
void removeAndDestroy(scene::Container& parent, Ref<Model>& model) {
    if (!model) return;
    parent.removeChild(model);
    model->cleanup();
    model = nullptr;
}

double randomSign() {
    return Random::next() < 0.5 ? -1 : 1;
}

}  // namespace

TileDecoPet::TileDecoPet(Tile& tile, Pet& pet) : TileDeco(tile, pet), m_Pet(pet) {}

TileDecoPet::~TileDecoPet() = default;

void TileDecoPet::start() {
    TileDeco::start();
    const Ref<Pet> pet = m_Pet;
    const Ref<Tile> tile = m_Tile;
    pet->addEventListener(Moby::EVENT_ANIM_CHANGED, this, &TileDecoPet::onAnimChanged);
    if (Player::player)
        Player::player->addEventListener(Player::EVENT_SWAP_INVENTORY_CRITTER, this, &TileDecoPet::updateVisibility);
    updateVisibility();
    m_PosOnTile = tile->reserveRandomDecoPosition(*this);
    m_PrevPosOnTile = *m_PosOnTile;
    m_MoveTween = make<scene::Tween>(Ref<Object>(this), 0);
    buildModels();
    // A lone pet gets the longer eager spell, even at level 1, because this case is tested first.
    if (Player::player && Player::player->pets.size() == 1) {
        aggro(kFirstBeastAggro);
    } else if (pet->level() == 1) {
        aggro(kLevelOneAggro);
    }
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &TileDecoPet::onSecondTick);
    m_Listening = true;
}

void TileDecoPet::cacheModels() {
    if (!UIManager::inited()) {
        Debug::error("UIManager not inited prior to TileDecoPet.cacheModels()!");
        return;
    }
    for (const char* image : {kDropImage, kShadowImage}) {
        const std::string file = UIManager::getImageFilename(image);
        if (!file.empty()) s_CachedModels.push_back(ModelManager::getModel(file));
    }
}

// The stage indexes kMoveChance and also kMoveTimeSeconds, so the second table must be at least as
// long as the first. A vanished pet counts as stage 0.
int TileDecoPet::evolutionStage() const {
    const Ref<Pet> pet = m_Pet;
    const int stage = pet ? pet->getEvolutionStage() : 0;
    return clampTo(stage, 0, int(kMoveChance.size()) - 1);
}

double TileDecoPet::figureScale() const {
    return Iso::getScale() * kPetModelScale;
}

// Models and their animations

void TileDecoPet::buildModels() {
    const Ref<Pet> pet = m_Pet;
    if (!pet) return;
    const double s = figureScale();
    // Runs again whenever the pet's animation changes, so the old models go first. The shadow is
    // added before the figure and thus lies beneath it.
    removeAndDestroy(*this, m_ShadowModel);
    // Art that the tables lack is left out rather than requested without a name.
    if (const std::string shadow = UIManager::getImageFilename(kShadowImage, pet->getEvolutionStage());
        !shadow.empty()) {
        ModelParams shadowParams;
        shadowParams.scaleX = s;
        shadowParams.scaleY = s;
        m_ShadowModel = ModelManager::getModel(shadow, "", shadowParams);
        addChild(m_ShadowModel);
    }

    // These tweens still drive the old figure and must stop before it is destroyed.
    stopTween(m_FallTween);
    stopTween(m_SquashTween);
    stopTween(m_FadeTween);
    removeAndDestroy(*this, m_PetModel);
    const std::string art = pet->getFilename();
    if (art.empty()) return;
    ModelParams petParams;
    petParams.scaleX = s;
    petParams.scaleY = s;
    petParams.frame = -1;
    m_PetModel = ModelManager::getModel(art, kIdleMovie, petParams);
    m_PetModel->setDynamicScale(randomSign(), 1);
    m_PetModel->setAlpha(kArrivalAlpha);
    addChild(m_PetModel);

    fade(1, kFadeDurationAdd);
    arriveBounce(kDropHeight * s, kDropSeconds);
}

void TileDecoPet::onAnimChanged() {
    buildModels();
}

void TileDecoPet::arriveBounce(double height, double duration) {
    if (!m_PetModel) return;
    m_PetModel->setPivotY(height);
    stopTween(m_FallTween);
    m_FallTween = make<scene::Tween>(m_PetModel, duration, scene::Transition::kEaseIn);
    m_FallTween->animate(&scene::DisplayObject::pivotY, &scene::DisplayObject::setPivotY, 0);
    runTween(m_FallTween);

    stopTween(m_SquashTween);
    m_SquashTween = make<scene::Tween>(m_PetModel, kSquashSeconds);
    m_SquashTween->animate(&Model::dynamicScaleY, &Model::setDynamicScaleY, kSquashScale);
    m_SquashTween->setReverse(true);
    m_SquashTween->setRepeatCount(kSquashPasses);
    m_SquashTween->setDelay(duration);
    m_SquashTween->setOnStart(weakly(this, &TileDecoPet::startDropAnimation));
    runTween(m_SquashTween);
}

void TileDecoPet::startDropAnimation() {
    const std::string drop = UIManager::getImageFilename(kDropImage);
    if (m_DropAnimation || drop.empty()) return;
    ModelParams params;
    params.scaleX = figureScale();
    params.scaleY = figureScale();
    params.looping = false;
    m_DropAnimation = ModelManager::getModel(drop, "", params);
    m_DropAnimation->setDynamicScale(m_PetModel ? m_PetModel->dynamicScaleX() : 1, 1);
    m_DropAnimation->addEventListener(Model::kEventAnimComplete, this, &TileDecoPet::onDropComplete);
    // Inserted at the figure's own index, the drop animation is drawn behind the figure; without a
    // figure it goes on top.
    const int index = m_PetModel ? getChildIndex(m_PetModel) : -1;
    addChildAt(m_DropAnimation, index < 0 ? numChildren() : index);
}

void TileDecoPet::onDropComplete() {
    if (!m_DropAnimation) return;
    m_DropAnimation->removeEventListener(Model::kEventAnimComplete, this, &TileDecoPet::onDropComplete);
    removeAndDestroy(*this, m_DropAnimation);
}

// With exterminate set, the decoration leaves the tile when the fade ends, or at once if there is
// no figure to fade.
void TileDecoPet::fade(double destAlpha, double duration, bool exterminate) {
    if (!m_PetModel) {
        if (exterminate) TileDeco::removeFromTile();
        return;
    }
    stopTween(m_FadeTween);
    m_FadeTween = make<scene::Tween>(m_PetModel, duration, scene::Transition::kEaseIn);
    m_FadeTween->fadeTo(destAlpha);
    if (exterminate) m_FadeTween->setOnComplete(completion(this, &TileDecoPet::removeFromTileAtOnce));
    runTween(m_FadeTween);
}

void TileDecoPet::removeFromTileAtOnce() {
    // The base version is named because a virtual call would reach the override and start the fade
    // again. It ends in this class's cleanup(), which is virtual.
    TileDeco::removeFromTile();
}

// Drawing

void TileDecoPet::qvRender() {
    // After removeFromTile() there is no spot, and a fading figure stays where it last stood.
    if (m_PosOnTile)
        setPosition(Iso::screenX(m_PosOnTile->x, m_PosOnTile->y), Iso::screenY(m_PosOnTile->x, m_PosOnTile->y));
    const double s = figureScale();
    for (const Ref<Model>& model : {m_PetModel, m_ShadowModel, m_DropAnimation}) {
        if (model) model->setScaleWithBakeDelay(s, s, kBakeDelayMs);
    }
    // The hop's offsets are in screen units, so a redraw at another scale must compute them again
    // from the time left.
    if (isHopping()) rebuildMoveTween();
}

// A hop may be set to start up to a second ahead, which makes elapsed negative; the wait therefore
// counts as hopping too.
bool TileDecoPet::isHopping() const {
    const double elapsed = double(std::int32_t(TimeManager::getTime()) - m_MoveStartTimeMs) / 1000;
    return m_MoveTimeSeconds - elapsed > 0;
}

// Places the figure where the hop stands now and tweens the rest. At 0.2 seconds into a hop of
// 0.5, 0.3 are left and the offset is 60 percent of the full distance. With 0.6 seconds still to
// wait, 1.1 are left: the offset stays full, the tween lasts 0.5 and its delay is 0.6.
void TileDecoPet::rebuildMoveTween() {
    if (!m_PosOnTile || !m_MoveTween) return;
    const double dRow = roundHalfUp(m_PrevPosOnTile.y) - roundHalfUp(m_PosOnTile->y);
    const double dCol = roundHalfUp(m_PrevPosOnTile.x) - roundHalfUp(m_PosOnTile->x);
    int ox = toInt(Iso::screenX(dCol, dRow));
    int oy = toInt(Iso::screenY(dCol, dRow));
    const double elapsed = double(std::int32_t(TimeManager::getTime()) - m_MoveStartTimeMs) / 1000;
    const double remaining = m_MoveTimeSeconds - elapsed;
    const double fraction = remaining / m_MoveTimeSeconds;
    if (fraction < 1) {
        ox = toInt(ox * fraction);
        oy = toInt(oy * fraction);
    }
    setPivotX(-ox);
    setPivotY(-oy);
    stopTween(m_MoveTween);
    m_MoveTween->reset(Ref<Object>(this), std::min(m_MoveTimeSeconds, remaining));
    m_MoveTween->animate(&scene::DisplayObject::pivotX, &scene::DisplayObject::setPivotX, 0);
    m_MoveTween->animate(&scene::DisplayObject::pivotY, &scene::DisplayObject::setPivotY, 0);
    m_MoveTween->setDelay(std::max(0.0, remaining - m_MoveTimeSeconds));
    m_MoveTween->setOnComplete(weakly(this, &TileDecoPet::onHopLanded));
    // The figure faces the way it goes: -ox is the screen distance still to cover towards the new
    // spot, and a distance of 0 takes a random side.
    if (m_PetModel) m_PetModel->setDynamicScale(ox == 0 ? randomSign() : (-ox > 0 ? 1 : -1), 1);
    runTween(m_MoveTween);
}

void TileDecoPet::onHopLanded() {
    if (const Ref<Tile> tile = m_Tile) tile->sortDecos();
}

// Hopping

void TileDecoPet::aggro(int count) {
    m_MoveAggroCount = std::max(1, count);
    m_MoveAggroChance = 1;
    // A count of 10 gives 0.9, so the chances run 1, 0.9, 0.81 and so on as hops are tried.
    m_MoveAggroDegradeRate = 1 - 1.0 / count;
}

void TileDecoPet::onSecondTick() {
    const Ref<Tile> tile = m_Tile;
    if (!tile || !m_PosOnTile || isHopping()) return;
    const int stage = evolutionStage();
    double chance = kMoveChance[stage];
    if (m_MoveAggroCount > 0) chance = std::max(chance, m_MoveAggroChance);
    if (Random::next() > chance) return;
    Utils::randomizeList(s_MoveDirections);
    for (const auto& [dx, dy] : s_MoveDirections) {
        const std::optional<IsoVec> spot =
            tile->reserveDecoPosition(*this, toInt(m_PosOnTile->x) + dx, toInt(m_PosOnTile->y) + dy);
        if (!spot) continue;
        // The old spot is given up only after the new one is held, so the pet keeps a reservation
        // throughout the move.
        tile->unreserveDecoPosition(*m_PosOnTile, this);
        m_PrevPosOnTile = *m_PosOnTile;
        m_PosOnTile = spot;
        m_MoveStartTimeMs = std::int32_t(TimeManager::getTime()) + std::int32_t(Random::next() * kMaxStartDelayMs);
        m_MoveTimeSeconds = kMoveTimeSeconds[stage];
        // With 10 eager hops left the factor is 0.5, with 4 it is 0.75, and with 3 or fewer it is
        // 1.
        if (m_MoveAggroCount > 0)
            m_MoveTimeSeconds *= clampTo(kAggroTimeFactor / m_MoveAggroCount, kAggroTimeMin, kAggroTimeMax);
        qvRender();
        break;
    }
    // Reached only when the draw succeeded, but also when all eight neighbours were refused, so a
    // blocked try uses up an eager hop.
    if (m_MoveAggroCount != 0) {
        --m_MoveAggroCount;
        m_MoveAggroChance *= m_MoveAggroDegradeRate;
    }
}

void TileDecoPet::updateVisibility() {
    const Ref<Pet> pet = m_Pet;
    setVisible(!pet || !(pet->inBreeding() || pet->inFusion()));
}

// Leaving

void TileDecoPet::removeFromTile() {
    if (m_Listening) {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &TileDecoPet::onSecondTick);
        m_Listening = false;
    }
    // The spot is given back before the fade rather than after it; the reset keeps cleanup() from
    // giving it up a second time.
    if (const Ref<Tile> tile = m_Tile; tile && m_PosOnTile) tile->unreserveDecoPosition(*m_PosOnTile, this);
    m_PosOnTile.reset();
    fade(0, kFadeDurationRemove, true);
}

void TileDecoPet::cleanup() {
    // May run without removeFromTile() before it, and again from within TileDeco::cleanup(), so
    // the fields are tested before use and cleared after it.
    if (m_Listening) {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &TileDecoPet::onSecondTick);
        m_Listening = false;
    }
    if (m_DropAnimation)
        m_DropAnimation->removeEventListener(Model::kEventAnimComplete, this, &TileDecoPet::onDropComplete);
    removeAndDestroy(*this, m_DropAnimation);
    stopTween(m_FallTween);
    stopTween(m_SquashTween);
    stopTween(m_FadeTween);
    removeAndDestroy(*this, m_PetModel);
    removeAndDestroy(*this, m_ShadowModel);
    stopTween(m_MoveTween);
    m_MoveTween = nullptr;
    const Ref<Tile> tile = m_Tile;
    if (tile && m_PosOnTile) tile->unreserveDecoPosition(*m_PosOnTile, this);
    m_PosOnTile.reset();
    if (const Ref<Pet> pet = m_Pet)
        pet->removeEventListener(Moby::EVENT_ANIM_CHANGED, this, &TileDecoPet::onAnimChanged);
    m_Pet = nullptr;
    TileDeco::cleanup();
    if (Player::player)
        Player::player->removeEventListener(Player::EVENT_SWAP_INVENTORY_CRITTER, this, &TileDecoPet::updateVisibility);
}

}  // namespace driftkin
