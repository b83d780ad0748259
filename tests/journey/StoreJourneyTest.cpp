#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/buildings/ExpansionPurchaseDialog.h"
#include "game/hud/dialog/buildings/TileConfirmations.h"
#include "game/hud/dialog/store/PlaceAmongOthersDialog.h"
#include "game/hud/dialog/store/PromotionDialogs.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreWidgets.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Unicode.h"
#include "platform/desktop/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/services/Billing.h"
#include "platform/services/NativeAlert.h"
#include "server/core/Database.h"
#include "server/core/Players.h"
#include "server/saves/SaveStore.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/TextChecks.h"

namespace driftkin::test {
namespace {

constexpr int kHabitatItem = 24;
constexpr int kStargemPouch = 101;
constexpr int kFillLunar = 110;
constexpr int kArenaItem = 46;
/// The store sells the arena from this level on.
constexpr int kArenaLevel = 6;

int habitats() {
    return static_cast<int>(Player::player->getBuildingTiles("habitat").size());
}

std::vector<Ref<Pet>> beastsOf(int species) {
    std::vector<Ref<Pet>> found;
    for (const auto& pet : Player::player->pets) {
        if (pet->tag->id == species) found.push_back(pet);
    }
    return found;
}

/// The habitat that the beast lives in, or null.
Ref<Tile> homeOf(const Pet& pet) {
    for (const auto& habitat : Player::player->getBuildingTiles("habitat")) {
        for (const auto& home : BuildingManager::getAppointmentDatas(*habitat, BuildingManager::kAppointmentTypeFarm,
                                                                     BuildingManager::kAppointmentSlotScheduled)) {
            if (home->getPetIndex() == pet.getIndex()) return habitat;
        }
    }
    return nullptr;
}

class StoreJourney : public Journey {
protected:
    /// A new player chooses the starter and sends the notices away, which leaves the homeworld free.
    void startPlaying() {
        runUntil(&Journey::playing);
        runUntil([] { return DialogManager::getDialogByType<SelectFirstPetDialog>() != nullptr; });
        const auto starter = DialogManager::getDialogByType<SelectFirstPetDialog>();
        for (int notice = 0; notice < 5 && !DialogManager::isActive(*starter); ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(300);
        }
        Journey::tap(starter->child("ConfirmButtonMC"));
        runFor(1000);
        // A keeper who has been through the tutorial, whose steps would otherwise keep the store shut.
        TutorialManager::debugCompleteTutorial();
        runFor(1000);
        for (int notice = 0; notice < 8 && DialogManager::hasDialog(); ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(500);
        }
        ASSERT_FALSE(DialogManager::hasDialog());
    }

    Ref<StoreDialog> openStoreFromTheHud() {
        const auto shop = Game::getInstance()->m_MainHud->findChild("ShopButtonMC");
        EXPECT_TRUE(shop);
        if (!shop) return nullptr;
        Journey::tap(*shop);
        runFor(500);
        return DialogManager::getDialogByType<StoreDialog>();
    }

    static Ref<StoreItemButton> buttonOf(const StoreDialog& store, int itemId) {
        Ref<StoreItemButton> found;
        store.storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& button) {
            if (button.selectedItem() && button.selectedItem()->id == itemId) found = Ref<StoreItemButton>(&button);
        });
        return found;
    }

    /// Opens the store from the HUD at its buildings and drags the list to its end, among whose last cards the
    /// arena's stands, as a player does; gives that card, and the store in `store`.
    Ref<StoreItemButton> arenaCardAtTheEnd(Ref<StoreDialog>& store) {
        store = openStoreFromTheHud();
        if (!store) return nullptr;
        Journey::tap(store->child(StoreManager::kTabBuildings));
        runFor(1500);
        const Rect window = store->storeItems()->getMaskRectangle();
        const Point from{window.right() - 20, window.y + window.height / 2};
        for (int pull = 0; pull < 4; ++pull) drag(from, {window.x + 20, from.y});
        runFor(1000);
        return buttonOf(*store, kArenaItem);
    }

    /// Opens the store at its stargem packs and asks for the pouch, which puts up the test store's question.
    void askForThePouch() {
        const auto store = openStoreFromTheHud();
        if (!store) throw std::runtime_error("no store");
        Journey::tap(store->child("currency"));
        runFor(1500);
        const auto pouch = buttonOf(*store, kStargemPouch);
        if (!pouch) throw std::runtime_error("no pouch in the store");
        Journey::tap(*pouch);
        runUntil([] { return NativeAlert::current() != nullptr; });
    }

    /// Taps the placement's tick where the game put it.
    void confirmPlacement() {
        const Ref<Playfield> playfield = Game::getInstance()->playfield;
        ASSERT_TRUE(playfield->isPlacementInProgress());
        ASSERT_TRUE(playfield->isPlacementValid());
        const auto ok = playfield->placementGui->getChildByName("placementGui.ok");
        ASSERT_TRUE(ok);
        Journey::tap(ok->localToGlobal(ok->getBounds(ok.get()).center()));
        runFor(1000);
    }

    /// The save goes up within a few seconds; then the player's data is loaded from the server afresh.
    void restart() { reloadFromTheServer(); }

    /// The store sells no beast of its own: this makes its lunar fill into one, priced in lunar, and gives the player
    /// 100 lunar more than the price.
    static void sellABeast(int species, int price) {
        const auto item = StoreManager::getItemById(kFillLunar);
        const auto beast = make<RewardTag>();
        beast->m_Type = RewardTag::kRewardTypeBeast;
        beast->m_Id = species;
        beast->m_MonsterLevel = 1;
        item->m_Rewards = {beast};
        item->m_Costs = {make<CostVO>(CostVO::kCostTypeCurrency, price)};
        Player::player->setCurrency(price + 100);
    }

    /// Buys it from the currency page of the store, as a player does.
    void buyTheBeast() {
        const auto store = openStoreFromTheHud();
        ASSERT_TRUE(store);
        Journey::tap(store->child("currency"));
        runFor(1500);
        const auto button = buttonOf(*store, kFillLunar);
        ASSERT_TRUE(button);
        Journey::tap(*button);
        EXPECT_TRUE(store->isClosed()) << "the store makes way for the choice";
    }
};

