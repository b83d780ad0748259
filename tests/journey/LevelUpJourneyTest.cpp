// What each new level of the player shows and pays, and that a restart neither pays it again nor loses it.

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/PetCardRules.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/hud/dialog/missions/CompleteMissionDialog.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreWidgets.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "support/game/FirstTutorial.h"
#include "support/game/Journey.h"
#include "support/game/TextChecks.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

constexpr int kFirstLevel = 8;
constexpr int kLastLevel = 12;

/// The level-up splash, while it is on screen; null otherwise.
Ref<display::MovieClip> shownSplash() {
    const auto& overlay = *Globals::nativeOverlay;
    for (int child = 0; child < overlay.numChildren(); ++child) {
        const auto splash = refCast<display::MovieClip>(overlay.getChildAt(child));
        if (splash && splash->getChildByName<display::TextField>("lunarGain")) return splash;
    }
    return nullptr;
}

/// A text of the level-up splash, while it is on screen; empty otherwise.
std::string splashText(const std::string& field) {
    const auto splash = shownSplash();
    const auto text = splash ? splash->getChildByName<display::TextField>(field) : nullptr;
    return text ? text->text() : "";
}

/// The lunar that the level-up splash shows, while it is on screen; empty otherwise.
std::string splashPayout() {
    return splashText("lunarGain");
}

/// The display object of that instance name at any depth below `root`, or null.
Ref<display::DisplayObject> findDisplay(const display::DisplayObjectContainer& root, const std::string& name) {
    for (int child = 0; child < root.numChildren(); ++child) {
        const Ref<display::DisplayObject> part = root.getChildAt(child);
        if (part->name() == name) return part;
        if (const auto container = refCast<display::DisplayObjectContainer>(part)) {
            if (const auto found = findDisplay(*container, name)) return found;
        }
    }
    return nullptr;
}

/// Whether the dialog's Done button is drawn over its list of what is new, where it hides the list's last line.
bool doneCoversTheUnlocks(const LevelUpDialog& dialog) {
    const auto done = dialog.child<ButtonElement>("DoneButtonMC").getDisplay();
    const auto unlocks = findDisplay(*dialog.getDisplayAsContainer(), "unlocks");
    if (!unlocks) throw std::runtime_error("the level-up dialog has no list of unlocks");
    return done->getBounds(nullptr).intersects(unlocks->getBounds(nullptr));
}

/// Brings the player to the next level with experience, as the end of a won battle does.
void gainALevel() {
    Player& player = *Player::player;
    player.incXP(player.getXPToGoBeforeLevelingUp(), "pve battle victory");
}

class LevelUpJourney : public Journey {
protected:
    /// A player just below `level`, with room for the lunar that the levels pay and no dialog in the way.
    void startBelow(int level, int stargems = 0) {
        start(Save::afterTutorial().withLunar(1000).withStargems(stargems));
        while (Player::player->level() < level - 1) gainALevel();
        runFor(4000);  // the last splash goes
        dismissDialogs();
        runFor(1000);  // a level's offer can come a moment after its notices
        dismissDialogs();
        ASSERT_EQ(Player::player->level(), level - 1);
        ASSERT_FALSE(DialogManager::hasDialog());
    }

    /// The store's card of the lunar fill, on the currency tab of a store opened from the HUD.
    Ref<StoreItemButton> openTheLunarFill();

    /// A player just below a level that adds nothing to the store, so that no level-up dialog takes the splash's
    /// place.
    void startBelowALevelWithoutOffers() {
        startBelow(kFirstLevel);
        while (!Player::player->getStoreItemsByLevel(Player::player->level() + 1).empty()) {
            gainALevel();
            runFor(4000);
            dismissDialogs();
            runFor(1000);
            dismissDialogs();
        }
    }
};

