/*
 * Plays the burst of coins and the "+amount" text shown for a gain. The scene's juggler calls
 * advanceTime() each frame, and the state leads from one setup frame through the coin's rise to
 * the explosion, after which completeAnimation() takes everything down. Pictures and models come
 * from one shared set that loadExplosions() fills beforehand; a missing one is left out and the
 * burst still runs. The collect variants call the base start() first and then replace its
 * settings, which works because the setup frame reads them later.
 */
#include "game/hud/homeworld/LunarAnimation.h"

#include <cmath>

#include "engine/display/DisposableImage.h"
#include "engine/display/GpuUtils.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/util/MathUtils.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/UIManager.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"

namespace driftkin {

namespace {

constexpr double kStartLift = 10;
constexpr double kCoinScale = 1.5;
constexpr double kTextScale = 2;
constexpr double kTextRise = 3;
constexpr double kTextFade = 0.05;
constexpr double kTextSize = 36;

/// What every burst shares, made once.
struct Shared {
    // A burst does not add these two models to the scene. It uses them to see what was loaded and
    // to measure, and gets the model it shows from explosionModel().
    Ref<Model> explosionSmall;
    Ref<Model> explosionLarge;
    Ref<scene::Texture> lunar;
    Ref<scene::Texture> lunarSmall;
    Ref<scene::Texture> dust;
};

Shared& shared() {
    // Created on the first call, with all parts null until loadExplosions() has run.
    static Shared value;
    return value;
}

Ref<Model> explosionModel(int entry) {
    const auto files = UIManager::getImageFiles(LunarAnimation::kExplosionAsset);
    // Covers a list that is too short and an empty entry. A negative entry is not checked; the
    // callers pass 0 and 1.
    if (entry >= static_cast<int>(files.size()) || !files[entry]) return nullptr;
    return ModelManager::getModelByFilenameTag(*files[entry]);
}

Ref<scene::Texture> symbolTexture(const char* symbol) {
    const auto clip = display::createSymbol(symbol);
    return clip ? GpuUtils::textureFromClassicDisplayObject(*clip) : nullptr;
}

void setScale(scene::DisplayObject& object, double scale) {
    // A model is scaled through its own two-axis setScale(); other display objects have each axis
    // set separately.
    if (const auto model = dynamic_cast<Model*>(&object)) {
        model->setScale(scale, scale);
        return;
    }
    object.setScaleX(scale);
    object.setScaleY(scale);
}

/// The coin picture of the first beast in the habitat that bears one of the special names.
Ref<scene::Texture> easterEggOf(Tile& tile) {
    // Names must match exactly, including case, which is why one name is listed in two spellings
    // with the same picture.
    static const std::pair<const char*, const char*> kPictures[] = {{"Cosmos", "EasterEggCoinOneMC"},
                                                                    {"SuperNova", "EasterEggCoinTwoMC"},
                                                                    {"Supernova", "EasterEggCoinTwoMC"},
                                                                    {"Pumpkin King", "holidayface"}};
    const Ref<Player> player = Player::player;
    if (!player) return nullptr;
    for (const auto& farm : BuildingManager::getAppointmentDatas(tile, BuildingManager::kAppointmentTypeFarm,
                                                                 BuildingManager::kAppointmentSlotScheduled)) {
        const auto pet = player->getPetByPetIndex(farm->getPetIndex());
        if (!pet) continue;
        for (const auto& [name, symbol] : kPictures) {
            // The first match in appointment order decides, even if its symbol gives no texture.
            if (pet->petName() == name) return symbolTexture(symbol);
        }
    }
    return nullptr;
}

}  // namespace

// ---- Shared parts ----

void LunarAnimation::loadExplosions() {
    // The image files come from UIManager. If it is not ready the shared parts stay as they were,
    // and bursts show only what is there.
    if (!UIManager::inited()) {
        Debug::error("UIManager not inited prior to LunarAnimation.loadExplosions()!");
        return;
    }
    auto& parts = shared();
    parts.explosionSmall = explosionModel(0);
    parts.explosionLarge = explosionModel(1);
    parts.lunar = symbolTexture("LunarExplosionMC");
    parts.lunarSmall = symbolTexture("LunarExplosionSmallMC");
    parts.dust = symbolTexture("DustExplosionMC");
}

int LunarAnimation::coinCount(int amount, double exponent) {
    // The exponent makes the count grow more slowly than the amount: 100 with 0.55 gives 12.59,
    // cut to 12. Zero and negative amounts give 0, which is raised to one coin, and kMaxCoins caps
    // the result.
    const int count = static_cast<int>(std::trunc(std::pow(std::max(amount, 0), exponent)));
    return std::min(count == 0 ? 1 : count, kMaxCoins);
}

// ---- A burst ----

LunarAnimation::LunarAnimation(int amountGained, int animationState)
    : m_AnimationState(animationState), m_AmountGained(amountGained) {}

void LunarAnimation::start() {
    scene::Container::start();
    m_FirstTexture = shared().lunar;
    m_SecondTexture = shared().lunarSmall;
    // Without a scene nothing drives the burst, and it stays in its first state.
    if (GpuUtils::scene) GpuUtils::scene->juggler().add(Ref<Object>(this));
    // A burst created in the explode state skips the rising coin, so its explosion is set up here.
    if (m_AnimationState == kAnimationStateExplode) createExplosion();
}

// The elapsed time is ignored. Phases are counted in calls, so the speed follows the frame rate.
void LunarAnimation::advanceTime(double) {
    switch (m_AnimationState) {
        case kAnimationStateStart: return startFrame();
        case kAnimationStateShoot: return shootFrame();
        case kAnimationStateExplode: return explodeFrame();
        default: return;
    }
}

void LunarAnimation::startFrame() {
    // The parts are built here and not in start(), because subclasses set the scale and textures
    // after the base start() has returned.
    if (shared().explosionSmall) m_ExplosionSmall = explosionModel(0);
    if (shared().explosionLarge) m_ExplosionLarge = explosionModel(1);
    if (m_FirstTexture) {
        m_StartCoin = make<scene::Image>(m_FirstTexture);
        addChild(m_StartCoin);
        setScale(*m_StartCoin, m_StartCoin->scaleX() * m_DisplayScale);
        // Measured after scaling. A coin 40 wide and 40 high goes to (-20, -50), centred on the
        // origin with its lower edge kStartLift above it.
        m_StartCoin->setPosition(-m_StartCoin->width() / 2, -m_StartCoin->height() - kStartLift);
    }
    m_AnimationState = kAnimationStateShoot;
    if (m_ExplosionSmall && shared().explosionSmall) {
        setScale(*m_ExplosionSmall, m_DisplayScale);
        m_ExplosionSmall->setPosition(-shared().explosionSmall->width() / 2, -shared().explosionSmall->height());
        addChild(m_ExplosionSmall);
    }
}

void LunarAnimation::shootFrame() {
    // With no coin to shoot up, the burst goes straight to the explosion.
    if (!m_StartCoin) {
        createExplosion();
        m_FrameCounter = 1;
        m_AnimationState = kAnimationStateExplode;
        return;
    }
    const double y = m_StartCoin->y();
    const double target = -(kFloatDistance * m_DisplayScale + m_StartCoin->height());
    m_PreviousPosition = y;
    const double f = m_FrameCounter;
    // Ease-out of the fifth power, applied to the distance still left and not to the whole way.
    // Halfway through the frames the factor is 0.96875, so a coin at -50 with its target at -150
    // moves to -146 in one step.
    const double next = std::trunc((target - y) * (std::pow(f / kShootAnimationFrames - 1, 5) + 1) + y);
    m_StartCoin->setY(next);
    const bool moved = next != m_PreviousPosition;
    // The coin is narrowed while it moves: from -50 to -100 its width factor is 50 / 100 / 2 =
    // 0.25, it nears 0.5 as the steps shrink, and it is full when the coin rests. The test for 0
    // avoids a division by zero.
    m_StartCoin->setScaleX(moved && next != 0 ? m_PreviousPosition / next / 2 * m_DisplayScale : m_DisplayScale);
    // The width has just changed, so the coin is centred again.
    m_StartCoin->setX(-m_StartCoin->width() / 2);
    ++m_FrameCounter;
    // Steps are cut to whole pixels, so the coin can stop before the frames run out; the rise then
    // ends early instead of idling.
    if (m_FrameCounter > kShootAnimationFrames || !moved || next + kFloatDistance + m_StartCoin->height() <= 1) {
        createExplosion();
        m_FrameCounter = 1;
        m_AnimationState = kAnimationStateExplode;
    }
}

void LunarAnimation::createExplosion() {
    // The explosion takes the place of the rising coin, whose last box is noted before it is
    // removed. Without a coin the box is empty and everything starts at the origin.
    double x0 = 0, y0 = 0, w0 = 0, h0 = 0;
    if (m_StartCoin) {
        x0 = std::trunc(m_StartCoin->x());
        y0 = std::trunc(m_StartCoin->y());
        w0 = std::trunc(m_StartCoin->width());
        h0 = std::trunc(m_StartCoin->height());
        m_StartCoin->removeFromParent(true);
        m_StartCoin = nullptr;
    }
    if (m_ExplosionSmall) m_ExplosionSmall->removeFromParent();

    const int count = coinCount(m_AmountGained, m_AmountPower);
    for (int i = 0; i < count; ++i) {
        const auto texture = m_EasterEggOverrider ? m_EasterEggOverrider : m_SecondTexture;
        // Without a texture there are no coins, but the explosion and the amount still appear.
        if (!texture) break;
        const auto coin = make<scene::Image>(texture);
        setScale(*coin, coin->scaleX() * m_DisplayScale * kCoinScale);
        coin->setPosition(x0 + MathUtils::randInRange(0, w0), y0 + MathUtils::randInRange(0, h0));
        // Coins right of the middle fly right and the others left, so the burst opens outwards.
        const double vx = coin->x() > x0 + w0 / 2 ? MathUtils::randInRange(0, 8) : MathUtils::randInRange(-8, 0);
        // Position, velocity and gravity are matched by index, so the three vectors must grow
        // together. A negative y velocity points up.
        m_CoinVelocities.push_back({vx, MathUtils::randInRange(-30, -25)});
        m_CoinGravities.push_back(MathUtils::randInRange(-2, -1.5));
        m_FireWorksCoins.push_back(coin);
        addChild(coin);
    }

    // Needed when the burst began in the explode state, since startFrame() has then not fetched
    // the model.
    if (!m_ExplosionLarge && shared().explosionLarge) m_ExplosionLarge = explosionModel(1);
    if (m_ExplosionLarge) {
        setScale(*m_ExplosionLarge, m_DisplayScale);
        m_ExplosionLarge->setPosition(x0 + w0 / 2 - m_ExplosionLarge->width() / 2,
                                      y0 + h0 - m_ExplosionLarge->height());
        addChild(m_ExplosionLarge);
    }

    m_AmountShown = GpuUtils::disposableImageFromText(
        "+" + std::to_string(m_AmountGained),
        {.size = kTextSize, .filters = {display::GlowFilter{.color = 0x000000, .alpha = 1, .blurX = 4, .blurY = 4}}});
    if (m_AmountShown) {
        addChild(m_AmountShown);
        setScale(*m_AmountShown, m_AmountShown->scaleX() * m_DisplayScale * kTextScale);
        m_AmountShown->setPosition(-m_AmountShown->width() / 2, y0);
    }
}

void LunarAnimation::explodeFrame() {
    for (std::size_t i = 0; i < m_FireWorksCoins.size(); ++i) {
        const auto& coin = m_FireWorksCoins[i];
        coin->setPosition(coin->x() + m_CoinVelocities[i].x, coin->y() + m_CoinVelocities[i].y);
        // Gravity is negative, so subtracting it adds downward speed: from -30 with a gravity of
        // -2 the coin slows to -28, stands still after 15 frames and then falls.
        m_CoinVelocities[i].y -= m_CoinGravities[i];
        if (coin->alpha() != 0) coin->setAlpha(std::max(0.0, coin->alpha() - kAlphaChangeAmount));
    }
    if (m_AmountShown) {
        if (m_ScrollText) m_AmountShown->setY(m_AmountShown->y() - kTextRise);
        // The step grows with the frame number and reaches kTextFade in the last frame, so the
        // amount stays readable at first and fades faster towards the end.
        if (m_AmountShown->alpha() != 0)
            m_AmountShown->setAlpha(
                std::max(0.0, m_AmountShown->alpha() - kTextFade * m_FrameCounter / kExplodeAnimationFrames));
    }
    // The model is hidden once it has played through, so that it does not show a second round.
    if (m_ExplosionLarge && m_ExplosionLarge->getCompleteCount() > 0) m_ExplosionLarge->setVisible(false);
    // Entered with the counter at 1, the phase lasts exactly kExplodeAnimationFrames calls.
    if (++m_FrameCounter > kExplodeAnimationFrames) {
        m_FrameCounter = 0;
        completeAnimation();
    }
}

void LunarAnimation::completeAnimation() {
    for (const auto& part :
         {Ref<scene::DisplayObject>(m_StartCoin), Ref<scene::DisplayObject>(m_AmountShown),
          Ref<scene::DisplayObject>(m_ExplosionSmall), Ref<scene::DisplayObject>(m_ExplosionLarge)}) {
        if (part) part->removeFromParent(true);
    }
    for (const auto& coin : m_FireWorksCoins) coin->removeFromParent(true);
    m_StartCoin = nullptr;
    m_AmountShown = nullptr;
    m_ExplosionSmall = nullptr;
    m_ExplosionLarge = nullptr;
    m_FireWorksCoins.clear();
    m_CoinVelocities.clear();
    m_CoinGravities.clear();
    removeChildren();
    // Matches no case in advanceTime(), so a further call does nothing.
    m_AnimationState = -1;
    // The juggler may hold the last reference to this object, so nothing may touch a member after
    // this line unless the caller keeps one.
    if (GpuUtils::scene) GpuUtils::scene->juggler().remove(Ref<Object>(this));
}

// ---- Collect bursts ----

CollectLunarAnimation::CollectLunarAnimation(int amountGained, Tile& tile)
    : LunarAnimation(amountGained), m_ParentTile(tile) {}

void CollectLunarAnimation::start() {
    LunarAnimation::start();
    // The amount stays in place for a collected gain and only fades.
    m_ScrollText = false;
    const Ref<Tile> tile = m_ParentTile;
    if (!tile) return;
    // Replaces only the coins of the explosion; the rising coin keeps its usual picture.
    m_EasterEggOverrider = easterEggOf(*tile);
    tile->addHudOverlay(*this);
    m_DisplayScale = Iso::getScale();
}

void CollectLunarAnimation::completeAnimation() {
    // Keeps the object alive to the end of the method, as the juggler and the tile's overlay both
    // let go of it below.
    const Ref<CollectLunarAnimation> self(this);
    LunarAnimation::completeAnimation();
    if (const Ref<Tile> tile = m_ParentTile) tile->removeHudOverlay(*this, true);
}

CollectDustAnimation::CollectDustAnimation(int amountGained, Tile& tile)
    : LunarAnimation(amountGained), m_ParentTile(tile) {}

void CollectDustAnimation::start() {
    LunarAnimation::start();
    m_ScrollText = false;
    const Ref<Tile> tile = m_ParentTile;
    if (tile) tile->addHudOverlay(*this);
    m_DisplayScale = Iso::getScale();
    m_EasterEggOverrider = nullptr;
    // Must follow the base start(), which sets both textures to the coin pictures.
    m_FirstTexture = shared().dust;
    m_SecondTexture = shared().dust;
    // The exponent passed to coinCount(), giving 12 pieces for 100 dust before the cap.
    m_AmountPower = 0.55;
}

void CollectDustAnimation::completeAnimation() {
    // Holds the object through both removals, as in the other collect burst.
    const Ref<CollectDustAnimation> self(this);
    LunarAnimation::completeAnimation();
    if (const Ref<Tile> tile = m_ParentTile) tile->removeHudOverlay(*this, true);
}

}  // namespace driftkin
