/*
 * Draws one cell of the map, a planet or an empty hexagon, flattened into a single image, with the
 * cooldown shield and timer laid on top. draw opens a round by copying the planet's state and
 * preparing the badge, then asks for the holder's alliance and the art, which may come at
 * different times. composeIfComplete is tried after each arrival and goes ahead once badge, holder
 * and art are all present. m_Generation tells answers of an earlier round from current ones, and
 * m_Rendering keeps updateDisplay from opening a second round meanwhile. The ready callback runs
 * once, after the first finished drawing.
 */
#include "game/challenge/ChallengePlanetSprite.h"

#include "engine/display/DisposableImage.h"
#include "engine/display/GpuUtils.h"
#include "engine/util/TextUtils.h"
#include "game/Globals.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/network/TimeManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "platform/scene/Image.h"

namespace driftkin {
namespace {

constexpr char kNameField[] = "challengePlanet$getName";
constexpr char kRarityField[] = "challengePlanet$getBeastPointMax";
constexpr char kRarityBg[] = "rarityBg";
constexpr char kBanner[] = "playerBanner";
constexpr char kOwnerName[] = "player$getPlayerName";
constexpr char kOwnershipBg[] = "ownershipBg";
constexpr char kShield[] = "shield";
constexpr char kShieldTime[] = "shieldTime";
constexpr char kHex[] = "hex";
constexpr char kTopLeft[] = "topLeft";
constexpr char kBottomRight[] = "bottomRight";
constexpr char kArtPlaceholder[] = "challengePlanet$getFilename";
// Paired by position with MonsterRarityManager::s_RarityNamesInOrder, so the order here matters.
constexpr std::array<const char*, 6> kRarityFrames = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
constexpr int kStarCount = 3;
constexpr double kTimerTextInset = 4;

const TextTextureOptions kTextOptions{
    .size = 16,
    .color = 0xFFFFFF,
    .filters = {display::DropShadowFilter{
        .distance = 2, .angle = 45, .color = 0x000000, .alpha = 1, .blurX = 4, .blurY = 4, .strength = 3}}};

Ref<display::DisplayObject> childOf(const display::DisplayObject& symbol, const std::string& name) {
    const auto container = dynamic_cast<const display::DisplayObjectContainer*>(&symbol);
    // Null when the symbol is no container. The helpers below pass over a missing part, so a
    // symbol may lack one without stopping the drawing.
    return container ? container->getChildByName(name) : nullptr;
}

void showFitted(const display::DisplayObject& symbol, const std::string& name, const std::string& text) {
    const auto field = refCast<display::TextField>(childOf(symbol, name));
    if (!field) return;
    TextUtils::selectWhichTextFormatForTextField(text, *field);
    field->setText(text);
    // Comes last because it works on the text and format already in the field.
    TextUtils::resizeTextToTextfield(*field);
}

void setShown(const display::DisplayObject& symbol, const std::string& name, bool shown) {
    if (const auto child = childOf(symbol, name)) child->setVisible(shown);
}

void removeNamed(const display::DisplayObject& symbol, const std::string& name) {
    if (const auto child = childOf(symbol, name)) child->removeFromParent();
}

Point scaledPosition(const display::DisplayObject& symbol, const std::string& name) {
    const auto child = childOf(symbol, name);
    const double scale = Globals::s_GlobalScale;
    // The shield and timer are placed in the cell, outside the scaled badge, so they need scaled
    // positions: a child at (30, 40) with a scale of 2 lands at (60, 80).
    return child ? Point{child->x() * scale, child->y() * scale} : Point{};
}

/// The frame of the rarity background for a rarity's name; none when the name is no known rarity.
std::optional<std::string> rarityFrameOf(const std::string& rarityName) {
    const auto& names = MonsterRarityManager::s_RarityNamesInOrder;
    for (std::size_t i = 0; i < kRarityFrames.size() && i < names.size(); ++i)
        if (names[i] == rarityName) return kRarityFrames[i];
    return std::nullopt;
}

}  // namespace

ChallengePlanetSprite::ChallengePlanetSprite(const Ref<ChallengePlanet>& planet, ReadyCallback callback)
    : m_ChallengePlanet(planet), m_OnLoadCallback(std::move(callback)) {}

void ChallengePlanetSprite::start() {
    scene::Container::start();
    // A null planet is what makes a cell an empty one.
    if (m_ChallengePlanet) {
        draw();
    } else {
        drawEmpty();
    }
}

void ChallengePlanetSprite::updateDisplay() {
    if (!m_ChallengePlanet || m_Rendering || m_Disposed) return;
    // Redraws when the defender differs from the one last drawn, or when findHolder has dropped
    // the copy to force it. A change that comes during a drawing is caught by a later call,
    // because the copy dates from the start of the round.
    if (m_ChallengePlanetStateAtRender &&
        m_ChallengePlanet->m_PlanetState->isSameDefender(*m_ChallengePlanetStateAtRender))
        return;
    draw();
}

void ChallengePlanetSprite::reportReady() {
    if (m_Reported) return;
    m_Reported = true;
    // The callback is moved out before it runs, so what it captured is released afterwards and a
    // nested call cannot run it again.
    if (const ReadyCallback callback = std::exchange(m_OnLoadCallback, nullptr)) callback();
}

// ---- An empty cell ----

void ChallengePlanetSprite::drawEmpty() {
    // Rendered for the first empty cell and reused by the later ones.
    if (!s_CachedHexTexture)
        s_CachedHexTexture = GpuUtils::textureFromClassicDisplayObject(*display::createSymbol(kEmptySymbol));
    removeChildren(true);
    const auto image = make<scene::Image>(s_CachedHexTexture);
    image->setScaleX(Globals::s_GlobalScale);
    image->setScaleY(Globals::s_GlobalScale);
    addChild(image);
    m_PlanetRectangle.m_ClickArea = image->getBounds(this);
    reportReady();
}

// ---- A planet cell ----

void ChallengePlanetSprite::draw() {
    // Raised before anything is requested, so that answers still due for the previous round no
    // longer match.
    ++m_Generation;
    m_Rendering = true;
    // A copy, because comparing the live state with itself would never show a new defender.
    // findHolder and onHolder read from it too, which keeps one round consistent.
    m_ChallengePlanetStateAtRender = m_ChallengePlanet->m_PlanetState->clone();
    m_PlanetImage = nullptr;
    m_OwnerBadge = nullptr;
    // The badge has to exist before the two requests, since onHolder writes the holder's name and
    // tint into it and may run at once.
    prepareBadge();
    findHolder();
    loadArt();
}

void ChallengePlanetSprite::prepareBadge() {
    const ChallengePlanet& planet = *m_ChallengePlanet;
    m_PlanetBadge = display::createSymbol(kBadgeSymbol);
    const display::MovieClip& badge = *m_PlanetBadge;
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarityByOrder(planet.getRarityOrderCap());
    const std::string rarityName = rarity ? rarity->m_Name : "";
    showFitted(badge, kNameField, planet.getName());
    // The field named after the beast points shows the rarity's name.
    showFitted(badge, kRarityField, rarityName);
    setShown(badge, kBanner, false);
    if (const auto background = refCast<display::MovieClip>(childOf(badge, kRarityBg))) {
        if (const auto frame = rarityFrameOf(rarityName)) background->gotoAndStop(*frame);
    }
    // The positions and the shield's texture are taken here because the children are removed
    // below. Keeping the shield and its time out of the flattened picture lets the timer change
    // without redrawing the planet.
    m_ShieldPos = scaledPosition(badge, kShield);
    m_ShieldTextPos = scaledPosition(badge, kShieldTime);
    if (const auto hex = childOf(badge, kHex)) {
        const auto topLeft = childOf(*hex, kTopLeft);
        const auto bottomRight = childOf(*hex, kBottomRight);
        if (topLeft && bottomRight) {
            // Corners at x 10 and 110 with a scale of 2 give a width of 200; composeIfComplete
            // divides by the scale again to fit the art in the symbol's own units.
            const double scale = Globals::s_GlobalScale;
            m_PlanetImageRect = Rect{topLeft->x(), topLeft->y(), (bottomRight->x() - topLeft->x()) * scale,
                                     (bottomRight->y() - topLeft->y()) * scale};
        }
    }
    if (const auto shield = childOf(badge, kShield); shield && !s_CachedShieldTexture)
        s_CachedShieldTexture = GpuUtils::textureFromClassicDisplayObject(*shield);
    for (const char* name : {kShield, kShieldTime, kArtPlaceholder}) removeNamed(badge, name);
    for (int star = 1; star <= kStarCount; ++star)
        setShown(badge, "star" + std::to_string(star), star <= planet.getStars());
}

void ChallengePlanetSprite::findHolder() {
    const int allianceId = m_ChallengePlanetStateAtRender->m_DefendingAllianceId;
    if (allianceId == 0) {
        if (const auto background = childOf(*m_PlanetBadge, kOwnershipBg)) background->setAlpha(kNeutralAlpha);
        // The blank sprite marks the holder as settled. Nothing is composed yet, because loadArt
        // follows in draw and tries that itself.
        m_OwnerBadge = make<display::Sprite>();
        return;
    }
    const int generation = m_Generation;
    // A weak reference, since the answer can come after the cell is gone and should not keep it
    // alive.
    const Weak<ChallengePlanetSprite> self(this);
    const Ref<AllianceVO> cached =
        AllianceManager::getCachedAlliance(allianceId, false, [self, generation](AllianceVO& alliance) {
            const Ref<ChallengePlanetSprite> cell = self.lock();
            if (!cell || cell->m_Disposed) return;
            // While the art is still loading, a late alliance can join this round: onHolder runs a
            // second time and replaces the blank holder set below.
            if (cell->m_Generation == generation && cell->m_Rendering) return cell->onHolder(&alliance);
            // It arrived after the cell was drawn without it: the next update draws the name and the tint.
            cell->m_ChallengePlanetStateAtRender = nullptr;
        });
    // A holder whose alliance is still on its way is drawn without it rather than holding up the whole map.
    if (!cached && m_Rendering && !m_OwnerBadge) onHolder(nullptr);
}

void ChallengePlanetSprite::onHolder(const Ref<AllianceVO>& alliance) {
    // Stays blank in every case; its presence tells composeIfComplete that the holder is settled.
    // The name and tint go onto the planet's badge.
    m_OwnerBadge = make<display::Sprite>();
    const Ref<FriendsInfoVO> member =
        alliance ? alliance->getMember(m_ChallengePlanetStateAtRender->m_DefendingPlayerId) : nullptr;
    // Without an alliance, or when it does not list the defender, name, banner and tint are left
    // as prepareBadge set them.
    if (member) {
        const display::MovieClip& badge = *m_PlanetBadge;
        showFitted(badge, kOwnerName, member->name);
        if (Player::player && member->friendID == Player::player->playerID) {
            setShown(badge, kBanner, true);
            if (member->allianceId == Player::player->getLastAllianceId()) {
                if (const auto field = refCast<display::TextField>(childOf(badge, kOwnerName)))
                    field->setTextColor(kPlayerOwnerColor);
            }
        }
        if (const auto background = childOf(badge, kOwnershipBg)) {
            const std::uint32_t tint =
                alliance->id == AllianceManager::playerAllianceId ? kTeamOrangeRed : kTeamPeriwinkle;
            // Zero multipliers discard the symbol's own colours and the offsets put the tint in
            // their place, while alpha is kept. A tint of 0xFF8000 would give offsets of 255, 128
            // and 0.
            background->setColorTransform({.redMultiplier = 0,
                                           .greenMultiplier = 0,
                                           .blueMultiplier = 0,
                                           .alphaMultiplier = 1,
                                           .redOffset = static_cast<double>((tint >> 16) & 0xFF),
                                           .greenOffset = static_cast<double>((tint >> 8) & 0xFF),
                                           .blueOffset = static_cast<double>(tint & 0xFF)});
            background->setAlpha(kOwnedAlpha);
            background->setVisible(true);
        }
    }
    composeIfComplete();
}

void ChallengePlanetSprite::loadArt() {
    const std::string filename = m_ChallengePlanet->getFilename();
    if (filename.empty()) return onArt(make<display::Sprite>());
    const int generation = m_Generation;
    const Weak<ChallengePlanetSprite> self(this);
    const auto arrived = [self, generation](bool loaded) {
        const Ref<ChallengePlanetSprite> cell = self.lock();
        // Drops answers for a cell that is gone, for an earlier round, or for a clip already given
        // up.
        if (!cell || cell->m_Disposed || cell->m_Generation != generation || !cell->m_LoadingClip) return;
        // Holds the clip through onArt, which can finish the drawing and so empty m_LoadingClip.
        const Ref<display::MovieClip> holder = cell->m_LoadingClip;
        // Art that cannot be had leaves the planet without a picture, but still drawn and tappable.
        cell->onArt(loaded ? Ref<display::DisplayObject>(holder) : make<display::Sprite>());
    };
    m_LoadingClip =
        ClipAssetManager::load(filename, {.m_OnComplete = [arrived](display::DisplayObject&) { arrived(true); },
                                          .m_OnError = [arrived](const LoadError&) { arrived(false); },
                                          .m_Priority = kPriorityLow});
    // With no clip to wait for, a blank picture lets the round finish at once.
    if (!m_LoadingClip) onArt(make<display::Sprite>());
}

void ChallengePlanetSprite::onArt(const Ref<display::DisplayObject>& art) {
    m_PlanetImage = art;
    composeIfComplete();
}

void ChallengePlanetSprite::composeIfComplete() {
    // Returns quietly until the last part arrives. After a finished drawing m_Rendering is false,
    // so a stray call does nothing.
    if (!m_Rendering || !m_PlanetBadge || !m_PlanetImage || !m_OwnerBadge) return;
    display::MovieClip& badge = *m_PlanetBadge;
    const auto layers = make<display::Sprite>();
    // The tinted background goes below the art and the rest of the badge above it.
    if (const auto background = childOf(badge, kOwnershipBg)) layers->addChild(background);
    layers->addChild(m_PlanetImage);
    layers->addChild(m_PlanetBadge);
    layers->addChild(m_OwnerBadge);

    const double scale = Globals::s_GlobalScale;
    const Rect art = m_PlanetImage->getBounds(m_PlanetImage.get());
    // Blank art has no size: fitting it would divide by zero.
    if (art.width > 0 && art.height > 0 && scale > 0) {
        // The smaller ratio keeps the whole art inside. A space of 100 by 100 and art of 400 by
        // 200 give min(0.25, 0.5) = 0.25, which kArtScale then adjusts.
        const double fit =
            std::min(m_PlanetImageRect.width / scale / art.width, m_PlanetImageRect.height / scale / art.height);
        const double artScale = kArtScale * fit;
        m_PlanetImage->setScaleX(artScale);
        m_PlanetImage->setScaleY(artScale);
        // Centres the art and stands it on the badge's lower edge. Taking off art.x and art.y
        // allows for art not drawn from its origin: with a badge width of 120, art width 400,
        // art.x -200 and artScale 0.25, x is 60 - 50 + 50 = 60, and the art spans 10 to 110.
        m_PlanetImage->setX(badge.width() / 2 - art.width * artScale / 2 - art.x * artScale);
        m_PlanetImage->setY(badge.height() - art.height * artScale - art.y * artScale);
    }
    m_PlanetImage->setAlpha(1);
    // The banner is visible just on the player's own planet; the name then moves to its height.
    if (const auto banner = childOf(badge, kBanner); banner && banner->visible()) {
        banner->setY(badge.height() / 2 - banner->height() / 2);
        if (const auto name = childOf(badge, kOwnerName)) name->setY(banner->y());
    }
    // The scale is set on a child of the wrapper, so it belongs to the content that is rendered.
    layers->setScaleX(scale);
    layers->setScaleY(scale);
    const auto wrapper = make<display::Sprite>();
    wrapper->addChild(layers);
    const Ref<DisposableImage> image = GpuUtils::fromClassicDisplayObjectPackedAlpha(*wrapper);

    removeChildren(true);
    // The shield and timer went with the other children. Their text has to be cleared too, or
    // updateCooldownTimer below would find it unchanged and not put them back.
    m_CooldownShield = nullptr;
    m_CooldownTimer = nullptr;
    m_CooldownTimerText.clear();
    if (image) {
        addChild(image);
        m_PlanetRectangle.m_ClickArea = image->getBounds(this);
    }
    // The clip is given up after its picture has been rendered into the image, and likewise when
    // loading failed.
    if (const Ref<display::MovieClip> loading = std::exchange(m_LoadingClip, nullptr))
        ClipAssetManager::unload(loading);
    m_PlanetBadge = nullptr;
    m_PlanetImage = nullptr;
    m_OwnerBadge = nullptr;
    // Reset before the ready callback, which may lead to updateDisplay again.
    m_Rendering = false;
    updateCooldownTimer();
    reportReady();
}

// ---- The cooldown ----

std::string ChallengePlanetSprite::cooldownText(double remaining) {
    const double minute = TimeManager::MINUTE_IN_SECONDS;
    // Goes up to the next whole minute, as the seconds are left out: 59 seconds become 60 and 61
    // become 120. Exactly 60 also become 120.
    const double rounded = remaining + minute - std::fmod(remaining, minute);
    return TimeManager::secsToString(rounded, TimeManager::kNoDigitLimit, TimeManager::kTimeFlagSeconds);
}

void ChallengePlanetSprite::removeCooldown() {
    if (const auto shield = std::exchange(m_CooldownShield, nullptr)) shield->removeFromParent(true);
    if (const auto timer = std::exchange(m_CooldownTimer, nullptr)) timer->removeFromParent(true);
    m_CooldownTimerText.clear();
}

void ChallengePlanetSprite::updateCooldownTimer() {
    if (!m_ChallengePlanet || m_Disposed) return;
    const double remaining = m_ChallengePlanet->getCooldownTimeRemaining();
    if (m_ChallengePlanet->m_PlanetState->m_DefendingAllianceId != AllianceManager::playerAllianceId && remaining > 0) {
        const std::string text = cooldownText(remaining);
        // The text changes once a minute, so calls in between keep the existing images.
        if (text == m_CooldownTimerText) return;
        removeCooldown();
        double shieldWidth = 0;
        if (s_CachedShieldTexture) {
            m_CooldownShield = make<scene::Image>(s_CachedShieldTexture);
            m_CooldownShield->setScaleX(kShieldScale * Globals::s_GlobalScale);
            m_CooldownShield->setScaleY(kShieldScale * Globals::s_GlobalScale);
            m_CooldownShield->setPosition(m_ShieldPos.x, m_ShieldPos.y);
            addChild(m_CooldownShield);
            shieldWidth = m_CooldownShield->width();
        }
        m_CooldownTimer = GpuUtils::disposableImageFromText(text, kTextOptions);
        if (m_CooldownTimer) {
            m_CooldownTimer->setPosition(
                m_ShieldTextPos.x + shieldWidth / 2 - (m_CooldownTimer->width() - kTimerTextInset) / 2,
                m_ShieldTextPos.y);
            addChild(m_CooldownTimer);
        }
        m_CooldownTimerText = text;
    } else if (!m_CooldownTimerText.empty()) {
        removeCooldown();
    }
}

void ChallengePlanetSprite::dispose() {
    if (m_Disposed) return;
    // Set first, so that answers arriving from now on are ignored.
    m_Disposed = true;
    if (const Ref<display::MovieClip> loading = std::exchange(m_LoadingClip, nullptr))
        ClipAssetManager::unload(loading);
    removeCooldown();
    // Dropped without running: a cell disposed before its first drawing does not report ready.
    m_OnLoadCallback = nullptr;
    m_PlanetBadge = nullptr;
    m_PlanetImage = nullptr;
    m_OwnerBadge = nullptr;
    scene::Container::dispose();
}

}  // namespace driftkin
