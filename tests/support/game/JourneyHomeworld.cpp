#include "support/game/Journey.h"

#include "engine/display/NativeDisplay.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/store/PlaceAmongOthersDialog.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreWidgets.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/data/LocalizationManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Numbers.h"
#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "platform/scene/Stage.h"
#include "server/core/Players.h"
#include "server/saves/SaveStore.h"
#include "support/game/JourneyScreen.h"

// The driver's steps on the homeworld and its buildings.

namespace driftkin::test {
namespace {

using namespace journey;

/// A building is in view when it lies within this share of the stage's size from its middle.
constexpr double kInViewShare = 0.3;
/// The longest single drag of the homeworld, in pixels along each axis.
constexpr double kLongestPan = 250;
constexpr char kShopButton[] = "ShopButtonMC";
constexpr char kPlacementTick[] = "placementGui.ok";
/// How often, and how many times at most, the player looks whether the tick still moves.
constexpr int kTickLookMillis = 200;
constexpr int kMostLooksForTheTick = 20;
/// How many seconds a building may go on at work once its timer has run out.
constexpr int kMostSecondsPastTimer = 30;
/// How often, and for how long at most, the player waits for the loading screen to make way for the homeworld.
constexpr int kLoadingLookMillis = 250;
constexpr std::int64_t kLongestLoadingMillis = 60'000;
/// Time enough for the question whether a raid came to reach the server and its answer to come back.
constexpr std::int64_t kRaidAnswerMillis = 5000;

/// The loading screen, which stands over the homeworld while a level loads, as on the way back from a battle, or behind
/// a notice of the game (a lost connection, a reload after a raid), takes the presses that would drag the homeworld:
/// the player answers the notice, or waits until the screen has gone. After a notice the homeworld is loaded afresh,
/// with buildings of its own, and `ReloadedMeanwhile` is thrown.
void waitOutTheLoadingScreen() {
    const auto standing = [] {
        const Ref<NativeDisplay> display = NativeDisplay::getInstance();
        const auto layer = display ? display->resolveClip(NativeDisplay::kLayerLoadingUi) : nullptr;
        return layer && layer->numChildren() > 0 && shown(*layer);
    };
    for (std::int64_t waited = 0; standing(); waited += kLoadingLookMillis) {
        if (const auto notice = Journey::answerTheNotice()) {
            throw ReloadedMeanwhile(fmt::format("the homeworld was loaded again after a notice: {}", *notice));
        }
        if (waited >= kLongestLoadingMillis) {
            throw std::runtime_error(fmt::format(
                "the loading screen stays over the homeworld (game mode {}, loading {}, recovering from {:#x})",
                int(Game::gameMode()), Game::isLoading(), GameLoader::errorFlags()));
        }
        Journey::runFor(kLoadingLookMillis);
    }
}

/// The names of what a press at the point reaches, from the display that takes it up to the stage.
std::string reachedAt(Point point) {
    std::string names;
    for (Ref<display::DisplayObject> at = Globals::nativeStage->targetAt(point); at; at = at->parent()) {
        names += (names.empty() ? "" : " in ") + at->name();
    }
    return names;
}

/// Whether the action bar of another building, still up, takes a press at the point: the game gives the bar such a
/// press, not the building behind it. Marks that the HUD shows over a building itself are left alone, as they answer
/// for it.
bool underAnotherActionBar(Point point, const Tile& tile) {
    const auto hud = mainHud();
    if (!hud || !hud->targetTileHud() || hud->targetTileHud()->getTile().get() == &tile) return false;
    const Ref<display::DisplayObject> bar = hud->targetTileHud()->getDisplay();
    for (Ref<display::DisplayObject> at = Globals::nativeStage->targetAt(point); at; at = at->parent()) {
        if (at == bar) return true;
    }
    return false;
}

/// The middle of a building's footprint, where the game looks for it under a tap.
IsoVec middleOf(const Tile& tile) {
    return {tile.pos.x - (tile.xTiles() - 1) / 2.0, tile.pos.y - (tile.yTiles() - 1) / 2.0, tile.pos.z};
}

/// The spacing of the points of a building's picture that are tried when its middle lies under something else.
constexpr double kProbeStep = 6;

/// A point of the building that the game itself takes for the building, so that nothing in front of it (a tree, a
/// beast) takes the tap: the middle of its footprint if that one will do, or else the point of its picture nearest
/// to that middle. The middle when no point will do.
Point uncoveredPointOf(const Tile& tile) {
    const Ref<Playfield> field = playfield();
    const Point middle = field->getScreenCoordsFromIso(middleOf(tile));
    const auto takesTheTap = [&](Point point) {
        return field->getObjectAtScreenCoords(toInt(point.x), toInt(point.y)).get() == &tile;
    };
    if (takesTheTap(middle) || !tile.m_Model) return middle;
    const scene::DisplayObject* root = tile.m_Model.get();
    while (root->parent()) root = root->parent().get();
    const Rect picture = tile.m_Model->getBounds(root);
    std::optional<Point> best;
    double nearest = std::numeric_limits<double>::infinity();
    for (double y = picture.y + kProbeStep / 2; y < picture.y + picture.height; y += kProbeStep) {
        for (double x = picture.x + kProbeStep / 2; x < picture.x + picture.width; x += kProbeStep) {
            const Point point{x, y};
            const double distance = std::hypot(point.x - middle.x, point.y - middle.y);
            if (distance < nearest && takesTheTap(point)) {
                best = point;
                nearest = distance;
            }
        }
    }
    return best.value_or(middle);
}

/// Drags the list until the display lies in its window.
void scrollIntoView(const ScrollCollection& list, const display::DisplayObject& item, const std::string& what) {
    const Rect window = list.getMaskRectangle();
    for (int drag = 0;; ++drag) {
        const Point at = centreOf(item);
        if (window.contains(at) && shown(item)) return;
        if (drag == kMostDrags) throw std::runtime_error(fmt::format("{} does not come into view", what));
        const Point middle = window.center();
        const Point reach{window.width / 3, window.height / 3};
        const Point step{std::clamp(middle.x - at.x, -reach.x, reach.x),
                         std::clamp(middle.y - at.y, -reach.y, reach.y)};
        Journey::drag(middle - step * 0.5, middle + step * 0.5);
    }
}

/// True while the building is being put up or upgraded.
bool beingBuilt(const Tile& building) {
    return BuildingManager::isAppointmentScheduled(building, BuildingManager::kAppointmentTypeConstruction) ||
           BuildingManager::isAppointmentScheduled(building, BuildingManager::kAppointmentTypeUpgrade);
}

bool endsByItself(BuildingManager::AppointmentType type) {
    return std::ranges::find(BuildingConstants::kAppointmentTypesAutoComplete, type) !=
           BuildingConstants::kAppointmentTypesAutoComplete.end();
}

/// True while the game counts the building as at work: being built, or with a job of its own kind that has not
/// finished by the game's clock, or that has and waits for the game to end it (the jobs that end by themselves).
bool atWork(const Tile& building) {
    if (beingBuilt(building)) return true;
    const auto type = BuildingManager::getAppointmentTypeDefaultForTile(building);
    if (type == BuildingManager::kAppointmentTypeFarm) return false;
    const double now = buildings::now();
    for (const auto& job : BuildingManager::getAppointmentDatasForType(building, type)) {
        if (job->isScheduled() && (!job->isFinished(now) || endsByItself(type))) return true;
    }
    return false;
}

/// Waits out the building's timer, then on while the game still counts it as busy, as a player watches it: the game
/// counts time by the server's clock, which has whole seconds and is set again by every reply, and it ends a
/// construction or an upgrade only at its next round of the buildings, so the work may end a second or two after the
/// timer.
Journey& waitWhile(Journey& journey, const Tile& building, bool (*busy)(const Tile&)) {
    journey.wait(Journey::timeLeft(building));
    for (int second = 0; busy(building); ++second) {
        if (second == kMostSecondsPastTimer) {
            throw std::runtime_error(fmt::format("building {} is still at work after its timer", building.luid()));
        }
        journey.wait(std::chrono::seconds(1));
    }
    return journey;
}

/// Only the construction or the upgrade: a building such as a dust collector starts its own work as soon as it
/// stands, and that work goes on.
Journey& waitOutTheBuilding(Journey& journey, const Tile& building) {
    return waitWhile(journey, building, beingBuilt);
}

}  // namespace

Journey& Journey::startAfterTheTutorialAt(int level, int lunar) {
    start(Save::afterTutorial().withLunar(lunar));
    const std::int64_t me = Player::player->playerID;
    onServer([me, level](server::Context& context) {
        context.saves.setFields(me, {}, ValueMap{{"level", level}});
        context.players.requireReload(me);
    });
    return restart();
}

Journey& Journey::waitUntilDone(const Tile& building) {
    return waitWhile(*this, building, atWork);
}

Journey& Journey::waitUntilBuilt(const Tile& building) {
    return waitOutTheBuilding(*this, building);
}

Journey& Journey::waitUntilDone(const std::string& kind) {
    const auto buildings = Player::player->getBuildingTiles(kind);
    return buildings.empty() ? *this : waitUntilDone(*buildings.front());
}

Journey& Journey::tapBuilding(const std::string& kind) {
    const auto buildings = Player::player->getBuildingTiles(kind);
    if (buildings.empty()) throw std::runtime_error(fmt::format("the player has no {} building", kind));
    return tapTile(*buildings.front());
}

Journey& Journey::tapTile(const Tile& tile) {
    // What stands in front of the homeworld (missions done, offers, notices) is sent away first, as a player does.
    dismissDialogs();
    if (DialogManager::hasDialog()) {
        throw std::runtime_error(fmt::format("{} stands in front of the homeworld", frontName()));
    }
    // A selected building takes its next tap as the one that puts its action bar away, and one whose construction
    // has just ended takes a tap for that; the player taps again until the building answers.
    if (isSelected(tile)) tapInView(tile);
    tapInView(tile);
    if (!DialogManager::hasDialog() && !isSelected(tile)) tapInView(tile);
    return *this;
}

Journey& Journey::putTheActionBarAway() {
    const Ref<MainHud> hud = mainHud();
    if (!hud || !hud->hasTargetTile()) return *this;
    // The back key puts the bar away; a tap on its building might instead act on what the building holds. The bar
    // slides away within the second that the key's press lets pass, before it lets the building go.
    pressEscape();
    if (hud->hasTargetTile()) throw std::runtime_error("the back key leaves the action bar up");
    return *this;
}

Journey& Journey::letADueRaidOfTheResidentsCome() {
    dismissDialogs();
    putTheActionBarAway();
    runFor(PvpManager::kResidentRaidAskMillis + kRaidAnswerMillis);
    answerTheNotice();
    return *this;
}

void Journey::pressEscape() {
    Application& application = Application::current();
    application.keyDown({.keyCode = display::kKeyEscape});
    application.keyUp({.keyCode = display::kKeyEscape});
    runFor(1000);
}

Journey& Journey::tapInView(const Tile& tile) {
    const Point middle{m_StageWidth / 2.0, m_StageHeight / 2.0};
    for (int pan = 0;; ++pan) {
        waitOutTheLoadingScreen();
        Point off = playfield()->getScreenCoordsFromIso(middleOf(tile)) - middle;
        if (std::abs(off.x) <= m_StageWidth * kInViewShare && std::abs(off.y) <= m_StageHeight * kInViewShare) {
            // Near the middle, the building may still lie under another building's action bar, which takes the
            // tap: the player drags the building out from under it.
            const Point point = uncoveredPointOf(tile);
            if (!underAnotherActionBar(point, tile)) return tap(point);
            off = point - middle;
        }
        if (pan == kMostDrags) {
            throw std::runtime_error(
                fmt::format("tile {} cannot be brought into view; a press at the middle reaches {}", tile.luid(),
                            reachedAt(middle)));
        }
        const Point step{std::clamp(-off.x, -kLongestPan, kLongestPan), std::clamp(-off.y, -kLongestPan, kLongestPan)};
        drag(middle - step * 0.5, middle + step * 0.5);
    }
}

Journey& Journey::tapStoreItem(int storeItemId) {
    // A mission done or a notice may stand in front of the shop button; the player reads it first. The button steps
    // aside under a long action bar, which the player puts away.
    dismissDialogs();
    putTheActionBarAway();
    tap(kShopButton);
    const auto store = frontDialog<StoreDialog>("the store");
    tap(StoreManager::kTabBuildings);
    runFor(1000);
    Ref<StoreItemButton> button;
    store->storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& item) {
        if (item.selectedItem() && item.selectedItem()->id == storeItemId) button = Ref<StoreItemButton>(&item);
    });
    if (!button) throw std::runtime_error(fmt::format("the store offers no item {}", storeItemId));
    scrollIntoView(*store->storeItems(), *button->getDisplay(), fmt::format("store item {}", storeItemId));
    if (!button->m_ButtonEnabled) throw std::runtime_error(fmt::format("store item {} is disabled", storeItemId));
    return tap(*button);
}

