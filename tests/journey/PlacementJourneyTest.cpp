// Buildings bought one after another beside those that stand already: the store puts each where it draws over no
// other, on any island of the player's, here a new one while the main island is crowded, and the player only confirms.
// So does the breeding den that the tutorial has a new player buy, beside the buildings that the homeworld starts with.

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/IsoVec.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/buildings/ConfirmationDialogQuantumLunarBoost.h"
#include "game/hud/dialog/buildings/ExpansionPurchaseDialog.h"
#include "game/hud/dialog/store/PlaceAmongOthersDialog.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Object.h"
#include "platform/display/TextField.h"
#include "server/core/Players.h"
#include "server/saves/SaveStore.h"
#include "support/game/FirstTutorial.h"
#include "support/game/Journey.h"
#include "support/game/TextChecks.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

/// The level at which the store sells every building.
constexpr int kEveryBuildingLevel = 8;
/// Lunar enough for any building.
constexpr int kLunar = 60'000;
constexpr int kFirstExpansion = 701;
/// The floor that the expansion opens.
constexpr int kFirstExpansionIsland = 101;

/// Where the picture of the end looks, and how far out.
constexpr double kOverviewZoom = 0.45;
const IsoVec kOverviewCell{-12, -4, 0};

constexpr int kIncubator = 40;
/// Bought one after the other: more than the main island has clear spots for.
constexpr std::array kBuildings = {44 /* laboratory */, 42 /* crystallizer */, 47 /* dust collector */,
                                   40 /* incubator */,  46 /* arena */,        43 /* fusion */};

/// The building's picture as the game draws it, on the stage.
Rect pictureOf(const Tile& building) {
    const scene::DisplayObject* root = building.m_Model.get();
    while (root->parent()) root = root->parent().get();
    return building.m_Model->getBounds(root);
}

/// Whether the building's anchor cell lies on the island of that luid.
bool standsOn(const Tile& building, int islandLuid) {
    const Ref<Tile> island = Game::getInstance()->playfield->tilesByLuid.at(islandLuid);
    const int col = building.pos.col();
    const int row = building.pos.row();
    return island->pos.col() - island->xTiles() < col && col <= island->pos.col() &&
           island->pos.row() - island->yTiles() < row && row <= island->pos.row();
}

/// How far apart the points are at which two pictures are compared, in stage pixels.
constexpr int kPixelStep = 2;

/// The points of the stage, on a grid over the area, where both are drawn: one drawn over the other there.
int pointsDrawnByBoth(const Rect& area, const std::function<bool(int, int)>& drawnByOne,
                      const std::function<bool(int, int)>& drawnByOther) {
    int points = 0;
    for (double y = area.top(); y < area.bottom(); y += kPixelStep) {
        for (double x = area.left(); x < area.right(); x += kPixelStep) {
            if (drawnByOne(toInt(x), toInt(y)) && drawnByOther(toInt(x), toInt(y))) ++points;
        }
    }
    return points;
}

std::function<bool(int, int)> drawnBy(const Tile& building) {
    return [&building](int x, int y) { return building.hitTest(x, y); };
}

/// The other buildings whose art the picture meets, as "luid: points drawn by both"; only those of the luids `among`
/// when it is given.
std::vector<std::string> artMeets(const Rect& picture, const std::function<bool(int, int)>& drawn,
                                  const Tile* except = nullptr, const std::optional<std::set<int>>& among = {}) {
    std::vector<std::string> others;
    for (const Ref<Tile>& other : Player::player->getBuildingTiles()) {
        if (other.get() == except || !other->m_Model || other->m_Model->bounds().isEmpty()) continue;
        if (among && !among->contains(other->luid())) continue;
        const int points = pointsDrawnByBoth(picture.intersection(pictureOf(*other)), drawn, drawnBy(*other));
        if (points > 0) others.push_back(fmt::format("{}: {}", other->luid(), points));
    }
    return others;
}

std::vector<std::string> artMeets(const Tile& building, const std::optional<std::set<int>>& among = {}) {
    return artMeets(pictureOf(building), drawnBy(building), &building, among);
}

/// Shows every building in the look of its last upgrade level, as the player will see it once each is upgraded to the
/// top, and gives the looks time to load.
void showTheLastLooks() {
    for (const Ref<Tile>& building : Player::player->getBuildingTiles()) {
        const int levels = int(building->tag()->upgrades.size());
        if (levels > 0) building->gotoBuildingAnimation(levels - 1, Tile::kStageIdle);
    }
    Journey::runFor(2000);
}