TEST_F(LevelUpJourney, EachLevelShowsItsPayoutPaysItOnceAndTellsWhatItUnlocks) {
    startBelow(kFirstLevel);
    const std::string payout = "+" + std::to_string(Macro::currencyPayoutPerLevelUp());
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        SCOPED_TRACE(level);
        const int lunar = Player::player->currency();
        gainALevel();
        runFor(500);
        EXPECT_EQ(Player::player->level(), level);
        EXPECT_EQ(Player::player->currency(), lunar + Macro::currencyPayoutPerLevelUp());
        // The level-up dialog lists what the level adds to the store, and comes only when there is something; in
        // front, it takes the splash's place, and its figure with it.
        const bool unlocks = !Player::player->getStoreItemsByLevel(level).empty();
        const auto dialog = DialogManager::getDialogByType<LevelUpDialog>();
        EXPECT_EQ(dialog != nullptr, unlocks);
        const bool inFront = dialog && DialogManager::isActive(*dialog);
        if (inFront) {
            HudManager::update();
            EXPECT_FALSE(doneCoversTheUnlocks(*dialog));
        }
        EXPECT_EQ(inFront ? dialog->child<HudText>("info$lunarGain").textField().text() : splashPayout(), payout)
            << "the level's lunar is not shown";
        savePicture("level-up-" + std::to_string(level));
        runFor(4000);
        EXPECT_EQ(splashPayout(), "") << "the splash stays";
        dismissDialogs();
        ASSERT_FALSE(DialogManager::hasDialog());
        EXPECT_EQ(Player::player->currency(), lunar + Macro::currencyPayoutPerLevelUp()) << "paid again";
    }
}

TEST_F(LevelUpJourney, ALevelGainedInTheTutorialShowsItsSplashWithItsPayout) {
    // The tutorial's own steps bring the first levels; nothing in it holds a level back, so each shows as it comes.
    int lastLevel = 0;
    std::vector<int> levelsUnseen;
    int levelsGained = 0;
    playTheFirstTutorial(MonsterTag::STARTER_PET_IDS.front(), false, [&] {
        const int level = Player::player->level();
        if (lastLevel != 0 && level > lastLevel) {
            ++levelsGained;
            const bool shown = splashPayout() != "" || DialogManager::getDialogByType<LevelUpDialog>();
            if (!shown) levelsUnseen.push_back(level);
            if (levelsGained == 1) savePicture("level-up-in-the-tutorial");
        }
        lastLevel = level;
    });
    EXPECT_GE(levelsGained, 1) << "the tutorial brings a level";
    EXPECT_THAT(levelsUnseen, testing::IsEmpty()) << "levels that came with nothing on screen";
}

TEST_F(LevelUpJourney, TheSplashStandsItsTimeWhenAReplySetsTheServersClockForward) {
    // After a slow start the game's reckoning of the server's clock can lag by seconds until a reply sets it right, as
    // the tutorial's first finishes do at its first level; the splash still stands its one to three seconds.
    startBelowALevelWithoutOffers();
    const std::string payout = "+" + std::to_string(Macro::currencyPayoutPerLevelUp());
    gainALevel();
    frame();
    ASSERT_FALSE(DialogManager::getDialogByType<LevelUpDialog>());
    ASSERT_EQ(splashPayout(), payout);
    TimeManager::setServerTime(TimeManager::getServerTime() + 2.5);
    runFor(1200);
    EXPECT_EQ(splashPayout(), payout) << "the splash went as the clock was set forward";
    runFor(2500);
    EXPECT_EQ(splashPayout(), "") << "the splash stays";
}

TEST_F(LevelUpJourney, ATapEndsTheSplashOnlyOnceItHasStoodASecond) {
    // The splash comes as a player taps along, in the tutorial above all; a tap a moment later, even one that falls
    // on the next half second, leaves it standing, and a tap after a full second ends it.
    startBelowALevelWithoutOffers();
    while (TimeManager::getTime() % 1000 < 400 || TimeManager::getTime() % 1000 >= 450) frame();
    gainALevel();
    ASSERT_NE(splashPayout(), "");
    const Point middle{Globals::nativeStage->stageWidth() / 2.0, Globals::nativeStage->stageHeight() / 2.0};
    runFor(150);
    tap(middle);
    EXPECT_NE(splashPayout(), "") << "a tap a moment after the splash came ended it";
    runFor(1000);
    tap(middle);
    EXPECT_EQ(splashPayout(), "") << "a tap after a second left the splash";
}

