// A player who buys nothing plays the campaign from the end of the first tutorial to its last boss, by taps and drags
// alone, waiting on the virtual clock for fuel and training the party with the lunar that the battles pay whenever a
// battle is lost. The time at which each planet is reached is printed; docs/balance.md keeps the figures.
//
// It plays for hours of virtual time, so it carries the name "Long" and the usual run leaves it out (see
// tests/CMakeLists.txt).

#include <fmt/format.h>

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/view/BattleView.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/hud/dialog/campaign/MissionPlanet.h"
#include "game/hud/dialog/campaign/NpcDefeatDialog.h"
#include "game/hud/dialog/campaign/PvePreBattleDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Clock.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

using namespace std::chrono_literals;
using BM = BuildingManager;

/// The campaign's planets in the order in which they open.
constexpr std::array kPlanets = {386, 387, 388, 389, 390, 391};
/// Losses in a row, with the party trained as far as the lunar went in between, that make a dead end.
constexpr int kMostLossesInARow = 12;
/// What a player waits between two tries of a lost battle, for fuel and for lunar.
constexpr auto kPauseAfterALoss = 10min;
/// The wait, in slices, for the fuel of a battle.
constexpr auto kFuelWaitSlice = 30s;
/// Far longer than any battle of the content lasts, in frames.
constexpr int kMostBattleFrames = 30 * 60 * 10;
/// How far from the stage's top and bottom a planet is tapped, how far one drag moves the map, and how many drags.
constexpr double kMapMargin = 100;
constexpr double kMapDragStep = 250;
constexpr int kMostMapDrags = 12;
/// The beasts whose cards the player trains after a loss: as far as the card's arrows go.
constexpr int kMostCardsTrained = 12;
constexpr int kMostTrainingsOfABeast = 20;
constexpr int kMostEvolutionSteps = 8;
/// Won battles fought again for runes before the lost one is tried again.
constexpr int kMostBattlesForRunes = 6;

