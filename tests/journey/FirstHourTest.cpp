// A new player who only ever taps where the game points must reach the end of the tutorial, the first planet won,
// without a dead end.

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/battle/tutorial/BattleTutorial.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/bestiary/BeastInfoDialog.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Numbers.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/scene/Container.h"
#include "platform/scene/Stage.h"
#include "support/game/FirstTutorial.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/TextChecks.h"
#include "support/game/WindowSizes.h"
#include "utils/RollTable.h"

namespace driftkin::test {
namespace {

void expectTheTutorialDone(int starter) {
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    EXPECT_TRUE(TutorialManager::canSeeAttackButton());
    EXPECT_GE(Player::player->pets.size(), 2U) << "the starter and the beast from the won egg";
    ASSERT_FALSE(Player::player->pets.empty());
    EXPECT_EQ(Player::player->pets.front()->tag->id, starter);
}

class FirstHour : public Journey, public testing::WithParamInterface<int> {};

TEST_P(FirstHour, ANewPlayerTappingOnlyWhereTheGamePointsFinishesTheTutorial) {
    // The tank has room for the stars' fuel of the tutorial's battles, so no victory adds a notice of fuel lost.
    std::set<const Dialog*> fuelLost;
    playTheFirstTutorial(GetParam(), false, [&fuelLost] {
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            const auto notice = refCast<InfoDialog>(dialog);
            if (notice && notice->infoTitle() == LocalizationManager::msg("reward_fuel_over_cap_title"))
                fuelLost.insert(notice.get());
        }
    });
    expectTheTutorialDone(GetParam());
    EXPECT_THAT(fuelLost, testing::IsEmpty());
}

TEST_F(Journey, TheTutorialGoesOnWhereItWasAfterARestartAtEachStep) {
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, true);
    expectTheTutorialDone(starter);
}

TEST_F(Journey, TheTutorialGoesOnWhereItWasAfterARestartOnTheFirstVictory) {
    // The game is closed while the victory is on the screen, with the won egg not yet dealt with.
    bool restarted = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&restarted] {
        if (restarted || Game::gameMode() != GAME_MODE_END_OF_BATTLE || !Player::player->hasBattleEgg()) return;
        Journey::reloadFromTheServer();
        restarted = true;
    });
    EXPECT_TRUE(restarted);
    expectTheTutorialDone(starter);
}

class TutorialVictories : public SizedJourney {};

TEST_P(TutorialVictories, EachShowsTheLunarAndTheExperienceThatThePlayerGains) {
    // For each battle: the lunar and experience held as it starts, and what its victory screen and the player's
    // figures say once it is over and the screen has counted up to its totals. The screen's lunar figure leaves out a
    // star's lunar, which stands beside it as a reward of its own.
    struct Seen {
        int before = 0;
        int xpBefore = 0;
        std::string name;
        std::string shown;
        std::string shownXp;
        std::vector<std::string> faults;
        int starLunar = 0;
        int after = 0;
        int xpAfter = 0;
        bool ended = false;
    };
    std::vector<Seen> victories;
    const Battle* current = nullptr;
    bool recorded = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&] {
        const auto game = Game::getInstance();
        const bool inBattle = game && game->m_Battle && !DialogManager::getDialogByType<EndBattleDialog>();
        // A battle may take the place of the one before it in memory.
        if (inBattle && (game->m_Battle.get() != current || recorded)) {
            current = game->m_Battle.get();
            recorded = false;
            const std::string name = game->m_CurrentBattleTag ? game->m_CurrentBattleTag->name : "";
            victories.push_back(
                {.before = Player::player->currency(), .xpBefore = Player::player->getXp(), .name = name});
        }
        // An automatic battle without a lesson ends while the player looks for something to tap, and Done is the
        // next tap: the player watches it to its end.
        if (inBattle && game->m_Battle->isStarted() && !refCast<BattleTutorial>(game->m_Battle) &&
            Player::player->getBattleStyle() == Player::kBattleStyleAuto)
            Journey::runUntil([] { return Game::gameMode() == GAME_MODE_END_OF_BATTLE; });
        const auto end = DialogManager::getDialogByType<EndBattleDialog>();
        if (recorded || !end || victories.empty()) return;
        recorded = true;
        Journey::runFor(4000);  // the stars light and the figures count up to their end
        Journey::savePicture(
            fmt::format("tutorial-victory-{}x{}-{}", GetParam().width, GetParam().height, victories.size()));
        const display::TextField& figure = end->child<HudText>("lunarThatGotJacked").textField();
        victories.back().shown = figure.text();
        // A figure cut at its field's edge reads as another number: "4" for 40.
        victories.back().faults = textFaults(figure);
        victories.back().shownXp = end->child<HudText>("xpGained").textField().text();
        victories.back().after = Player::player->currency();
        victories.back().xpAfter = Player::player->getXp();
        victories.back().ended = true;
        const std::uint32_t stars = game->m_Battle ? game->m_Battle->getStarRating() : 0;
        for (const auto& reward : end->gainedItems().m_Rewards) {
            const int star = reward ? reward->getStarReward() : -1;
            if (star >= 0 && (stars & (1U << star)) && reward->m_Type == RewardTag::kRewardTypeGameVar &&
                reward->m_GameVar == "currency")
                victories.back().starLunar += reward->getValue();
        }
    });
    // A battle left before its end (the tutorial's own lesson may stop one) has no screen to compare.
    std::erase_if(victories, [](const Seen& seen) { return !seen.ended; });
    std::vector<std::string> names;
    for (const Seen& seen : victories) names.push_back(seen.name);
    // The automatic one among them.
    EXPECT_THAT(names, testing::ElementsAre("flame_1", "flame_2", "flame_3", "flame_4", "flame_5"))
        << "the victories of the first planet's five battles were seen";
    for (std::size_t i = 0; i < victories.size(); ++i) {
        SCOPED_TRACE(fmt::format("victory {}, {}", i + 1, victories[i].name));
        const Seen& seen = victories[i];
        EXPECT_EQ(seen.shown, Utils::numberWithCommas(seen.after - seen.before - seen.starLunar))
            << "the victory's lunar and its star's lunar are what the balance gained";
        EXPECT_EQ(seen.shownXp, Utils::numberWithCommas(seen.xpAfter - seen.xpBefore))
            << "the victory's experience is what the player gained";
        EXPECT_THAT(seen.faults, testing::IsEmpty()) << "the figure is drawn whole";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialVictories, kWindowSizes, windowSizeName);

