// A player's life on the homeworld: moving a building, sending the game away and back, and a reload in mid-dialog.

#include "engine/display/NativeDisplay.h"
#include "engine/objects/Loot.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/dialog/options/GameOptionsDialog.h"
#include "game/hud/main/BuildTimer.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/desktop/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/scene/Stage.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

constexpr int kFirstHabitatLuid = 24;
/// The homeworld's first three islands: the main one, the space ship's and the comm tower's.
constexpr int kMainIslandLuid = 1;
constexpr int kShipIslandLuid = 2;
constexpr int kTowerIslandLuid = 3;
/// Rocks, a decoration of one cell.
constexpr int kRocksTileId = 206;
constexpr int kZoomStops = 4;
constexpr int kFarthestLook = 5;
constexpr double kLongZoomSeconds = 5;
constexpr char kTilesRecord[] = "tiles";
/// The pickup of a little lunar, and a moment for its picture to grow to its size.
constexpr int kLunarPickupId = 504;
constexpr int kSettleMillis = 1500;
/// A collection burst: its coin bursts within a fraction of a second, and the whole of it is over in two and a half.
constexpr int kBurstPeakMillis = 300;
constexpr int kBurstMillis = 2500;
/// The root record's place in the first-time tutorial and the step there, and the place after its last step.
constexpr char kTutorialIndexField[] = "tutorialIndex";
constexpr char kTutorialIdField[] = "tutorialId";
constexpr int kTutorialsDone = 7;

Ref<Playfield> playfield() {
    return Game::getInstance()->playfield;
}

Ref<MainHud> hud() {
    return Game::getInstance()->m_MainHud;
}

Ref<Tile> firstHabitat() {
    return playfield()->getTileByLuid(kFirstHabitatLuid);
}

Point stageCentre() {
    return {Journey::kStageWidth / 2.0, Journey::kStageHeight / 2.0};
}

Point onStage(const Ref<scene::DisplayObject>& object) {
    return object->getBounds(Globals::stage.get()).center();
}

/// The wheel, one stop at a time, with time for each zoom to settle.
void zoom(int stops) {
    for (int stop = 0; stop < std::abs(stops); ++stop) {
        Application::current().wheel(stageCentre(), stops > 0 ? 1 : -1);
        Journey::runFor(1000);
    }
}

/// The nearest cell, other than its own, where the tile's building may stand.
std::optional<IsoVec> freeCellNear(const Ref<Tile>& tile) {
    for (int reach = 1; reach <= kFarthestLook; ++reach) {
        for (const auto& [dx, dy] : {std::pair{-reach, 0}, {0, -reach}, {reach, 0}, {0, reach}}) {
            const IsoVec cell{tile->pos.x + dx, tile->pos.y + dy, tile->pos.z};
            if (playfield()->validBuildingPlacement(*tile->tag(), cell, {tile})) return cell;
        }
    }
    return std::nullopt;
}

/// Moves the tile to the cell through the playfield's placement, as a finger's drag there would, and puts it down.
void moveTileTo(Tile& tile, const IsoVec& target) {
    playfield()->startMoveTile(tile, kPlacementEndOnCaller);
    playfield()->placementScreenPosition =
        playfield()->placementScreenPosition +
        (playfield()->getScreenCoordsFromIso(target) - playfield()->getScreenCoordsFromIso(tile.pos));
    playfield()->updatePlacement();
    playfield()->completePlacement();
}

/// The arrow with which the tutorial points at something, when one shows.
Ref<display::DisplayObject> shownTutorialArrow() {
    const auto layer = NativeDisplay::getInstance()->resolveClip(NativeDisplay::LAYER_TUTORIAL);
    for (int index = 0; layer && index < layer->numChildren(); ++index) {
        const auto child = layer->getChildAt(index);
        if (child->visible() && child->stage()) return child;
    }
    return nullptr;
}

