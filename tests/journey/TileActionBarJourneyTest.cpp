#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "game/Globals.h"
#include "game/hud/dialog/beasts/RunesInventoryDialog.h"
#include "game/hud/dialog/beasts/breeding/NewEggDialog.h"
#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "platform/desktop/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/TextChecks.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

constexpr int kFirstHabitatLuid = 24;
constexpr int kHabitatStoreItem = 24;
/// A second habitat and its first upgrade, and some.
constexpr int kEnoughForAHabitat = 5000;
constexpr int kCrystallizerStoreItem = 42;
/// More than the crystallizer costs in the store.
constexpr int kCrystallizerPrice = 5000;
/// Two upgrades of the first habitat, then a second habitat.
constexpr int kEnoughForTheLongestBarAndAHabitat = kEnoughForAHabitat + 2500;
/// The building manager hands a finished upgrade over within a second.
constexpr int kHandOverMillis = 1500;
/// A clock told in whole seconds may be up to this late.
constexpr int kWholeSecondMillis = 1000;

Ref<TargetTileHud> actionBar() {
    return Game::getInstance()->m_MainHud->targetTileHud();
}

Ref<display::DisplayObjectContainer> barButton(const std::string& symbol) {
    const Ref<TargetTileHud> bar = actionBar();
    if (!bar) return nullptr;
    for (const auto& button : bar->buttons()) {
        if (button->linkageName() == symbol) return refCast<display::DisplayObjectContainer>(button);
    }
    return nullptr;
}

/// Whether the button shows a price in stargems.
/// The stargem and the number of them, both in sight.
bool showsPrice(const display::DisplayObjectContainer& button) {
    const auto gem = button.getChildByName("speedUpGem");
    const auto price = button.getChildByName<display::TextField>("cost$value");
    return gem && gem->visible() && price && price->visible() && !price->text().empty();
}

TEST_F(Journey, TappingABuildingShowsItsActionBarAndTappingItAgainPutsItAway) {
    start();
    ASSERT_FALSE(DialogManager::hasDialog());
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Ref<Tile> habitat = playfield->getTileByLuid(kFirstHabitatLuid);
    ASSERT_TRUE(habitat);

    const Point onHabitat = playfield->getScreenCoordsFromIso(habitat->pos);
    Journey::tap(onHabitat);
    ASSERT_TRUE(Game::getInstance()->m_MainHud->hasTargetTile());
    const Ref<TargetTileHud> bar = actionBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getTile(), habitat);
    EXPECT_FALSE(bar->buttons().empty());
    savePicture("journey-tile-action-bar");

    // Where it stands now: selecting it brought it to the middle of the screen.
    Journey::tap(playfield->getScreenCoordsFromIso(habitat->pos));
    runFor(1000);
    EXPECT_FALSE(Game::getInstance()->m_MainHud->hasTargetTile());
    EXPECT_FALSE(actionBar());
}