TEST_F(LevelUpJourney, ARestartBeforeTheLevelUpDialogIsReadKeepsTheLevelAndItsLunarOnce) {
    startBelow(kFirstLevel);
    ASSERT_FALSE(Player::player->getStoreItemsByLevel(kFirstLevel).empty()) << "the level has a dialog to wait for";
    const int lunar = Player::player->currency();
    gainALevel();
    runFor(500);
    ASSERT_TRUE(DialogManager::getDialogByType<LevelUpDialog>());
    reloadFromTheServer();
    EXPECT_EQ(Player::player->level(), kFirstLevel);
    EXPECT_EQ(Player::player->currency(), lunar + Macro::currencyPayoutPerLevelUp());
    EXPECT_FALSE(DialogManager::getDialogByType<LevelUpDialog>()) << "the level was gained again";
    EXPECT_EQ(splashPayout(), "");
}

Ref<StoreItemButton> LevelUpJourney::openTheLunarFill() {
    constexpr int kFillLunar = 110;
    const auto shop = Game::getInstance()->m_MainHud->findChild("ShopButtonMC");
    if (!shop) throw std::runtime_error("the HUD has no store button");
    tap(*shop);
    runFor(500);
    const auto store = DialogManager::getDialogByType<StoreDialog>();
    if (!store) throw std::runtime_error("the store did not open");
    tap(store->child("currency"));
    runFor(1500);
    Ref<StoreItemButton> fill;
    store->storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& button) {
        if (button.selectedItem() && button.selectedItem()->id == kFillLunar) fill = Ref<StoreItemButton>(&button);
    });
    if (!fill) throw std::runtime_error("the currency tab has no lunar fill");
    return fill;
}

TEST_F(LevelUpJourney, ALevelGainedByAStorePurchaseShowsItsPayoutOverTheStore) {
    // Lunar filled up with stargems brings experience; one point short of the level, the purchase brings the level.
    startBelow(kLastLevel, 500);
    Player& player = *Player::player;
    player.setCurrency(0);
    player.setXpTowardNextLevel(player.getXpTowardNextLevel() + player.getXPToGoBeforeLevelingUp() - 1);
    ASSERT_EQ(player.level(), kLastLevel - 1);
    const Ref<StoreItemButton> fill = openTheLunarFill();
    tap(*fill);
    const auto question = DialogManager::getDialogByType<ConfirmationDialogUseStarGems>();
    ASSERT_TRUE(question && DialogManager::isActive(*question));
    tap(*question, "OkButtonMC");
    runFor(500);
    ASSERT_EQ(player.level(), kLastLevel);
    savePicture("level-up-by-purchase");
    EXPECT_EQ(splashPayout(), "+" + std::to_string(Macro::currencyPayoutPerLevelUp()))
        << "the level's lunar is not shown";
}

TEST_F(LevelUpJourney, AFillWhosePriceBringsALevelLeavesRoomForTheLevelsLunarAndChargesOnlyForWhatItBrings) {
    // The storage is half full, so the fill's share is exactly the room left; the stargems paid make the level,
    // whose lunar comes first. The card, the price and the splash must all agree with what arrives.
    startBelow(kLastLevel, 500);
    Player& player = *Player::player;
    const int cap = player.getMaxCurrency();
    player.setCurrency(cap - cap / 2);
    player.setXpTowardNextLevel(player.getXpTowardNextLevel() + player.getXPToGoBeforeLevelingUp() - 1);
    const int before = player.currency();
    const int stargems = player.getCurrency2();
    const int payout = Macro::currencyPayoutPerLevelUp();
    const Ref<StoreItemButton> fill = openTheLunarFill();
    const int shown = StoreManager::getFillItemAmount(*fill->selectedItem());
    EXPECT_EQ(shown, cap - before - payout) << "the fill offers the room that the level's lunar will take";
    savePicture("lunar-fill-before-a-level");
    EXPECT_THAT(fill->child<HudText>(StoreItemButton::kFill).getText(),
                testing::HasSubstr(Utils::numberWithCommas(shown)));

    tap(*fill);
    EXPECT_FALSE(DialogManager::getDialogByType<ConfirmationDialogSimple>()) << "a loss is foretold where none comes";
    const auto question = DialogManager::getDialogByType<ConfirmationDialogUseStarGems>();
    ASSERT_TRUE(question && DialogManager::isActive(*question));
    tap(*question, "OkButtonMC");
    runFor(500);
    ASSERT_EQ(player.level(), kLastLevel);
    EXPECT_EQ(splashPayout(), "+" + std::to_string(payout));
    EXPECT_EQ(player.currency(), cap);
    EXPECT_EQ(player.currency() - before - payout, shown) << "the fill brought other than its card said";
    EXPECT_EQ(stargems - player.getCurrency2(), LootManager::gameVarToStarGems("currency", shown))
        << "the price is not that of what the fill brought";
}