TEST_F(Journey, EachBuildingBoughtBesideTheOthersIsOfferedASpotWhereItDrawsOverNone) {
    startAfterTheTutorialAt(kEveryBuildingLevel, kLunar);
    // A second island, open beside the main one.
    Player::player->setCurrency(kLunar);
    StoreManager::buyExpansion(*StoreManager::getItemById(kFirstExpansion));
    runFor(1000);
    ASSERT_TRUE(Player::player->hasHomeworldExpansion(kFirstExpansion));

    int onTheNewIsland = 0;
    // The buildings that stood when the incubator was bought.
    std::set<int> besideTheIncubator;
    for (const int item : kBuildings) {
        SCOPED_TRACE(fmt::format("store item {}", item));
        Player::player->setCurrency(kLunar);
        std::set<int> standing;
        for (const Ref<Tile>& building : Player::player->getBuildingTiles()) standing.insert(building->luid());
        if (item == kIncubator) besideTheIncubator = standing;
        buyBuilding(item);
        Ref<Tile> bought;
        for (const Ref<Tile>& building : Player::player->getBuildingTiles()) {
            if (!standing.contains(building->luid())) bought = building;
        }
        ASSERT_TRUE(bought && bought->m_Model && !pictureOf(*bought).isEmpty());
        EXPECT_THAT(artMeets(*bought), testing::IsEmpty()) << "at " << bought->pos.col() << ", " << bought->pos.row();
        if (standsOn(*bought, kFirstExpansionIsland)) ++onTheNewIsland;
    }
    // Once the main island has no clear spot left, the new one has.
    EXPECT_GT(onTheNewIsland, 0) << "on the new island";
    // Of the spots as clear, as roomy and as near, the store takes the one where the looks that upgrades give them meet
    // least: the incubator, which had such spots on either side of the first habitat, meets none of the buildings that
    // stood then once all are at the top. Those bought after it looked for room first.
    showTheLastLooks();
    EXPECT_THAT(artMeets(*newestBuilding(BuildingConstants::kBuildingTypeIncubation), besideTheIncubator),
                testing::IsEmpty());

    dismissDialogs();
    // The main island and the new one beside it, for the picture.
    Game::getInstance()->playfield->autoZoom(kOverviewZoom, 0);
    Game::getInstance()->playfield->panToIsoPos(kOverviewCell, 0);
    runFor(2000);
    savePicture("journey-every-building");
}

/// The player's buildings by luid.
std::set<int> buildingLuids() {
    std::set<int> luids;
    for (const Ref<Tile>& building : Player::player->getBuildingTiles()) luids.insert(building->luid());
    return luids;
}

/// A player of levels 10 to 12 on the main island alone (the first expansion costs more than the ship holds): what such
/// a player buys, one after another, until the island holds no more.
constexpr int kGrownLevel = 12;
constexpr std::array kGrownIsland = {24 /* habitat */,      24 /* habitat */,        44 /* laboratory */,
                                     46 /* arena */,        48 /* forge */,          40 /* incubator */,
                                     42 /* crystallizer */, 47 /* dust collector */, 43 /* fusion */,
                                     41 /* cryo */,         47 /* dust collector */, 45 /* quantum booster */};

/// The dialog of that class in front, if one is.
template <class T>
Ref<T> inFront() {
    const auto dialog = DialogManager::getDialogByType<T>();
    if (!dialog || !DialogManager::isActive(*dialog)) return nullptr;
    return dialog;
}

/// The text on the dialog's button of that symbol.
std::string labelOf(const Dialog& dialog, const std::string& symbol) {
    const Ref<ButtonElement> button = dialog.getChildElementByDisplayType<ButtonElement>(symbol);
    if (!button) return "no such button";
    std::string label;
    visitTexts(*button->getDisplay(), [&label](const display::TextField& field) { label += field.text(); });
    return label;
}

/// The building that stands now and did not before.
Ref<Tile> builtSince(const std::set<int>& standing) {
    for (const Ref<Tile>& building : Player::player->getBuildingTiles()) {
        if (!standing.contains(building->luid())) return building;
    }
    return nullptr;
}

/// The cells that a building's footprint takes: back from its front corner, as many columns and rows as its tile has.
std::set<std::pair<int, int>> groundOf(const Tile& building) {
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < building.tag()->xTiles; ++i) {
        for (int j = 0; j < building.tag()->yTiles; ++j) cells.emplace(building.pos.col() - i, building.pos.row() - j);
    }
    return cells;
}

/// The pairs of buildings whose footprints share a cell, as "luid & luid".
std::vector<std::string> groundShared() {
    std::vector<std::string> pairs;
    const auto buildings = Player::player->getBuildingTiles();
    for (std::size_t a = 0; a < buildings.size(); ++a) {
        for (std::size_t b = a + 1; b < buildings.size(); ++b) {
            std::vector<std::pair<int, int>> shared;
            std::ranges::set_intersection(groundOf(*buildings[a]), groundOf(*buildings[b]), std::back_inserter(shared));
            if (!shared.empty()) pairs.push_back(fmt::format("{} & {}", buildings[a]->luid(), buildings[b]->luid()));
        }
    }
    return pairs;
}

