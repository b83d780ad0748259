// The store window: its main page, tabs and sub-tabs, the back trail, and what its item buttons show and buy.

#include <fmt/format.h>

#include <map>
#include <set>

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreWidgets.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreTabVO.h"
#include "platform/core/RunLoop.h"
#include "platform/io/Files.h"
#include "support/game/ContentFolder.h"
#include "support/game/RulesTest.h"
#include "wire/AssetStash.h"

namespace driftkin {
namespace {

// Ids from the packed content. Several tests rewrite the rewards, costs or conditions of these
// items, but the id stays, and that is how they find the button again in the window.
constexpr int kHabitat = 24;
constexpr int kStargemPouch = 101;
constexpr int kFillLunar = 110;
constexpr int kFillFuel = 111;
constexpr int kTokenLunar = 120;
constexpr int kGiftUpgrade = 130;
constexpr int kEliteFlameEgg = 330;
constexpr int kEliteEggsTab = 204;

// The fixture waits for the catalogue, gives the player known balances and adds helpers that look
// into the open window. The tests work mostly through taps on what is shown, so they cover the
// path from the button to the purchase as well as the result.
class StoreWindow : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Billing answers between frames; the catalogue is final once it has.
        for (int turns = 0; !StoreManager::inited() && turns < 100; ++turns) RunLoop::turn();
        ASSERT_TRUE(StoreManager::inited());
        // The starting point for the sums in the tests below: 300 lunar are too few for a price of
        // 1,000, and 500 stargems are enough to buy the missing 700.
        player().setCurrency(300);
        player().setCurrency2(500);
    }

    // The dialog is already queued when this is called, and the two frames give it time to appear.
    // If it is not a store dialog the result is null, which the tests that depend on it check.
    Ref<StoreDialog> open(const Ref<Dialog>& dialog) {
        frames(2);
        return refCast<StoreDialog>(dialog);
    }

    /// The lunar filler, made to give 5 stargems for that price.
    static Ref<StoreItemVO> fillLunarForStargems(std::vector<Ref<CostVO>> costs) {
        // Changes the item of the catalogue itself and returns it, so the window, which reads the
        // same item, shows and sells the new reward at the new price. This has to happen before
        // the store is opened.
        const auto item = StoreManager::getItemById(kFillLunar);
        const auto gems = make<RewardTag>();
        gems->m_Type = RewardTag::kRewardTypeGameVar;
        gems->m_GameVar = "currency2";
        gems->m_Value = 5;
        item->m_Rewards = {gems};
        item->m_Costs = std::move(costs);
        return item;
    }

    static Ref<GameConditionVO> fromLevel(int level) {
        const auto condition = make<GameConditionVO>();
        condition->m_Type = EventManager::kConditionPlayerLevel;
        condition->m_Count = level;
        return condition;
    }

    // A child that does not exist counts as not visible, so callers need not check for it first. A
    // false answer leaves open which of the two it was.
    static bool visible(HudElement& screen, const std::string& name) {
        const auto child = screen.getDisplayAsContainer()->getChildByName(name);
        return child && child->visible();
    }

    // The ids run from the tab opened first to the one now shown: {2, 204} is the eggs tab with
    // the elite eggs open inside it. An empty list means the main page.
    static std::vector<int> tabIds(const StoreDialog& store) {
        std::vector<int> ids;
        for (const auto& tab : store.tabTrail()) ids.push_back(tab->id);
        return ids;
    }

    // Searches the page that is open now and gives null when the item is not on it. Redrawing can
    // replace the buttons, so tests ask again after an update instead of keeping an old one.
    static Ref<StoreItemButton> buttonOf(const StoreDialog& store, int itemId) {
        Ref<StoreItemButton> found;
        store.storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& button) {
            if (button.selectedItem() && button.selectedItem()->id == itemId) found = Ref<StoreItemButton>(&button);
        });
        return found;
    }

    // Taps the middle of the button on the screen and does not call its handler, so a disabled
    // button or a dialog lying over it has its effect as it would for a player.
    void tapButton(HudElement& button) { tap(button.getDisplay()->getBounds(nullptr).center()); }

    // The newest dialog is at the back of the queue, which is where a question or a notice lands
    // when the store opens one. It is null when nothing is queued.
    Ref<Dialog> topDialog() const {
        return DialogManager::queuedDialogs().empty() ? nullptr : DialogManager::queuedDialogs().back();
    }
};

