/*
 * Lays the challenge map out as columns of hexagonal cells, shows them together once the last has
 * drawn itself, and then scrolls them over a band of stars. start() prepares the band and waits
 * for the HUD transition; its end sets the cell size and the random seed and begins creation,
 * which runs in slices on frame events. The cells join the display tree in initPlanets, reached
 * when creation is finished and the ready count equals the cell count, whichever comes last. From
 * then on scrollBy keeps the position within the range measured there. The band is borrowed from
 * CampaignManager, and dispose() resets it.
 */
#include "game/challenge/ChallengePlanetsScrollMap.h"

#include "game/Globals.h"
#include "game/challenge/ChallengeHud.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/alliances/ChallengePlanetInfoDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/UIManager.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"

namespace driftkin {
namespace {

// The same symbol as ChallengePlanetSprite::kEmptySymbol. The spacing of the cells is measured on
// it, so the two names must stay equal.
constexpr char kEmptySymbol[] = "EmptyChallengeHexMC";
constexpr char kPitchMarker[] = "topRight";
constexpr char kHeightMarker[] = "bottomRight";

// Reads one coordinate of a named child that marks a spot in the symbol. A symbol without children
// or without that marker gives 0.
double markerOf(const display::DisplayObject& symbol, const char* name, bool wantX) {
    const auto container = dynamic_cast<const display::DisplayObjectContainer*>(&symbol);
    const auto marker = container ? container->getChildByName(name) : nullptr;
    return marker ? (wantX ? marker->x() : marker->y()) : 0;
}

}  // namespace

ChallengePlanetsScrollMap::ChallengePlanetsScrollMap(const Ref<ChallengeMap>& challengeMap,
                                                     const Ref<ChallengePlanet>& returnToPlanet, int showPlanetInfo)
    // A press keeps the last step, so that a release after a press that stopped a glide lets it glide on.
    : PlanetScrollMap({.axis = Axis::kHorizontal, .pressClearsStep = false}),
      m_ChallengeMap(challengeMap),
      m_ReturnToPlanet(returnToPlanet),
      m_ShowPlanetInfo(showPlanetInfo) {}

void ChallengePlanetsScrollMap::start() {
    scene::Container::start();
    if (const Ref<scene::Image>& band = CampaignManager::s_Background) {
        m_StarBg = band;
        band->setName(kStarBgName);
        band->setScaleX(Globals::s_GlobalScale);
        band->setScaleY(Globals::s_GlobalScale);
        band->setRotation(kRotation);
        // The minus sign mirrors the band, so the widening below multiplies the scale it finds and
        // does not set a new one, which would lose the mirroring.
        band->setScaleX(-band->scaleX());
        band->setPosition(0, ChallengeHud::s_StarBgStartingMarker);
        addChildAt(band, 0);
        // On a stage wider than the design the band is drawn wider too, so that no edge of it shows.
        if (const double width = band->getBounds(this).width; width > 0 && width < stageWidth()) {
            const double grow = stageWidth() / width;
            band->setScaleX(band->scaleX() * grow);
            band->setScaleY(band->scaleY() * grow);
        }
    }
    if (Globals::nativeStage) {
        // No cell is made before the HUD transition ends. The flag also tells dispose() that this
        // listener is still registered.
        m_WaitingForTransition = true;
        Globals::nativeStage->addEventListener(HudManager::kFinishHudTransition, this,
                                               &ChallengePlanetsScrollMap::onTransitionFinished);
    }
    TimeManager::minuteTimer().addEventListener(TimeManager::kEventTimer, this, &ChallengePlanetsScrollMap::onMinute);
}

// The band is shared through CampaignManager and may have been moved to another parent, so holding
// a reference does not prove that it is still shown here.
bool ChallengePlanetsScrollMap::holds(const Ref<scene::DisplayObject>& child) const {
    return child && child->parent().get() == this;
}

/// The part of the band that the stage shows below the HUD.
double ChallengePlanetsScrollMap::bandHeight() const {
    const double top = ChallengeHud::s_StarBgStartingMarker;
    const double visible = stageHeight() - top;
    if (!holds(m_StarBg)) return visible;
    return std::min(m_StarBg->getBounds(this).height, visible);
}

// ---- Creation ----

void ChallengePlanetsScrollMap::onTransitionFinished() {
    // Creation starts once for each wait: the flag falls here, and a second event finds it down.
    if (!m_WaitingForTransition || m_Disposed) return;
    m_WaitingForTransition = false;
    if (Globals::nativeStage)
        Globals::nativeStage->removeEventListener(HudManager::kFinishHudTransition, this,
                                                  &ChallengePlanetsScrollMap::onTransitionFinished);
    HudManager::startLoading(kLoadingId);
    m_LoadingCounted = true;
    m_LoadedPlanets.clear();
    m_LoadedPlanetsCounter = 0;
    m_FinishedCreatingPlanets = false;
    m_Planets = m_ChallengeMap ? m_ChallengeMap->getPlanets() : std::vector<Ref<ChallengePlanet>>{};
    // An index that counts down, so planets are placed from the back of the list. With no planets
    // it starts at -1 and every cell stays empty.
    m_PlanetsLeft = static_cast<int>(m_Planets.size()) - 1;
    m_ThresholdCounter = 0;
    m_LongRow = true;
    m_RowCounter = 0;
    m_CourtesyColumn = false;
    m_LastHexColumn = 0;
    const auto hex = display::createSymbol(kEmptySymbol);
    m_TestCellHeight = markerOf(*hex, kHeightMarker, false) * Globals::s_GlobalScale;
    m_TestCellWidth = markerOf(*hex, kPitchMarker, true) * Globals::s_GlobalScale;
    // The same seed gives the same draws, and so the same layout, as long as the planets and the
    // sizes are the same too.
    m_Rand = Rand(m_ChallengeMap ? m_ChallengeMap->getRandomSeed() : 0, Rand::kRandSeedInitializeSpin);
    m_Creating = true;
    if (Globals::stage)
        Globals::stage->addEventListener(Event::ENTER_FRAME, this, &ChallengePlanetsScrollMap::onCreationFrame);
    else
        while (m_Creating) onCreationFrame();
}

void ChallengePlanetsScrollMap::onCreationFrame() {
    if (!m_Creating) return;
    const std::int64_t began = TimeManager::getTime();
    while (m_PlanetsLeft >= 0 || m_LastHexColumn < stageWidth()) {
        // Without a cell size no column ever reaches the stage's edge.
        if (m_TestCellWidth <= 0 || m_TestCellHeight <= 0) break;
        buildColumn(false);
        // The time is checked after a whole column, so each frame makes progress even when one
        // column takes longer than the budget. The next frame goes on from the counters kept in
        // the members.
        if (TimeManager::getTime() - began > kFrameBudgetMillis) return;
    }
    // One last column without planets closes the map on the right. It also moves m_LastPlanet to
    // its own last cell, which sets how far the map can scroll.
    buildColumn(true);
    m_Creating = false;
    m_FinishedCreatingPlanets = true;
    if (Globals::stage)
        Globals::stage->removeEventListener(Event::ENTER_FRAME, this, &ChallengePlanetsScrollMap::onCreationFrame);
    // The cells may all have reported while creation was still running, and then no later
    // onCellReady would start the view.
    if (m_LoadedPlanetsCounter == std::ssize(m_LoadedPlanets)) initPlanets();
}

// Fills one column from top to bottom, going on until a cell starts at or below the lower edge.
// m_RowCounter counts columns and m_ColumnCounter the cells within one.
void ChallengePlanetsScrollMap::buildColumn(bool trailing) {
    const double top = ChallengeHud::s_StarBgStartingMarker;
    const double bottom = top + bandHeight();
    const double h = m_TestCellHeight;
    const double x = std::trunc(m_RowCounter * m_TestCellWidth);
    // With 50 planets this adds 0.4 * 50 / 100 = 0.2 to each draw, so a fuller map places its
    // planets closer together.
    const double density = kPlanetDensity * static_cast<double>(m_Planets.size()) / 100;
    double y = 0;
    m_ColumnCounter = 0;
    do {
        const int k = m_ColumnCounter;
        // Neighbouring columns are shifted by half a cell so that the hexagons interlock. With top
        // 100 and h 80, a long column starts at 70 and a short one at 110.
        y = m_LongRow ? top + h * k - h / 2 + kCellTopInset : top + h * k + kCellTopInset;
        // Each cell moves up one unit more than the one above it, so that neighbours overlap by
        // one unit.
        if (k > 0) y -= k;
        Ref<ChallengePlanet> planet;
        if (!trailing) {
            // Drawn for cells that cannot hold a planet too. Skipping those draws would shift all
            // later ones and change the layout that a seed gives.
            const double r = m_Rand.random() + density;
            // A cell cut by the upper or lower edge stays empty, and so does the whole first
            // column, for which m_CourtesyColumn is still false.
            const bool inside = y > top && y + h < bottom;
            const bool eligible = inside && m_CourtesyColumn;
            // Each eligible cell left empty raises the chance of the next. If r is 0.5 twice
            // running, the first cell fails with 0.5 * 1 and the second passes with 0.5 * 2,
            // against 0.6. After four empty ones the fifth takes a planet whatever the draw.
            if ((kChanceForPlanet < r * (m_ThresholdCounter + 1) || m_ThresholdCounter > kMaxThreshold) &&
                m_PlanetsLeft >= 0 && eligible) {
                planet = m_Planets[static_cast<std::size_t>(m_PlanetsLeft--)];
                m_ThresholdCounter = 0;
            } else if (eligible) {
                ++m_ThresholdCounter;
            }
        }
        addCell(planet, x, y);
        if (planet || trailing) m_LastPlanet = m_LoadedPlanets.back();
        ++m_ColumnCounter;
    } while (y < bottom);
    if (trailing) return;
    m_CourtesyColumn = true;
    m_LongRow = !m_LongRow;
    ++m_RowCounter;
    // Where the next column would begin. With a pitch of 90 and a stage 1024 wide, creation needs
    // at least twelve columns, which reach 1080.
    m_LastHexColumn = m_RowCounter * m_TestCellWidth;
}

void ChallengePlanetsScrollMap::addCell(const Ref<ChallengePlanet>& planet, double x, double y) {
    // A cell that reports while it is being made raises the ready count before it is in the list.
    // This does no harm, as the counts are not compared until creation is finished.
    const auto cell = make<ChallengePlanetSprite>(planet, weakly(this, &ChallengePlanetsScrollMap::onCellReady));
    cell->setPosition(x, y);
    m_LoadedPlanets.push_back(cell);
}

void ChallengePlanetsScrollMap::onCellReady() {
    ++m_LoadedPlanetsCounter;
    if (m_FinishedCreatingPlanets && !m_Ready && m_LoadedPlanetsCounter == std::ssize(m_LoadedPlanets)) initPlanets();
}

void ChallengePlanetsScrollMap::initPlanets() {
    if (m_Ready || m_Disposed) return;
    m_Ready = true;
    m_DeltaPosition = {};
    if (m_ShowPlanetInfo == AllianceManager::kShowChallengeMapPostBattle && m_ReturnToPlanet && Player::player &&
        m_ReturnToPlanet->getDefendingPlayerId() == Player::player->playerID)
        SoundManager::play(kCaptureSound);
    // Each cell goes in at the same index, just above the band, and pushes the earlier ones up, so
    // the first cell made lies on top.
    for (const Ref<ChallengePlanetSprite>& cell : m_LoadedPlanets) addChildAt(cell, holds(m_StarBg) ? 1 : 0);
    const double lastEnd = m_LastPlanet ? m_LastPlanet->x() + m_LastPlanet->width() : 0;
    // How far the content can move left. An end at 1500 on a stage 1024 wide, with the view at 0,
    // leaves 476; content narrower than the stage leaves 0.
    m_FinalObjectPosition = std::max(0.0, lastEnd - stageWidth() + x());
    m_InitialObjectPosition = holds(m_StarBg) ? m_StarBg->x() : 0;
    m_ScrollObjectRelativePosition = m_InitialObjectPosition;
    if (holds(m_StarBg)) {
        m_ClickAreaRectangle = parent() ? m_StarBg->getBounds(parent().get()) : m_StarBg->getBounds(this);
    } else {
        m_ClickAreaRectangle = Rect{0, ChallengeHud::s_StarBgStartingMarker, stageWidth(), bandHeight()};
    }
    const bool dialogOpen = DialogManager::getDialogByType<ChallengePlanetInfoDialog>() != nullptr;
    // Input stays off when the map was opened to show a planet and that pop-up is still open.
    if (!(m_ShowPlanetInfo == AllianceManager::kShowChallengeMapShowPlanetInfo && dialogOpen)) enable();
    HudManager::doneLoading(kLoadingId);
    m_LoadingCounted = false;
    // Comes last because scrolling needs the cells attached and the range set above.
    if (m_ReturnToPlanet) scrollToPlanet(*m_ReturnToPlanet);
}

// ---- Updates ----

void ChallengePlanetsScrollMap::updateDisplay() {
    // Before this point the list is incomplete, and the totals for the HUD would be too low.
    if (!m_FinishedCreatingPlanets) return;
    ChallengeHud::s_MyAlliancePlanets = 0;
    ChallengeHud::s_EnemyAlliancePlanets = 0;
    for (const Ref<ChallengePlanetSprite>& cell : m_LoadedPlanets) {
        if (!cell->m_ChallengePlanet) continue;
        cell->updateDisplay();
        // Counts the holder that the cell last drew, so that the totals agree with what the map
        // shows. Alliance 0 means that nobody holds the planet.
        const auto& drawn = cell->m_ChallengePlanetStateAtRender;
        const int holder = drawn ? drawn->m_DefendingAllianceId : 0;
        if (holder == 0) continue;
        ++(holder == AllianceManager::playerAllianceId ? ChallengeHud::s_MyAlliancePlanets
                                                       : ChallengeHud::s_EnemyAlliancePlanets);
    }
}

void ChallengePlanetsScrollMap::onMinute() {
    if (m_LoadedPlanetsCounter != std::ssize(m_LoadedPlanets)) return;
    for (const Ref<ChallengePlanetSprite>& cell : m_LoadedPlanets) cell->updateCooldownTimer();
}

// ---- Scrolling ----

void ChallengePlanetsScrollMap::moveChildren(double distance) {
    // The band covers its own spare width while the cells cover the full range. With 300 to spare
    // and a range of 600, a step of 60 moves the cells by 60 and the band by 30.
    const double bandTravel = holds(m_StarBg) ? m_StarBg->width() - stageWidth() : 0;
    for (const Ref<scene::DisplayObject>& child : std::vector(children())) {
        if (child == m_StarBg) {
            if (m_FinalObjectPosition > 0) child->setX(child->x() - distance * bandTravel / m_FinalObjectPosition);
        } else {
            child->setX(child->x() - distance);
        }
    }
}

void ChallengePlanetsScrollMap::scrollBy(double distance) {
    m_ScrollObjectRelativePosition -= distance;
    moveChildren(distance);
    const double clamped = std::clamp(m_ScrollObjectRelativePosition, -m_FinalObjectPosition, m_InitialObjectPosition);
    if (clamped == -m_FinalObjectPosition || clamped == m_InitialObjectPosition) {
        // Takes back the part of the step beyond the limit. At -580 with a limit of -600, a step
        // of 50 leads to -630; the overshoot of -30 moves the children back, a net step of 20.
        const double overshoot = m_ScrollObjectRelativePosition - clamped;
        m_ScrollObjectRelativePosition = clamped;
        moveChildren(overshoot);
    }
}

void ChallengePlanetsScrollMap::scrollToPlanet(const ChallengePlanet& planet) {
    for (const Ref<ChallengePlanetSprite>& cell : m_LoadedPlanets) {
        if (cell->m_ChallengePlanet.get() != &planet) continue;
        // Brings the middle of the cell to the design centre: a cell at 900 that is 100 wide
        // scrolls by 438, from 950 to 512. Near either end scrollBy stops it short.
        if (holds(cell)) scrollBy(cell->x() - kDesignCentre + cell->width() / 2);
        return;
    }
}

// ---- Input ----

void ChallengePlanetsScrollMap::onTap(Point point) {
    const Point local{point.x - x(), point.y - y()};
    for (const Ref<ChallengePlanetSprite>& cell : m_LoadedPlanets) {
        if (!cell->m_ChallengePlanet) continue;
        const Rect& area = cell->m_PlanetRectangle.m_ClickArea;
        // The click area is relative to its cell, and the cell's position already includes the
        // scrolling. Where areas overlap, the cell made first wins.
        const Rect placed{area.x + cell->x(), area.y + cell->y(), area.width, area.height};
        if (!containsWithEdges(placed, local)) continue;
        AllianceManager::viewChallengePlanet(cell->m_ChallengePlanet, true);
        SoundManager::playById(UIManager::getDefaultButtonSound());
        return;
    }
}

// ---- The end ----

void ChallengePlanetsScrollMap::dispose() {
    if (m_Disposed) return;
    m_Disposed = true;
    m_Creating = false;
    if (Globals::stage)
        Globals::stage->removeEventListener(Event::ENTER_FRAME, this, &ChallengePlanetsScrollMap::onCreationFrame);
    if (m_WaitingForTransition && Globals::nativeStage)
        Globals::nativeStage->removeEventListener(HudManager::kFinishHudTransition, this,
                                                  &ChallengePlanetsScrollMap::onTransitionFinished);
    m_WaitingForTransition = false;
    TimeManager::minuteTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                   &ChallengePlanetsScrollMap::onMinute);
    // The band outlives this view, so it is detached before the base class is disposed, and the
    // changes that start() made to it are undone.
    if (const Ref<scene::Image> band = std::exchange(m_StarBg, nullptr)) {
        if (band->parent().get() == this) band->removeFromParent();
        if (band == CampaignManager::s_Background) {
            band->setPosition(0, 0);
            band->setScaleX(1);
            band->setScaleY(1);
            band->setRotation(0);
        }
    }
    closeInput();
    // A view taken away while its cells were still being drawn takes its loading reason with it.
    if (std::exchange(m_LoadingCounted, false)) HudManager::doneLoading(kLoadingId);
    // Cells not yet added by initPlanets have no parent here, so they are disposed through the
    // list and not left to the display tree.
    for (const Ref<ChallengePlanetSprite>& cell : m_LoadedPlanets) {
        cell->removeFromParent();
        cell->dispose();
    }
    m_LoadedPlanets.clear();
    scene::Container::dispose();
}

}  // namespace driftkin