// The arena arrives broken and its repair is a second price: its card says what the repair takes beside its price, and
// once the arena is bought the card says no more of it.
TEST_F(StoreJourney, TheArenasCardSaysWhatItsRepairCostsBesideItsPrice) {
    startPlaying();
    Player& player = *Player::player;
    player.setLevel(kArenaLevel);
    runFor(4000);
    for (int notice = 0; notice < 8 && DialogManager::hasDialog(); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    player.setCurrency(player.getMaxCurrency());
    const Ref<TileTag> tile = StoreManager::getItemById(kArenaItem)->getItemTag();
    ASSERT_TRUE(tile);
    const BuildingUpgradeVO& repair = *BuildingManager::getTag(tile->buildingID)->upgrades.at(0);
    const int lunar = toInt(repair.costs.at(0)->value);
    const std::string said = LocalizationManager::msg(
        "store_repair_cost",
        {Utils::numberWithCommas(lunar) + " " + LocalizationManager::msgForCount("currency", lunar),
         TimeManager::secsToString(repair.m_UpgradeTime->getTotalSeconds(), 1)});

    Ref<StoreDialog> store;
    auto arena = arenaCardAtTheEnd(store);
    ASSERT_TRUE(arena);
    EXPECT_EQ(arena->child<HudText>(StoreItemButton::kFill).textField().text(), said);
    savePicture("journey-store-arena");

    // Bought and placed, the arena is at its limit: its own action bar offers the repair now.
    Journey::tap(*arena);
    agreeToACrowdedSpot();
    confirmPlacement();
    ASSERT_EQ(player.getBuildingTiles(BuildingManager::kBuildingTypeArena).size(), 1U);
    store = openStoreFromTheHud();
    ASSERT_TRUE(store);
    Journey::tap(store->child(StoreManager::kTabBuildings));
    runFor(1500);
    arena = buttonOf(*store, kArenaItem);
    ASSERT_TRUE(arena);
    EXPECT_EQ(arena->child<HudText>(StoreItemButton::kFill).textField().text(), "");
}

/// Gives the experience that the next level needs, and lets the level-up's dialogs come.
void levelUp() {
    Player::player->incXP(Player::calcXpForLevel(Player::player->getLevel() + 1) - Player::player->getXp(), "battle");
    Journey::runFor(3000);
}

/// The buildings' cards: the crystallizer, the cryo vault beside it in the next column, and the dust collector, which
/// the store sells from level 4 on.
constexpr int kCrystallizerItem = 42;
constexpr int kCryoItem = 41;
constexpr int kDustCollectorItem = 47;
constexpr int kDustCollectorLevel = 4;

/// The store's buildings tab, opened from the HUD as a player does.
Ref<StoreDialog> openTheBuildingsTab(Journey& journey) {
    journey.dismissDialogs();
    journey.putTheActionBarAway();
    journey.tap("ShopButtonMC");
    const auto store = DialogManager::getDialogByType<StoreDialog>();
    if (!store) return nullptr;
    Journey::tap(store->child(StoreManager::kTabBuildings));
    Journey::runFor(1500);
    return store;
}

/// Where each card of the list stands on the stage, by item.
std::map<int, Point> cardPlaces(const StoreDialog& store) {
    std::map<int, Point> places;
    store.storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& button) {
        if (const auto item = button.getObject<StoreItemVO>(StoreItemButton::kValueStoreItem))
            places[item->id] = journey::centreOf(*button.getDisplay());
    });
    return places;
}

/// A player at level 3 who has done the tutorial and holds lunar enough for any building.
void startAtLevelThree(Journey& journey) {
    journey.start(Save::afterTutorial().withLunar(20'000));
    const std::int64_t me = Player::player->playerID;
    journey.onServer([me](server::Context& context) {
        context.saves.setFields(me, {}, ValueMap{{"level", kDustCollectorLevel - 1}});
        context.players.requireReload(me);
    });
    journey.restart();
}

// A level-up that unlocks a card which the grid shows already leaves every card where it stood: the player, who knows
// where the crystallizer stands, taps its place and buys the crystallizer, not the cryo vault of the next column.
/// The store played in one language.
class StoreInEveryLanguage : public StoreJourney, public testing::WithParamInterface<const char*> {
public:
    StoreInEveryLanguage() { m_Language = GetParam(); }
};

// Before the level that it needs, the arena's card shows its lock and that level over the picture, clear of its
// repair, its price and the other words of the card.
TEST_P(StoreInEveryLanguage, TheLockedArenasCardKeepsItsLevelClearOfItsRepair) {
    startPlaying();
    ASSERT_LT(Player::player->getLevel(), kArenaLevel);
    Ref<StoreDialog> store;
    const auto arena = arenaCardAtTheEnd(store);
    ASSERT_TRUE(arena);
    savePicture(std::string("journey-store-locked-arena-") + GetParam());
    const HudText& level = arena->child<HudText>(StoreItemButton::kPlayerReason);
    ASSERT_TRUE(shown(level.textField())) << "the card is not locked";
    const Rect said = drawnWordsOf(level.textField());
    const auto container = arena->getDisplayAsContainer();
    const auto lock = container->getChildByName(StoreItemButton::kPlayerLock);
    ASSERT_TRUE(lock && lock->visible());
    EXPECT_FALSE(said.intersects(lock->getBounds(&*Globals::nativeStage))) << "the level is drawn over its lock";
    int others = 0;
    visitTexts(*container, [&](const display::TextField& field) {
        if (&field == &level.textField() || !shown(field) || field.text().empty()) return;
        ++others;
        EXPECT_FALSE(said.intersects(drawnWordsOf(field)))
            << "\"" << level.textField().text() << "\" is drawn over \"" << field.text() << "\" at " << placeOf(field);
    });
    EXPECT_GE(others, 3) << "the card's name, its repair and its price";
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreInEveryLanguage, testing::Values("en", "fr", "it", "de", "es", "ru", "pt"));

TEST_F(StoreJourney, AfterALevelUpEveryBuildingsCardStandsWhereItStood) {
    startAtLevelThree(*this);
    auto store = openTheBuildingsTab(*this);
    ASSERT_TRUE(store);
    const std::map<int, Point> before = cardPlaces(*store);
    ASSERT_TRUE(before.contains(kCrystallizerItem) && before.contains(kCryoItem) &&
                before.contains(kDustCollectorItem));
    const Rect window = store->storeItems()->getMaskRectangle();
    ASSERT_TRUE(window.contains(before.at(kCrystallizerItem))) << "the crystallizer is in view";
    ASSERT_TRUE(window.contains(before.at(kDustCollectorItem))) << "the dust collector is in view";
    Journey::tap(*store, "CancelButtonMC");

    levelUp();
    ASSERT_EQ(Player::player->getLevel(), kDustCollectorLevel);
    ASSERT_TRUE(StoreManager::isUnlockedAndUnseen(kDustCollectorItem)) << "the level-up unlocked the dust collector";
    store = openTheBuildingsTab(*this);
    ASSERT_TRUE(store);
    EXPECT_EQ(cardPlaces(*store), before);
    savePicture("journey-store-after-level-up");

    const int lunar = Player::player->currency();
    tap(before.at(kCrystallizerItem));
    agreeToACrowdedSpot();
    confirmPlacement();
    EXPECT_EQ(Player::player->getBuildingTiles(BuildingConstants::kBuildingTypeCrystallizer).size(), 1U);
    EXPECT_TRUE(Player::player->getBuildingTiles(BuildingConstants::kBuildingTypeCryo).empty())
        << "bought the cryo vault";
    EXPECT_EQ(Player::player->currency(),
              lunar - toInt(StoreManager::getItemById(kCrystallizerItem)->getCosts().front()->value));
}

/// The shown cards of the grid that the line down the stage at x cuts: the edge of a column that the grid goes on to.
int cardsCutAt(const StoreDialog& store, double x) {
    int cut = 0;
    store.storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& button) {
        const Ref<display::DisplayObject> display = button.getDisplay();
        const Rect own = display->getBounds(display);
        const double left = display->localToGlobal(own.topLeft()).x;
        const double right = display->localToGlobal(own.bottomRight()).x;
        if (display->visible() && left < x && right > x) ++cut;
    });
    return cut;
}