TEST_F(Journey, ABreedingAndAHatchingThatEndWhileTheirBarsAreUpAreHandedOverWithoutAskingForStargems) {
    // Two beasts to breed: the tutorial's egg hatches into the second, in a habitat of its own.
    start(Save::afterTutorial().withLunar(kEnoughForAHabitat));
    buyBuilding(kHabitatStoreItem).upgradeBuilding(*newestBuilding(BM::kBuildingTypeHabitat));
    waitUntilDone(BM::kBuildingTypeIncubation).hatchAndPlace();
    tapBuilding(BM::kBuildingTypeBreeding).tap("StartBreedingButtonMC").pickParents(0, 1);
    tap(StartBreedingDialog::kBreedButton);
    const auto breeding = timeLeft(BM::kBuildingTypeBreeding);
    ASSERT_GT(breeding.count(), 0);
    const Ref<Tile> breeder = newestBuilding(BM::kBuildingTypeBreeding);
    if (!actionBar() || actionBar()->getTile() != breeder) tapTile(*breeder);
    const Ref<TargetTileHud> bar = actionBar();
    const auto finish = barButton("FinishBreedingButtonMC");
    ASSERT_TRUE(finish);
    EXPECT_TRUE(showsPrice(*finish)) << "a running job offers to end at once for stargems";

    runFor(toInt(double(breeding.count())));
    ASSERT_FALSE(DialogManager::hasDialog());
    ASSERT_EQ(actionBar(), bar) << "the bar that was up shows the end of the job";
    const auto ended = barButton("FinishBreedingButtonMC");
    ASSERT_TRUE(ended);
    EXPECT_FALSE(showsPrice(*ended));
    savePicture("journey-tile-action-bar-job-ended");

    const int stargems = Player::player->getCurrency2();
    Journey::tap(*ended);
    runFor(kHandOverMillis);
    EXPECT_EQ(Player::player->getCurrency2(), stargems);
    ASSERT_TRUE(DialogManager::getDialogByType<NewEggDialog>()) << "the tap hands the new egg over";

    // The egg goes into the incubator, once the notices that came up meanwhile are read, and hatches while the
    // incubator's bar is up.
    readNotices().tap("IncubateDialogButtonMC");
    const auto hatching = timeLeft(BM::kBuildingTypeIncubation);
    ASSERT_GT(hatching.count(), 0);
    const Ref<Tile> incubator = newestBuilding(BM::kBuildingTypeIncubation);
    if (!actionBar() || actionBar()->getTile() != incubator) tapTile(*incubator);
    const Ref<TargetTileHud> incubatorBar = actionBar();
    // A reply can set the server's clock back by a second, so that the hatching starts on it up to a second later
    // than it was put in: the bar, which then says the egg waits, offers its price once it has started.
    runFor(2 * kWholeSecondMillis);
    ASSERT_EQ(actionBar(), incubatorBar);
    const auto egg = barButton("EggButtonMC");
    ASSERT_TRUE(egg);
    EXPECT_TRUE(showsPrice(*egg)) << "a hatching under way offers to end at once for stargems";
    // The time left is told in whole seconds; the hatching may end within the second after it.
    runFor(toInt(double(hatching.count())) + kWholeSecondMillis);
    ASSERT_FALSE(DialogManager::hasDialog());
    ASSERT_EQ(actionBar(), incubatorBar);
    const auto hatched = barButton("EggButtonMC");
    ASSERT_TRUE(hatched);
    EXPECT_FALSE(showsPrice(*hatched));
    const std::size_t beasts = Player::player->pets.size();
    Journey::tap(*hatched);
    runFor(kHandOverMillis);
    EXPECT_EQ(Player::player->getCurrency2(), stargems);
    EXPECT_EQ(Player::player->pets.size(), beasts + 1) << "the tap hatches the egg";
}

TEST_F(Journey, AnUpgradeThatEndsWhileItsBarIsUpLeavesTheBarWithoutItsFinishButton) {
    start(Save::afterTutorial().withLunar(kEnoughForAHabitat));
    const Ref<Tile> habitat = newestBuilding(BM::kBuildingTypeHabitat);
    tapTile(*habitat).tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
    ASSERT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    const auto upgrading = timeLeft(*habitat);
    tapTile(*habitat);
    const Ref<TargetTileHud> bar = actionBar();
    ASSERT_TRUE(barButton("FinishUpgradeButtonMC"));

    runFor(toInt(double(upgrading.count())) + kHandOverMillis);
    ASSERT_FALSE(DialogManager::hasDialog());
    ASSERT_EQ(actionBar(), bar);
    EXPECT_FALSE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    EXPECT_FALSE(barButton("FinishUpgradeButtonMC"));
    EXPECT_FALSE(barButton("CancelUpgradeButtonMC"));
}

// The store's button steps aside under a long bar, as the campaign's does: a player who goes to buy a building with
// such a bar up puts the bar away first.
TEST_F(Journey, ABuildingIsBoughtWhileTheLongestBarIsUp) {
    start(Save::afterTutorial().withLunar(kEnoughForTheLongestBarAndAHabitat));
    const Ref<Tile> habitat = newestBuilding(BM::kBuildingTypeHabitat);
    upgradeBuilding(*habitat).upgradeBuilding(*habitat);
    const auto habitats = Player::player->getBuildingTiles(BM::kBuildingTypeHabitat).size();
    tapTile(*habitat);
    ASSERT_TRUE(actionBar());
    buyBuilding(kHabitatStoreItem);
    EXPECT_EQ(Player::player->getBuildingTiles(BM::kBuildingTypeHabitat).size(), habitats + 1);
}