TEST_F(LevelUpJourney, ABuildingBoughtWithLunarAtAFullStorageAsksNothingSinceItsPriceMakesRoomForTheLevelsLunar) {
    // The lunar spent brings the experience that makes the level; the price leaves the storage before the level's
    // lunar comes, so nothing is lost and the store must not say that something would be.
    constexpr int kCryoVaultStoreItem = 41;
    start(Save::afterTutorial().withLunar(1000));
    dismissDialogs();
    Player& player = *Player::player;
    const Ref<StoreItemVO> vault = StoreManager::getItemById(kCryoVaultStoreItem);
    ASSERT_TRUE(vault);
    const int price = StoreManager::getCostByType(vault->getCosts(), CostVO::kCostTypeCurrency);
    ASSERT_GE(price, Macro::currencyPayoutPerLevelUp()) << "the price makes room for a level's lunar";
    ASSERT_GE(StoreManager::experienceForBuying(*vault), 1);
    player.setXpTowardNextLevel(player.getXpTowardNextLevel() + player.getXPToGoBeforeLevelingUp() - 1);
    player.setCurrency(player.getMaxCurrency());
    const int cap = player.currency();
    const int level = player.level();

    tapStoreItem(kCryoVaultStoreItem);
    EXPECT_FALSE(DialogManager::getDialogByType<ConfirmationDialogSimple>()) << "a loss is foretold where none comes";
    agreeToACrowdedSpot();
    confirmPlacement();
    ASSERT_EQ(player.level(), level + 1);
    EXPECT_TRUE(lunarLostNotices().empty()) << "lunar was lost beyond the cap";
    EXPECT_EQ(player.currency(), cap - price + Macro::currencyPayoutPerLevelUp());
}

TEST_F(LevelUpJourney, TheSplashStandsOverAMissionThatTheLevelCompletesAndTheLevelUpDialogWaitsForTheMission) {
    // Levels 5 and 10 each complete a mission, whose dialog shows alone; 5 also adds to the store. The splash comes
    // at once, over the mission, for its one to three seconds; the level-up dialog waits behind the mission.
    constexpr std::array kMissionLevels = {5, 10};
    const std::string payout = "+" + std::to_string(Macro::currencyPayoutPerLevelUp());
    startBelow(kMissionLevels.front());
    for (const int level : kMissionLevels) {
        SCOPED_TRACE(level);
        while (Player::player->level() < level - 1) gainALevel();
        runFor(4000);
        dismissDialogs();
        gainALevel();
        runFor(500);
        const auto mission = refCast<CompleteMissionDialog>(DialogManager::getActive());
        ASSERT_TRUE(mission) << "the level completes a mission";
        EXPECT_EQ(splashPayout(), payout) << "the level's lunar is not shown";
        const bool unlocks = !Player::player->getStoreItemsByLevel(level).empty();
        const auto waiting = DialogManager::getDialogByType<LevelUpDialog>();
        EXPECT_EQ(waiting != nullptr, unlocks);
        EXPECT_FALSE(waiting && DialogManager::isActive(*waiting)) << "the level-up dialog covers the mission";
        savePicture("level-up-mission-" + std::to_string(level));
        runFor(3000);
        EXPECT_EQ(splashPayout(), "") << "the splash outstays its time over the mission";
        ASSERT_TRUE(DialogManager::isActive(*mission)) << "the mission went with the splash";
        tap(*mission, CompleteMissionDialog::kDoneButton);
        runFor(500);
        const auto dialog = refCast<LevelUpDialog>(DialogManager::getActive());
        EXPECT_EQ(dialog != nullptr, unlocks) << "the level-up dialog does not follow the mission";
        if (dialog) EXPECT_EQ(dialog->child<HudText>("info$lunarGain").textField().text(), payout);
        dismissDialogs();
    }
}