// A level-up that unlocks a card beyond the grid's right edge opens the grid at that card, which here stands in its
// last columns, so the grid opens at its right end: the new card stands whole in the window, and the edge of the
// column before shows at the left, which tells that the grid goes on that way.
TEST_F(StoreJourney, AfterALevelUpTheGridOpensAtTheNewCardAndShowsThatItGoesOnToTheLeft) {
    constexpr int kForgeItem = 48;
    constexpr int kForgeLevel = 7;
    start(Save::afterTutorial().withLunar(20'000));
    while (Player::player->getLevel() < kForgeLevel - 1) levelUp();
    // The player looks through the grid, which shows every card in it as seen.
    auto store = openTheBuildingsTab(*this);
    ASSERT_TRUE(store);
    const Rect window = store->storeItems()->getMaskRectangle();
    ASSERT_FALSE(window.contains(cardPlaces(*store).at(kForgeItem))) << "the forge's card is in view from the start";
    Journey::tap(*store, "CancelButtonMC");

    levelUp();
    ASSERT_EQ(Player::player->getLevel(), kForgeLevel);
    ASSERT_TRUE(StoreManager::isUnlockedAndUnseen(kForgeItem)) << "the level-up unlocked the forge";
    store = openTheBuildingsTab(*this);
    ASSERT_TRUE(store);
    savePicture("journey-store-after-level-up-new-card");
    const Ref<StoreItemButton> forge = [&] {
        Ref<StoreItemButton> found;
        store->storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& button) {
            const auto item = button.getObject<StoreItemVO>(StoreItemButton::kValueStoreItem);
            if (item && item->id == kForgeItem) found = Ref<StoreItemButton>(&button);
        });
        return found;
    }();
    ASSERT_TRUE(forge);
    EXPECT_TRUE(window.containsRect(forge->getDisplay()->getBounds(nullptr))) << "the new card is not whole in view";
    EXPECT_GT(cardsCutAt(*store, window.left()), 0) << "nothing shows that the grid goes on to the left";
}

// The grid shows that it goes on: a card stands cut at its right edge. A tap that lands while the grid still coasts
// after a flick only stops it, and buys nothing; a tap once it stands buys.
TEST_F(StoreJourney, TheBuildingsGridShowsThatItScrollsAndATapThatStopsItsFlickBuysNothing) {
    startAtLevelThree(*this);
    const auto store = openTheBuildingsTab(*this);
    ASSERT_TRUE(store);
    const Rect window = store->storeItems()->getMaskRectangle();
    EXPECT_GT(cardsCutAt(*store, window.right()), 0) << "no card is cut at the edge of the grid";
    savePicture("journey-store-buildings-grid");

    // A quick flick to the left, released while the finger still moves.
    Application& application = Application::current();
    const Point from{window.right() - 40, window.y + window.height / 2};
    application.pointerDown(from);
    frame();
    for (int step = 1; step <= 4; ++step) {
        application.pointerMove(from - Point{30.0 * step, 0});
        frame();
    }
    application.pointerUp(from - Point{120, 0});
    frame();
    const Ref<ScrollCollection> list = store->storeItems();
    ASSERT_TRUE(list->m_IsInFlickingState) << "the grid coasts";

    // The finger comes down on the middle of the card that passes the middle of the window.
    const Point middle = window.center();
    std::optional<Point> card;
    for (const auto& [item, place] : cardPlaces(*store)) {
        if (place.y < middle.y && (!card || std::abs(place.x - middle.x) < std::abs(card->x - middle.x))) card = place;
    }
    ASSERT_TRUE(card);
    const int lunar = Player::player->currency();
    tap(*card);
    EXPECT_FALSE(store->isClosed()) << "a tap on the coasting grid bought something";
    EXPECT_FALSE(Game::getInstance()->playfield->isPlacementInProgress());
    EXPECT_FALSE(DialogManager::getDialogByType<PlaceAmongOthersDialog>());
    EXPECT_EQ(Player::player->currency(), lunar);

    // Standing, the grid sells.
    runFor(1000);
    tap(*card);
    EXPECT_TRUE(store->isClosed() || DialogManager::getDialogByType<PlaceAmongOthersDialog>())
        << "a tap on a standing card starts its purchase";
}

TEST_F(StoreJourney, AHabitatIsBoughtInTheStorePlacedAndBuiltOnTheIsland) {
    startPlaying();
    Player::player->setCurrency(3000);
    const int before = habitats();
    const auto store = openStoreFromTheHud();
    ASSERT_TRUE(store);
    savePicture("journey-store-main");
    Journey::tap(store->child(StoreManager::kTabBuildings));
    runFor(1500);
    savePicture("journey-store-buildings");
    const auto habitat = buttonOf(*store, kHabitatItem);
    ASSERT_TRUE(habitat);
    const int price = static_cast<int>(habitat->selectedItem()->getCosts().front()->value);
    Journey::tap(*habitat);
    agreeToACrowdedSpot();
    EXPECT_TRUE(store->isClosed()) << "the store makes way for the placement";
    savePicture("journey-store-placing-habitat");
    confirmPlacement();
    EXPECT_EQ(habitats(), before + 1);
    EXPECT_EQ(Player::player->currency(), 3000 - price);

    // The new habitat is built over its construction time, in play, without a tap.
    const Ref<Tile> built = Player::player->getBuildingTiles("habitat").back();
    const int luid = built->luid();
    ASSERT_TRUE(BuildingManager::isAppointmentScheduled(*built, BuildingManager::kAppointmentTypeConstruction));
    const double seconds =
        BuildingManager::getAppointmentData(*built, BuildingManager::kAppointmentTypeConstruction)->getDuration();
    runFor(static_cast<std::int64_t>(seconds + 2) * 1000);
    EXPECT_FALSE(BuildingManager::isAppointmentScheduled(*built, BuildingManager::kAppointmentTypeConstruction));

    restart();
    EXPECT_EQ(habitats(), before + 1);
    EXPECT_EQ(Player::player->currency(), 3000 - price);
    const Ref<Tile> again = Player::player->getTileFromBuildTable(luid);
    ASSERT_TRUE(again);
    EXPECT_FALSE(BuildingManager::isAppointmentScheduled(*again, BuildingManager::kAppointmentTypeConstruction));
    EXPECT_EQ(again->pos, built->pos);
}