void Journey::agreeToACrowdedSpot() {
    const auto question = DialogManager::getDialogByType<PlaceAmongOthersDialog>();
    if (question && DialogManager::isActive(*question)) tap(*question, PlaceAmongOthersDialog::kPlaceButton);
}

Journey& Journey::buyBuilding(int storeItemId) {
    std::set<int> standing;
    for (const auto& building : Player::player->getBuildingTiles()) standing.insert(building->luid());
    tapStoreItem(storeItemId);
    agreeToACrowdedSpot();
    confirmPlacement();
    for (const auto& building : Player::player->getBuildingTiles()) {
        if (!standing.contains(building->luid())) return waitUntilBuilt(*building);
    }
    throw std::runtime_error(fmt::format("store item {} put up no building", storeItemId));
}

Journey& Journey::upgradeBuilding(const Tile& building) {
    tapTile(building).tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
    if (!BuildingManager::isAppointmentScheduled(building, BuildingManager::kAppointmentTypeUpgrade)) {
        throw std::runtime_error(fmt::format("building {} is not being upgraded", building.luid()));
    }
    return waitUntilBuilt(building);
}

Ref<Tile> Journey::newestBuilding(const std::string& kind) {
    Ref<Tile> newest;
    for (const auto& building : Player::player->getBuildingTiles(kind)) {
        if (!newest || building->luid() > newest->luid()) newest = building;
    }
    if (!newest) throw std::runtime_error(fmt::format("the player has no {} building", kind));
    return newest;
}