TEST_F(LevelUpJourney, ALevelReachedByLevellingABeastToTheTopShowsItsDialogOnceInFrontOfTheSkillChoice) {
    // The price of levelling a beast to the top brings the level, and the last stage's skill choice follows; the beast
    // has the runes, so the price is the one question. Levelling to the top costs more lunar than a new ship holds.
    constexpr int kLunar = 25'000;
    constexpr int kMostSteps = 16;
    start(Save::afterTutorial().withLunar(kLunar));
    upgradeBuilding(*newestBuilding(BuildingManager::kBuildingTypeSpaceShip));
    Player& player = *Player::player;
    while (player.level() < kFirstLevel - 1) gainALevel();
    runFor(4000);
    dismissDialogs();
    ASSERT_EQ(player.level(), kFirstLevel - 1);
    tapBuilding(BuildingManager::kBuildingTypeHabitat).readNotices().tap("PetButtonMC");
    const auto card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card && card->shownPet());
    for (const auto& [rune, count] : PetCardRules::levelToMaxPurchase(*card->shownPet()).runes) {
        LootManager::giveLoot(*LootManager::getTagById(rune), count, "pve battle victory");
    }
    // A few points short of the level, whatever the experience multiplier makes of each point.
    while (player.getXPToGoBeforeLevelingUp() > 3) player.setXpTowardNextLevel(player.getXpTowardNextLevel() + 1);

    tap(PetInfoDialog::kLevelToMaxButton);
    int levelUpDialogs = 0;
    for (int step = 0; step < kMostSteps && !DialogManager::isActive(*card); ++step) {
        const Ref<Dialog> front = DialogManager::getActive();
        if (!front) break;
        if (const auto levelUp = refCast<LevelUpDialog>(front)) {
            ++levelUpDialogs;
            EXPECT_EQ(levelUp->child<HudText>("info$lunarGain").textField().text(), LevelUpDialog::payoutText());
            savePicture("level-up-while-levelling-a-beast");
            tap(*levelUp, LevelUpDialog::kDoneButton);
        } else if (refCast<CompleteMissionDialog>(front)) {
            tap(*front, CompleteMissionDialog::kDoneButton);
        } else if (front->findChild<HudElement>(PetSkillsDialog::kConfirmButton)) {
            tap(PetSkillsDialog::kConfirmButton);  // the skill choice keeps its first options
        } else if (front->findChild<HudElement>("OkButtonMC")) {
            tap("OkButtonMC");  // the price
        } else {
            readNotices();
        }
        wait(std::chrono::seconds(2));
    }
    EXPECT_EQ(player.level(), kFirstLevel);
    EXPECT_EQ(levelUpDialogs, 1) << "the level-up dialog shows once, in front";
    EXPECT_FALSE(DialogManager::getDialogByType<LevelUpDialog>()) << "a level-up dialog waits unseen";
}