TEST_F(StoreJourney, AShortfallOfLunarIsBoughtWithStargemsAndThePurchaseGoesOn) {
    startPlaying();
    Player::player->setCurrency(1000);
    Player::player->setCurrency2(50);
    const int before = habitats();
    const auto store = openStoreFromTheHud();
    ASSERT_TRUE(store);
    Journey::tap(store->child(StoreManager::kTabBuildings));
    runFor(500);
    const auto habitat = buttonOf(*store, kHabitatItem);
    ASSERT_TRUE(habitat);
    const int price = static_cast<int>(habitat->selectedItem()->getCosts().front()->value);
    ASSERT_GT(price, 1000);
    Journey::tap(*habitat);
    agreeToACrowdedSpot();
    const auto shortfall = DialogManager::getDialogByType<InsufficientFundsLunarDialog>();
    ASSERT_TRUE(shortfall);
    savePicture("journey-store-shortfall");
    EXPECT_FALSE(store->isClosed());
    const int gems = shortfall->remainingLunarToStargems();
    Journey::tap(shortfall->child(InsufficientFundsLunarDialog::kBuyButton));
    EXPECT_TRUE(shortfall->isClosed());
    EXPECT_TRUE(store->isClosed()) << "the refused purchase went on to the placement";
    confirmPlacement();
    EXPECT_EQ(habitats(), before + 1);
    EXPECT_EQ(Player::player->currency(), 0);
    EXPECT_EQ(Player::player->getCurrency2(), 50 - gems);

    restart();
    EXPECT_EQ(habitats(), before + 1);
    EXPECT_EQ(Player::player->currency(), 0);
    EXPECT_EQ(Player::player->getCurrency2(), 50 - gems);
}

TEST_F(StoreJourney, ABoughtBeastIsPaidForFirstAndThenLivesInTheHabitatThatThePlayerPicks) {
    startPlaying();
    // A second habitat, built, so that there is a choice.
    Player::player->setCurrency(3000);
    StoreManager::startPurchaseAsync(*StoreManager::getItemById(kHabitatItem), {});
    runFor(500);
    confirmPlacement();
    runFor(2 * 60 * 1000);
    dismissDialogs();  // the mission for a second habitat is complete, and its reward is collected
    const int species = MonsterTag::STARTER_PET_IDS[1];
    sellABeast(species, 500);
    const auto before = beastsOf(species).size();
    buyTheBeast();
    ASSERT_EQ(beastsOf(species).size(), before + 1) << "the beast came with its payment";
    const Ref<Pet> bought = beastsOf(species).back();
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    ASSERT_TRUE(playfield->isTileSelectInProgress());
    EXPECT_FALSE(homeOf(*bought)) << "it waits for the player's choice";
    // The purchase was worth the next level, whose notices stand in front until the player sends them away.
    dismissDialogs();
    runFor(3000);
    ASSERT_TRUE(playfield->isTileSelectInProgress());
    savePicture("journey-store-beast-habitat");

    // The game by itself would take the first habitat with room; the player picks the other one.
    std::vector<Ref<Tile>> withRoom;
    for (const auto& habitat : Player::player->getBuildingTiles("habitat")) {
        if (BuildingManager::validPetPlacementLocation(bought->getIndex(), *habitat) == kTileSelectValid) {
            withRoom.push_back(habitat);
        }
    }
    ASSERT_EQ(withRoom.size(), 2U);
    const Ref<Tile> chosen = withRoom.back();
    Journey::tap(playfield->getScreenCoordsFromIso(chosen->pos));
    runFor(1000);
    EXPECT_FALSE(playfield->isTileSelectInProgress());
    ASSERT_EQ(homeOf(*bought), chosen);
    const int index = bought->getIndex();
    const int home = chosen->luid();
    const int lunar = Player::player->currency();

    restart();
    const auto saved = beastsOf(species);
    ASSERT_EQ(saved.size(), before + 1) << "exactly one beast for one payment";
    EXPECT_EQ(Player::player->currency(), lunar);
    const auto kept = std::ranges::find_if(saved, [&](const auto& pet) { return pet->getIndex() == index; });
    ASSERT_NE(kept, saved.end());
    const Ref<Tile> savedHome = homeOf(**kept);
    ASSERT_TRUE(savedHome);
    EXPECT_EQ(savedHome->luid(), home);
}

TEST_F(StoreJourney, ABoughtBeastWhoseChoiceIsCutShortIsHousedAllTheSame) {
    startPlaying();
    const int species = MonsterTag::STARTER_PET_IDS[1];
    sellABeast(species, 500);
    const auto before = beastsOf(species).size();
    buyTheBeast();
    ASSERT_TRUE(Game::getInstance()->playfield->isTileSelectInProgress());
    // Opening the store again ends the choice.
    const auto store = openStoreFromTheHud();
    ASSERT_TRUE(store);
    EXPECT_FALSE(Game::getInstance()->playfield->isTileSelectInProgress());
    ASSERT_EQ(beastsOf(species).size(), before + 1);
    EXPECT_TRUE(homeOf(*beastsOf(species).back())) << "the paid-for beast has a home";
    store->close();
    runFor(500);

    restart();
    ASSERT_EQ(beastsOf(species).size(), before + 1);
    EXPECT_TRUE(homeOf(*beastsOf(species).back()));
    EXPECT_EQ(Player::player->currency(), 100);
}