TEST_F(Journey, OnACrowdedIslandNoBuildingIsOfferedASpotWhereItDrawsOverAnother) {
    startAfterTheTutorialAt(kGrownLevel, kLunar);
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    int asked = 0;
    int refused = 0;
    for (const int item : kGrownIsland) {
        SCOPED_TRACE(fmt::format("store item {}", item));
        Player::player->setCurrency(kLunar);
        const int lunar = Player::player->currency();
        const std::set<int> standing = buildingLuids();
        tapStoreItem(item);
        if (const Ref<InfoDialog> notice = inFront<InfoDialog>()) {
            // No spot at all: told at once, and nothing is paid.
            EXPECT_EQ(notice->infoText(), LocalizationManager::msg("store_no_room_info", {StoreManager::roomAdvice()}));
            EXPECT_FALSE(playfield->isPlacementInProgress());
            EXPECT_EQ(Player::player->currency(), lunar) << "nothing is paid";
            EXPECT_EQ(buildingLuids(), standing);
            if (refused++ > 0) continue;
            savePicture("journey-no-room");
            // Short of lunar, the player hears of it before being offered the rest for stargems.
            Player::player->setCurrency(0);
            const int stargems = Player::player->getCurrency2();
            tapStoreItem(item);
            EXPECT_FALSE(inFront<InsufficientFundsLunarDialog>()) << "no stargems for a building with no room";
            const Ref<InfoDialog> again = inFront<InfoDialog>();
            ASSERT_TRUE(again) << "told of no room when short of lunar";
            EXPECT_EQ(again->infoText(), LocalizationManager::msg("store_no_room_info", {StoreManager::roomAdvice()}));
            EXPECT_EQ(Player::player->getCurrency2(), stargems);
            continue;
        }
        const Ref<PlaceAmongOthersDialog> question = inFront<PlaceAmongOthersDialog>();
        if (question) {
            // Every spot left has it draw over another: the player is asked before any placement starts. The first
            // time the player agrees and then thinks better of it, which costs nothing; later on they place it.
            EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("store_no_clear_spot_title"));
            EXPECT_FALSE(playfield->isPlacementInProgress());
            // The answers are "Place" and "Cancel", and no close button stands for the second.
            EXPECT_EQ(labelOf(*question, PlaceAmongOthersDialog::kPlaceButton),
                      LocalizationManager::msg("store_place_among_others_button"));
            EXPECT_EQ(labelOf(*question, PlaceAmongOthersDialog::kCancelButton),
                      LocalizationManager::msg("store_place_among_others_cancel"));
            EXPECT_FALSE(question->getChildElementByDisplayType<ButtonElement>("CancelButtonMC"));
            tap(*question, PlaceAmongOthersDialog::kPlaceButton);
            ASSERT_TRUE(playfield->isPlacementInProgress()) << "placed among the others on request";
            if (asked++ == 0) {
                savePicture("journey-no-clear-spot");
                playfield->cancelPlacement();
                runFor(500);
                EXPECT_EQ(Player::player->currency(), lunar) << "nothing is paid";
                EXPECT_EQ(buildingLuids(), standing);
                // Short of lunar, the player still hears of the crowd before being asked to pay for the rest.
                Player::player->setCurrency(0);
                tapStoreItem(item);
                const Ref<PlaceAmongOthersDialog> again = inFront<PlaceAmongOthersDialog>();
                ASSERT_TRUE(again) << "asked before the shortfall";
                EXPECT_EQ(again->infoTitle(), LocalizationManager::msg("store_no_clear_spot_title"));
                EXPECT_FALSE(inFront<InsufficientFundsLunarDialog>());
                tap(*again, PlaceAmongOthersDialog::kCancelButton);
                EXPECT_FALSE(inFront<InsufficientFundsLunarDialog>()) << "a refusal ends the purchase";
                continue;
            }
        }
        ASSERT_TRUE(playfield->isPlacementInProgress()) << "neither a spot nor a word";
        confirmPlacement();
        const Ref<Tile> bought = builtSince(standing);
        ASSERT_TRUE(bought);
        // Among the others or clear of them, it stands on ground of its own.
        EXPECT_THAT(groundShared(), testing::IsEmpty()) << "at " << bought->pos.col() << ", " << bought->pos.row();
        if (question) continue;
        waitUntilDone(*bought);
        ASSERT_TRUE(bought->m_Model && !pictureOf(*bought).isEmpty());
        EXPECT_THAT(artMeets(*bought), testing::IsEmpty()) << "at " << bought->pos.col() << ", " << bought->pos.row();
    }
    EXPECT_GT(asked, 1) << "the island never grew crowded";
    EXPECT_GT(refused, 0) << "the island never filled";
    dismissDialogs();
    playfield->autoZoom(kOverviewZoom, 0);
    runFor(2000);
    savePicture("journey-crowded-island");
}

/// A building tall enough that its tick, over the habitat's bubble, leaves its footprint on free grass in front.
constexpr int kLaboratory = 44;
/// How far from where it starts the placement is looked for a spot whose tick lies over the bubble, in cells.
constexpr int kTickSearchCells = 8;
/// Enough for the laboratory, with room under the storage's cap for what the habitat has ready.
constexpr int kLunarBelowTheCap = 5000;
/// The bubbles are brought up to date every five seconds.
constexpr int kBubbleRefreshMillis = 6000;

/// The middle of a display object, on the stage.
Point stageCentre(const scene::DisplayObject& display) {
    return display.localToGlobal(display.getBounds(&display).center());
}

/// The bubble's area on the stage.
Rect stageBounds(const scene::DisplayObject& display) {
    const scene::DisplayObject* root = &display;
    while (root->parent()) root = root->parent().get();
    return display.getBounds(root);
}

/// Where the placement's widget stands on the stage when its cell is `cell`.
Point widgetAtCell(const IsoVec& cell) {
    const Ref<scene::Container> widget = Game::getInstance()->playfield->placementGui;
    return widget->parent()->localToGlobal(Iso::getScreenCoords(cell));
}

/// Drags the placement in progress by its art until it stands at `cell`, as a player does.
void dragPlacementTo(const IsoVec& cell) {
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Point grab = stageCentre(*playfield->placementModel);
    Journey::drag(grab, grab + (widgetAtCell(cell) - playfield->placementGui->localToGlobal({0, 0})));
}

/// Opens the laboratory's placement from the store, placing it among the others where the store asks, and gives the
/// camera time to come to it. Answers whether the placement is under way.
bool startLaboratoryPlacement(Journey& journey) {
    journey.tapStoreItem(kLaboratory);
    if (const Ref<PlaceAmongOthersDialog> question = inFront<PlaceAmongOthersDialog>())
        Journey::tap(*question, PlaceAmongOthersDialog::kPlaceButton);
    if (!Game::getInstance()->playfield->isPlacementInProgress()) return false;
    Journey::runFor(2000);
    return true;
}