// The HUD's corner buttons that show only once a tutorial is over may show while a long bar stands, as that tutorial
// ends: they show stepped aside, not under the bar's buttons, and come back once the bar has gone.
TEST_F(Journey, ACornerButtonThatShowsWhileALongBarStandsStaysAsideUntilTheBarGoes) {
    start(Save::afterTutorial().withLunar(kEnoughForAHabitat + 1000));
    const Ref<Tile> habitat = newestBuilding(BM::kBuildingTypeHabitat);
    upgradeBuilding(*habitat).upgradeBuilding(*habitat);
    const auto hud = Game::getInstance()->m_MainHud->getDisplayAsContainer();
    const auto store = hud->getChildByName("shopBtn");
    ASSERT_TRUE(store);
    store->setVisible(false);
    tapTile(*habitat);
    runFor(1000);
    ASSERT_TRUE(actionBar());
    store->setVisible(true);
    runFor(1000);
    EXPECT_EQ(store->alpha(), 0) << "it shows under the bar";
    EXPECT_FALSE(journey::isUnder(*store, journey::centreOf(*store)));
    Application::current().keyDown({.keyCode = display::kKeyEscape});
    runFor(1000);
    ASSERT_FALSE(actionBar());
    EXPECT_EQ(store->alpha(), 1);
}

class ActionBarSizes : public SizedJourney {};

// The longest bar of the first hour: a habitat raised to four places shows its information, four places, its upgrade
// and its lunar, seven buttons along the bottom, where the main HUD has its own.
TEST_P(ActionBarSizes, EveryButtonOfAHabitatsLongestBarLiesOnTheScreenAndTakesATap) {
    start(Save::afterTutorial().withLunar(kEnoughForAHabitat + 1000));
    const Ref<Tile> habitat = newestBuilding(BM::kBuildingTypeHabitat);
    upgradeBuilding(*habitat).upgradeBuilding(*habitat);
    tapTile(*habitat);
    runFor(1000);
    const Ref<TargetTileHud> bar = actionBar();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->buttons().size(), 7U);
    ASSERT_TRUE(barButton("UpgradeButtonMC"));
    const Rect screen{0, 0, double(m_StageWidth), double(m_StageHeight)};
    for (const auto& button : bar->buttons()) {
        const Rect box = button->getBounds(&*Globals::nativeStage);
        SCOPED_TRACE(fmt::format("{} at {},{} {}x{}", button->linkageName(), box.x, box.y, box.width, box.height));
        EXPECT_EQ(box.intersection(screen), box) << "it leaves the screen";
        EXPECT_TRUE(journey::isUnder(*button, journey::centreOf(*button))) << "something covers it";
    }
    // The HUD's own buttons under the row step aside while it stands, and come back once it has gone.
    Rect row = bar->buttons().front()->getBounds(&*Globals::nativeStage);
    for (const auto& button : bar->buttons()) row = row.united(button->getBounds(&*Globals::nativeStage));
    const auto hud = Game::getInstance()->m_MainHud->getDisplayAsContainer();
    std::vector<Ref<display::DisplayObject>> underTheBar;
    for (const auto& child : hud->children()) {
        if (child == bar->getDisplay() || !child->visible()) continue;
        const Rect box = child->getBounds(&*Globals::nativeStage);
        if (box.isEmpty() || !box.intersects(row)) continue;
        SCOPED_TRACE(child->name());
        EXPECT_EQ(child->alpha(), 0) << "a part of it shows between the bar's buttons";
        EXPECT_FALSE(journey::isUnder(*child, journey::centreOf(*child)));
        underTheBar.push_back(child);
    }
    // On a stage as wide as the design's the row reaches the corner buttons; a wider stage has room beside it.
    if (m_StageWidth * 3 == m_StageHeight * 4)
        EXPECT_FALSE(underTheBar.empty()) << "the row reaches the corner buttons";
    savePicture(fmt::format("journey-longest-bar-{}x{}", m_StageWidth, m_StageHeight));
    Application::current().keyDown({.keyCode = display::kKeyEscape});
    runFor(1000);
    ASSERT_FALSE(actionBar());
    for (const auto& child : underTheBar) {
        SCOPED_TRACE(child->name());
        EXPECT_EQ(child->alpha(), 1);
        EXPECT_TRUE(journey::isUnder(*child, journey::centreOf(*child)));
    }
}