std::string minutes(std::int64_t millis) {
    return fmt::format("{}:{:02}", millis / 3'600'000, millis / 60'000 % 60);
}

Battle* currentBattle() {
    const auto game = Game::getInstance();
    return game && game->m_Battle ? game->m_Battle.get() : nullptr;
}

class CampaignToTheEnd : public Journey {
protected:
    std::set<const Dialog*> m_SkillChosen;

    static CampaignPlanetTag& planet(int id) { return *CampaignManager::getCampaignPlanetTagById(id); }

    static bool won(CampaignPlanetTag& planet, int battleId) {
        return Player::player->getCampaignProgressStarRating(planet, *CampaignManager::getBattleTagById(battleId)) > 0;
    }

    /// The first battle not yet won, with its planet; none once the last boss has fallen.
    static std::optional<std::pair<int, int>> nextBattle() {
        for (const int id : kPlanets) {
            for (const int battle : planet(id).m_BattleIds) {
                if (!won(planet(id), battle)) return std::pair{id, battle};
            }
        }
        return std::nullopt;
    }

    /// Waits at home until the fuel covers one battle of the planet.
    void waitForFuel(CampaignPlanetTag& planet) {
        while (Player::player->getFuel() < planet.getBattleFuelCost()) wait(kFuelWaitSlice);
    }

    /// Where the map takes taps for the planet, on the stage, as it stands scrolled now.
    static std::optional<Rect> planetOnStage(int planetId) {
        const Ref<CampaignPlanetsScrollMap> map = CampaignManager::s_CampaignPlanets;
        if (!map) return std::nullopt;
        const double scale = Globals::s_GlobalScale;
        for (const auto& piece : CampaignPlanetsScrollMap::s_PreloadedMaps) {
            for (const PlanetRectangle& area : piece->m_LoadedPlanets) {
                if (!area.m_PlanetTag || area.m_PlanetTag->id != planetId) continue;
                const Rect& r = area.m_ClickArea;
                return Rect{r.x * scale + map->x(), r.y * scale + map->y() + map->scrollPosition(), r.width * scale,
                            r.height * scale};
            }
        }
        return std::nullopt;
    }

    /// From the homeworld: the attack button, then the planet on the map, dragged into view if it is not.
    void openPlanet(int planetId) {
        dismissDialogs();
        tap("AttackButtonMC");
        runUntil([] { return CampaignManager::s_CampaignHud != nullptr; });
        runFor(1000);
        readNotices();
        CampaignHud& hud = *CampaignManager::s_CampaignHud;
        if (hud.getMissionMapActive() && hud.missionMap()->planet()->id == planetId) return;
        for (int drag = 0; drag < kMostMapDrags; ++drag) {
            const std::optional<Rect> area = planetOnStage(planetId);
            ASSERT_TRUE(area) << "the map lacks planet " << planetId;
            const Point at = area->center();
            if (at.y > kMapMargin && at.y < kStageHeight - kMapMargin) break;
            const Point middle{kStageWidth / 2.0, kStageHeight / 2.0};
            const double step = std::clamp(middle.y - at.y, -kMapDragStep, kMapDragStep);
            Journey::drag(middle, {middle.x, middle.y + step});
            runFor(1500);
        }
        Journey::tap(planetOnStage(planetId)->center());
        runUntil([&hud] { return hud.getMissionMapActive(); });
        runFor(1000);
        readNotices();
    }

    /// Sends every beast that has no standing target onto the first enemy still standing until the battle ends.
    static void fightByDragging() {
        for (int i = 0; i < kMostBattleFrames && Game::gameMode() == GAME_MODE_BATTLE; ++i) {
            Battle* fight = currentBattle();
            if (!fight || !fight->isStarted()) {
                frame();
                continue;
            }
            bool dragged = false;
            for (int position = 0; position < Player::kMaxPetsInParty && !dragged; ++position) {
                const Ref<BattleMonster> beast = fight->getMonster(Battle::kSidePlayer, position);
                if (!beast || !beast->isActive()) continue;
                if (const auto target = beast->getTarget(); target && target->isActive()) continue;
                for (int enemy = 0; enemy < Player::kMaxPetsInParty; ++enemy) {
                    const auto target = fight->getTarget(Battle::kSideEnemy, enemy);
                    if (!target || !target->isActive()) continue;
                    Journey::drag(BattleView::getScreenPosition(Battle::kSidePlayer, position),
                                  BattleView::getScreenPosition(Battle::kSideEnemy, enemy));
                    dragged = true;
                    break;
                }
            }
            frame();
        }
        ASSERT_NE(Game::gameMode(), GAME_MODE_BATTLE) << "a battle goes on and on";
    }

    /// Fights the next battle from the planet's panel to the end of its results; answers whether it was won.
    bool fight(int planetId) {
        openPlanet(planetId);
        return fightFromPanel();
    }

    /// The panel's start button, the pre-battle dialog's, the fight and its results; answers whether it was won.
    bool fightFromPanel() {
        tap("StartBattleMC");
        runUntil([] { return DialogManager::getDialogByType<PvePreBattleDialog>() != nullptr; });
        runFor(1000);
        tap("battleButton");
        runUntil([] { return Game::gameMode() == GAME_MODE_BATTLE; });
        fightByDragging();
        Battle* fought = currentBattle();
        const bool victory = fought && fought->isVictory();
        // A boss has its last word before the results, and a new level's notice may stand in front of them.
        runUntil([] {
            return DialogManager::getDialogByType<EndBattleDialog>() != nullptr ||
                   DialogManager::getDialogByType<NpcDefeatDialog>() != nullptr;
        });
        runFor(1000);
        if (DialogManager::getDialogByType<NpcDefeatDialog>()) {
            readNotices();
            tap(NpcDefeatDialog::kDoneButton);
            runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
            runFor(1000);
        }
        readNotices();
        tap("DoneButtonMC");
        runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE && Game::gameMode() != GAME_MODE_BATTLE; });
        runFor(2000);
        dismissDialogs();
        return victory;
    }

    /// Answers the questions that stand in front of the card as a player goes on: the first skill offered, the
    /// confirmation, the notice.
    void answerUntilBackAt(PetInfoDialog& card) {
        for (int step = 0; step < kMostEvolutionSteps && DialogManager::getActive().get() != &card; ++step) {
            const Ref<Dialog> front = DialogManager::getActive();
            if (!front) break;
            if (refCast<PetSkillsDialog>(front) && !m_SkillChosen.contains(front.get())) {
                // The skill of the stage just reached: the first option, then the dialog's confirmation.
                const std::string option = fmt::format("a${}", card.shownPet()->getEvolutionStage());
                if (const auto button = front->findChild<HudElement>(option);
                    button && button->getDisplay()->visible()) {
                    tap(*button);
                }
                m_SkillChosen.insert(front.get());
            } else if (front->findChild<HudElement>("ConfirmButtonMC")) {
                tap("ConfirmButtonMC");
            } else if (front->findChild<HudElement>("OkButtonMC")) {
                tap("OkButtonMC");
            } else {
                readNotices();
            }
            wait(2s);
        }
    }

    /// Evolves the beast on the card, answering the question that goes on; answers 1 when it did.
    int evolve(PetInfoDialog& card) {
        const int stage = card.shownPet()->getEvolutionStage();
        tap(PetInfoDialog::kEvolveButton);
        answerUntilBackAt(card);
        wait(2s);
        readNotices();
        return card.shownPet() && card.shownPet()->getEvolutionStage() > stage ? 1 : 0;
    }

    /// Fights the battle before the next one again, for the runes that it drops, from the planet's panel.
    void fightAgain(int planetId, int battleId) {
        const auto& battles = planet(planetId).m_BattleIds;
        const auto at = std::ranges::find(battles, battleId);
        if (at == battles.begin()) return;
        const int again = *std::prev(at);
        waitForFuel(planet(planetId));
        openPlanet(planetId);
        MissionMap& panel = *CampaignManager::s_CampaignHud->missionMap();
        for (const auto& marker : panel.markers()) {
            if (marker->battleId() == again) Journey::tap(*marker);
        }
        runFor(1000);
        fightFromPanel();
    }

    /// From a habitat's first beast, along the card's arrows: trains each beast while the lunar pays for it. Answers
    /// how many levels were bought.
    int trainTheBeasts() {
        tapBuilding(BM::kBuildingTypeHabitat).readNotices().tap("PetButtonMC");
        const auto card = DialogManager::getDialogByType<PetInfoDialog>();
        if (!card) return 0;
        int levels = 0;
        std::set<int> seen;
        for (int shown = 0; shown < kMostCardsTrained; ++shown) {
            const Ref<Pet> pet = card->shownPet();
            if (!pet || !seen.insert(pet->getIndex()).second) break;
            for (int training = 0; training < kMostTrainingsOfABeast; ++training) {
                if (pet->canTrain() != Pet::kPetStatusOk || !StoreManager::hasCosts(pet->getTrainingCosts())) break;
                tap(PetInfoDialog::kTrainButton);
                wait(3s);
                answerUntilBackAt(*card);
                if (DialogManager::getActive() != card) break;
                ++levels;
            }
            if (pet->canTrain() == Pet::kPetStatusMustEvolve && pet->canEvolve()) levels += evolve(*card);
            std::printf("  beast %d of species %d at level %d: training %d, lunar %d, status %d\n", pet->getIndex(),
                        pet->tag->id, pet->level(), pet->calcTrainingCost(),
                        Player::player->getCurrencyByType("currency"), static_cast<int>(pet->canTrain()));
            if (DialogManager::getActive() != card) break;
            const auto right = card->findChild<HudElement>(PetInfoDialog::kRightArrow);
            if (!right || !right->getDisplay()->visible()) break;
            tap(PetInfoDialog::kRightArrow);
            wait(1s);
        }
        dismissDialogs();
        return levels;
    }
};

