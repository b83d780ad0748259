#include "game/campaign/CampaignPlanetsScrollMap.h"

#include "game/Globals.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/player/Player.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/UIManager.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTargets.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"

namespace driftkin {

// ---- The pieces ----

void CampaignPlanetsScrollMap::preloadPlanets() {
    std::vector<Ref<CampaignPlanetTag>> planets = CampaignManager::m_PlanetTags;
    std::ranges::stable_sort(planets, {}, [](const Ref<CampaignPlanetTag>& planet) { return planet->m_Y; });

    for (const Ref<CampaignPlanetSprite>& piece : s_PreloadedMaps) {
        piece->removeFromParent();
        piece->dispose();
    }
    s_PreloadedMaps.clear();
    for (const Ref<CampaignPlanetTag>& planet : planets) {
        s_PreloadedMaps.push_back(make<CampaignPlanetSprite>(planet));
        if (CampaignManager::isUnlocked(*Player::player, *planet)) s_LastUnlockedPlanet = planet;
        if (planet->id == TutorialTargets::kTargetFirstCampaignPlanetId)
            TutorialManager::addTarget(TutorialTargets::kTargetFirstCampaignPlanet, s_PreloadedMaps.back());
    }
    s_PlanetMapInfoHeight = display::createSymbol("PlanetMapInfoMC")->height();
}

void CampaignPlanetsScrollMap::reloadSelectedPlanet(const Ref<CampaignPlanetTag>& planet) {
    if (!planet) return;
    std::vector<bool> redraw(s_PreloadedMaps.size(), false);
    for (std::size_t i = 0; i < s_PreloadedMaps.size(); ++i) {
        if (s_PreloadedMaps[i]->hasPlanet(*planet) != 0) continue;
        redraw[i] = true;
        if (i + 1 < s_PreloadedMaps.size()) redraw[i + 1] = true;
    }
    // The map opens on the newest open planet, as it does after a game load: a win that opened the next planet leads
    // to that one, not back to the planet just fought.
    for (const Ref<CampaignPlanetSprite>& piece : s_PreloadedMaps)
        if (CampaignManager::isUnlocked(*Player::player, *piece->m_CampaignPlanetTag))
            s_LastUnlockedPlanet = piece->m_CampaignPlanetTag;
    // A win may open planets that do not follow it on the map; each loses its lock.
    for (std::size_t i = 0; i < s_PreloadedMaps.size(); ++i) {
        const CampaignPlanetSprite& piece = *s_PreloadedMaps[i];
        if (piece.isDrawnLocked() && CampaignManager::isUnlocked(*Player::player, *piece.m_CampaignPlanetTag))
            redraw[i] = true;
    }
    for (std::size_t i = 0; i < s_PreloadedMaps.size(); ++i)
        if (redraw[i]) s_PreloadedMaps[i]->reloadPlanets();
}

// ---- An opening ----

CampaignPlanetsScrollMap::CampaignPlanetsScrollMap(const Ref<CampaignPlanetTag>& returnToPlanet,
                                                   bool returnedFromBossBattle)
    : PlanetScrollMap({.axis = Axis::kVertical, .pressClearsStep = true}),
      m_ReturnToPlanet(returnToPlanet),
      m_ReturnedFromBossBattle(returnedFromBossBattle) {}

CampaignPlanetsScrollMap::~CampaignPlanetsScrollMap() {
    stopWaitingForNoBattleSelected();
}

Ref<scene::DisplayObject> CampaignPlanetsScrollMap::background() const {
    const Ref<scene::Image>& image = CampaignManager::s_Background;
    return image && image->parent().get() == this ? image : nullptr;
}

void CampaignPlanetsScrollMap::initPlanets() {
    m_DeltaPosition = {};
    if (const Ref<scene::Image>& image = CampaignManager::s_Background) {
        image->setName(kStarBgName);
        image->setScaleX(kBackgroundScale * Globals::s_GlobalScale);
        image->setScaleY(kBackgroundScale * Globals::s_GlobalScale);
        image->setRotation(0);
        addChildAt(image, 0);
        // The map stands on the stage's centre line, so the background is centred on it.
        image->setPosition(-image->width() / 2, m_StarBgOffsetY);
    }
    for (const Ref<CampaignPlanetSprite>& piece : s_PreloadedMaps) {
        piece->setScaleX(Globals::s_GlobalScale);
        piece->setScaleY(Globals::s_GlobalScale);
        piece->setPosition(piece->m_CampaignPlanetTag->m_X * Globals::s_GlobalScale,
                           piece->m_CampaignPlanetTag->m_Y * Globals::s_GlobalScale);
        addChild(piece);
    }

    m_FinalObjectPosition = height() - stageHeight() + y() + kEndPlanetBuffer;
    m_ClickAreaRectangle = CampaignHud::s_PvePlanetClickArea ? *CampaignHud::s_PvePlanetClickArea
                                                             : Rect{0, 0, stageWidth(), stageHeight()};
    m_ScrollObjectRelativePosition = 0;
    m_InitialObjectPosition = 0;

    if (m_ReturnToPlanet && !m_ReturnedFromBossBattle) {
        disable();
        waitForNoBattleSelected();
        scrollToPlanet(*m_ReturnToPlanet);
    } else {
        enable();
        if (s_LastUnlockedPlanet) scrollToPlanet(*s_LastUnlockedPlanet);
    }
}

void CampaignPlanetsScrollMap::scrollToPlanet(const CampaignPlanetTag& planet) {
    for (const Ref<CampaignPlanetSprite>& piece : s_PreloadedMaps) {
        if (piece->hasPlanet(planet) != 0) continue;
        if (piece->parent().get() == this) scrollBy(piece->y() - s_PlanetMapInfoHeight - kScrollToPlanetBuffer);
        return;
    }
}

void CampaignPlanetsScrollMap::cleanupPlanets() {
    disable();
    removeChildren();
    stopWaitingForNoBattleSelected();
}

// ---- Scrolling ----

double CampaignPlanetsScrollMap::backgroundRate() const {
    const Ref<scene::DisplayObject> image = background();
    if (!image || m_FinalObjectPosition <= 0) return 0;
    return (image->height() - stageHeight()) / m_FinalObjectPosition;
}

void CampaignPlanetsScrollMap::moveBackground(double step, bool keepInRange) {
    const Ref<scene::DisplayObject> image = background();
    if (!image) return;
    double target = image->y() - step * backgroundRate();
    if (keepInRange) {
        const double top = -(image->height() - stageHeight() - kStarBgOffsetY);
        target = std::clamp(target, std::min(top, kStarBgOffsetY), kStarBgOffsetY);
    }
    image->setY(target);
}

void CampaignPlanetsScrollMap::scrollBy(double step) {
    const Ref<scene::DisplayObject> image = background();
    m_ScrollObjectRelativePosition -= step;
    for (const Ref<scene::DisplayObject>& child : std::vector(children())) {
        if (child != image) child->setY(child->y() - step);
    }
    const bool between = m_ScrollObjectRelativePosition > -m_FinalObjectPosition &&
                         m_ScrollObjectRelativePosition < m_InitialObjectPosition;
    moveBackground(step, between);

    const double clamped =
        std::clamp(m_ScrollObjectRelativePosition, -std::max(0.0, m_FinalObjectPosition), m_InitialObjectPosition);
    if (clamped != m_ScrollObjectRelativePosition) {
        const double overshoot = m_ScrollObjectRelativePosition - clamped;
        for (const Ref<scene::DisplayObject>& child : std::vector(children())) {
            if (child != image) child->setY(child->y() - overshoot);
        }
        // Taken back like the pieces: a drag held against an end leaves the background where the end puts it.
        moveBackground(overshoot, false);
        m_ScrollObjectRelativePosition = clamped;
    }
}

// ---- Input ----

// A drag leaves the map where the finger leaves it, but the wheel moves it in steps the player cannot fine-tune: each
// turn comes to rest where every planet's name, stars and lock or "new" mark lie wholly inside the planets' area or
// wholly outside it, so that neither band cuts one. Of the two nearest such places, the one nearer to the wheel's own
// step is taken, as long as it still moves the map the way the wheel turned; near an end, where the limit itself cuts
// a label, the wheel stops at the last place that cuts none.
double CampaignPlanetsScrollMap::wheelStep(double step) const {
    // How far a label must reach across an edge to count as cut, and how far clear of it a rest leaves it.
    constexpr double kSlack = 0.1;
    constexpr double kClearance = 0.25;
    const double low = -std::max(0.0, m_FinalObjectPosition);
    const double high = m_InitialObjectPosition;
    const double now = m_ScrollObjectRelativePosition;
    const double target = std::clamp(now - step, low, high);
    if (target == now) return step;

    // The scroll positions, open at both ends, at which a label would stand across the area's top or bottom edge.
    std::vector<std::pair<double, double>> cuts;
    const Rect& area = m_ClickAreaRectangle;
    for (const Ref<CampaignPlanetSprite>& piece : s_PreloadedMaps) {
        if (piece->parent().get() != this) continue;
        for (const Rect& box : piece->labelBoxes()) {
            const double top = y() + piece->y() + box.y * piece->scaleY() - now;
            const double bottom = top + box.height * piece->scaleY();
            for (const double edge : {area.y, area.bottom()}) cuts.emplace_back(edge - bottom, edge - top);
        }
    }
    // From `from`, out of every stretch that holds it, in the direction `sign`.
    const auto clear = [&](double from, double sign) {
        double at = from;
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [first, last] : cuts) {
                if (at > first + kSlack && at < last - kSlack) {
                    at = sign < 0 ? first - kClearance : last + kClearance;
                    moved = true;
                }
            }
        }
        return at;
    };
    const double forward = target < now ? -1.0 : 1.0;
    const double further = clear(target, forward);
    const double back = clear(target, -forward);
    const bool furtherFits = further >= low && further <= high;
    const bool backMoves = (back - now) * forward > 1 && back >= low && back <= high;
    double rest = target;
    if (backMoves && (!furtherFits || std::abs(back - target) <= std::abs(further - target)))
        rest = back;
    else if (furtherFits)
        rest = further;
    else
        rest = now;  // the end of the map would cut a label: the wheel goes no further, a drag still can
    return now - rest;
}