TEST_F(LevelUpJourney, LevellingABeastToTheTopWithAFullStorageTakesThePriceBeforeTheLevelPaysAndLosesNothing) {
    // The storage is full, the runes are bought with stargems, and paying stargems brings the experience that makes
    // the level: its lunar comes after the price has made room for it.
    constexpr int kMostSteps = 16;
    start(Save::afterTutorial().withLunar(1000).withStargems(5000));
    upgradeBuilding(*newestBuilding(BuildingManager::kBuildingTypeSpaceShip));
    Player& player = *Player::player;
    while (player.level() < kFirstLevel - 1) gainALevel();
    runFor(4000);
    dismissDialogs();
    tapBuilding(BuildingManager::kBuildingTypeHabitat).readNotices().tap("PetButtonMC");
    const auto card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card && card->shownPet());
    const Ref<Pet> pet = card->shownPet();
    ASSERT_FALSE(PetCardRules::levelToMaxPurchase(*pet).runes.empty()) << "runes are bought with stargems";
    const PetCardRules::LevelToMaxPrice price = PetCardRules::levelToMaxPrice(*pet);
    ASSERT_LE(price.total, player.getMaxCurrency());
    while (player.getXPToGoBeforeLevelingUp() > 3) player.setXpTowardNextLevel(player.getXpTowardNextLevel() + 1);
    player.setCurrency(player.getMaxCurrency());
    const int cap = player.currency();
    const int level = player.level();

    tap(PetInfoDialog::kLevelToMaxButton);
    bool told = false;
    for (int step = 0; step < kMostSteps && !DialogManager::isActive(*card); ++step) {
        told = told || !lunarLostNotices().empty();
        const Ref<Dialog> front = DialogManager::getActive();
        if (!front) break;
        if (refCast<LevelUpDialog>(front)) {
            tap(*front, LevelUpDialog::kDoneButton);
        } else if (refCast<CompleteMissionDialog>(front)) {
            tap(*front, CompleteMissionDialog::kDoneButton);
        } else if (front->findChild<HudElement>(PetSkillsDialog::kConfirmButton)) {
            tap(PetSkillsDialog::kConfirmButton);
        } else if (front->findChild<HudElement>("PurchaseRemainingRunesButtonMC")) {
            tap("PurchaseRemainingRunesButtonMC");
        } else if (front->findChild<HudElement>("OkButtonMC")) {
            tap("OkButtonMC");  // the price
        } else {
            readNotices();
        }
        wait(std::chrono::seconds(2));
    }
    ASSERT_EQ(pet->level(), Monster::MAX_LEVEL);
    const int levels = player.level() - level;
    ASSERT_GE(levels, 1) << "the purchase brought a level";
    EXPECT_FALSE(told) << "lunar was lost beyond the cap";
    EXPECT_EQ(player.currency(), cap - price.total + levels * Macro::currencyPayoutPerLevelUp())
        << "each level paid its lunar once, after the price";
}

/// The words of the notices that lunar went beyond the storage's cap, in front or waiting.
std::vector<std::string> storageNotices() {
    std::vector<std::string> told;
    for (const auto& notice : Journey::lunarLostNotices()) told.push_back(notice->infoText());
    return told;
}

TEST_F(LevelUpJourney, ALevelReachedWithAFullStorageSaysItsLunarWasLostWhereThePlayerCanReadIt) {
    // Nobody can refuse a level: its lunar goes where it fits. What the full storage cannot take is told where it
    // stays until read: by the level-up dialog, or, for a level without one, by the notice of lost lunar that follows
    // the splash, whose seconds are too few to read a loss by.
    startBelow(kFirstLevel);
    Player& player = *Player::player;
    const int cap = player.getMaxCurrency();
    const int payout = Macro::currencyPayoutPerLevelUp();
    // Level 8 adds to the store and has its dialog; level 9 has only the splash.
    for (const int room : {0, 40}) {
        SCOPED_TRACE(room);
        player.setCurrency(cap - room);
        gainALevel();
        runFor(500);
        EXPECT_EQ(player.currency(), cap);
        const auto dialog = DialogManager::getDialogByType<LevelUpDialog>();
        if (dialog) {
            ASSERT_TRUE(DialogManager::isActive(*dialog));
            HudManager::update();
            EXPECT_EQ(dialog->child<HudText>("info$lunarGain").textField().text(), "+" + std::to_string(room));
            EXPECT_EQ(dialog->child<HudText>("info$lunarLost").textField().text(),
                      LocalizationManager::msgForCount("reward_lunar_over_cap_info", payout - room,
                                                       {std::to_string(payout - room)}));
        } else {
            EXPECT_EQ(splashPayout(), "+" + std::to_string(room));
        }
        savePicture("level-up-storage-full-" + std::to_string(room));
        runFor(4000);  // past the splash's seconds
        const std::vector<std::string> notices = storageNotices();
        if (dialog) {
            EXPECT_TRUE(notices.empty()) << "the dialog tells the loss; a notice would tell it twice";
        } else {
            EXPECT_EQ(splashPayout(), "") << "the splash has gone";
            const std::vector<std::string> expected = {LocalizationManager::msgForCount(
                "reward_lunar_over_cap_part_info", payout - room,
                {std::to_string(payout - room), std::to_string(payout), std::to_string(room)})};
            EXPECT_EQ(notices, expected) << "the level's loss alone, still there to be read";
            savePicture("level-up-storage-full-notice");
        }
        dismissDialogs();
    }
    // A level with room for its lunar says nothing of a loss.
    player.setCurrency(0);
    gainALevel();
    runFor(4500);
    EXPECT_TRUE(storageNotices().empty());
    EXPECT_EQ(player.currency(), payout);
}