TEST_F(CampaignToTheEnd, LongAPlayerWhoBuysNothingFightsAndTrainsThroughEveryPlanetToTheLastBoss) {
    start(Save::afterTutorial());
    const std::int64_t began = Clock::millis();
    std::map<int, std::int64_t> reached;
    int battles = 0;
    int lossesInARow = 0;
    while (const auto next = nextBattle()) {
        const auto [planetId, battleId] = *next;
        if (!reached.contains(planetId)) {
            reached[planetId] = Clock::millis() - began;
            std::printf("planet %d reached after %s of play, %d battles\n", planetId,
                        minutes(reached[planetId]).c_str(), battles);
        }
        waitForFuel(planet(planetId));
        ++battles;
        if (fight(planetId)) {
            lossesInARow = 0;
            continue;
        }
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_LT(++lossesInARow, kMostLossesInARow)
            << "a dead end at battle " << battleId << " of planet " << planetId << " after " << battles
            << " battles and " << minutes(Clock::millis() - began) << " of play";
        wait(kPauseAfterALoss);
        int levels = trainTheBeasts();
        // Beasts that wait for runes to evolve get them from the battles already won.
        for (int again = 0; levels == 0 && again < kMostBattlesForRunes; ++again) {
            fightAgain(planetId, battleId);
            levels = trainTheBeasts();
        }
        std::printf("battle %d lost after %s; %d levels trained; %d beasts in the party, %zu owned\n", battleId,
                    minutes(Clock::millis() - began).c_str(), levels, Player::player->getNumPetsInParty(),
                    Player::player->pets.size());
    }
    std::printf("the last boss fell after %s of play, %d battles\n", minutes(Clock::millis() - began).c_str(), battles);
    EXPECT_EQ(reached.size(), kPlanets.size());
}

}  // namespace
}  // namespace driftkin::test