// Rankings and Friends stand above the row of a bar of six buttons, and of the longest, in every window: the bar
// neither covers them nor makes them step aside.
TEST_P(ActionBarSizes, RankingsAndFriendsStayInViewWhileABarOfSixButtonsOrMoreStands) {
    start(Save::afterTutorial().withLunar(kEnoughForAHabitat + 1000));
    const Ref<Tile> habitat = newestBuilding(BM::kBuildingTypeHabitat);
    const auto hud = Game::getInstance()->m_MainHud->getDisplayAsContainer();
    for (const std::size_t buttons : {6U, 7U}) {
        SCOPED_TRACE(buttons);
        if (buttons > 6) upgradeBuilding(*habitat);
        tapTile(*habitat);
        runFor(1000);
        const Ref<TargetTileHud> bar = actionBar();
        ASSERT_TRUE(bar);
        ASSERT_EQ(bar->buttons().size(), buttons);
        Rect row = bar->buttons().front()->getBounds(&*Globals::nativeStage);
        for (const auto& button : bar->buttons()) row = row.united(button->getBounds(&*Globals::nativeStage));
        for (const char* name : {"leaderboardBtn", "friendsBtn"}) {
            SCOPED_TRACE(name);
            const auto shown = hud->getChildByName(name);
            ASSERT_TRUE(shown && shown->visible());
            EXPECT_FALSE(shown->getBounds(&*Globals::nativeStage).intersects(row));
            EXPECT_EQ(shown->alpha(), 1);
            EXPECT_TRUE(journey::isUnder(*shown, journey::centreOf(*shown))) << "something covers it";
        }
        savePicture(fmt::format("journey-bar-of-{}-{}x{}", buttons, m_StageWidth, m_StageHeight));
        Application::current().keyDown({.keyCode = display::kKeyEscape});
        runFor(1000);
        ASSERT_FALSE(actionBar());
    }
}

/// The buttons of a screen that are on the stage and shown.
std::vector<Ref<display::DisplayObject>> shownButtons(const HudElement& screen) {
    std::vector<Ref<display::DisplayObject>> found;
    for (const Ref<HudElement>& child : screen.childElements()) {
        const Ref<display::DisplayObject> display = child->getDisplay();
        if (!display || !display->stage() || !journey::shown(*display)) continue;
        if (refCast<ButtonElement>(child)) found.push_back(display);
        for (auto& inner : shownButtons(*child)) found.push_back(std::move(inner));
    }
    return found;
}