using Param = std::tuple<WindowSize, std::string>;

/// A level without a dialog reached with a nearly full storage, in each window size and language.
class LevelUpAtTheCap : public LevelUpJourney, public testing::WithParamInterface<Param> {
public:
    LevelUpAtTheCap() {
        m_StageWidth = std::get<0>(GetParam()).width;
        m_StageHeight = std::get<0>(GetParam()).height;
        m_Language = std::get<1>(GetParam());
    }

protected:
    /// Its texts whole and unclipped, with a picture of the screen.
    void expectReadable(const display::DisplayObject& shown, const std::string& screen) {
        EXPECT_THAT(textFaults(shown), testing::IsEmpty()) << screen;
        savePicture(fmt::format("journey-{}-{}x{}-{}", screen, m_StageWidth, m_StageHeight, m_Language));
    }
};

TEST_P(LevelUpAtTheCap, TheSplashAndTheNoticeOfItsLossReadInFull) {
    startBelow(kFirstLevel + 1);
    ASSERT_TRUE(Player::player->getStoreItemsByLevel(kFirstLevel + 1).empty()) << "the level has no dialog";
    Player::player->setCurrency(Player::player->getMaxCurrency() - 40);
    gainALevel();
    runFor(500);
    const auto splash = shownSplash();
    ASSERT_TRUE(splash);
    expectReadable(*splash, "level-up-splash-at-cap");
    const Rect bounds = splash->getBounds(nullptr);
    EXPECT_TRUE(bounds.x >= 0 && bounds.y >= 0 && bounds.x + bounds.width <= m_StageWidth &&
                bounds.y + bounds.height <= m_StageHeight)
        << "the splash stands out of the window";
    runFor(4000);
    const auto notices = lunarLostNotices();
    ASSERT_EQ(notices.size(), 1U);
    const Ref<InfoDialog> notice = notices.front();
    // A notice that a level opens, such as the invitation, may stand in front of it.
    for (int before = 0; before < 3 && !DialogManager::isActive(*notice); ++before) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    ASSERT_TRUE(DialogManager::isActive(*notice));
    HudManager::update();
    expectReadable(*notice->getDisplay(), "level-up-loss-notice");
}

/// The language first: the test run leaves out the journeys whose names end in a language, which it runs in groups
/// of their own, and each of these cases starts the game by itself.
std::string caseName(const testing::TestParamInfo<Param>& info) {
    const WindowSize size = std::get<0>(info.param);
    return fmt::format("{}_{}x{}", std::get<1>(info.param), size.width, size.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelUpAtTheCap,
                         testing::Combine(testing::Values(WindowSize{1024, 768}, WindowSize{1280, 720}),
                                          testing::ValuesIn(std::vector<std::string>{"en", "fr", "it", "de", "es", "ru",
                                                                                     "pt"})),
                         caseName);

}  // namespace
}  // namespace driftkin::test