TEST_F(StoreJourney, DecorationsComeOneAfterAnotherUntilTheirLimit) {
    startPlaying();
    Player::player->setCurrency(3000);
    constexpr int kPine = 205;
    const int before = Player::player->buildTableCount(kPine);
    const auto item = make<StoreItemVO>();
    item->id = 9205;
    const auto tile = make<RewardTag>();
    tile->m_Type = RewardTag::kRewardTypeTile;
    tile->m_Id = kPine;
    item->m_Rewards = {tile};
    item->m_Costs = {make<CostVO>(CostVO::kCostTypeCurrency, 100)};
    item->m_Limit = before + 2;
    StoreManager::startPurchaseAsync(*item, {});
    runFor(500);
    confirmPlacement();
    EXPECT_EQ(Player::player->buildTableCount(kPine), before + 1);
    EXPECT_TRUE(Game::getInstance()->playfield->isPlacementInProgress()) << "the next copy follows";
    confirmPlacement();
    EXPECT_EQ(Player::player->buildTableCount(kPine), before + 2);
    EXPECT_FALSE(Game::getInstance()->playfield->isPlacementInProgress()) << "no copy beyond the limit";
    EXPECT_EQ(Player::player->currency(), 2800);
}

TEST_F(StoreJourney, ADecorationWithACooldownComesOnceUntilTheCooldownEnds) {
    startPlaying();
    Player::player->setCurrency(3000);
    constexpr int kPine = 205;
    const int before = Player::player->buildTableCount(kPine);
    const auto item = make<StoreItemVO>();
    item->id = 9206;
    const auto tile = make<RewardTag>();
    tile->m_Type = RewardTag::kRewardTypeTile;
    tile->m_Id = kPine;
    item->m_Rewards = {tile};
    item->m_Costs = {make<CostVO>(CostVO::kCostTypeCurrency, 100)};
    item->m_Limit = -1;  // no limit, so that only the cooldown stops the next copy
    item->m_PurchaseCooldown = make<TimeLengthVO>(0, 0, 1);
    StoreManager::startPurchaseAsync(*item, {});
    runFor(500);
    confirmPlacement();
    EXPECT_EQ(Player::player->buildTableCount(kPine), before + 1);
    EXPECT_FALSE(Game::getInstance()->playfield->isPlacementInProgress()) << "no second copy while it cools down";
    EXPECT_EQ(Player::player->currency(), 2900);
}

TEST_F(StoreJourney, ADecorationBoughtAndSoldStaysSoldAfterARestart) {
    startPlaying();
    constexpr int kPineItem = 401;
    constexpr int kPine = 205;
    Player::player->setCurrency(3000);
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    std::set<int> earlier;
    for (const auto& [luid, tile] : playfield->tilesByLuid) earlier.insert(luid);
    const int before = Player::player->buildTableCount(kPine);

    // The buildings page lists the pine far down; its button starts the purchase so.
    const Ref<StoreItemVO> pine = StoreManager::getItemById(kPineItem);
    ASSERT_TRUE(pine);
    const int price = static_cast<int>(pine->getCosts().front()->value);
    StoreManager::startPurchaseAsync(*pine);
    runFor(500);
    confirmPlacement();
    // The next copy follows, and the player stops there.
    ASSERT_TRUE(playfield->isPlacementInProgress());
    const auto cancel = playfield->placementGui->getChildByName("placementGui.cancel");
    ASSERT_TRUE(cancel);
    Journey::tap(cancel->localToGlobal(cancel->getBounds(cancel.get()).center()));
    runFor(1000);
    ASSERT_FALSE(playfield->isPlacementInProgress());
    EXPECT_EQ(Player::player->buildTableCount(kPine), before + 1);
    EXPECT_EQ(Player::player->currency(), 3000 - price);

    restart();
    EXPECT_EQ(Player::player->buildTableCount(kPine), before + 1) << "the bought decoration is kept";
    EXPECT_EQ(Player::player->currency(), 3000 - price);

    Ref<Tile> bought;
    for (const auto& [luid, tile] : Game::getInstance()->playfield->tilesByLuid) {
        if (!earlier.contains(luid) && tile->tag() && tile->tag()->id == kPine) bought = tile;
    }
    ASSERT_TRUE(bought);
    dismissDialogs();
    Game::getInstance()->playfield->panToIsoPos(bought->pos, 0);
    runFor(1000);
    Journey::tap(Game::getInstance()->playfield->getScreenCoordsFromIso(bought->pos));
    const Ref<TargetTileHud> bar = Game::getInstance()->m_MainHud->targetTileHud();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->getTile(), bought);
    Journey::tap(*bar, "SellTileButtonMC");
    const auto confirm = DialogManager::getDialogByType<ConfirmationDialogSellTile>();
    ASSERT_TRUE(confirm);
    Journey::tap(*confirm, "OkButtonMC");
    const int refund = static_cast<int>(price * Macro::getVal("percentSellValue"));
    EXPECT_GT(refund, 0);
    EXPECT_EQ(Player::player->buildTableCount(kPine), before);
    EXPECT_EQ(Player::player->currency(), 3000 - price + refund);

    restart();
    EXPECT_EQ(Player::player->buildTableCount(kPine), before) << "the sold decoration stays sold";
    EXPECT_EQ(Player::player->currency(), 3000 - price + refund);
}

TEST_F(StoreJourney, ALockedIslandIsOpenedByItsFlag) {
    startPlaying();
    constexpr int kFirstExpansion = 701;
    const int price = static_cast<int>(StoreManager::getItemById(kFirstExpansion)->getCosts().front()->value);
    Player::player->setCurrency(price + 500);
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    Ref<Tile> island;
    for (const auto& [luid, tile] : playfield->tilesByLuid) {
        const auto data = tile->tileGameData();
        if (data && data->storeItemId == kFirstExpansion) island = tile;
    }
    ASSERT_TRUE(island);
    ASSERT_EQ(island->getPlayfieldMode(), Tile::kPlayfieldModeLocked);
    ASSERT_FALSE(Player::player->hasHomeworldExpansion(kFirstExpansion));
    // The flag stands at the middle of the island's footprint.
    const IsoVec middle{island->pos.x - (island->tag()->xTiles - 1) / 2.0,
                        island->pos.y - (island->tag()->yTiles - 1) / 2.0};
    playfield->panToIsoPos(middle, 0);
    runFor(1000);
    const Point foot = playfield->getScreenCoordsFromIso(middle);
    savePicture("journey-island-flag");
    for (int lift = 0; lift <= 120 && !DialogManager::getDialogByType<ExpansionPurchaseDialog>(); lift += 10) {
        Journey::tap(foot - Point{0, static_cast<double>(lift)});
    }
    const auto dialog = DialogManager::getDialogByType<ExpansionPurchaseDialog>();
    ASSERT_TRUE(dialog) << "the island's flag opens its offer";
    savePicture("journey-island-offer");
    Journey::tap(dialog->child("BuyDialogButtonMC"));
    runFor(1000);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(Player::player->hasHomeworldExpansion(kFirstExpansion));
    EXPECT_EQ(Player::player->currency(), 500);
    EXPECT_NE(island->getPlayfieldMode(), Tile::kPlayfieldModeLocked) << "the island opens at once";
    savePicture("journey-island-open");

    restart();
    EXPECT_TRUE(Player::player->hasHomeworldExpansion(kFirstExpansion));
    EXPECT_EQ(Player::player->currency(), 500);
}