TEST_F(StoreWindow, TheShopButtonOpensTheMainPageAndTheTrailLeadsBack) {
    const auto store = open(HudCreationManager::storeDialog());
    ASSERT_TRUE(store);
    savePicture("store-main");
    EXPECT_TRUE(store->tabTrail().empty());
    EXPECT_TRUE(store->storeMain()->getDisplay()->visible());
    EXPECT_FALSE(store->storeItems()->getDisplay()->visible());
    EXPECT_FALSE(store->backButtonShown());
    EXPECT_EQ(textOf(*store, "storeMain$getStoreTabName"), "Store");
    EXPECT_EQ(store->storeMain()->tabButtons().size(), 3U) << "the challenge store has no button on the main page";

    // Entering a tab hides the main page, shows the item list and puts the tab on the trail. The
    // back button appears because there is now a page to return to.
    tap(*store, StoreManager::kTabBuildings);
    frames();
    savePicture("store-buildings");
    EXPECT_EQ(tabIds(*store), std::vector{1});
    EXPECT_TRUE(store->backButtonShown());
    EXPECT_FALSE(store->storeMain()->getDisplay()->visible());
    EXPECT_EQ(textOf(*store, "storeMain$getStoreTabName"), "Buildings");
    EXPECT_EQ(store->storeItems()->cellCount(), 14) << "eleven buildings and three decorations, locked ones too";
    EXPECT_TRUE(buttonOf(*store, kHabitat));

    // The button in the window goes back one step and leaves the store open on its main page. From
    // there the system's back button closes it.
    tap(*store, StoreDialog::kBackButton);
    frames();
    EXPECT_TRUE(store->tabTrail().empty());
    EXPECT_TRUE(store->storeMain()->getDisplay()->visible());
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_TRUE(store->isClosed());
}

TEST_F(StoreWindow, AMainTabCountsItsNewItemsAndShowsNoBadgeWithoutAny) {
    // The states must be brought up to date before the counts are read, since the badges are drawn
    // from the same states.
    StoreManager::updateStoreItems(player());
    const auto currency = StoreManager::getStoreTabByID(3);
    for (const auto& entry : currency->m_Items) StoreManager::setSeenStoreItem(entry->m_Id);
    ASSERT_EQ(currency->getUnlockedAndUnseenItemCount(), 0);
    // The expected number is taken from the manager before the window opens. The assertion that
    // follows makes sure it is not 0, because then there would be no badge to compare it with.
    const int fresh = StoreManager::getStoreTabByID(2)->getUnlockedAndUnseenItemCount();
    ASSERT_GT(fresh, 0);
    const auto store = open(HudCreationManager::storeDialog());
    // Looks the badge up anew at each call, so it still finds the right one after the main page
    // has been drawn again. The return type is spelled out because the lambda would otherwise try
    // to return a copy of the element.
    const auto badge = [&](const std::string& tab) -> HudElement& {
        return store->storeMain()->child(tab).child("storeTab$getUnlockedAndUnseenItemCount");
    };
    savePicture("store-main-new-items");
    EXPECT_TRUE(badge(StoreManager::kTabEggs).getDisplay()->visible());
    EXPECT_EQ(textOf(badge(StoreManager::kTabEggs), "notificationAmount"), std::to_string(fresh));
    EXPECT_FALSE(badge(currency->m_UiLink).getDisplay()->visible());

    ASSERT_TRUE(badge(StoreManager::kTabBuildings).getDisplay()->visible());
    // Showing the tab is enough to mark its items as seen, with no tap on any of them. On the way
    // back the main page counts again and finds none.
    tap(*store, StoreManager::kTabBuildings);
    frames();
    tap(*store, StoreDialog::kBackButton);
    frames();
    EXPECT_FALSE(badge(StoreManager::kTabBuildings).getDisplay()->visible())
        << "a tab whose items were seen shows no badge";
}

TEST_F(StoreWindow, OpenedAtAnItemItShowsItsTabWithNoWayBack) {
    const auto pouch = StoreManager::getItemById(kStargemPouch);
    const auto store = open(HudCreationManager::storeDialog(pouch));
    frames(3);
    savePicture("store-currency");
    // The trail starts with the tab of the item and not with the main page, so there is nothing
    // behind it and the back button stays hidden.
    EXPECT_EQ(tabIds(*store), std::vector{3});
    EXPECT_FALSE(store->backButtonShown());
    EXPECT_TRUE(buttonOf(*store, kStargemPouch));
    // Asking again for the open store moves it and queues nothing.
    EXPECT_EQ(HudCreationManager::storeDialog(StoreManager::getItemById(kHabitat)), store);
    frames();
    // The second request adds the buildings tab to the trail of the store already open. Tab 3
    // remains behind it.
    EXPECT_EQ(tabIds(*store), (std::vector{3, 1}));
    EXPECT_EQ(DialogManager::queuedDialogs().size(), 1U);
    // The system's back button closes the whole store at once, even though two tabs are on the
    // trail. Going back a single step is left to the button in the window.
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_TRUE(store->isClosed());
}

TEST_F(StoreWindow, TheChallengeStoreShowsTokensInsteadOfLunarAndStargems) {
    // The main page has no button for this store, so the test opens it directly by its tab, which
    // is also why it has no way back.
    const auto tab = StoreManager::getStoreTabByID(StoreManager::s_ChallengeStoreID);
    ASSERT_TRUE(tab);
    const auto store = open(HudCreationManager::storeDialog(*tab));
    savePicture("store-challenge");
    EXPECT_EQ(tabIds(*store), std::vector{StoreManager::s_ChallengeStoreID});
    EXPECT_TRUE(visible(*store, StoreDialog::kTokenBar));
    EXPECT_FALSE(visible(*store, StoreDialog::kCoinBar));
    EXPECT_FALSE(visible(*store, StoreDialog::kStargemBar));
    EXPECT_FALSE(store->backButtonShown());
    EXPECT_EQ(store->storeItems()->cellCount(), 1);
    // Its crate says how much lunar it holds, as a pack of stargems says how many it gives.
    const auto crate = buttonOf(*store, kTokenLunar);
    ASSERT_TRUE(crate);
    EXPECT_EQ(textOf(*crate, StoreItemButton::kFill), "2,000 Lunar");
}