Rect CampaignPlanetsScrollMap::onStage(const PlanetRectangle& area) const {
    const double scale = Globals::s_GlobalScale;
    const Rect& r = area.m_ClickArea;
    return {r.x * scale + x(), r.y * scale + y() + m_ScrollObjectRelativePosition, r.width * scale, r.height * scale};
}

std::optional<Rect> CampaignPlanetsScrollMap::planetArea(int planetId) const {
    for (const Ref<CampaignPlanetSprite>& piece : s_PreloadedMaps) {
        for (const PlanetRectangle& area : piece->m_LoadedPlanets) {
            if (area.m_PlanetTag && area.m_PlanetTag->id == planetId) return onStage(area);
        }
    }
    return std::nullopt;
}

std::vector<Rect> CampaignPlanetsScrollMap::labelAreas(int planetId) const {
    std::vector<Rect> areas;
    for (const Ref<CampaignPlanetSprite>& piece : s_PreloadedMaps) {
        if (piece->parent().get() != this || piece->m_CampaignPlanetTag->id != planetId) continue;
        for (const Rect& box : piece->labelBoxes()) {
            areas.push_back({x() + piece->x() + box.x * piece->scaleX(), y() + piece->y() + box.y * piece->scaleY(),
                             box.width * piece->scaleX(), box.height * piece->scaleY()});
        }
    }
    return areas;
}