// The planet's markers show the stars that its battles' victory screens lit, no more: each battle keeps the stars of
// all its victories together.
TEST_F(Journey, ThePlanetKeepsTheStarsThatTheTutorialsVictoriesLit) {
    std::map<int, std::uint32_t> lit;
    std::map<int, Ref<CampaignPlanetTag>> planets;
    std::map<int, Ref<CampaignBattleTag>> battles;
    const Battle* seen = nullptr;
    playTheFirstTutorial(MonsterTag::STARTER_PET_IDS.front(), false, [&] {
        const auto game = Game::getInstance();
        const auto end = DialogManager::getDialogByType<EndBattleDialog>();
        if (!game || !end || !game->m_Battle || game->m_Battle.get() == seen || !game->m_CurrentBattleTag) return;
        seen = game->m_Battle.get();
        const int id = game->m_CurrentBattleTag->id;
        lit[id] |= game->m_Battle->getStarRating();
        planets[id] = game->m_CurrentCampaignTag;
        battles[id] = game->m_CurrentBattleTag;
    });
    ASSERT_GE(lit.size(), 3U) << "the tutorial's battles were seen to end";
    for (const auto& [id, stars] : lit) {
        SCOPED_TRACE(battles[id]->getLocName());
        ASSERT_TRUE(planets[id]);
        EXPECT_EQ(Player::player->getCampaignProgressStarRating(*planets[id], *battles[id]), static_cast<int>(stars));
    }
}

TEST_F(Journey, TheBeastBredInTheTutorialHatchesIntoAHomeOfItsOwn) {
    // The starter and the won egg's beast fill the first habitat; the tutorial's breeding makes a third beast, which
    // must find room somewhere once it hatches, with no upgrade (the tutorial keeps upgrades locked).
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter);
    expectTheTutorialDone(starter);
    Journey& game = current();
    game.readNotices();
    game.waitUntilDone(BuildingManager::kBuildingTypeIncubation);
    game.hatchAndPlace();
    ASSERT_EQ(Player::player->pets.size(), 3U) << "the starter, the won egg's beast and the bred beast";
    for (const auto& pet : Player::player->pets)
        EXPECT_TRUE(BuildingManager::getPetHome(*pet)) << pet->tag->name << " lives nowhere";
}