TEST_F(StoreWindow, TheEggsTabListsARarityPerSubTab) {
    const auto store = open(HudCreationManager::storeDialog());
    tap(*store, StoreManager::kTabEggs);
    frames();
    savePicture("store-eggs");
    EXPECT_EQ(store->storeItems()->cellCount(), 6);
    // The rarities read along the rows, from common to legendary, each with an egg of its own.
    std::vector<std::tuple<double, double, int, std::string>> cells;
    // Notes where each rarity stands on the screen along with its id and picture. Cells without a
    // tab are left out.
    store->storeItems()->forEachChildElementByType<StoreTabButton>([&](StoreTabButton& cell) {
        const auto tab = cell.getObject<StoreTabVO>(StoreItems::kValueStoreTab);
        const Rect box = cell.getDisplay()->getBounds(nullptr);
        if (tab) cells.emplace_back(box.y, box.x, tab->id, tab->getFilename());
    });
    // The tuples begin with y and then x, so sorting them puts the cells in reading order, row by
    // row and from left to right. The order in which the list happens to hold its children does
    // not matter.
    std::ranges::sort(cells);
    std::vector<int> reading;
    std::set<std::string> pictures;
    // The index of the packed assets. Looking the names up in it finds a picture that the tab asks
    // for but the content does not hold.
    const auto packed =
        AssetStash::decodeContents(Files::read((test::packedContentFolder() / AssetStash::kContentsFile).string()));
    for (const auto& [y, x, id, picture] : cells) {
        reading.push_back(id);
        EXPECT_TRUE(packed.contains(picture)) << "tab " << id << ": \"" << picture << "\"";
        pictures.insert(picture);
    }
    EXPECT_EQ(reading, (std::vector{201, 202, 203, 204, 205, 206}));
    // The pictures are collected in a set, so six entries for six tabs prove that no two rarities
    // share one.
    EXPECT_EQ(pictures.size(), 6U);
    Ref<StoreTabButton> elite;
    store->storeItems()->forEachChildElementByType<StoreTabButton>([&](StoreTabButton& cell) {
        const auto tab = cell.getObject<StoreTabVO>(StoreItems::kValueStoreTab);
        if (tab && tab->id == kEliteEggsTab) elite = Ref<StoreTabButton>(&cell);
    });
    ASSERT_TRUE(elite);
    EXPECT_FALSE(visible(*elite, StoreTabButton::kNewIndicator));
    tapButton(*elite);
    frames();
    savePicture("store-eggs-elite");
    // The sub-tab is added behind the eggs tab and does not replace it, so a step back leads to
    // the list of rarities.
    EXPECT_EQ(tabIds(*store), (std::vector{2, kEliteEggsTab}));
    EXPECT_TRUE(buttonOf(*store, kEliteFlameEgg));
    EXPECT_EQ(textOf(*store, "storeMain$getStoreTabName"), "Elite Eggs");
}