// The widget of a placement is drawn over the homeworld's bubbles: a tap on its tick, where it lies over a bubble
// of lunar that is ready, places the building and collects nothing.
TEST_F(Journey, ATapOnThePlacementsTickOverABubblePlacesTheBuildingAndCollectsNothing) {
    start(Save::afterTutorial().withLunar(kLunarBelowTheCap));
    const Ref<Tile> habitat = newestBuilding("habitat");
    runUntil([&habitat] { return BuildingManager::isHabitatThresholdMet(*habitat); });
    runFor(kBubbleRefreshMillis);
    const std::vector<Ref<Model>> bubbles = habitat->infoBackdrops();
    ASSERT_EQ(bubbles.size(), 1U) << "the lunar bubble is up";

    const int laboratories = StoreManager::getItemById(kLaboratory)->getTileCount();
    ASSERT_TRUE(startLaboratoryPlacement(*this));
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Rect bubble = stageBounds(*bubbles.front());
    // The player drags the laboratory to a free spot where its tick stands over the bubble: of the cells nearby, the
    // one whose tick comes nearest the bubble's middle.
    const Ref<scene::Container> widget = playfield->placementGui;
    const Ref<scene::DisplayObject> tick = widget->getChildByName("placementGui.ok");
    const TileTag& laboratory = *StoreManager::getItemById(kLaboratory)->getItemTag();
    const IsoVec from = *playfield->placementIso;
    const Point widgetAt = widget->localToGlobal({0, 0});
    const Point tickOffset = stageCentre(*tick) - widgetAt;
    std::optional<IsoVec> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (int dx = -kTickSearchCells; dx <= kTickSearchCells; ++dx) {
        for (int dy = -kTickSearchCells; dy <= kTickSearchCells; ++dy) {
            const IsoVec cell{from.x + dx, from.y + dy, from.z};
            const Point tickThere = widgetAtCell(cell) + tickOffset;
            const double distance = (tickThere - bubble.center()).length();
            if (bubble.contains(tickThere) && distance < bestDistance &&
                playfield->validBuildingPlacement(laboratory, cell)) {
                best = cell;
                bestDistance = distance;
            }
        }
    }
    ASSERT_TRUE(best) << "no free spot puts the tick over the bubble";
    dragPlacementTo(*best);
    ASSERT_EQ(*playfield->placementIso, *best);
    ASSERT_TRUE(playfield->isPlacementValid());
    ASSERT_TRUE(stageBounds(*bubbles.front()).contains(stageCentre(*tick))) << "the tick lies over the bubble";
    savePicture("journey-tick-over-bubble");

    confirmPlacement();
    EXPECT_EQ(StoreManager::getItemById(kLaboratory)->getTileCount(), laboratories + 1) << "the laboratory is placed";
    EXPECT_EQ(Object::census()["CollectLunarAnimation"], 0) << "no lunar bursts from the habitat";
    EXPECT_TRUE(BuildingManager::isHabitatThresholdMet(*habitat)) << "the habitat's lunar still waits";
}

// The art of a building being placed is drawn over the others: where it is refused, the player sees through it what
// is in its way and the footprint's refused cells, and where it is accepted again it is whole.
TEST_F(Journey, ABuildingDraggedOntoAnotherLetsWhatIsInItsWayShowThrough) {
    start(Save::afterTutorial().withLunar(kLunarBelowTheCap));
    ASSERT_TRUE(startLaboratoryPlacement(*this));
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const IsoVec offered = *playfield->placementIso;
    ASSERT_TRUE(playfield->isPlacementValid());
    EXPECT_EQ(playfield->placementModel->alpha(), 1);

    // Over the incubator, which its art would hide.
    const Ref<Tile> incubator = newestBuilding("incubation");
    const IsoVec over{incubator->pos.x + 1, incubator->pos.y + 1, 0};
    dragPlacementTo(over);
    ASSERT_EQ(*playfield->placementIso, over);
    ASSERT_FALSE(playfield->isPlacementValid());
    EXPECT_LT(playfield->placementModel->alpha(), 1) << "the incubator shows through";
    savePicture("journey-placement-refused");

    dragPlacementTo(offered);
    ASSERT_EQ(*playfield->placementIso, offered);
    ASSERT_TRUE(playfield->isPlacementValid());
    EXPECT_EQ(playfield->placementModel->alpha(), 1) << "whole again where it is accepted";
}

/// What fills the main island, beside the one habitat that the tutorial leaves.
constexpr std::array kIslandFillers = {
    44 /* laboratory */,   46 /* arena */,          48 /* forge */,  40 /* incubator */,
    42 /* crystallizer */, 47 /* dust collector */, 43 /* fusion */, 41 /* cryo */};
constexpr int kHabitat = 24;

// A habitat refused for want of a free spot says so, and not that the island holds as many habitats as it may: the
// player has one, where an island takes three.
/// Buys the fillers one after another, among the others where the store asks, until the island takes no more.
void fillTheStartIsland(Journey& journey) {
    for (const int item : kIslandFillers) {
        Player::player->setCurrency(kLunar);
        journey.tapStoreItem(item);
        if (inFront<InfoDialog>()) break;
        if (const Ref<PlaceAmongOthersDialog> question = inFront<PlaceAmongOthersDialog>())
            journey.tap(*question, PlaceAmongOthersDialog::kPlaceButton);
        if (Game::getInstance()->playfield->isPlacementInProgress()) journey.confirmPlacement();
    }
    journey.dismissDialogs();
}