TEST_F(Journey, WhateverTheTutorialsBreedingDrawsTheFirstHabitatCanHouseIt) {
    // One seed draws one child; the odds of the pair as the tutorial breeds them name every child that could come,
    // and each must be one the first habitat houses as it stands, since upgrades wait for the end of the tutorial.
    int asked = 0;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&asked] {
        if (TutorialManager::currentTutorialId() != TutorialManager::kTutorialFinishBreeding) return;
        const auto& pets = Player::player->pets;
        const auto habitats = Player::player->getBuildingTiles(BuildingManager::kBuildingTypeHabitat);
        if (pets.size() != 2 || habitats.empty()) return;
        ++asked;
        const auto quality = BuildingManager::getCurrentQuality(habitats.front());
        ASSERT_TRUE(quality);
        RollTable odds = BreedingManager::getChildRarityRollTableByTag(*pets[0]->tag, *pets[1]->tag, pets[0]->level(),
                                                                       pets[1]->level(), Player::player->getLevel());
        odds.buildTable();
        for (const RollElemVO& child : odds.getTable()) {
            if (child.chance <= 0) continue;
            EXPECT_LE(MonsterRarityManager::rarityCompare(child.index, quality->m_Id), 0)
                << MonsterRarityManager::idToName(child.index) << " comes with " << child.chance
                << " % at player level " << Player::player->getLevel() << ", and the habitat houses up to "
                << quality->m_Name;
        }
    });
    EXPECT_GT(asked, 0) << "the tutorial never came to its breeding";
}

/// The texts that the tutorial's arrows show now.
std::string tutorialArrowTexts() {
    std::string texts;
    std::function<void(const display::DisplayObject&)> walk = [&](const display::DisplayObject& object) {
        if (const auto* field = dynamic_cast<const display::TextField*>(&object); field && !field->text().empty())
            texts += field->text() + "\n";
        if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
            for (int index = 0; index < container->numChildren(); ++index) walk(*container->getChildAt(index));
        }
    };
    for (const Ref<display::DisplayObject>& arrow : tutorialArrowsShown()) walk(*arrow);
    return texts;
}

TEST_F(Journey, WithAnEggInTheCargoTheTutorialsWayToThePlanetGoesThroughCargo) {
    // An egg bought in the store while the incubator is busy waits in the cargo, and the Attack button shows Cargo.
    // The step that sends the player to the first planet points at that button, and says what a tap on it does. The
    // game starts again at each step, so that the step begins on the homeworld, where the store is.
    static constexpr int kFinishFirstPlanetStep = 64;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    std::optional<std::string> said;
    playTheFirstTutorial(starter, true, [&] {
        if (said || TutorialManager::currentTutorialId() != kFinishFirstPlanetStep ||
            Game::gameMode() != GAME_MODE_PLAY || DialogManager::hasDialog())
            return;
        // The egg comes while the store is open, as a purchase brings it.
        Journey::current().tap("ShopButtonMC").tap(StoreManager::kTabBuildings);
        Player::player->addEggToBattleEggQueue(starter);
        Game::getInstance()->m_MainHud->checkCargo();
        Journey::current().tap("CancelButtonMC");
        Journey::runFor(1000);
        Journey::savePicture("tutorial-to-the-planet-through-cargo");
        said = tutorialArrowTexts();
    });
    expectTheTutorialDone(starter);
    ASSERT_TRUE(said) << "the step that sends the player to the first planet was seen on the homeworld";
    EXPECT_THAT(*said, testing::HasSubstr(LocalizationManager::msg("tutorial_to_campaign_through_cargo")));
}

TEST_F(Journey, TheFirstVictoryPointsOnToItsEggWithDone) {
    // Every screen of the tutorial shows where to go on; the first victory, whose Done leads to the won egg, too.
    static constexpr int kFirstBattleStep = 11;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    const std::vector<std::string> moves = playTheFirstTutorial(starter);
    const auto atTheVictory = [](const std::string& move) {
        return move.starts_with(fmt::format("tutorial {},", kFirstBattleStep)) &&
               move.find("GAME_MODE_END_OF_BATTLE, dialogs: EndBattleDialog:") != std::string::npos;
    };
    const auto tap = std::ranges::find_if(moves, atTheVictory);
    ASSERT_NE(tap, moves.end()) << "the first victory was not seen in front";
    EXPECT_THAT(*tap, testing::HasSubstr("the arrow's target"));
    expectTheTutorialDone(starter);
}