// A page that holds fewer cells than the window has room for leaves no column of the window empty: the six rarities
// and the six eggs of each fill its width, at either screen size.
TEST_F(StoreWindow, TheEggPagesFillTheWidthOfTheWindow) {
    for (const auto [width, height] : {std::pair{1024, 768}, std::pair{1280, 720}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        // The size is set before the store is opened, so that the window lays out its cells for
        // this stage and not for the one before.
        useStage(width, height);
        const auto store = open(HudCreationManager::storeDialog());
        ASSERT_TRUE(store);
        tap(*store, StoreManager::kTabEggs);
        frames();
        // Returns the free space between the rightmost cell and the right edge of the window, and
        // checks on the way that there are six cells and that all lie inside it. It serves both
        // pages, as it accepts tab buttons and item buttons alike.
        const auto roomAtTheRight = [&](const char* page) {
            const Rect window = store->storeItems()->getMaskRectangle();
            // The two edges start on the wrong sides, left at the window's right edge and right at
            // its left one, so that the first cell replaces both.
            double left = window.right();
            double right = window.x;
            int cells = 0;
            store->storeItems()->forEachChildElement([&](HudElement& cell) {
                if (!dynamic_cast<StoreTabButton*>(&cell) && !dynamic_cast<StoreItemButton*>(&cell)) return;
                const Rect box = cell.getDisplay()->getBounds(nullptr);
                left = std::min(left, box.x);
                right = std::max(right, box.right());
                ++cells;
            });
            EXPECT_EQ(cells, 6) << page;
            // One unit of tolerance on either side allows for rounding in the layout, while a
            // column that really sticks out still fails.
            EXPECT_GE(left, window.x - 1) << page;
            EXPECT_LE(right, window.right() + 1) << page << ": the page scrolls";
            return window.right() - right;
        };
        savePicture(fmt::format("store-eggs-{}x{}", width, height));
        // The window's width less the cells' would hold another column when it exceeds the pitch of a column.
        const double pitch = [&] {
            // The set drops the repeated positions of the second row and sorts the rest, so the
            // difference of the first two entries is the distance from one column to the next.
            // With fewer than two columns the result is 0, which the assertion below catches.
            std::set<double> xs;
            store->storeItems()->forEachChildElementByType<StoreTabButton>(
                [&](StoreTabButton& cell) { xs.insert(cell.getDisplay()->getBounds(nullptr).x); });
            return xs.size() < 2 ? 0.0 : *std::next(xs.begin()) - *xs.begin();
        }();
        ASSERT_GT(pitch, 0);
        // A gap smaller than one column is acceptable. With columns 150 apart, for example, 120
        // left over passes, while 160 would mean that another column had room and was left empty.
        EXPECT_LT(roomAtTheRight("rarities"), pitch);
        Ref<StoreTabButton> elite;
        store->storeItems()->forEachChildElementByType<StoreTabButton>([&](StoreTabButton& cell) {
            const auto tab = cell.getObject<StoreTabVO>(StoreItems::kValueStoreTab);
            if (tab && tab->id == kEliteEggsTab) elite = Ref<StoreTabButton>(&cell);
        });
        ASSERT_TRUE(elite);
        tapButton(*elite);
        frames();
        ASSERT_EQ(tabIds(*store), (std::vector{2, kEliteEggsTab}));
        EXPECT_EQ(DialogManager::queuedDialogs().size(), 1U) << "a tap on the rarity buys nothing";
        savePicture(fmt::format("store-eggs-elite-{}x{}", width, height));
        EXPECT_LT(roomAtTheRight("elite eggs"), pitch);
        // An open store is reused when it is asked for again, with its trail and its layout.
        // Closing it makes the next round start with a new window at the new size.
        DialogManager::closeAll();
        frames(2);
    }
}

TEST_F(StoreWindow, AStargemItemAsksFirstAndLeadsToTheStargemPackWhenShort) {
    // 10 stargems against a price of 40, so the purchase has to fail, but not before the player
    // has answered both questions.
    player().setCurrency2(10);
    const auto store = open(HudCreationManager::storeDialog());
    tap(*store, StoreManager::kTabEggs);
    frames();
    store->storeItems()->forEachChildElementByType<StoreTabButton>([&](StoreTabButton& cell) {
        const auto tab = cell.getObject<StoreTabVO>(StoreItems::kValueStoreTab);
        if (tab && tab->id == kEliteEggsTab) tapButton(cell);
    });
    frames();
    const auto egg = buttonOf(*store, kEliteFlameEgg);
    ASSERT_TRUE(egg);
    tapButton(*egg);
    frames();
    // No habitat of the fixture's houses an elite beast: that is said first.
    const auto home = refCast<ConfirmationDialogSimple>(topDialog());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->infoTitle(), LocalizationManager::msg("egg_without_home_title"));
    tap(*home, "OkButtonMC");
    frames();
    // The question comes before the balance is looked at: a player with 10 stargems is still asked
    // whether to spend 40, and hears of the shortfall after agreeing.
    const auto question = refCast<ConfirmationDialogUseStarGems>(topDialog());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->infoText(), "Buy this for 40 stargems?");
    tap(*question, "OkButtonMC");
    frames();
    const auto shortfall = refCast<InsufficientFundsStargemsDialog>(topDialog());
    ASSERT_TRUE(shortfall);
    EXPECT_EQ(shortfall->infoText(), "You do not have enough stargems for this offer. Would you like to get more?");
    // The store stays open under the notice and the 10 stargems are untouched, so the player can
    // go on from where the purchase stopped.
    EXPECT_FALSE(store->isClosed());
    EXPECT_EQ(player().getCurrency2(), 10);

    tap(*shortfall, InsufficientFundsStargemsDialog::kBuyButton);
    frames();
    EXPECT_TRUE(shortfall->isClosed());
    EXPECT_EQ(store->tabTrail().back()->id, 3) << "the open store moves to the stargem packs";
    // Moving to the stargem packs adds their tab to the trail. After topping up, one step back
    // therefore leads to the egg the player wanted.
    tap(*store, StoreDialog::kBackButton);
    frames();
    EXPECT_EQ(store->tabTrail().back()->id, kEliteEggsTab);
}