TEST_F(StoreJourney, LunarBoughtWithStargemsSaysBeforehandWhatExperienceItBrings) {
    // From level 5 on, stargems spent bring experience too.
    start(Save::afterTutorial().withStargems(200));
    dismissDialogs();
    Player& player = *Player::player;
    while (player.getLevel() < 5) {
        player.incXP(Player::calcXpForLevel(player.getLevel() + 1) - player.getXp(), "battle");
        runFor(3000);
        dismissDialogs();
    }
    player.setCurrency(0);
    const auto store = openStoreFromTheHud();
    ASSERT_TRUE(store);
    Journey::tap(store->child("currency"));
    runFor(1500);
    const auto fill = buttonOf(*store, kFillLunar);
    ASSERT_TRUE(fill);
    Journey::tap(*fill);
    const auto question = DialogManager::getDialogByType<ConfirmationDialogUseStarGems>();
    ASSERT_TRUE(question && DialogManager::isActive(*question));
    savePicture("journey-store-stargems-xp");
    const std::string text = question->infoText();
    const int xp = player.getXp();
    const int level = player.getLevel();
    Journey::tap(*question, "OkButtonMC");
    runFor(1000);
    ASSERT_EQ(player.getLevel(), level) << "the experience is measured within one level";
    const int earned = player.getXp() - xp;
    ASSERT_GT(earned, 0);
    EXPECT_NE(text.find(" " + Utils::numberWithCommas(earned) + " "), std::string::npos)
        << "the question did not say that the purchase brings " << earned << " XP: " << text;
}

TEST_F(StoreJourney, AStargemPackIsBoughtInTheTestStore) {
    startPlaying();
    const int gems = Player::player->getCurrency2();
    const auto store = openStoreFromTheHud();
    ASSERT_TRUE(store);
    Journey::tap(store->child("currency"));
    runFor(1500);
    savePicture("journey-store-currency");
    const auto pouch = buttonOf(*store, kStargemPouch);
    ASSERT_TRUE(pouch);
    Journey::tap(*pouch);
    runUntil([] { return NativeAlert::current() != nullptr; });
    NativeAlert::current()->press(Billing::kButtonBuy);
    settle();
    runUntil([] { return DialogManager::getDialogByType<StargemThanksDialog>() != nullptr; });
    savePicture("journey-store-thanks");
    EXPECT_EQ(Player::player->getCurrency2(), gems + 100);

    restart();
    EXPECT_EQ(Player::player->getCurrency2(), gems + 100);
}

}  // namespace
}  // namespace driftkin::test

namespace driftkin::test {
namespace {

/// Where the earlier start of the game ended, along the chain of a purchase with real money.
enum class Cut {
    kBeforePaying,       ///< the test store's payment question was up
    kPaidUnheard,        ///< paid, before the game heard of it
    kReceiptUnanswered,  ///< the receipt reached the server, and its answer did not reach the game
    kGrantedUnsaved,     ///< granted, with the save not yet uploaded
    kConfirmationLost,   ///< granted and saved; the server did not hear the confirmation
    kWhole,              ///< nothing was cut short
};

struct ChainCase {
    const char* name;
    Cut cut;
    int stargems;
};

void PrintTo(const ChainCase& chainCase, std::ostream* out) {
    *out << chainCase.name;
}

constexpr int kPouchStargems = 100;

class PurchaseRestart : public StoreJourney, public testing::WithParamInterface<ChainCase> {
protected:
    static std::string pouchProduct() {
        const Ref<StoreItemVO> pouch = StoreManager::getItemById(kStargemPouch);
        const Ref<StoreIapVO> product = pouch ? StoreManager::getStoreIap(pouch->m_Costs.front()->itemID) : nullptr;
        if (!product) throw std::runtime_error("the pouch has no product");
        return unicode::toLower(product->m_ProductId);
    }

    /// A payment that the running game never hears of, as when it stops while the platform's screen is up.
    static Ref<Billing> payOnThePlatformOnly() {
        const auto billing = make<Billing>();
        auto paid = std::make_shared<bool>(false);
        billing->purchaseSucceeded.add([paid](const BillingPurchase&) { *paid = true; });
        billing->purchase(pouchProduct());
        runUntil([] { return NativeAlert::current() != nullptr; });
        NativeAlert::current()->press(Billing::kButtonBuy);
        runUntil([paid] { return *paid; });
        return billing;
    }

    /// Sends the receipt of the unconsumed payment as the game does, and lets nothing hear the answer.
    static void sendTheReceiptAlone(Billing& billing) {
        auto owned = std::make_shared<std::vector<BillingPurchase>>();
        billing.inventoryLoaded.add([owned](const std::vector<BillingPurchase>& purchases) { *owned = purchases; });
        billing.loadInventory({pouchProduct()});
        runUntil([owned] { return !owned->empty(); });
        const BillingPurchase& receipt = owned->front();
        const Ref<StoreIapVO> product =
            StoreManager::getStoreIap(StoreManager::getItemById(kStargemPouch)->m_Costs.front()->itemID);
        TransactionManager::queue("finalizeIapAndroid", nullptr, receipt.json, receipt.orderId, receipt.productId,
                                  static_cast<std::uint32_t>(receipt.purchaseTime / 1000), receipt.purchaseToken,
                                  receipt.signature, kStargemPouch, product->m_UsdPriceString, "USD",
                                  Application::current().capabilities().applicationId);
        settle();
    }

    /// Plays the earlier start up to its cut, and gives the stargems held before the purchase began.
    int playUntil(Cut cut) {
        startPlaying();
        // The player's state so far is on the server before the purchase begins.
        runFor(3000);
        settle();
        const int before = Player::player->getCurrency2();
        if (cut == Cut::kPaidUnheard || cut == Cut::kReceiptUnanswered) {
            const Ref<Billing> billing = payOnThePlatformOnly();
            if (cut == Cut::kReceiptUnanswered) sendTheReceiptAlone(*billing);
            return before;
        }
        askForThePouch();
        if (cut == Cut::kBeforePaying) return before;
        NativeAlert::current()->press(Billing::kButtonBuy);
        runUntil([before] { return Player::player->getCurrency2() >= before + kPouchStargems; });
        if (cut != Cut::kGrantedUnsaved) {
            runFor(3000);
            settle();
        }
        return before;
    }