TEST_F(Journey, AHabitatRefusedOnAFullIslandSaysThatNoSpotIsFree) {
    startAfterTheTutorialAt(kGrownLevel, kLunar);
    fillTheStartIsland(*this);
    ASSERT_EQ(Player::player->getBuildingTiles("habitat").size(), 1U);
    Player::player->setCurrency(kLunar);
    tapStoreItem(kHabitat);
    const Ref<InfoDialog> notice = inFront<InfoDialog>();
    ASSERT_TRUE(notice) << "the island had room for a habitat";
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("store_no_room_info", {StoreManager::roomAdvice()}));
    savePicture("journey-habitat-no-room");
}

/// What a new player buys right after the tutorial, one after another, on the homeworld that it left.
constexpr int kEarlyLevel = 4;
constexpr std::array kEarlyPurchases = {24 /* habitat */,      44 /* laboratory */,     41 /* cryo */,
                                        42 /* crystallizer */, 47 /* dust collector */, 40 /* incubator */};
/// The first four find a clear spot on the island that the tutorial leaves, beside its habitat, incubator and breeding
/// den: seven buildings on the start island, each drawn clear of the others; then they fill it.
constexpr std::size_t kClearOnTheStartIsland = 4;
/// The island that the homeworld starts with.
constexpr int kMainIsland = 1;

/// The cells of the island where the placement in progress stands clear: dragged there as a player drags it, its
/// picture meets no building's.
std::vector<std::string> clearSpotsByDragging(const TileTag& tag) {
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Ref<Tile> island = playfield->tilesByLuid.at(kMainIsland);
    std::vector<std::string> clear;
    for (int col = island->pos.col() - island->xTiles() + 1; col <= island->pos.col(); ++col) {
        for (int row = island->pos.row() - island->yTiles() + 1; row <= island->pos.row(); ++row) {
            const IsoVec cell{double(col), double(row), 0};
            if (!playfield->validBuildingPlacement(tag, cell)) continue;
            dragPlacementTo(cell);
            if (*playfield->placementIso != cell) continue;
            const Ref<Model> model = refCast<Model>(playfield->placementModel);
            if (!model) continue;
            const auto drawn = [model](int x, int y) {
                return ModelManager::hitTest(*model, model->globalToLocal(Point{double(x), double(y)}));
            };
            if (artMeets(stageBounds(*model), drawn).empty()) clear.push_back(fmt::format("{}, {}", col, row));
        }
    }
    return clear;
}

/// The middle of an island on the stage, where an expansion's flag stands.
Point middleOnStage(const Tile& island) {
    const IsoVec middle{island.pos.x - (island.tag()->xTiles - 1) / 2.0,
                        island.pos.y - (island.tag()->yTiles - 1) / 2.0};
    return Game::getInstance()->playfield->getScreenCoordsFromIso(middle);
}

/// The grey island that the expansion opens.
Ref<Tile> islandOf(int expansion) {
    for (const auto& [luid, tile] : Game::getInstance()->playfield->tilesByLuid) {
        const auto data = tile->tileGameData();
        if (data && data->storeItemId == expansion) return tile;
    }
    return nullptr;
}

// The flags carry no price and the cheapest may stand outside the view, so the advice says where its island lies
// from the main island, as the homeworld draws them: the first expansion's up and to the left, the second's down and
// to the left, where both stand on the screen.
TEST_F(Journey, TheNoRoomNoticeSaysWhereTheFlagOfTheCheapestExpansionStands) {
    startAfterTheTutorialAt(kGrownLevel, kLunar);
    fillTheStartIsland(*this);
    const struct {
        int expansion;
        const char* where;
        int across;
        int down;
    } expansions[] = {{701, "store_room_where_up_left", -1, -1}, {702, "store_room_where_down_left", -1, 1}};
    const Ref<Tile> mainIsland = Game::getInstance()->playfield->tilesByLuid.at(kMainIsland);
    for (const auto& each : expansions) {
        SCOPED_TRACE(each.expansion);
        const int price = toInt(StoreManager::getItemById(each.expansion)->getCosts().front()->value);
        Player::player->setCurrency(price);
        tapStoreItem(kHabitat);
        if (each.expansion == expansions[0].expansion) {
            const Ref<InfoDialog> notice = inFront<InfoDialog>();
            ASSERT_TRUE(notice) << "the island had room for a habitat";
            EXPECT_THAT(notice->infoText(), testing::HasSubstr(LocalizationManager::msg(each.where)));
            savePicture("journey-no-room-where");
        }
        EXPECT_EQ(StoreManager::roomAdvice(), LocalizationManager::msgForCount("store_room_advice_expansion", price,
                                                                               {Utils::numberWithCommas(price),
                                                                                LocalizationManager::msg(each.where)}));
        dismissDialogs();
        const Ref<Tile> island = islandOf(each.expansion);
        ASSERT_TRUE(island);
        const Point flag = middleOnStage(*island);
        const Point main = middleOnStage(*mainIsland);
        EXPECT_EQ(flag.x < main.x ? -1 : 1, each.across);
        EXPECT_EQ(flag.y < main.y ? -1 : 1, each.down);
        // The player goes there and buys it at its flag; the next advice names the next one.
        Game::getInstance()->playfield->panToScreenPos(toInt(flag.x - Game::getInstance()->playfield->x()),
                                                       toInt(flag.y - Game::getInstance()->playfield->y()), 0);
        runFor(1000);
        const Point foot = middleOnStage(*island);
        for (int lift = 0; lift <= 120 && !DialogManager::getDialogByType<ExpansionPurchaseDialog>(); lift += 10) {
            tap(foot - Point{0, static_cast<double>(lift)});
        }
        const auto offer = DialogManager::getDialogByType<ExpansionPurchaseDialog>();
        ASSERT_TRUE(offer) << "no flag where the advice said";
        tap(offer->child("BuyDialogButtonMC"));
        runFor(1000);
        ASSERT_TRUE(Player::player->hasHomeworldExpansion(each.expansion));
    }
}