void CampaignPlanetsScrollMap::onTap(Point point) {
    for (const Ref<CampaignPlanetSprite>& piece : s_PreloadedMaps) {
        for (const PlanetRectangle& area : piece->m_LoadedPlanets) {
            if (!containsWithEdges(onStage(area), point)) continue;
            if (!CampaignManager::isUnlocked(*Player::player, *area.m_PlanetTag)) return;
            CampaignManager::showSelectedPlanet(*area.m_PlanetTag);
            SoundManager::playById(UIManager::getDefaultButtonSound());
            disable();
            waitForNoBattleSelected();
            return;
        }
    }
}

void CampaignPlanetsScrollMap::waitForNoBattleSelected() {
    if (m_WaitingForNoBattleSelected || !Globals::nativeStage) return;
    m_WaitingForNoBattleSelected = true;
    Globals::nativeStage->addEventListener(MissionMap::kEventTypeNoBattleSelected, this,
                                           &CampaignPlanetsScrollMap::onNoBattleSelected);
}

void CampaignPlanetsScrollMap::stopWaitingForNoBattleSelected() {
    if (!m_WaitingForNoBattleSelected) return;
    m_WaitingForNoBattleSelected = false;
    if (Globals::nativeStage)
        Globals::nativeStage->removeEventListener(MissionMap::kEventTypeNoBattleSelected, this,
                                                  &CampaignPlanetsScrollMap::onNoBattleSelected);
}

void CampaignPlanetsScrollMap::onNoBattleSelected() {
    stopWaitingForNoBattleSelected();
    enable();
}

}  // namespace driftkin