/// Taps the move button of the selected tile, drags the tile from its cell to another and puts it down there.
void carrySelectedTile(const IsoVec& from, const IsoVec& to) {
    // The camera comes to rest on the selected tile first.
    Journey::runFor(2000);
    const Ref<scene::DisplayObject> move = playfield()->placementGui->getChildByName("placementGui.move");
    ASSERT_TRUE(move && move->visible());
    Journey::tap(onStage(move));
    ASSERT_TRUE(playfield()->isPlacementInProgress());
    ASSERT_TRUE(playfield()->placementIsMobile) << "the building follows the finger";
    ASSERT_TRUE(playfield()->placementModel);
    const Point start = onStage(playfield()->placementModel);
    const Point end = start + (playfield()->getScreenCoordsFromIso(to) - playfield()->getScreenCoordsFromIso(from));
    Journey::drag(start, end);
    // A release that the stage takes for a tap puts the tile down; otherwise the player taps it where it stands.
    if (playfield()->isPlacementInProgress()) Journey::tap(end);
    EXPECT_FALSE(playfield()->isPlacementInProgress());
}

/// Brings the game to the homeworld with nothing in front of it.
void reachTheHomeworld() {
    Journey::current().start();
}

/// Where the server has the tile with this level-unique id, or (0, 0) when it has no record of it.
std::pair<int, int> storedCell(Journey& game, int luid) {
    std::pair<int, int> cell;
    game.onServer([&cell, luid](server::Context& context) {
        for (const auto& [path, fields] : context.saves.elements(Globals::playerID, kTilesRecord)) {
            if (fields["luid"].asInt() == luid) cell = {fields["x"].asInt(), fields["y"].asInt()};
        }
    });
    return cell;
}

TEST_F(Journey, AMovedBuildingStandsAtItsNewPlaceAfterTheGameIsLoadedAgain) {
    reachTheHomeworld();
    ASSERT_FALSE(DialogManager::hasDialog());
    const Ref<Tile> habitat = firstHabitat();
    ASSERT_TRUE(habitat);
    const IsoVec start = habitat->pos;
    const std::optional<IsoVec> target = freeCellNear(habitat);
    ASSERT_TRUE(target) << "room beside the first habitat";

    // Selected, the habitat offers its move button, which keeps its size against the building at every zoom.
    zoom(-kZoomStops);
    tap(playfield()->getScreenCoordsFromIso(habitat->pos));
    ASSERT_TRUE(hud()->hasTargetTile());
    const Ref<scene::DisplayObject> move = playfield()->placementGui->getChildByName("placementGui.move");
    ASSERT_TRUE(move);
    ASSERT_TRUE(move->visible());
    const double nearScale = Iso::getScale();
    const double nearWidth = move->getBounds(Globals::stage.get()).width;
    zoom(kZoomStops);
    ASSERT_LT(Iso::getScale(), nearScale) << "zoomed out";
    ASSERT_TRUE(move->visible());
    EXPECT_NEAR(move->getBounds(Globals::stage.get()).width / nearWidth, Iso::getScale() / nearScale, 0.05);
    savePicture("journey-move-button-far");

    carrySelectedTile(start, *target);
    savePicture("journey-move-dragged");
    EXPECT_EQ(habitat->pos, *target);

    Journey::reloadFromTheServer();
    const Ref<Tile> reloaded = firstHabitat();
    ASSERT_TRUE(reloaded);
    EXPECT_NE(reloaded, habitat) << "a level built afresh";
    EXPECT_EQ(reloaded->pos, *target);
}

/// Where a building's timer stands against its own picture: how far its middle lies from the picture's middle, and how
/// far its foot lies above the picture's top, on the stage.
std::optional<Point> timerAgainstPicture(const Tile& building) {
    const Ref<BuildTimer>& timer = building.buildTimer();
    if (!timer || !timer->parent() || !building.m_Model) return std::nullopt;
    const scene::DisplayObject* root = building.m_Model.get();
    while (root->parent()) root = root->parent().get();
    const Rect picture = building.m_Model->getBounds(root);
    const Rect shown = timer->getBounds(root);
    return Point{shown.center().x - picture.center().x, picture.y - shown.bottom()};
}