std::optional<Point> Journey::tapPointOf(const Tile& building) {
    const Ref<Playfield> field = playfield();
    const Point point = uncoveredPointOf(building);
    if (point.x < 0 || point.y < 0 || point.x >= Globals::nativeStage->stageWidth() ||
        point.y >= Globals::nativeStage->stageHeight()) {
        return std::nullopt;
    }
    if (field->getObjectAtScreenCoords(toInt(point.x), toInt(point.y)).get() != &building) return std::nullopt;
    return point;
}

Journey& Journey::confirmPlacement() {
    if (!playfield()->isPlacementInProgress()) throw std::runtime_error("nothing is being placed");
    const auto tick = playfield()->placementGui->getChildByName(kPlacementTick);
    if (!tick || !tick->visible()) throw std::runtime_error("the placement shows no tick");
    // The camera brings the placement into view first; the player taps the tick once it stands still.
    Point at = tick->localToGlobal(tick->getBounds(tick.get()).center());
    for (int look = 0; look < kMostLooksForTheTick; ++look) {
        runFor(kTickLookMillis);
        const Point now = tick->localToGlobal(tick->getBounds(tick.get()).center());
        if (now == at) break;
        at = now;
    }
    tap(at);
    return wait(std::chrono::seconds(1));
}

std::chrono::milliseconds Journey::timeLeft(const std::string& kind) {
    const auto buildings = Player::player->getBuildingTiles(kind);
    return buildings.empty() ? std::chrono::milliseconds{} : timeLeft(*buildings.front());
}

std::chrono::milliseconds Journey::timeLeft(const Tile& building) {
    double finish = 0;
    for (const auto type : {BuildingManager::kAppointmentTypeConstruction, BuildingManager::kAppointmentTypeUpgrade,
                            BuildingManager::getAppointmentTypeDefaultForTile(building)}) {
        if (type == BuildingManager::kAppointmentTypeFarm) continue;
        for (const auto& job : BuildingManager::getAppointmentDatasForType(building, type)) {
            if (job->isScheduled()) finish = std::max(finish, job->getFinishTime());
        }
    }
    const double left = finish - buildings::now();
    return left <= 0 ? std::chrono::milliseconds{} : std::chrono::seconds(toInt(std::ceil(left)) + 1);
}

}  // namespace driftkin::test