// What the player sees decides: a building whose art would meet none of the others' is placed without a word, and
// the store asks only when every spot left would have it drawn over another or under it.
TEST_F(Journey, TheEarlyGamesPurchasesFindAClearSpotWhileOneIsLeft) {
    startAfterTheTutorialAt(kEarlyLevel, kLunar);
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    for (std::size_t i = 0; i < kEarlyPurchases.size(); ++i) {
        const int item = kEarlyPurchases[i];
        SCOPED_TRACE(fmt::format("store item {}", item));
        // A purchase here may bring a level: the storage keeps room for its lunar, so that the store does not first
        // ask about lunar that it would lose.
        Player::player->setCurrency(
            std::min(kLunar, Player::player->getMaxCurrency() - Macro::currencyPayoutPerLevelUp()));
        const std::set<int> standing = buildingLuids();
        tapStoreItem(item);
        const Ref<PlaceAmongOthersDialog> question = inFront<PlaceAmongOthersDialog>();
        if (i < kClearOnTheStartIsland) EXPECT_FALSE(question) << "asked to place it among the others";
        if (question) {
            EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("store_no_clear_spot_title"));
            tap(*question, PlaceAmongOthersDialog::kPlaceButton);
            ASSERT_TRUE(playfield->isPlacementInProgress());
            const IsoVec offered = *playfield->placementIso;
            EXPECT_THAT(clearSpotsByDragging(*StoreManager::getItemById(item)->getItemTag()), testing::IsEmpty())
                << "asked while a clear spot was left";
            dragPlacementTo(offered);
        }
        ASSERT_TRUE(playfield->isPlacementInProgress());
        ASSERT_TRUE(playfield->isPlacementValid()) << "the offered spot is refused";
        confirmPlacement();
        const Ref<Tile> bought = builtSince(standing);
        ASSERT_TRUE(bought);
        waitUntilBuilt(*bought);
        ASSERT_TRUE(bought->m_Model && !pictureOf(*bought).isEmpty());
        if (!question) {
            EXPECT_THAT(artMeets(*bought), testing::IsEmpty())
                << "at " << bought->pos.col() << ", " << bought->pos.row();
        }
        dismissDialogs();
        playfield->autoZoom(kOverviewZoom, 0);
        runFor(1000);
        savePicture(fmt::format("journey-early-purchase-{}", i + 1));
    }
}

/// The homeworld of a player who played for an hour and a half, as their save held it: the third expansion's island
/// open, and the buildings where the store had put them, a second dust collector and the arena on the new island.
constexpr int kGrownLevelOfThePlayer = 13;
constexpr int kThirdExpansion = 703;
constexpr int kThirdExpansionIsland = 103;
struct StandingBuilding {
    int storeItem;
    IsoVec cell;
};
const std::array kGrownHomeworld = {
    StandingBuilding{46 /* arena */, {-5, -16, 0}},          StandingBuilding{24 /* habitat */, {-2, 0, 0}},
    StandingBuilding{42 /* crystallizer */, {-6, -7, 0}},    StandingBuilding{44 /* laboratory */, {-9, -1, 0}},
    StandingBuilding{47 /* dust collector */, {-10, -9, 0}}, StandingBuilding{48 /* forge */, {-6, -3, 0}},
    StandingBuilding{40 /* incubator */, {-10, -4, 0}},      StandingBuilding{47 /* dust collector */, {-8, -14, 0}}};
/// Where that player's breeding den stood.
const IsoVec kGrownDen{-9, -6, 0};
constexpr int kLunarBooster = 45;
constexpr int kFusion = 43;

/// Builds that homeworld after the tutorial: the expansion given, the den moved and each building bought where it
/// stood.
void growTheHomeworld(Journey& journey) {
    journey.startAfterTheTutorialAt(kGrownLevelOfThePlayer, kLunar);
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    ASSERT_TRUE(HomeworldManager::purchaseExpansion(*Player::player, kThirdExpansion));
    playfield->moveTile(*Journey::newestBuilding("breeding"), kGrownDen);
    for (const auto& [item, cell] : kGrownHomeworld) {
        Player::player->setCurrency(kLunar);
        const std::set<int> standing = buildingLuids();
        ASSERT_TRUE(playfield->validBuildingPlacement(*StoreManager::getItemById(item)->getItemTag(), cell));
        StoreManager::buyTile(*StoreManager::getItemById(item), cell);
        Journey::runFor(500);
        const Ref<Tile> bought = builtSince(standing);
        ASSERT_TRUE(bought) << "store item " << item;
        journey.waitUntilBuilt(*bought);
    }
    Journey::dismissDialogs();
}

/// The valid cells of the island for the building of the placement in progress.
std::vector<IsoVec> validCellsOn(int islandLuid, const TileTag& tag) {
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Ref<Tile> island = playfield->tilesByLuid.at(islandLuid);
    std::vector<IsoVec> cells;
    for (int col = island->pos.col() - island->xTiles() + 1; col <= island->pos.col(); ++col) {
        for (int row = island->pos.row() - island->yTiles() + 1; row <= island->pos.row(); ++row) {
            const IsoVec cell{double(col), double(row), 0};
            if (playfield->validBuildingPlacement(tag, cell)) cells.push_back(cell);
        }
    }
    return cells;
}