// A habitat that upgrades keeps its timer over itself when it is moved, and over its new place after a reload.
TEST_F(Journey, AnUpgradingBuildingsTimerFollowsItWhenItIsMovedAndReloaded) {
    reachTheHomeworld();
    const Ref<Tile> habitat = firstHabitat();
    ASSERT_TRUE(habitat);
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, 5000, "test");
    ASSERT_EQ(BuildingManager::payForAndScheduleAppointment(*habitat, BuildingManager::kAppointmentTypeUpgrade),
              BuildingManager::kAppointmentErrorNone);
    runFor(6000);
    const std::optional<Point> before = timerAgainstPicture(*habitat);
    ASSERT_TRUE(before) << "no timer over the upgrading habitat";

    const std::optional<IsoVec> target = freeCellNear(habitat);
    ASSERT_TRUE(target);
    moveTileTo(*habitat, *target);
    ASSERT_EQ(habitat->pos, *target);
    runFor(6000);
    savePicture("journey-timer-after-move");
    const std::optional<Point> moved = timerAgainstPicture(*habitat);
    ASSERT_TRUE(moved) << "the timer went with the move";
    EXPECT_NEAR(moved->x, before->x, 2);
    EXPECT_NEAR(moved->y, before->y, 2);

    Journey::reloadFromTheServer();
    runFor(6000);
    const Ref<Tile> reloaded = firstHabitat();
    ASSERT_TRUE(reloaded);
    const std::optional<Point> again = timerAgainstPicture(*reloaded);
    ASSERT_TRUE(again) << "no timer after the reload";
    EXPECT_NEAR(again->x, before->x, 2);
    EXPECT_NEAR(again->y, before->y, 2);
    for (const Ref<Tile>& other : Player::player->getBuildingTiles()) {
        if (other != reloaded) EXPECT_FALSE(timerAgainstPicture(*other)) << "a timer over " << other->luid();
    }
}

TEST_F(Journey, AGameSentAwaySavesWhatIsPendingAndPlaysOnWhenItComesBack) {
    reachTheHomeworld();
    const Ref<Tile> habitat = firstHabitat();
    ASSERT_TRUE(habitat);
    const std::optional<IsoVec> target = freeCellNear(habitat);
    ASSERT_TRUE(target);
    // A change that no timed save has sent yet.
    moveTileTo(*habitat, *target);
    ASSERT_EQ(habitat->pos, *target);

    Application& application = Application::current();
    application.suspend();
    EXPECT_FALSE(Game::IsActive());
    // Once the server has answered what was sent on the way out, it has the change.
    runUntil([&application] { return !application.executeInBackground(); });
    EXPECT_EQ(storedCell(*this, kFirstHabitatLuid), std::pair(int(target->x), int(target->y)));
    // Back after half an hour, the game finds its session again.
    runFor(30 * 60'000);
    application.activate();
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && Journey::playing(); });
    runFor(2000);
    EXPECT_TRUE(Game::IsActive());
    Journey::reloadFromTheServer();
    ASSERT_TRUE(firstHabitat());
    EXPECT_EQ(firstHabitat()->pos, *target);
}

TEST_F(Journey, AReloadWithADialogOpenClosesItAndGivesBackAHomeworldThatTakesTaps) {
    reachTheHomeworld();
    ASSERT_FALSE(DialogManager::hasDialog());
    const auto options = hud()->findChild<ButtonElement>("OptionsButtonMC");
    ASSERT_TRUE(options);
    options->trigger();
    runFor(1000);
    ASSERT_TRUE(DialogManager::getDialogByType<GameOptionsDialog>());

    const Player* before = &*Player::player;
    GameLoader::forceReload();
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && Journey::playing(); });
    runFor(2000);
    EXPECT_NE(&*Player::player, before);
    EXPECT_FALSE(DialogManager::getDialogByType<GameOptionsDialog>());
    dismissDialogs();
    EXPECT_FALSE(DialogManager::hasDialog());
    savePicture("journey-after-reload-with-dialog");

    const Ref<Tile> habitat = firstHabitat();
    ASSERT_TRUE(habitat);
    tap(playfield()->getScreenCoordsFromIso(habitat->pos));
    EXPECT_TRUE(hud()->hasTargetTile());
    ASSERT_TRUE(hud()->targetTileHud());
    EXPECT_EQ(hud()->targetTileHud()->getTile(), habitat);
}