TEST_F(Journey, TheTutorialsFirstFinishQuestionLeftStandingUntilTheEggHatchesGoesAndTakesNothing) {
    // The first finish the tutorial points at is its egg's, which hatches a few seconds later by itself: a player who
    // reads the question that long is not asked for stargems that nothing is left to buy.
    Ref<ConfirmationDialogUseStarGems> question;
    int stargems = -1;
    bool closed = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&] {
        const auto asking = refCast<ConfirmationDialogUseStarGems>(DialogManager::getActive());
        if (question || !asking) return;
        question = asking;
        stargems = Player::player->getCurrency2();
        ASSERT_EQ(question->starGemValue(), 1);
        Journey::runFor(30'000);
        closed = question->isClosed();
        Journey::savePicture("tutorial-first-finish-after-the-hatch");
        EXPECT_EQ(Player::player->getCurrency2(), stargems) << "the hatched egg cost stargems";
    });
    ASSERT_TRUE(question) << "the tutorial asked for no stargems";
    EXPECT_TRUE(closed) << "the question still asks for " << question->starGemValue() << " once the egg has hatched";
    expectTheTutorialDone(starter);
}

TEST_F(Journey, APlayerOutOfFuelInTheTutorialIsShownTheWayOn) {
    // The tank runs dry as the last lesson begins, as after a few lost battles.
    constexpr int kFirstPlanet = 386;
    bool drained = false;
    bool offered = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&] {
        if (!drained && TutorialManager::currentTutorialId() == TutorialManager::kTutorialLAST) {
            Player::player->setFuel(0);
            drained = true;
        }
        const auto dialog = refCast<PurchaseFuelFromBattleDialog>(DialogManager::getActive());
        if (!dialog || offered) return;
        offered = true;
        // The arrow leads out of the purchase, once the player has had a look at it, and the player waits for the
        // fuel to come back.
        Journey::runFor(1000);
        const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
        Journey::savePicture("out-of-fuel");
        ASSERT_TRUE(target) << "the arrow shows the way out of the fuel purchase";
        EXPECT_TRUE(dialog->getDisplayAsContainer()->contains(*target));
        const int cost = CampaignManager::getCampaignPlanetTagById(kFirstPlanet)->getBattleFuelCost();
        Journey::runUntil([cost] { return Player::player->getFuelInt() >= cost; });
    });
    EXPECT_TRUE(offered) << "the fuel purchase was offered";
    expectTheTutorialDone(starter);
}

/// The words of the tutorial's text box, while it shows one.
std::string tutorialTextShown() {
    std::string words;
    for (const auto& arrow : tutorialArrowsShown())
        visitTexts(*arrow, [&words](const display::TextField& field) { words += field.text(); });
    return words;
}

/// Whether the arrow points at a button of the building's action bar, while the bar is up.
bool arrowPointsIntoTheBarOf(const Tile& building) {
    const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
    const Ref<TargetTileHud> bar = journey::mainHud()->targetTileHud();
    return target && bar && journey::isSelected(building) && bar->getDisplayAsContainer()->contains(*target);
}

/// A point of the stage where the tutorial's arrow is drawn over the world, with nothing of the interface beneath it;
/// none when the arrow stands over nothing but the interface.
std::optional<Point> pointWhereTheArrowStandsOverTheWorld() {
    const auto arrows = tutorialArrowsShown();
    constexpr double kStep = 4;
    for (const auto& arrow : arrows) {
        const Rect bounds = arrow->getBounds(nullptr);
        for (double y = bounds.y; y < bounds.bottom(); y += kStep) {
            for (double x = bounds.x; x < bounds.right(); x += kStep) {
                if (!arrow->hitTestPoint(x, y, true)) continue;
                for (const auto& shown : arrows) shown->setVisible(false);
                const bool world = Globals::nativeStage->targetAt({x, y}) == Globals::nativeStage;
                for (const auto& shown : arrows) shown->setVisible(true);
                if (world) return Point{x, y};
            }
        }
    }
    return std::nullopt;
}