TEST_F(StoreWindow, ItemsThatCannotBeBoughtNowAreGreyAndSayWhy) {
    // A building upgrade for which the player has no building to upgrade.
    const auto upgrade = StoreManager::getItemById(kGiftUpgrade);
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeBuildingUpgrade;
    reward->m_BuildingType = "habitat";
    reward->m_Value = 3;
    upgrade->m_Rewards = {reward};
    upgrade->m_Costs = {make<CostVO>(CostVO::kCostTypeCurrency, 100)};
    // Lunar is full, so filling it costs next to nothing.
    player().setCurrency(player().getMaxCurrency());
    const auto store = open(HudCreationManager::storeDialog(StoreManager::getItemById(kStargemPouch)));
    frames();
    const auto fill = buttonOf(*store, kFillLunar);
    const auto noBuilding = buttonOf(*store, kGiftUpgrade);
    const auto pouch = buttonOf(*store, kStargemPouch);
    ASSERT_TRUE(fill && noBuilding && pouch);
    EXPECT_EQ(fill->reasonShown(), "Already full");
    EXPECT_FALSE(fill->m_ButtonEnabled);
    // The reason has three forms. A text is shown on the button, a single space means that the
    // item cannot be bought but there is nothing to say, and an empty string means that it can be
    // bought. Code that tests for an empty reason must not trim it first.
    EXPECT_EQ(noBuilding->reasonShown(), " ");
    EXPECT_FALSE(noBuilding->m_ButtonEnabled);
    EXPECT_TRUE(pouch->reasonShown().empty());
    EXPECT_TRUE(pouch->m_ButtonEnabled);
    EXPECT_FALSE(visible(*pouch, StoreItemButton::kInfoButtonSymbol));
    EXPECT_EQ(textOf(*pouch, StoreItemButton::kFill), "100 Stargems");
    EXPECT_FALSE(pouch->selectedItem()->getFilename().empty());

    // A tank two short costs a stargem at most, so it cannot be bought, but it is not called full.
    for (const auto& [missing, reason] : {std::pair{2, "Nearly full"}, {0, "Already full"}}) {
        player().setFuel(player().getMaxFuel() - missing);
        // The fuel is changed behind the window's back, so the page is drawn again here, and the
        // button is looked up afresh afterwards.
        store->updateDisplay();
        frames();
        const auto tank = buttonOf(*store, kFillFuel);
        ASSERT_TRUE(tank);
        EXPECT_EQ(tank->reasonShown(), reason) << missing << " fuel missing";
        EXPECT_FALSE(tank->m_ButtonEnabled) << missing << " fuel missing";
        savePicture(fmt::format("store-tank-{}-missing", missing));
    }

    // A grey item still tells what it is.
    const auto tank = buttonOf(*store, kFillFuel);
    // The info symbol works on its own: the button is disabled for buying, yet a tap on the symbol
    // opens the description.
    tap(*tank, StoreItemButton::kInfoButtonSymbol);
    const auto about = refCast<InfoDialog>(topDialog());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->infoTitle(), "Full Tank");
    about->close();
    frames();

    const auto packed =
        AssetStash::decodeContents(Files::read((test::packedContentFolder() / AssetStash::kContentsFile).string()));
    EXPECT_TRUE(packed.contains(pouch->selectedItem()->getFilename())) << pouch->selectedItem()->getFilename();
}

TEST_F(StoreWindow, AHabitatAtItsLimitIsLeftOutOrGreyWithNoPrice) {
    const auto item = StoreManager::getItemById(kHabitat);
    // Starts with the setting that removes the item once the limit is reached. The second half of
    // the test turns it round and expects a grey button in the same place.
    item->m_ShowIfAtLimit = false;
    const auto store = open(HudCreationManager::storeDialog(item));
    ASSERT_TRUE(buttonOf(*store, kHabitat));
    EXPECT_TRUE(buttonOf(*store, kHabitat)->m_ButtonEnabled);
    while (item->getTileCount() < item->m_Limit) addBuilding("habitat");
    StoreManager::updateStoreItems(player());
    // Forces the item to be new, so that there is something to clear. An item at its limit that is
    // hidden could otherwise keep its tab's badge alive, with nothing on the page to explain it.
    StoreManager::forceSetStoreItemStatus(kHabitat, StoreManager::kStatusUnlockedButUnseen);
    ASSERT_TRUE(StoreManager::isUnlockedAndUnseen(kHabitat));
    store->updateDisplay();
    frames();
    EXPECT_FALSE(buttonOf(*store, kHabitat)) << "not shown at its limit";
    EXPECT_FALSE(StoreManager::isUnlockedAndUnseen(kHabitat)) << "and counted as seen";

    item->m_ShowIfAtLimit = true;
    store->updateDisplay();
    frames();
    const auto habitat = buttonOf(*store, kHabitat);
    ASSERT_TRUE(habitat);
    EXPECT_EQ(habitat->reasonShown(), " ");
    EXPECT_FALSE(habitat->m_ButtonEnabled);
    // At the limit there is no next copy to price, so the button shows dashes where the cost would
    // stand.
    EXPECT_EQ(textOf(*habitat, StoreItemButton::kCost), "- -");
}

/// Where each card of the open page stands beside the habitat's, the page's first, by the id of its item. The list
/// scrolls to a newly unlocked card, which moves them all alike.
std::map<int, Point> cardPlaces(const StoreDialog& store) {
    std::map<int, Point> places;
    store.storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& button) {
        if (button.selectedItem())
            places[button.selectedItem()->id] = {button.getDisplay()->x(), button.getDisplay()->y()};
    });
    // Without the habitat there is nothing to measure from, so the result is empty. The test that
    // uses it asks for at least four places before it compares, and so does not pass on an empty
    // page.
    if (!places.contains(kHabitat)) return {};
    // This has to be a copy. The loop also subtracts from the habitat's own entry, and a reference
    // to it would become zero on the way, leaving the cards after it with their unshifted places.
    const Point first = places.at(kHabitat);
    for (auto& [id, place] : places) place = place - first;
    return places;
}