TEST_F(Journey, TheTutorialArrowOnABarsButtonLeavesTheBarsTitleReadable) {
    reachTheHomeworld();
    const Ref<Tile> habitat = firstHabitat();
    ASSERT_TRUE(habitat);
    tap(playfield()->getScreenCoordsFromIso(habitat->pos));
    runFor(1000);
    const Ref<TargetTileHud> bar = hud()->targetTileHud();
    ASSERT_TRUE(bar);
    const auto label = refCast<display::DisplayObjectContainer>(bar->nameLabel());
    ASSERT_TRUE(label);
    const auto title = label->getChildByName("buildingname");
    ASSERT_TRUE(title);
    const Ref<display::DisplayObject> arrow = shownTutorialArrow();
    ASSERT_TRUE(arrow) << "the tutorial points at the first beast slot";
    savePicture("journey-tutorial-arrow-on-bar");
    const Rect titleBox = title->getBounds(Globals::nativeOverlay);
    const Rect arrowBox = arrow->getBounds(Globals::nativeOverlay);
    EXPECT_FALSE(titleBox.intersects(arrowBox))
        << "title " << titleBox.x << "," << titleBox.y << " " << titleBox.width << "x" << titleBox.height << ", arrow "
        << arrowBox.x << "," << arrowBox.y << " " << arrowBox.width << "x" << arrowBox.height;
}

TEST_F(Journey, AReturningPlayerFindsTheHomeworldAsTheyLeftItWhenTheyClosedTheWindow) {
    // The first start: the new player moves the first habitat and closes the window at once.
    const std::string left = playEarlierStart([] {
        reachTheHomeworld();
        const Ref<Tile> habitat = firstHabitat();
        const std::optional<IsoVec> target = habitat ? freeCellNear(habitat) : std::nullopt;
        if (!target) throw std::runtime_error("no first habitat with room beside it");
        tap(playfield()->getScreenCoordsFromIso(habitat->pos));
        carrySelectedTile(habitat->pos, *target);
        if (habitat->pos != *target) throw std::runtime_error("the habitat did not move");
        Journey::closeTheWindow();
        return fmt::format("{} {} {}", Globals::playerID, int(target->x), int(target->y));
    });
    std::istringstream fields(left);
    std::int64_t playerId = 0;
    IsoVec moved;
    fields >> playerId >> moved.x >> moved.y;
    ASSERT_GT(playerId, 0) << left;

    // The next start.
    runUntil(&Journey::playing);
    runFor(2000);
    EXPECT_FALSE(Globals::s_FirstTimePlayer);
    EXPECT_EQ(Globals::playerID, playerId) << "the same player";
    ASSERT_TRUE(firstHabitat());
    EXPECT_EQ(firstHabitat()->pos.x, moved.x);
    EXPECT_EQ(firstHabitat()->pos.y, moved.y);
    savePicture("journey-return");
}

TEST_F(Journey, AReturningPlayerPastTheTutorialSeesTheLunarBubbleOverTheHabitat) {
    const std::string left = playEarlierStart([] {
        reachTheHomeworld();
        Journey::closeTheWindow();
        return std::to_string(Globals::playerID);
    });
    const std::int64_t playerId = std::stoll(left.empty() ? "0" : left);
    ASSERT_GT(playerId, 0);
    onServer([playerId](server::Context& context) {
        context.saves.setFields(
            playerId, {},
            {{kTutorialIndexField, kTutorialsDone}, {kTutorialIdField, TutorialManager::kTutorialSaveIdEnd}});
    });

    runUntil(&Journey::playing);
    runFor(2000);
    dismissDialogs();
    const Ref<Tile> habitat = firstHabitat();
    ASSERT_TRUE(habitat);
    runUntil([&habitat] { return BuildingManager::isHabitatThresholdMet(*habitat); });
    // The bubbles are brought up to date every few seconds.
    runFor(6000);
    savePicture("journey-lunar-bubble");
}

TEST_F(Journey, LunarCollectedFromAHabitatBurstsAboveItAndTheBurstGoesAway) {
    start(Save::afterTutorial());
    const Ref<Tile> habitat = newestBuilding(BuildingManager::kBuildingTypeHabitat);
    runUntil([&habitat] { return BuildingManager::isHabitatThresholdMet(*habitat); });
    const int lunar = Player::player->currency();
    tapBuilding(BuildingManager::kBuildingTypeHabitat);
    ASSERT_GT(Player::player->currency(), lunar);
    EXPECT_EQ(Object::census()["CollectLunarAnimation"], 1);
    runFor(kBurstPeakMillis);
    savePicture("journey-lunar-burst");
    runFor(kBurstMillis);
    EXPECT_EQ(Object::census()["CollectLunarAnimation"], 0) << "the burst has played to its end";
}