// The ship's bar opens the runes, a dialog that leaves the HUD in view: none of its buttons lies on a part of the HUD,
// such as the counters along the top, where a tap could be meant for either.
TEST_P(ActionBarSizes, TheRunesOfTheShipKeepTheirButtonsOffTheHud) {
    start(Save::afterTutorial());
    tapBuilding(BM::kBuildingTypeSpaceShip).tap("RuneInventoryButtonMC");
    runFor(1000);
    const auto runes = DialogManager::getDialogByType<RunesInventoryDialog>();
    ASSERT_TRUE(runes);
    savePicture(fmt::format("journey-runes-{}x{}", m_StageWidth, m_StageHeight));
    const auto hud = Game::getInstance()->m_MainHud->getDisplayAsContainer();
    std::vector<std::pair<std::string, Rect>> parts;
    for (const auto& child : hud->children()) {
        const Rect box = child->getBounds(&*Globals::nativeStage);
        if (child->visible() && child->alpha() > 0 && !box.isEmpty()) parts.emplace_back(child->name(), box);
    }
    ASSERT_FALSE(parts.empty());
    const std::vector<Ref<display::DisplayObject>> buttons = shownButtons(*runes);
    EXPECT_GE(buttons.size(), 2U) << "the close and the information buttons";
    for (const auto& button : buttons) {
        const Rect box = button->getBounds(&*Globals::nativeStage);
        for (const auto& [name, part] : parts) {
            EXPECT_FALSE(box.intersects(part))
                << button->name() << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height
                << " lies on " << name << " at " << part.x << "," << part.y << " " << part.width << "x" << part.height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ActionBarSizes, kWindowSizes, windowSizeName);

/// In the window sizes of the dialog table, and in each of the game's languages.
class ActionBarWords : public Journey, public testing::WithParamInterface<std::tuple<WindowSize, std::string>> {
public:
    ActionBarWords() {
        m_StageWidth = std::get<0>(GetParam()).width;
        m_StageHeight = std::get<0>(GetParam()).height;
        m_Language = std::get<1>(GetParam());
    }

protected:
    /// The texts of the bar that is up, once it has risen: none is cut off, shows a key or is drawn small.
    void expectReadableBar(const std::string& what) {
        runFor(1000);
        const Ref<TargetTileHud> bar = actionBar();
        ASSERT_TRUE(bar) << what;
        savePicture(fmt::format("journey-bar-words-{}-{}x{}_{}", what, m_StageWidth, m_StageHeight, m_Language));
        EXPECT_THAT(textFaults(*bar->getDisplay()), testing::IsEmpty()) << what;
        EXPECT_THAT(smallTexts(*bar->getDisplay()), testing::IsEmpty()) << what;
        EXPECT_THAT(shrunkTextsSmallOnScreen(*bar->getDisplay()), testing::IsEmpty()) << what;
    }
};

// A caption stands beside a price or over a picture; a longer word in another language takes a wider button, never a
// smaller font or a shorter word in its stead. The bars: the broken comm tower that offers its repair, the
// crystallizer with the longest verb of the bar ("Kristallisieren", "Кристаллизовать"), and a habitat of four places in
// the middle of an upgrade that it can finish at once for stargems or call off.
TEST_P(ActionBarWords, EveryCaptionOfTheBarsIsDrawnAtTheSmallestTextSizeOrLarger) {
    start(Save::afterTutorial().withLunar(kEnoughForAHabitat + kCrystallizerPrice + 1000));
    tapTile(*newestBuilding(BM::kBuildingTypeCommTower));
    ASSERT_TRUE(barButton("UpgradeButtonMC")) << "the tower offers its repair";
    expectReadableBar("comm-tower");
    Application::current().keyDown({.keyCode = display::kKeyEscape});
    runFor(1000);

    buyBuilding(kCrystallizerStoreItem);
    tapTile(*newestBuilding(BM::kBuildingTypeCrystallizer));
    ASSERT_TRUE(barButton("CrystalizePetButtonMC"));
    expectReadableBar("crystallizer");
    Application::current().keyDown({.keyCode = display::kKeyEscape});
    runFor(1000);

    const Ref<Tile> habitat = newestBuilding(BM::kBuildingTypeHabitat);
    upgradeBuilding(*habitat);
    tapTile(*habitat).tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
    ASSERT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    if (!actionBar() || actionBar()->getTile() != habitat) tapTile(*habitat);
    ASSERT_TRUE(barButton("FinishUpgradeButtonMC"));
    ASSERT_TRUE(barButton("CancelUpgradeButtonMC"));
    expectReadableBar("habitat");
}

std::string barWordsName(const testing::TestParamInfo<ActionBarWords::ParamType>& info) {
    const auto& [size, language] = info.param;
    return fmt::format("{}x{}{}", size.width, size.height, language == "en" ? "" : "_" + language);
}

INSTANTIATE_TEST_SUITE_P(Windows, ActionBarWords,
                         testing::Combine(testing::Values(WindowSize{1024, 768}, WindowSize{1280, 720}),
                                          testing::Values("en", "fr", "it", "de", "es", "ru", "pt")),
                         barWordsName);

}  // namespace
}  // namespace driftkin::test