TEST_F(StoreWindow, TheBuildingsPageKeepsEveryCardInItsPlaceAsThePlayerBuysAndRises) {
    StoreManager::updateStoreItems(player());
    const auto store = open(HudCreationManager::storeDialog(StoreManager::getItemById(kHabitat)));
    const std::map<int, Point> before = cardPlaces(*store);
    ASSERT_GE(before.size(), 4U);

    // Every building bought up to its limit, and levels enough for every lock to open.
    for (const auto& entry : StoreManager::getStoreTabByID(1)->m_Items) {
        const auto item = StoreManager::getItemById(entry->m_Id);
        const auto tile = item ? item->getItemTag() : nullptr;
        const auto building = tile && tile->buildingID > 0 ? BuildingManager::getTag(tile->buildingID) : nullptr;
        // Leaves out decorations, which have no building to add, and items with a negative limit,
        // for which the loop below would have no count to reach.
        if (!building || item->m_Limit < 0) continue;
        while (item->getTileCount() < item->m_Limit) addBuilding(building->type);
    }
    player().setLevel(12);
    StoreManager::updateStoreItems(player());
    store->updateDisplay();
    frames();

    savePicture("store-buildings-all-bought");
    const std::map<int, Point> after = cardPlaces(*store);
    // Each card must still be there at the same distance from the habitat. Together with the equal
    // sizes below, this shows that no card was lost, added or moved.
    for (const auto& [id, place] : before) {
        ASSERT_TRUE(after.contains(id)) << "item " << id << " left the page";
        EXPECT_EQ(after.at(id), place) << "item " << id << " moved";
    }
    EXPECT_EQ(after.size(), before.size());
    EXPECT_FALSE(buttonOf(*store, kHabitat)->m_ButtonEnabled) << "a building at its limit shows greyed";
}

TEST_F(StoreWindow, ABeastArrivesOnlyWithItsPayment) {
    const auto item = StoreManager::getItemById(kFillLunar);
    const auto species = MonsterTag::STARTER_PET_IDS[1];
    const auto beast = make<RewardTag>();
    beast->m_Type = RewardTag::kRewardTypeBeast;
    beast->m_Id = species;
    beast->m_MonsterLevel = 1;
    item->m_Rewards = {beast};
    item->m_Costs = {make<CostVO>(CostVO::kCostTypeCurrency, 1000)};
    // Counts by species, so other beasts the player may own do not disturb the result.
    const auto beasts = [&] {
        return std::ranges::count_if(player().pets, [&](const Ref<Pet>& pet) { return pet->tag->id == species; });
    };
    const auto store = open(HudCreationManager::storeDialog(item));
    const auto button = buttonOf(*store, kFillLunar);
    ASSERT_TRUE(button);
    tapButton(*button);
    frames();
    EXPECT_EQ(beasts(), 0) << "300 lunar do not pay for it";
    // A lunar price is not confirmed first. The tap leads straight to the notice of the missing
    // lunar, and no beast may have arrived by then.
    const auto shortfall = refCast<InsufficientFundsLunarDialog>(topDialog());
    ASSERT_TRUE(shortfall);
    shortfall->close();
    frames();

    player().setCurrency(1200);
    tapButton(*button);
    frames();
    EXPECT_EQ(beasts(), 1);
    // 1,200 - 1,000 = 200. The same button that refused before now buys, without the store having
    // been opened again.
    EXPECT_EQ(player().currency(), 200);
    EXPECT_TRUE(store->isClosed());
}

TEST_F(StoreWindow, ABeastBoughtAfterATopUpOrForStargemsArrivesOnce) {
    // With this tuning, 700 lunar cost 70 stargems, a round sum that keeps the balances below easy
    // to follow.
    test::setTuning(Macro::kLunarToStarGems, {{10, 10, 1}});
    const auto species = MonsterTag::STARTER_PET_IDS[2];
    const auto beasts = [&] {
        return std::ranges::count_if(player().pets, [&](const Ref<Pet>& pet) { return pet->tag->id == species; });
    };
    // Rewrites the same catalogue item for both halves of the test, so that nothing but the kind
    // of price and its amount differs between the two ways to buy.
    const auto beastItem = [&](int costType, int price) {
        const auto item = StoreManager::getItemById(kFillLunar);
        const auto beast = make<RewardTag>();
        beast->m_Type = RewardTag::kRewardTypeBeast;
        beast->m_Id = species;
        item->m_Rewards = {beast};
        item->m_Costs = {make<CostVO>(costType, price)};
        return item;
    };

    // 300 lunar held, 1,000 asked: the 700 missing are bought, and the purchase goes on.
    auto store = open(HudCreationManager::storeDialog(beastItem(CostVO::kCostTypeCurrency, 1000)));
    tapButton(*buttonOf(*store, kFillLunar));
    frames();
    const auto shortfall = refCast<InsufficientFundsLunarDialog>(topDialog());
    ASSERT_TRUE(shortfall);
    tap(*shortfall, InsufficientFundsLunarDialog::kBuyButton);
    frames();
    // One tap on the notice both buys the missing lunar and finishes the purchase. The 300 held
    // and the 700 bought are spent, and the stargems fall from 500 to 430. A purchase carried out
    // twice would show as a second beast.
    EXPECT_EQ(beasts(), 1);
    EXPECT_EQ(player().currency(), 0);
    EXPECT_EQ(player().getCurrency2(), 430);

    // For stargems, after the question.
    store = open(HudCreationManager::storeDialog(beastItem(CostVO::kCostTypeCurrency2, 30)));
    tapButton(*buttonOf(*store, kFillLunar));
    frames();
    const auto question = refCast<ConfirmationDialogUseStarGems>(topDialog());
    ASSERT_TRUE(question);
    EXPECT_EQ(beasts(), 1) << "nothing before the answer";
    tap(*question, "OkButtonMC");
    frames();
    // The second beast comes with the answer to the question, for 30 of the remaining 430
    // stargems.
    EXPECT_EQ(beasts(), 2);
    EXPECT_EQ(player().getCurrency2(), 400);
}