// Nothing in the game drops pickups yet, so one is laid beside the habitat.
TEST_F(Journey, APickupOnTheHomeworldIsTakenByATapOnItsPictureAndGivesItsLunar) {
    start(Save::afterTutorial());
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Ref<Tile> habitat = newestBuilding(BuildingManager::kBuildingTypeHabitat);
    const Ref<Loot> pickup =
        make<Loot>(kLunarPickupId, 0, LootOptions{.pos = IsoVec{habitat->pos.x - 3, habitat->pos.y, 0}});
    pickup->autoCollect = false;
    playfield->addLoot(pickup);
    runUntil([&pickup] { return pickup->isLoaded(); });
    runFor(kSettleMillis);
    savePicture("journey-loot-pickup");
    ASSERT_TRUE(pickup->m_Model);
    const Rect shown = pickup->m_Model->getBounds(Globals::stage.get());
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_TRUE(pickup->curImage);
    EXPECT_NEAR(shown.width, pickup->curImage->width(), 1) << "the art, at the zoom, in place of the question mark";
    const Point middle{shown.x + shown.width / 2, shown.y + shown.height / 2};
    EXPECT_TRUE(pickup->hitTest(toInt(middle.x), toInt(middle.y)));
    EXPECT_FALSE(pickup->hitTest(toInt(middle.x + shown.width), toInt(middle.y)));
    const int lunar = Player::player->currency();
    Journey::tap(middle);
    EXPECT_TRUE(pickup->collected);
    EXPECT_EQ(Player::player->currency(), lunar + pickup->value);
}

TEST_F(Journey, SelectingABuildingStopsAZoomUnderWayAndBringsTheBuildingToTheMiddle) {
    reachTheHomeworld();
    const Ref<Tile> habitat = firstHabitat();
    ASSERT_TRUE(habitat);
    const double before = playfield()->zoomFactor();
    playfield()->autoZoom(Playfield::kZoomMin, kLongZoomSeconds);
    runFor(200);
    tap(playfield()->getScreenCoordsFromIso(habitat->pos));
    ASSERT_TRUE(hud()->targetTileHud());
    const double stopped = playfield()->zoomFactor();
    runFor(3000);
    EXPECT_DOUBLE_EQ(playfield()->zoomFactor(), stopped);
    EXPECT_GT(stopped, Playfield::kZoomMin);
    EXPECT_LT(stopped, before);
    const Point shown = playfield()->getScreenCoordsFromIso(habitat->pos);
    EXPECT_NEAR(shown.x, kStageWidth / 2.0, kStageWidth / 4.0);
    EXPECT_NEAR(shown.y, kStageHeight / 2.0, kStageHeight / 4.0);
}

/// The cells of an island where a tile of that definition may be put now.
int freeCellsOn(int islandLuid, const TileTag& tag) {
    const Ref<Tile> island = playfield()->getTileByLuid(islandLuid);
    if (!island) throw std::runtime_error("no island " + std::to_string(islandLuid));
    int free = 0;
    for (int col = island->col() - island->xTiles() + 1; col <= island->col(); ++col) {
        for (int row = island->row() - island->yTiles() + 1; row <= island->row(); ++row) {
            const IsoVec cell{static_cast<double>(col), static_cast<double>(row), island->pos.z};
            if (playfield()->validBuildingPlacement(tag, cell)) ++free;
        }
    }
    return free;
}

TEST_F(Journey, NothingCanBeBuiltOnTheIslandsOfTheSpaceShipAndTheCommTower) {
    reachTheHomeworld();
    const Ref<TileTag> rocks = TileTag::getTagByTypeAndID(TileTag::ITEM_TYPE_ANY, kRocksTileId);
    ASSERT_TRUE(rocks);
    // Their floors have room for a rock, as far as the ground goes.
    playfield()->resetValidBuildingPlacementIslands();
    ASSERT_GT(freeCellsOn(kShipIslandLuid, *rocks), 0);
    ASSERT_GT(freeCellsOn(kTowerIslandLuid, *rocks), 0);

    // As when rocks are bought in the store, which islands may take them.
    playfield()->calcValidBuildingPlacementIslands(*rocks);
    EXPECT_GT(freeCellsOn(kMainIslandLuid, *rocks), 0);
    EXPECT_EQ(freeCellsOn(kShipIslandLuid, *rocks), 0);
    EXPECT_EQ(freeCellsOn(kTowerIslandLuid, *rocks), 0);
    playfield()->resetValidBuildingPlacementIslands();
}

}  // namespace
}  // namespace driftkin::test