TEST_F(Journey, ABuildingBoughtWhileTheTutorialAsksForTheDenLeavesItsPlacementFreeAndIsNotTakenForTheDen) {
    // As a player does who goes shopping once the den stands: the laboratory, with the lunar for it.
    constexpr int kLaboratory = 44;
    bool bought = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&] {
        if (bought || TutorialManager::currentTutorialId() != TutorialManager::kTutorialFinishBreeding ||
            DialogManager::hasDialog())
            return;
        const Ref<Tile> den = newestBuilding(BuildingManager::kBuildingTypeBreeding);
        if (BuildingManager::isAppointmentScheduled(*den, BuildingManager::kAppointmentTypeConstruction)) return;
        bought = true;
        Player::player->setCurrency(Player::player->currency() + 2500);
        Journey& game = current();
        game.tapStoreItem(kLaboratory);
        agreeToACrowdedSpot();
        const Ref<Playfield> field = journey::playfield();
        ASSERT_TRUE(field->isPlacementInProgress());
        runFor(1000);
        savePicture("tutorial-laboratory-placement");
        // A tap on the island is the placement's now; an arrow at another building there would point at nothing
        // that a tap reaches, and could stand on the placement's cross.
        EXPECT_FALSE(TutorialManager::arrowTargetBox()) << "the arrow points at a building while another is placed";

        game.confirmPlacement();
        const Ref<Tile> lab = newestBuilding(BuildingManager::kBuildingTypeLaboratory);
        ASSERT_TRUE(BuildingManager::isAppointmentScheduled(*lab, BuildingManager::kAppointmentTypeConstruction));
        if (!journey::isSelected(*lab)) game.tapTile(*lab);
        ASSERT_TRUE(journey::isSelected(*lab));
        runFor(1000);
        savePicture("tutorial-laboratory-being-built");
        EXPECT_FALSE(arrowPointsIntoTheBarOf(*lab)) << "the step that waits for the den points at the laboratory";
        EXPECT_NE(tutorialTextShown(), LocalizationManager::msg("tutorial_finish_construction"))
            << "the laboratory is called the den";

        // The arrow at the den takes no press: one on it goes on to the island beneath.
        const std::optional<Point> onTheArrow = pointWhereTheArrowStandsOverTheWorld();
        ASSERT_TRUE(onTheArrow) << "the arrow stands over the interface alone";
        EXPECT_EQ(Globals::nativeStage->targetAt(*onTheArrow), Globals::nativeStage)
            << "a press on the arrow stops at the interface";
    });
    EXPECT_TRUE(bought);
    expectTheTutorialDone(starter);
}

INSTANTIATE_TEST_SUITE_P(EveryStarter, FirstHour, testing::ValuesIn(MonsterTag::STARTER_PET_IDS));

/// The tutorial in each language, whose words differ in length, in the smallest window and a wide one.
class TutorialInLanguages : public Journey, public testing::WithParamInterface<std::tuple<WindowSize, std::string>> {
public:
    TutorialInLanguages() {
        m_StageWidth = std::get<0>(GetParam()).width;
        m_StageHeight = std::get<0>(GetParam()).height;
        m_Language = std::get<1>(GetParam());
    }
};

// The arrows and their texts leave the words that they point past readable (the tutorial's own checks).
TEST_P(TutorialInLanguages, APlayerTappingOnlyWhereTheGamePointsFinishesTheTutorial) {
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter);
    expectTheTutorialDone(starter);
}

// A player who opens the species page of a beast card that the tutorial shows, the trained starter's or the hatched
// beast's, is led back out by the page's close button, and the arrow there leaves the page's words and figures
// readable (the tutorial's own checks).
TEST_P(TutorialInLanguages, ASpeciesPageOpenedOnTheWayPointsAtItsCloseAndLeavesItsFiguresReadable) {
    std::vector<std::string> opened;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&opened] {
        const Ref<Dialog> card = DialogManager::getActive();
        if (!refCast<PetInfoDialog>(card) && !refCast<NewPetDialog>(card)) return;
        if (!TutorialManager::tutorialComplete(TutorialManager::kTutorialTrainBeastEnd)) return;
        if (std::ranges::find(opened, card->className()) != opened.end()) return;
        opened.push_back(card->className());
        current().tap(PetInfoDialog::kBeastInfoButton);
        const auto page = refCast<BeastInfoDialog>(DialogManager::getActive());
        ASSERT_TRUE(page) << "the species page opens in front of " << card->className();
        runFor(500);
        savePicture(fmt::format("tutorial-species-page-over-{}", card->className()));
        const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
        const auto close = page->findChild<ButtonElement>("CancelButtonMC");
        ASSERT_TRUE(close);
        EXPECT_EQ(target, close->getDisplay()) << "the arrow points at the way out of the page";
    });
    EXPECT_THAT(opened, testing::ElementsAre("PetInfoDialog", "NewPetDialog"));
    expectTheTutorialDone(starter);
}

std::string sizeAndLanguage(const testing::TestParamInfo<TutorialInLanguages::ParamType>& info) {
    return fmt::format("{}x{}_{}", std::get<0>(info.param).width, std::get<0>(info.param).height,
                       std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialInLanguages,
                         testing::Combine(testing::Values(WindowSize{1024, 768}, WindowSize{1280, 720}),
                                          testing::ValuesIn(std::vector<std::string>{"en", "fr", "it", "de", "es", "ru",
                                                                                     "pt"})),
                         sizeAndLanguage);

}  // namespace
}  // namespace driftkin::test