TEST_F(StoreWindow, TheFirstNewItemOfALongTabIsScrolledIntoView) {
    constexpr int kLastGiftUpgrade = 132;
    StoreManager::updateStoreItems(player());
    const auto tab = StoreManager::getStoreTabByID(3);
    // Marks everything on the tab as seen except its last item, so that this is the one new item
    // the page can scroll to.
    for (const auto& entry : tab->m_Items) {
        if (entry->m_Id != kLastGiftUpgrade) StoreManager::setSeenStoreItem(entry->m_Id);
    }
    ASSERT_TRUE(StoreManager::isUnlockedAndUnseen(kLastGiftUpgrade));
    const auto store = open(HudCreationManager::storeDialog(StoreManager::getItemById(kStargemPouch)));
    savePicture("store-scrolled");
    const auto last = buttonOf(*store, kLastGiftUpgrade);
    ASSERT_TRUE(last);
    // The store was opened at the stargem pouch and not at this item. If the cell lies within the
    // width of the stage, the page has scrolled to it by itself.
    const Rect cell = last->getDisplay()->getBounds(nullptr);
    EXPECT_GE(cell.x, 0);
    EXPECT_LE(cell.right(), stage->stageWidth());
    EXPECT_TRUE(last->getDisplay()->visible());
}

TEST_F(StoreWindow, ALunarShortfallToppedUpFinishesTheRefusedPurchase) {
    test::setTuning(Macro::kLunarToStarGems, {{10, 10, 1}});
    // The reward is in stargems and the price in lunar, so the 5 granted can be told apart from
    // the 70 spent on the missing lunar.
    const auto item = fillLunarForStargems({make<CostVO>(CostVO::kCostTypeCurrency, 1000)});
    const auto store = open(HudCreationManager::storeDialog(item));
    tapButton(*buttonOf(*store, kFillLunar));
    frames();
    const auto shortfall = refCast<InsufficientFundsLunarDialog>(topDialog());
    ASSERT_TRUE(shortfall);
    tap(*shortfall, InsufficientFundsLunarDialog::kBuyButton);
    frames();
    EXPECT_EQ(player().currency(), 0) << "the 700 bought and the 300 held pay for the item";
    EXPECT_EQ(player().getCurrency2(), 500 - 70 + 5);
    EXPECT_TRUE(store->isClosed());
}

TEST_F(StoreWindow, AMixedPriceShortOfStargemsTellsOfTheStargemsAndTakesNothing) {
    const auto item = fillLunarForStargems(
        {make<CostVO>(CostVO::kCostTypeCurrency, 200), make<CostVO>(CostVO::kCostTypeCurrency2, 600)});
    const auto store = open(HudCreationManager::storeDialog(item));
    // The lunar part of 200 is covered by the 300 held, while 600 stargems are asked of 500. The
    // notice must name the part that is missing, not the first part of the price.
    tapButton(*buttonOf(*store, kFillLunar));
    frames();
    EXPECT_TRUE(refCast<InsufficientFundsStargemsDialog>(topDialog())) << "the lunar is there; the stargems are not";
    EXPECT_EQ(std::pair(player().currency(), player().getCurrency2()), std::pair(300, 500));
    EXPECT_FALSE(store->isClosed());
}

TEST_F(StoreWindow, ACooldownCountsDownAndThenFreesTheButton) {
    const auto item = StoreManager::getItemById(kGiftUpgrade);
    item->m_PurchaseCooldown = make<TimeLengthVO>(0, 0, 1);
    // The cooldown is one hour and the last purchase lies 3,590 seconds back, which leaves 10
    // seconds. After 3 of them the button still counts, and after 10 more the time is over.
    player().addStoreItemData(kGiftUpgrade)->setLastPurchaseTime(static_cast<int>(now()) - 3590);
    const auto store = open(HudCreationManager::storeDialog(item));
    const auto button = buttonOf(*store, kGiftUpgrade);
    ASSERT_TRUE(button);
    const std::string first = button->reasonShown();
    EXPECT_THAT(first, testing::StartsWith("Again in"));
    EXPECT_FALSE(button->m_ButtonEnabled);
    wait(std::chrono::seconds(3));
    frames();
    EXPECT_THAT(button->reasonShown(), testing::StartsWith("Again in"));
    EXPECT_NE(button->reasonShown(), first) << "it counts down each second";
    wait(std::chrono::seconds(10));
    frames();
    EXPECT_TRUE(button->reasonShown().empty());
    // The test does not redraw the page or open it again, so the button has to free itself when
    // the time has run out.
    EXPECT_TRUE(button->m_ButtonEnabled);
}