    /// The purchases that the server holds, or those of them that the game has not confirmed.
    int purchasesOnTheServer(bool unconfirmedOnly) {
        int count = -1;
        onServer([&count, unconfirmedOnly](server::Context& context) {
            count = unconfirmedOnly ? context.db.value("SELECT COUNT(*) FROM purchases WHERE applied = 0").asInt()
                                    : context.db.value("SELECT COUNT(*) FROM purchases").asInt();
        });
        return count;
    }
};

TEST_P(PurchaseRestart, APurchaseCutShortAtAnyStepIsGrantedOnce) {
    const ChainCase& chainCase = GetParam();
    const std::string left = playEarlierStart([this, &chainCase] { return std::to_string(playUntil(chainCase.cut)); });
    ASSERT_FALSE(left.empty());
    const int before = std::stoi(left);
    if (chainCase.cut == Cut::kConfirmationLost) {
        onServer([](server::Context& context) { context.db.run("UPDATE purchases SET applied = 0"); });
    }

    // The next start finishes what the earlier one left.
    runUntil(&Journey::playing);
    runFor(3000);
    settle();
    dismissDialogs();
    EXPECT_EQ(Player::player->getCurrency2(), before + chainCase.stargems);
    EXPECT_EQ(purchasesOnTheServer(true), 0) << "every granted purchase is confirmed";
    EXPECT_EQ(purchasesOnTheServer(false), chainCase.stargems / kPouchStargems);

    reloadFromTheServer();
    EXPECT_EQ(Player::player->getCurrency2(), before + chainCase.stargems) << "and it is not granted again";
}

INSTANTIATE_TEST_SUITE_P(, PurchaseRestart,
                         testing::Values(ChainCase{"BeforePaying", Cut::kBeforePaying, 0},
                                         ChainCase{"PaidUnheard", Cut::kPaidUnheard, kPouchStargems},
                                         ChainCase{"ReceiptUnanswered", Cut::kReceiptUnanswered, kPouchStargems},
                                         ChainCase{"GrantedUnsaved", Cut::kGrantedUnsaved, kPouchStargems},
                                         ChainCase{"ConfirmationLost", Cut::kConfirmationLost, kPouchStargems},
                                         ChainCase{"Whole", Cut::kWhole, kPouchStargems}),
                         [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace driftkin::test

namespace driftkin::test {
namespace {

constexpr int kExplorersBundle = 4911;

Ref<PromotionDialog> openOffer() {
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        if (const auto offer = refCast<PromotionDialog>(dialog); offer && !offer->isClosed()) return offer;
    }
    return nullptr;
}

bool offers(const PromotionDialog& dialog, int itemId) {
    return (dialog.offerA() && dialog.offerA()->id == itemId) || (dialog.offerB() && dialog.offerB()->id == itemId);
}

/// Says yes to the test store's payment question, and waits until the stargems bought are in.
void payInTheTestStore(int stargemsBought) {
    const int gems = Player::player->getCurrency2();
    Journey::runUntil([] { return NativeAlert::current() != nullptr; });
    NativeAlert::current()->press(Billing::kButtonBuy);
    Journey::settle();
    Journey::runUntil([=] { return Player::player->getCurrency2() >= gems + stargemsBought; });
    Journey::dismissDialogs();
    Journey::runFor(1000);
}

TEST_F(Journey, ABundleBoughtFromTheOfferIsNotOfferedAgainAtTheNextLevelUp) {
    start(Save::afterTutorial());
    dismissDialogs();
    runFor(1000);
    // The offer comes from its button on the HUD.
    tap("PromoAnnoyButtonMC");
    runUntil([] { return openOffer() != nullptr; });
    const Ref<PromotionDialog> offer = openOffer();
    ASSERT_TRUE(offers(*offer, kExplorersBundle)) << "the pair after the tutorial holds the explorer's bundle";
    const char* side = offer->offerA()->id == kExplorersBundle ? PromotionDialog::kOfferA : PromotionDialog::kOfferB;
    tap(offer->child(side).child(PromotionDialog::kBuyButton));
    payInTheTestStore(300);

    levelUp();
    const Ref<PromotionDialog> again = openOffer();
    EXPECT_FALSE(again && offers(*again, kExplorersBundle)) << "offered again after it was bought";
}

TEST_F(StoreJourney, BuyingStargemsLeavesTheBundlesOnOfferAtTheNextLevelUp) {
    // Only the bundle bought stays away: a purchase of anything else takes no offer from the player.
    start(Save::afterTutorial());
    dismissDialogs();
    runFor(1000);
    askForThePouch();
    payInTheTestStore(100);

    levelUp();
    const Ref<PromotionDialog> offer = openOffer();
    ASSERT_TRUE(offer) << "the level-up offers the pair";
    EXPECT_TRUE(offers(*offer, kExplorersBundle)) << "the stargems bought took the explorer's bundle away";
}

/// The game in the device's language of the parameter.
class BundleNearTheCap : public Journey, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        m_Language = GetParam();
        Journey::SetUp();
    }
};

/// The question that comes before a purchase or a collection whose lunar or dust the storage cannot take whole.
Ref<ConfirmationDialog> overflowQuestion() {
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        const auto question = refCast<ConfirmationDialog>(dialog);
        if (question && !question->isClosed() &&
            question->infoTitle() == LocalizationManager::msg("storage_overflow_title"))
            return question;
    }
    return nullptr;
}

TEST_P(BundleNearTheCap, ABundleWhoseLunarGoesOverTheCapSaysWhatWouldBeLostBeforeThePayment) {
    start(Save::afterTutorial().withLunar(5000));
    dismissDialogs();
    runFor(1000);
    Player& player = *Player::player;
    const Ref<StoreItemVO> bundle = StoreManager::getItemById(kExplorersBundle);
    ASSERT_TRUE(bundle);
    int lunar = 0;
    for (const auto& reward : bundle->m_Rewards) {
        if (reward->m_Type == RewardTag::kRewardTypeGameVar && reward->m_GameVar == Player::GAME_VAR_CURRENCY)
            lunar += reward->m_Value;
    }
    const int held = player.getGameVar(Player::GAME_VAR_CURRENCY);
    const int cap = player.getMaxCurrency();
    const int lost = held + lunar - cap;
    ASSERT_GT(lost, 0) << "the bundle's " << lunar << " lunar fit under the cap of " << cap;

    tap("PromoAnnoyButtonMC");
    runUntil([] { return openOffer() != nullptr; });
    const Ref<PromotionDialog> offer = openOffer();
    ASSERT_TRUE(offers(*offer, kExplorersBundle));
    const char* side = offer->offerA()->id == kExplorersBundle ? PromotionDialog::kOfferA : PromotionDialog::kOfferB;
    const int gems = player.getCurrency2();

    // Before anything is paid the player hears what would be lost, and may go back.
    tap(offer->child(side).child(PromotionDialog::kBuyButton));
    Ref<ConfirmationDialog> question = overflowQuestion();
    ASSERT_TRUE(question) << "the payment came without a word of the lunar that would be lost";
    runUntil([&] { return DialogManager::isActive(*question); });
    savePicture("storage-overflow-buy-" + GetParam());
    EXPECT_NE(question->infoText().find(Utils::numberWithCommas(lost)), std::string::npos) << question->infoText();
    EXPECT_NE(question->infoText().find(Utils::numberWithCommas(cap - held)), std::string::npos)
        << "it says how much room is left: " << question->infoText();
    tap(*question, "CancelButtonMC");
    runFor(1000);
    EXPECT_EQ(NativeAlert::current(), nullptr) << "going back still asked for the payment";
    EXPECT_EQ(player.getCurrency2(), gems);
    EXPECT_EQ(player.getGameVar(Player::GAME_VAR_CURRENCY), held);

    // Asked again, the player buys all the same.
    tap(offer->child(side).child(PromotionDialog::kBuyButton));
    question = overflowQuestion();
    ASSERT_TRUE(question);
    runUntil([&] { return DialogManager::isActive(*question); });
    tap(*question, "OkButtonMC");
    runUntil([] { return NativeAlert::current() != nullptr; });
    NativeAlert::current()->press(Billing::kButtonBuy);
    settle();
    runUntil([&] { return player.getCurrency2() > gems; });
    EXPECT_EQ(player.getGameVar(Player::GAME_VAR_CURRENCY), cap);

    runUntil([] { return !lunarLostNotices().empty(); });
    const Ref<InfoDialog> notice = lunarLostNotices().front();
    runUntil([&] { return DialogManager::isActive(*notice); });
    runFor(500);
    savePicture("storage-full-" + GetParam());
    EXPECT_NE(notice->infoText().find(Utils::numberWithCommas(lost)), std::string::npos)
        << "the notice names the lunar lost: " << notice->infoText();
    // It names what the bundle brought and what of it fit, as well as the loss.
    EXPECT_EQ(notice->infoText(),
              LocalizationManager::msgForCount("reward_lunar_over_cap_part_info", lost,
                                               {Utils::numberWithCommas(lost), Utils::numberWithCommas(lunar),
                                                Utils::numberWithCommas(cap - held)}));
}

INSTANTIATE_TEST_SUITE_P(EnglishAndGerman, BundleNearTheCap, testing::Values("en", "de"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

constexpr int kBreedersBundle = 4912;

// The breeder's bundle is offered from the end of the tutorial, and its epic egg hatches into a beast that only a
// habitat raised to level 5 houses: before the payment the player hears so, and may go back.
TEST_P(BundleNearTheCap, TheBreedersBundleSaysBeforeThePaymentThatNoHabitatHousesItsEggsBeastYet) {
    start(Save::afterTutorial());
    dismissDialogs();
    runFor(1000);
    tap("PromoAnnoyButtonMC");
    runUntil([] { return openOffer() != nullptr; });
    const Ref<PromotionDialog> offer = openOffer();
    ASSERT_TRUE(offers(*offer, kBreedersBundle)) << "the pair after the tutorial holds the breeder's bundle";
    const char* side = offer->offerA()->id == kBreedersBundle ? PromotionDialog::kOfferA : PromotionDialog::kOfferB;
    const int gems = Player::player->getCurrency2();
    const auto homeQuestion = [] {
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            const auto question = refCast<ConfirmationDialog>(dialog);
            if (question && !question->isClosed() &&
                question->infoTitle() == LocalizationManager::msg("egg_without_home_title"))
                return question;
        }
        return Ref<ConfirmationDialog>();
    };

    tap(offer->child(side).child(PromotionDialog::kBuyButton));
    Ref<ConfirmationDialog> question = homeQuestion();
    ASSERT_TRUE(question) << "the payment came without a word of the egg's home";
    runUntil([&] { return DialogManager::isActive(*question); });
    savePicture("breeders-bundle-question-" + GetParam());
    EXPECT_EQ(question->infoText(), LocalizationManager::msg("egg_without_home_info", {5}));
    tap(*question, "CancelButtonMC");
    runFor(1000);
    EXPECT_EQ(NativeAlert::current(), nullptr) << "going back still asked for the payment";
    EXPECT_EQ(Player::player->getCurrency2(), gems);

    tap(offer->child(side).child(PromotionDialog::kBuyButton));
    question = homeQuestion();
    ASSERT_TRUE(question);
    runUntil([&] { return DialogManager::isActive(*question); });
    tap(*question, "OkButtonMC");
    runUntil([] { return NativeAlert::current() != nullptr; });
    NativeAlert::current()->press(Billing::kButtonBuy);
    settle();
    runUntil([&] { return Player::player->getCurrency2() > gems; });
}

/// A player whose device speaks German.
class GermanStoreJourney : public StoreJourney {
public:
    GermanStoreJourney() { m_Language = "de"; }
};

// The test store's question names the pack as the store does, and says the rest in the player's language.
TEST_F(GermanStoreJourney, TheTestStoresPaymentQuestionSpeaksThePlayersLanguage) {
    startPlaying();
    const auto store = openStoreFromTheHud();
    ASSERT_TRUE(store);
    Journey::tap(store->child("currency"));
    runFor(1500);
    const auto pouch = buttonOf(*store, kStargemPouch);
    ASSERT_TRUE(pouch);
    Journey::tap(*pouch);
    runUntil([] { return NativeAlert::current() != nullptr; });
    const AlertOptions question = NativeAlert::current()->options();
    const BillingTexts english;
    EXPECT_EQ(question.title, LocalizationManager::msg("test_store_name"));
    EXPECT_NE(question.title, english.storeName);
    EXPECT_THAT(question.message, testing::HasSubstr(LocalizationManager::msg("store_stargems_pouch")));
    EXPECT_THAT(question.message, testing::Not(testing::HasSubstr("store_stargems_pouch")));
    EXPECT_THAT(question.message, testing::Not(testing::HasSubstr(english.nothingCharged)));
    EXPECT_THAT(question.buttons, testing::ElementsAre("Kaufen", "Abbrechen"));
    savePicture("journey-test-store-de");
    NativeAlert::current()->press(Billing::kButtonCancel);
    settle();
}

}  // namespace
}  // namespace driftkin::test