/// Spots that meet the others by so few points more or less are alike: the store compares the art on a grid of its own,
/// coarser than this test's, where a few points of either count differently.
constexpr int kPointsAlike = 20;

/// The points of the placement's picture, where it stands now, that another building's picture draws too.
int pointsOverOthers() {
    const Ref<Model> model = refCast<Model>(Game::getInstance()->playfield->placementModel);
    const auto drawn = [model](int x, int y) {
        return ModelManager::hitTest(*model, model->globalToLocal(Point{double(x), double(y)}));
    };
    int points = 0;
    for (const Ref<Tile>& other : Player::player->getBuildingTiles()) {
        if (!other->m_Model || other->m_Model->bounds().isEmpty()) continue;
        points += pointsDrawnByBoth(stageBounds(*model).intersection(pictureOf(*other)), drawn, drawnBy(*other));
    }
    return points;
}

// On a homeworld grown over two islands, a building that has no clear spot left is offered the valid spot where it
// meets the others least, here the new island's free grass, and never one over a building; the grass takes it when it
// is dragged there. A habitat, four cells on a side, finds no such square of grass, and the store says so at once.
TEST_F(Journey, OnAGrownHomeworldABuildingWithoutAClearSpotIsOfferedTheSpotWhereItMeetsTheOthersLeast) {
    growTheHomeworld(*this);
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    // The camera stays where the player built last: over the second dust collector.
    playfield->panToIsoPos(newestBuilding(BuildingConstants::kBuildingTypeCosmicDustCollector)->pos, 0);
    runFor(1000);
    Player::player->setCurrency(kLunar);
    tapStoreItem(kFusion);
    const Ref<PlaceAmongOthersDialog> question = inFront<PlaceAmongOthersDialog>();
    ASSERT_TRUE(question) << "a clear spot was left";
    tap(*question, PlaceAmongOthersDialog::kPlaceButton);
    ASSERT_TRUE(playfield->isPlacementInProgress());
    runFor(2000);
    savePicture("journey-grown-homeworld-offered");
    const IsoVec offered = *playfield->placementIso;
    const TileTag& fusion = *StoreManager::getItemById(kFusion)->getItemTag();
    ASSERT_TRUE(playfield->isPlacementValid()) << "offered " << offered.col() << ", " << offered.row();
    const int offeredPoints = pointsOverOthers();

    // Every valid spot of the new island is taken when dragged there, and none of the two islands meets the others
    // less than the one offered.
    std::map<std::string, int> lessCrowded;
    for (const int island : {kMainIsland, kThirdExpansionIsland}) {
        for (const IsoVec& cell : validCellsOn(island, fusion)) {
            dragPlacementTo(cell);
            ASSERT_EQ(*playfield->placementIso, cell);
            if (island == kThirdExpansionIsland) EXPECT_TRUE(playfield->isPlacementValid());
            if (const int points = pointsOverOthers(); points < offeredPoints - kPointsAlike)
                lessCrowded[fmt::format("{}, {}", cell.col(), cell.row())] = points;
        }
    }
    EXPECT_THAT(lessCrowded, testing::IsEmpty())
        << "offered " << offered.col() << ", " << offered.row() << " where " << offeredPoints << " points meet others";
    playfield->cancelPlacement();
    runFor(500);

    // The habitat: no square of four cells on a side is free on either island.
    tapStoreItem(kHabitat);
    const Ref<InfoDialog> notice = inFront<InfoDialog>();
    ASSERT_TRUE(notice) << "the habitat found room";
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("store_no_room_info", {StoreManager::roomAdvice()}));
    const TileTag& habitat = *StoreManager::getItemById(kHabitat)->getItemTag();
    EXPECT_THAT(validCellsOn(kMainIsland, habitat), testing::IsEmpty());
    EXPECT_THAT(validCellsOn(kThirdExpansionIsland, habitat), testing::IsEmpty());
}

/// The habitats' island, where the booster raises their lunar.
bool onTheHabitatsIsland(const IsoVec& cell) {
    const Ref<Tile> island = Game::getInstance()->playfield->tilesByLuid.at(kMainIsland);
    return island->pos.col() - island->xTiles() < cell.col() && cell.col() <= island->pos.col() &&
           island->pos.row() - island->yTiles() < cell.row() && cell.row() <= island->pos.row();
}

/// The text of the boost's question, asked from the booster's action bar.
std::string boostQuestion(Journey& journey, Tile& booster) {
    // Selected as a tap on it selects it, so that its action bar comes up.
    Journey::dismissDialogs();
    Game::getInstance()->m_MainHud->targetTile(booster);
    Journey::runFor(1000);
    journey.tap("SuperChargeButtonMC");
    const Ref<ConfirmationDialogQuantumLunarBoost> question = inFront<ConfirmationDialogQuantumLunarBoost>();
    if (!question) return "no question";
    const std::string text = question->infoText();
    Journey::dismissDialogs();
    journey.putTheActionBarAway();
    return text;
}