TEST_F(StoreWindow, ALevelLockShowsThePadlockAndANewItemItsBadgeOnce) {
    const auto item = StoreManager::getItemById(kGiftUpgrade);
    item->m_Conditions = {fromLevel(12)};
    item->m_ShowIfLocked = true;
    StoreManager::updateStoreItems(player());
    ASSERT_TRUE(StoreManager::isUnlockedAndUnseen(kStargemPouch));
    const auto store = open(HudCreationManager::storeDialog(item));
    const auto locked = buttonOf(*store, kGiftUpgrade);
    ASSERT_TRUE(locked);
    EXPECT_FALSE(locked->m_ButtonEnabled);
    // A lock by level has its own padlock and text. The usual line for the reason stays hidden, so
    // the two do not show at once.
    EXPECT_TRUE(visible(*locked, StoreItemButton::kPlayerLock));
    EXPECT_FALSE(visible(*locked, StoreItemButton::kReason));
    EXPECT_EQ(textOf(*locked, StoreItemButton::kPlayerReason), "Level 12");

    const auto fresh = buttonOf(*store, kStargemPouch);
    ASSERT_TRUE(fresh);
    // Building the page marks the item as seen, but the button keeps the badge it was drawn with,
    // so the player gets to see it. The next build finds the item seen and leaves the badge out.
    EXPECT_TRUE(visible(*fresh, StoreItemButton::kNewIndicator));
    EXPECT_FALSE(StoreManager::isUnlockedAndUnseen(kStargemPouch)) << "seen now";
    store->updateDisplay();
    frames();
    EXPECT_FALSE(visible(*buttonOf(*store, kStargemPouch), StoreItemButton::kNewIndicator)) << "not on the next build";
}

TEST_F(StoreWindow, ALockedItemThatHidesWhileLockedAppearsWithItsConditions) {
    const auto item = StoreManager::getItemById(kGiftUpgrade);
    item->m_Conditions = {fromLevel(12)};
    item->m_ShowIfLocked = false;
    StoreManager::updateStoreItems(player());
    const auto store = open(HudCreationManager::storeDialog(StoreManager::getItemById(kStargemPouch)));
    EXPECT_TRUE(buttonOf(*store, kStargemPouch));
    EXPECT_FALSE(buttonOf(*store, kGiftUpgrade));
    item->m_Conditions = {fromLevel(1)};
    // The states are not updated by hand here, so the redraw itself has to notice that the
    // condition is now met. The earlier half of the test shows that the item was missing and not
    // merely grey.
    store->updateDisplay();
    frames();
    EXPECT_TRUE(buttonOf(*store, kGiftUpgrade));
}

TEST_F(StoreWindow, APriceChangeOfThePlatformStoreRedrawsTheOpenWindow) {
    const auto pouch = StoreManager::getItemById(kStargemPouch);
    const auto store = open(HudCreationManager::storeDialog(pouch));
    const std::string before = textOf(*buttonOf(*store, kStargemPouch), StoreItemButton::kCost);
    // Changes the price in the catalogue without telling anyone. The frames that follow show that
    // the window does not look for such changes by itself and depends on the event sent below.
    pouch->m_Costs.front()->value += 3;
    frames(3);
    ASSERT_EQ(textOf(*buttonOf(*store, kStargemPouch), StoreItemButton::kCost), before) << "nothing else redraws it";
    StoreManager::dispatchPricesChanged();
    frames();
    EXPECT_NE(textOf(*buttonOf(*store, kStargemPouch), StoreItemButton::kCost), before);
    EXPECT_EQ(textOf(*buttonOf(*store, kStargemPouch), StoreItemButton::kCost), pouch->getStoreItemCost());
}

// The tank refills by itself, a unit every 40 s, while the store stays open; the card of the full tank is priced by
// the room left, so it follows the tank and asks what the tap then takes.
TEST_F(StoreWindow, TheFullTanksCardFollowsTheTankAsItRefillsAndAsksWhatIsTaken) {
    // With this tuning each missing unit of fuel costs one stargem, so the price on the card can
    // be compared directly with the room left in the tank.
    test::setTuning(Macro::kFuelToStargemCost, {{1, 1}});
    player().setFuel(0);
    const auto store = open(HudCreationManager::storeDialog(StoreManager::getItemById(kFillFuel)));
    const int tank = player().getMaxFuel();
    ASSERT_EQ(textOf(*buttonOf(*store, kFillFuel), StoreItemButton::kCost), std::to_string(tank));

    wait(std::chrono::seconds(130));
    frames();
    // Taken from the tank as it stands and not worked out from the 130 seconds. The assertion
    // below makes sure that fuel has really come in, or an outdated price on the card would pass
    // as correct.
    const int missing = tank - player().getFuelInt();
    ASSERT_LT(missing, tank) << "the tank has refilled meanwhile";
    const auto card = buttonOf(*store, kFillFuel);
    EXPECT_EQ(textOf(*card, StoreItemButton::kCost), std::to_string(missing));

    const int gems = player().getCurrency2();
    tapButton(*card);
    frames();
    const auto question = refCast<ConfirmationDialogUseStarGems>(topDialog());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->starGemValue(), missing);
    tap(*question, "OkButtonMC");
    frames();
    // The card, the question and the payment must all name the same amount. Paying the price from
    // when the store was opened would take the cost of a whole empty tank.
    EXPECT_EQ(gems - player().getCurrency2(), missing);
    EXPECT_EQ(player().getFuelInt(), tank);
}

}  // namespace
}  // namespace driftkin