// A booster raises the lunar of the habitats on its own island only. On a homeworld whose habitats stand on the
// crowded main island while a new island has free grass, the store offers it a spot among the habitats, not the grass
// where it would boost nothing; and a booster that stands where no habitat does says so before a boost is paid for.
TEST_F(Journey, TheBoosterIsOfferedASpotBesideTheHabitatsAndOneWithoutThemSaysThatItBoostsNone) {
    growTheHomeworld(*this);
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    playfield->panToIsoPos(newestBuilding(BuildingConstants::kBuildingTypeCosmicDustCollector)->pos, 0);
    runFor(1000);
    Player::player->setCurrency(kLunar);
    tapStoreItem(kLunarBooster);
    if (const Ref<PlaceAmongOthersDialog> question = inFront<PlaceAmongOthersDialog>())
        tap(*question, PlaceAmongOthersDialog::kPlaceButton);
    ASSERT_TRUE(playfield->isPlacementInProgress());
    const IsoVec offered = *playfield->placementIso;
    EXPECT_TRUE(onTheHabitatsIsland(offered)) << "offered " << offered.col() << ", " << offered.row();
    EXPECT_TRUE(playfield->isPlacementValid());
    playfield->cancelPlacement();
    runFor(500);

    // One put at the front of the new island, where no habitat stands, and then moved beside the habitats.
    const TileTag& tag = *StoreManager::getItemById(kLunarBooster)->getItemTag();
    const std::vector<IsoVec> apart = validCellsOn(kThirdExpansionIsland, tag);
    ASSERT_FALSE(apart.empty());
    const std::set<int> standing = buildingLuids();
    StoreManager::buyTile(*StoreManager::getItemById(kLunarBooster), apart.back());
    runFor(500);
    const Ref<Tile> bought = builtSince(standing);
    ASSERT_TRUE(bought);
    waitUntilBuilt(*bought);
    // So long a spell of building makes the player due a raid of one of the server's own players. The game asks
    // whether one comes only while nothing is under way on the homeworld: it comes here, while the homeworld stands
    // idle, rather than between two steps below. Its notice is read, and the save loads again.
    letADueRaidOfTheResidentsCome();
    const Ref<Tile> booster = newestBuilding(BuildingConstants::kBuildingTypeQuantum);
    ASSERT_TRUE(booster);
    const std::string noHabitat = LocalizationManager::msg("boosting_lunar_booster_no_habitat");
    const std::string boost = LocalizationManager::msg("boosting_lunar_booster_desc");
    EXPECT_EQ(boostQuestion(*this, *booster), noHabitat + " " + boost);
    savePicture("journey-booster-without-habitats");

    const std::vector<IsoVec> beside = validCellsOn(kMainIsland, tag);
    ASSERT_FALSE(beside.empty());
    playfield->moveTile(*booster, beside.front());
    runFor(500);
    EXPECT_EQ(boostQuestion(*this, *booster), boost);
}

using TutorialPlacement = SizedJourney;

TEST_P(TutorialPlacement, NoBuildingOfTheStartOrOfTheTutorialDrawsOverAnother) {
    // The camera's middle, where the store's search for a spot begins, differs with the window's size. Each time
    // that a building lands, from the homeworld's first sight on, no building's art is drawn over another's.
    std::set<int> standing;
    std::vector<int> landings;
    playTheFirstTutorial(MonsterTag::STARTER_PET_IDS.front(), false, [&] {
        const std::set<int> now = buildingLuids();
        if (now == standing) return;
        landings.push_back(int(now.size() - standing.size()));
        standing = now;
        SCOPED_TRACE(fmt::format("in tutorial step {}", TutorialManager::currentTutorialId()));
        for (const Ref<Tile>& building : Player::player->getBuildingTiles())
            EXPECT_THAT(artMeets(*building), testing::IsEmpty()) << "the picture of " << building->luid();
    });
    EXPECT_THAT(landings, testing::ElementsAre(4, 1)) << "the habitat, incubator, ship and tower; then the den";
    dismissDialogs();
    Game::getInstance()->playfield->autoZoom(kOverviewZoom, 0);
    runFor(2000);
    savePicture(fmt::format("journey-tutorial-placement-{}x{}", GetParam().width, GetParam().height));
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialPlacement, testing::Values(WindowSize{1280, 720}, WindowSize{1024, 768}),
                         windowSizeName);

// A placement's cancel image stands left of the art by its own width and its tick right of it. The first placement of
// a session came before the cancel image's picture had arrived, so that the cross lay over a narrow decoration's art
// and over half the tick.
TEST_F(Journey, TheFirstDecorationPlacedInASessionShowsItsArtBetweenItsCrossAndItsTick) {
    constexpr int kPine = 401;
    constexpr int kGreenTree = 402;
    start(Save::afterTutorial().withLunar(kLunarBelowTheCap));
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    for (const int item : {kPine, kGreenTree}) {
        SCOPED_TRACE(fmt::format("store item {}", item));
        tapStoreItem(item);
        if (const Ref<PlaceAmongOthersDialog> question = inFront<PlaceAmongOthersDialog>())
            Journey::tap(*question, PlaceAmongOthersDialog::kPlaceButton);
        runFor(2000);
        ASSERT_TRUE(playfield->isPlacementInProgress());
        ASSERT_TRUE(playfield->placementModel);
        const Rect art = stageBounds(*playfield->placementModel);
        const Rect tick = stageBounds(*playfield->placementGui->getChildByName("placementGui.ok"));
        const Rect cross = stageBounds(*playfield->placementGui->getChildByName("placementGui.cancel"));
        ASSERT_FALSE(art.isEmpty());
        ASSERT_GT(cross.width, 0);
        EXPECT_LE(cross.right(), art.x + 1) << "the cross stands left of the art";
        EXPECT_GE(tick.x, art.right() - 1) << "the tick stands right of the art";
        EXPECT_TRUE(cross.intersection(tick).isEmpty()) << "the cross and the tick lie apart";
        if (item == kPine) savePicture("journey-first-placement-pine");
        playfield->cancelPlacement();
        runFor(500);
    }
}

}  // namespace
}  // namespace driftkin::test
