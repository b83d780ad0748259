// A player who buys nothing plays the campaign from the end of the first tutorial to its last boss, by taps and drags
// alone, waiting on the virtual clock. Between battles it looks after the homeworld as a player would: it collects the
// habitats' lunar, breeds two beasts, hatches the egg and houses the beast (buying or raising a habitat when none has
// room), raises its buildings when the lunar allows, trains and evolves its beasts, and fills the party with the
// strongest. When the beasts wait for runes it fights won battles again on the planet whose runes they need. The time
// at which each planet is reached, and every long wait of the first hour, is printed; docs/balance.md keeps the
// figures.
//
// It plays for many hours of virtual time, so it carries the name "Long" and the usual run leaves it out (see
// tests/CMakeLists.txt).

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterRecords.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/view/BattleView.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "game/hud/dialog/beasts/breeding/NewEggDialog.h"
#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/hud/dialog/campaign/MissionPlanet.h"
#include "game/hud/dialog/campaign/NpcDefeatDialog.h"
#include "game/hud/dialog/campaign/PvePreBattleDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Clock.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

using namespace std::chrono_literals;
using BM = BuildingManager;

/// The campaign's planets in the order in which they open.
constexpr std::array kPlanets = {386, 387, 388, 389, 390, 391};
/// Virtual time without a new battle won, the homeworld looked after all the while, that makes a dead end.
constexpr auto kLongestStall = 12h;
/// What a player waits between two tries of a lost battle, for fuel and for lunar.
constexpr auto kPauseAfterALoss = 10min;
/// A wait longer than this in the first hour is one too many.
constexpr auto kFewMinutes = 3min;
/// The second that the driver's `timeLeft` adds to what a timer shows; it is not part of the game's wait.
constexpr auto kSecondToSpare = 1s;
constexpr auto kFirstHour = 1h;
/// The habitat in the store's buildings tab.
constexpr int kHabitatStoreItem = 24;
/// A building is raised when its price is at most this share of the lunar, so that the rest trains the party.
constexpr double kShareForBuildings = 0.5;
/// The most lunar that the player saves up, instead of training, for a habitat's room while an egg waits.
constexpr int kMostSavedForRoom = 5000;
/// More eggs than an incubator holds.
constexpr int kMostEggs = 4;
/// The party editor: how many beasts are moved at most in one visit, and the drags that bring a beast into view.
constexpr int kMostPartyMoves = 8;
constexpr int kMostListDrags = 8;
/// The wait, in slices, for the fuel of a battle.
constexpr auto kFuelWaitSlice = 30s;
/// Far longer than any battle of the content lasts, in frames.
constexpr int kMostBattleFrames = 30 * 60 * 10;
/// How far from the stage's top and bottom a planet is tapped, how far one drag moves the map, and how many drags.
constexpr double kMapMargin = 100;
constexpr double kMapDragStep = 250;
constexpr int kMostMapDrags = 12;
/// How many cards the player goes through along the arrows from a habitat's first one, and how far it trains each.
constexpr int kMostCardsTrained = 12;
constexpr int kMostTrainingsOfABeast = 20;
constexpr int kMostEvolutionSteps = 8;
/// How long the player looks whether the game brings up another dialog on the homeworld, and how often at most.
constexpr std::int64_t kLookForDialogsMillis = 3000;
constexpr int kMostLooksForDialogs = 4;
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
        const std::int64_t from = Clock::millis();
        while (Player::player->getFuel() < planet.getBattleFuelCost()) wait(kFuelWaitSlice);
        const auto waited = std::chrono::milliseconds(Clock::millis() - from);
        const auto since = std::chrono::milliseconds(from - m_Began);
        if (waited > kFewMinutes && since < kFirstHour) {
            m_LongWaits.push_back(fmt::format("{} at {} for fuel", minutes(waited.count()), minutes(since.count())));
        }
    }

    /// Where the map takes taps for the planet, on the stage, as it stands scrolled now.
    static std::optional<Rect> planetOnStage(int planetId) {
        const Ref<CampaignPlanetsScrollMap> map = CampaignManager::s_CampaignPlanets;
        return map ? map->planetArea(planetId) : std::nullopt;
    }

    /// Sends away what stands on the homeworld: the dialogs, also those that the game's answers bring a moment later
    /// (after a reload that the server asked for, the report of a raid and an offer come up by themselves), and an
    /// action bar.
    void backOnTheHomeworld() {
        dismissDialogs();
        for (int look = 0; look < kMostLooksForDialogs; ++look) {
            runFor(kLookForDialogsMillis);
            if (!DialogManager::hasDialog()) break;
            dismissDialogs();
        }
        putTheActionBarAway();
    }

    /// The attack button, once nothing stands in front of it. A dialog that the game's answers bring up may come over
    /// the homeworld at any moment, also after the player has looked; the player sends it away and taps again.
    void openTheMap() {
        for (int look = 0; look < kMostLooksForDialogs; ++look) {
            backOnTheHomeworld();
            if (!canTap("AttackButtonMC")) continue;
            tap("AttackButtonMC");
            runUntil([] { return CampaignManager::s_CampaignHud != nullptr || DialogManager::hasDialog(); });
            if (CampaignManager::s_CampaignHud) return;
        }
        throw std::runtime_error(fmt::format("the campaign map does not open: {} is in front", journey::frontName()));
    }

    /// From the homeworld: the attack button, then the planet on the map, dragged into view if it is not.
    void openPlanet(int planetId) {
        openTheMap();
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

    /// Fights a battle already won again, for the rune that it drops, from the planet's panel.
    void fightAgain(int planetId, int battleId, int rune) {
        waitForFuel(planet(planetId));
        openPlanet(planetId);
        MissionMap& panel = *CampaignManager::s_CampaignHud->missionMap();
        for (const auto& marker : panel.markers()) {
            if (marker->battleId() == battleId) Journey::tap(*marker);
        }
        runFor(1000);
        const bool victory = fightFromPanel();
        ++m_BattlesAgain;
        log("battle {} fought again for rune {}: {}, {} of it held", battleId, rune, victory ? "won" : "lost",
            Player::player->getEvoItemCount(rune));
    }

    /// From each habitat's first beast, along the card's arrows: the party's beasts that lag behind are trained up to
    /// its strongest first, then all of them while the lunar pays for it, and then the other beasts with what is
    /// left. Answers how many levels were bought.
    int trainTheBeasts() {
        int top = 0;
        for (const auto& pet : Player::player->pets) {
            if (pet->inParty(Player::kPartyIdDefault)) top = std::max(top, pet->level());
        }
        // The party's laggers come before the lunar kept for room. What the party cannot take (its beasts at their
        // cap, or waiting for runes) raises the others, so that one of them can come to take the place of a beast
        // that has stopped growing.
        constexpr int kAll = std::numeric_limits<int>::max();
        return trainInEachHabitat(top, true, 0) + trainInEachHabitat(kAll, true, m_Reserve) +
               trainInEachHabitat(kAll, false, m_Reserve);
    }

    int trainInEachHabitat(int upToLevel, bool partyOnly, int reserve) {
        int levels = 0;
        for (const auto& habitat : Player::player->getBuildingTiles(BM::kBuildingTypeHabitat)) {
            tapTile(*habitat).readNotices();
            if (!canTap("PetButtonMC")) {
                dismissDialogs();
                continue;
            }
            tap("PetButtonMC");
            if (const auto card = DialogManager::getDialogByType<PetInfoDialog>())
                levels += trainAlong(*card, upToLevel, partyOnly, reserve);
            dismissDialogs();
        }
        return levels;
    }

    /// Trains and evolves the beasts on the card and on the ones its arrows lead to: the party's, or all of them.
    int trainAlong(PetInfoDialog& card, int upToLevel, bool partyOnly, int reserve) {
        int levels = 0;
        std::set<int> seen;
        for (int shown = 0; shown < kMostCardsTrained; ++shown) {
            const Ref<Pet> pet = card.shownPet();
            if (!pet || !seen.insert(pet->getIndex()).second) break;
            const bool fights = !partyOnly || pet->inParty(Player::kPartyIdDefault);
            for (int training = 0; fights && training < kMostTrainingsOfABeast && pet->level() < upToLevel;
                 ++training) {
                if (pet->canTrain() != Pet::kPetStatusOk || !StoreManager::hasCosts(pet->getTrainingCosts()) ||
                    lunar() - pet->calcTrainingCost() < reserve) {
                    break;
                }
                tap(PetInfoDialog::kTrainButton);
                wait(3s);
                answerUntilBackAt(card);
                if (DialogManager::getActive().get() != &card) return levels;
                ++levels;
            }
            if (fights && pet->canTrain() == Pet::kPetStatusMustEvolve && pet->canEvolve()) levels += evolve(card);
            if (DialogManager::getActive().get() != &card) break;
            const auto right = card.findChild<HudElement>(PetInfoDialog::kRightArrow);
            if (!right || !right->getDisplay()->visible()) break;
            tap(PetInfoDialog::kRightArrow);
            wait(1s);
            // A beast whose skill is still to be chosen brings the choice up as the card comes to it.
            answerUntilBackAt(card);
            if (DialogManager::getActive().get() != &card) break;
        }
        return levels;
    }

    /// A wait on the virtual clock for what a timer shows, as `timeLeft` gives it; one over a few minutes in the first
    /// hour is noted with what it was for.
    void waitFor(std::chrono::milliseconds duration, const char* what) {
        const auto since = std::chrono::milliseconds(Clock::millis() - m_Began);
        if (duration - kSecondToSpare > kFewMinutes && since < kFirstHour) {
            m_LongWaits.push_back(
                fmt::format("{} at {} for {}", minutes(duration.count()), minutes(since.count()), what));
        }
        wait(duration);
    }

    /// Whether the widget of this name is shown and takes a tap on the screen in front.
    static bool canTap(const std::string& name) {
        for (const auto& screen : journey::frontScreens()) {
            const auto widget = screen->findChild<HudElement>(name);
            if (!widget) continue;
            const auto button = refCast<ButtonElement>(widget);
            return journey::shown(*widget->getDisplay()) && (!button || button->m_ButtonEnabled);
        }
        return false;
    }

    /// Taps every habitat whose lunar bubble is up, which collects it.
    void collectLunar() {
        for (const auto& habitat : Player::player->getBuildingTiles(BM::kBuildingTypeHabitat)) {
            if (Player::player->hasMaxCurrency()) break;
            if (!BM::isHabitatThresholdMet(*habitat)) continue;
            const int before = Player::player->getCurrencyByType("currency");
            tapTile(*habitat);
            m_LunarCollected += Player::player->getCurrencyByType("currency") - before;
        }
        dismissDialogs();
    }

    /// A habitat that takes the beast, or null.
    static Ref<Tile> habitatFor(Monster& beast) {
        for (const auto& habitat : Player::player->getBuildingTiles(BM::kBuildingTypeHabitat)) {
            if (BM::validPetPlacementLocation(beast, *habitat) == kTileSelectValid) return habitat;
        }
        return nullptr;
    }

    /// Whether the building's next level costs at most this share of the lunar.
    static bool affordsUpgrade(const Tile& building, double share = kShareForBuildings) {
        const auto price = upgradePrice(building);
        if (!price || BM::isAppointmentScheduled(building, BM::kAppointmentTypeUpgrade) ||
            BM::isAppointmentScheduled(building, BM::kAppointmentTypeConstruction)) {
            return false;
        }
        return *price <= lunar() * share;
    }

    /// The lunar of the building's next level, or none when it has none.
    static std::optional<int> upgradePrice(const Tile& building) {
        if (!BM::hasUpgrade(building)) return std::nullopt;
        const auto step = BM::getCurrentUpgrade(building.getBuildingTag(), building.buildingData());
        if (!step) return std::nullopt;
        int price = 0;
        for (const auto& cost : step->costs) price += cost->value;
        return price;
    }

    /// Whether the habitat's next level has a place for the beast: a place more than its beasts take, and a rarity
    /// as high as the beast's (a habitat houses beasts up to the rarity of its level).
    static bool upgradeMakesRoomFor(const Tile& habitat, const Monster& beast) {
        const auto tag = habitat.getBuildingTag();
        const int next = BM::getUpgradeLevel(habitat) + 1;
        if (!tag || !beast.tag || next >= std::ssize(tag->upgrades)) return false;
        const auto jobs = BM::getAppointmentDatas(habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotAny);
        const auto housed = std::ranges::count_if(jobs, [](const auto& job) { return job->getPetIndex() >= 0; });
        return tag->upgrades[next]->m_Capacity > housed &&
               MonsterRarityManager::getRarityOrder(beast.tag->rarityId) <= next;
    }

    /// The cheapest step towards a place for the beast: the next level of a habitat that then takes it, or another
    /// habitat; 0 when none is worth saving for.
    int priceOfRoom(const Monster& beast) const {
        int cheapest = std::numeric_limits<int>::max();
        for (const auto& habitat : Player::player->getBuildingTiles(BM::kBuildingTypeHabitat)) {
            const auto price = upgradePrice(*habitat);
            if (price && upgradeMakesRoomFor(*habitat, beast)) cheapest = std::min(cheapest, *price);
        }
        const auto item = StoreManager::getItemById(kHabitatStoreItem);
        if (item && !m_IslandFull && (item->m_Limit == -1 || item->getTileCount() < item->m_Limit)) {
            int price = 0;
            for (const auto& cost : StoreManager::getItemCosts(*item)) price += cost->value;
            cheapest = std::min(cheapest, price);
        }
        return cheapest <= kMostSavedForRoom ? cheapest : 0;
    }

    /// Raises the building from its action bar, when the bar offers it; answers whether it did.
    bool upgrade(const Tile& building) {
        tapTile(building);
        if (!canTap("UpgradeButtonMC")) {
            log("building {} offers no upgrade: {} is in front", building.luid(), journey::frontName());
            dismissDialogs();
            return false;
        }
        tap("UpgradeButtonMC");
        if (!canTap("BuyBuildingUpgradeButtonMC")) {
            log("building {} cannot be upgraded now: {} is in front", building.luid(), journey::frontName());
            dismissDialogs();
            return false;
        }
        tap("BuyBuildingUpgradeButtonMC");
        if (!BM::isAppointmentScheduled(building, BM::kAppointmentTypeUpgrade)) return false;
        ++m_Upgrades;
        waitFor(timeLeft(building), "an upgrade");
        waitUntilDone(building);
        dismissDialogs();
        return true;
    }

    /// Makes room for the beast in a habitat: raises one that cannot take it yet, or buys another.
    bool makeRoomFor(Monster& beast) {
        for (const auto& habitat : Player::player->getBuildingTiles(BM::kBuildingTypeHabitat)) {
            if (habitatFor(beast)) return true;
            // Room for a new beast is worth all the lunar.
            if (upgradeMakesRoomFor(*habitat, beast) && affordsUpgrade(*habitat, 1)) upgrade(*habitat);
        }
        if (habitatFor(beast)) return true;
        const auto item = StoreManager::getItemById(kHabitatStoreItem);
        if (!item || !StoreManager::hasCosts(StoreManager::getItemCosts(*item))) return false;
        if (item->m_Limit != -1 && item->getTileCount() >= item->m_Limit) return false;
        if (m_IslandFull) return false;
        try {
            buyBuilding(kHabitatStoreItem);
        } catch (const ReloadedMeanwhile&) {
            throw;
        } catch (const std::runtime_error& refused) {
            // The game finds no place for it on the island; the player gives up on a further habitat.
            log("no further habitat: {}; {} is in front", refused.what(), journey::frontName());
            m_IslandFull = true;
            dismissDialogs();
            return false;
        }
        ++m_HabitatsBought;
        dismissDialogs();
        return habitatFor(beast) != nullptr;
    }

    /// The beast that the egg waiting in the incubator will give, as its card shows it, or the beast hatched from it
    /// that waits there for a habitat; null when there is none.
    static Ref<Monster> eggInTheIncubator() {
        for (const auto& pet : Player::player->pets) {
            if (pet->inIncubation()) return pet;
        }
        for (const auto& incubator : Player::player->getBuildingTiles(BM::kBuildingTypeIncubation)) {
            const auto type = BM::getAppointmentTypeDefaultForTile(*incubator);
            for (const auto& job : BM::getAppointmentDatasForType(*incubator, type)) {
                const auto egg = job->isScheduled() ? job->getEggData() : nullptr;
                const auto species = egg ? MonsterManager::getTagById(egg->getMonsterId()) : nullptr;
                if (species) return make<Monster>(species, 1);
            }
        }
        return nullptr;
    }

    /// Hatches the waiting eggs while a habitat can take their beasts; answers whether the incubator is free.
    bool hatchTheEggs() {
        for (int egg = 0; egg < kMostEggs; ++egg) {
            if (!eggInTheIncubator()) return true;
            if (!hatchTheEgg()) return false;
        }
        return !eggInTheIncubator();
    }

    /// Whether the player stays for a timer: one of a few minutes, not one that leaves time for a battle or more.
    static bool worthStayingFor(std::chrono::milliseconds duration) { return duration - kSecondToSpare <= kFewMinutes; }

    /// Hatches the first waiting egg once a habitat can take its beast; answers whether it did. An egg that takes
    /// longer than a few minutes is left to hatch while the player fights on, and hatched on a later visit.
    bool hatchTheEgg() {
        const auto egg = eggInTheIncubator();
        if (!egg) return false;
        if (!worthStayingFor(timeLeft(BM::kBuildingTypeIncubation))) return false;
        waitFor(timeLeft(BM::kBuildingTypeIncubation), "an egg");
        waitUntilDone(BM::kBuildingTypeIncubation);
        if (!makeRoomFor(*egg)) {
            std::vector<std::string> habitats;
            for (const auto& habitat : Player::player->getBuildingTiles(BM::kBuildingTypeHabitat)) {
                habitats.push_back(fmt::format("{} at upgrade {} answers {}", habitat->luid(),
                                               BM::getUpgradeLevel(*habitat),
                                               static_cast<int>(BM::validPetPlacementLocation(*egg, *habitat))));
            }
            log("an egg of species {} waits for a habitat; lunar {}; {}", egg->id(), lunar(),
                fmt::join(habitats, ", "));
            return false;
        }
        hatchAndPlace();
        dismissDialogs();
        ++m_Hatched;
        return true;
    }

    /// Whether the breeder holds an egg that it has finished and that no incubator has taken yet.
    static bool eggInTheBreeder() {
        for (const auto& breeder : Player::player->getBuildingTiles(BM::kBuildingTypeBreeding)) {
            if (BM::getAppointmentData(*breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotFinished)) return true;
        }
        return false;
    }

    /// Taps the breeder for its finished egg and sends the egg to an incubator. When the egg's dialog says that the
    /// incubators are full, the player leaves the egg in the breeder, as the dialog does, and comes back for it once
    /// the incubator is free; answers whether the egg went.
    bool takeTheEgg() {
        tapBuilding(BM::kBuildingTypeBreeding);
        journey::frontDialog<NewEggDialog>("the new egg");
        if (!canTap(eggdialogs::kIncubateButton)) {
            log("the incubator has no room for the bred egg: it stays in the breeder");
            dismissDialogs();
            return false;
        }
        tap(eggdialogs::kIncubateButton);
        dismissDialogs();
        return true;
    }

    /// Whether a habitat has room for one more beast now, or room for one is worth saving for.
    bool roomForAnotherBeast() const {
        if (Player::player->pets.empty()) return true;
        const auto beast = make<Monster>(Player::player->pets.front()->tag, 1);
        return habitatFor(*beast) || priceOfRoom(*beast) > 0;
    }

    /// Breeds the first two beasts of the breeder's lists while the incubator is free, and sends the egg on.
    void breed() {
        if (!hatchTheEggs()) return;
        // An egg left in the breeder goes first; while it waits there the breeder cannot start another.
        if (eggInTheBreeder() && (!takeTheEgg() || !hatchTheEggs())) return;
        if (timeLeft(BM::kBuildingTypeBreeding).count() > 0) return;
        // The parents stay in the breeder until their egg leaves it, so a player breeds only for a beast that a
        // habitat can take.
        if (!roomForAnotherBeast()) return;
        int parents = 0;
        for (const auto& pet : Player::player->pets) parents += pet->canBreed() == Pet::kPetStatusOk ? 1 : 0;
        if (parents < 2) return;
        tapBuilding(BM::kBuildingTypeBreeding);
        if (!canTap("StartBreedingButtonMC")) {
            dismissDialogs();
            return;
        }
        tap("StartBreedingButtonMC").pickParents(0, 1);
        if (!canTap(StartBreedingDialog::kBreedButton)) {
            dismissDialogs();
            return;
        }
        tap(StartBreedingDialog::kBreedButton);
        ++m_Bred;
        // A long breeding goes on while the player fights; its egg is taken on a later visit.
        if (!worthStayingFor(timeLeft(BM::kBuildingTypeBreeding))) return;
        waitFor(timeLeft(BM::kBuildingTypeBreeding), "breeding");
        waitUntilDone(BM::kBuildingTypeBreeding);
        if (takeTheEgg()) hatchTheEggs();
    }

    /// Raises the ship when the lunar allows. The habitats are raised for room, in `makeRoomFor`; the breeder's and
    /// the incubator's bars offer no upgrade, so the player does not look for one there.
    void upgradeBuildings() {
        // The ship holds the lunar: once it is full, raising the ship comes first.
        const auto ships = Player::player->getBuildingTiles(BM::kBuildingTypeSpaceShip);
        for (const auto& ship : ships) {
            if (affordsUpgrade(*ship, Player::player->hasMaxCurrency() ? 1 : kShareForBuildings)) upgrade(*ship);
        }
        if (ships.empty() && Player::player->hasMaxCurrency()) log("the lunar is full and there is no ship to raise");
    }

    /// What a beast brings to a fight, as the party editor shows it.
    static int strength(const Pet& pet) { return pet.power(); }

    /// The list's entry that shows the beast, or null.
    static Ref<PetSelectorInfo> entryOf(PetListVerticalDragable& list, const Pet& pet) {
        Ref<PetSelectorInfo> found;
        list.forEachChildElementByType<PetSelectorInfo>([&](PetSelectorInfo& entry) {
            if (entry.getTargetPet().get() == &pet) found = Ref<PetSelectorInfo>(&entry);
        });
        return found;
    }

    /// Drags the list until the beast's entry is in its window; answers where it stands then.
    static std::optional<Point> bringIntoView(PetListVerticalDragable& list, const Pet& pet) {
        const Rect window = list.getMaskRectangle();
        for (int drag = 0; drag < kMostListDrags; ++drag) {
            const auto entry = entryOf(list, pet);
            if (!entry) return std::nullopt;
            const Point at = journey::centreOf(*entry->getDisplay());
            if (window.contains(at) && journey::shown(*entry->getDisplay())) return at;
            const double step = std::clamp(window.center().y - at.y, -window.height / 3, window.height / 3);
            Journey::drag(window.center(), {window.center().x, window.center().y + step});
            runFor(1000);
        }
        return std::nullopt;
    }

    /// The party slot that the beast would take: a free one while the ship has room for it, or that of the weakest
    /// party beast that is weaker than it and whose place makes room enough; -1 when none.
    static int slotFor(SpaceshipDialog& editor, const Pet& beast) {
        int slot = -1;
        int weakest = std::numeric_limits<int>::max();
        const int room = editor.capacity() - editor.partySize();
        for (int each = 0; each < SpaceshipDialog::kSlotCount; ++each) {
            const Ref<Pet> there = Player::player->getPetFromPartySlot(each);
            if (!there && beast.tag->spaceShipSlots() <= room) return each;
            const int free = room + (there ? there->tag->spaceShipSlots() : 0);
            if (there && strength(*there) < strength(beast) && strength(*there) < weakest &&
                beast.tag->spaceShipSlots() <= free) {
                weakest = strength(*there);
                slot = each;
            }
        }
        return slot;
    }

    /// In the party editor: while a listed beast is stronger than the weakest of the party, or a slot is free and the
    /// ship has room, the strongest listed beast that the ship takes is dragged onto that slot.
    void fillTheParty() {
        openTheMap();
        runFor(1000);
        readNotices();
        if (!canTap("createPartyButton")) return leaveTheMap();
        tap("createPartyButton");
        const auto editor = journey::frontDialog<SpaceshipDialog>("the party editor");
        const auto list = editor->findChild<PetListVerticalDragable>("petList");
        for (int move = 0; list && move < kMostPartyMoves; ++move) {
            // The strongest listed beast that the ship takes, on a free slot or in place of a weaker one.
            std::vector<Ref<Pet>> listed = list->listedPets();
            std::ranges::stable_sort(listed,
                                     [](const Ref<Pet>& a, const Ref<Pet>& b) { return strength(*a) > strength(*b); });
            Ref<Pet> best;
            int slot = -1;
            for (const auto& candidate : listed) {
                slot = slotFor(*editor, *candidate);
                if (slot >= 0) {
                    best = candidate;
                    break;
                }
            }
            if (!best) break;
            const auto from = bringIntoView(*list, *best);
            if (!from) break;
            const Rect target =
                editor->findChild<HudElement>("party" + std::to_string(slot))->getDisplay()->getBounds(nullptr);
            Journey::drag(*from, target.center());
            runFor(1000);
            readNotices();
            if (!best->inParty(Player::kPartyIdDefault)) break;
            ++m_PartyChanges;
        }
        if (canTap("ConfirmButtonMC")) tap("ConfirmButtonMC");
        runFor(1000);
        leaveTheMap();
    }

    /// Back from the campaign map to the homeworld.
    void leaveTheMap() {
        dismissDialogs();
        runFor(1000);
    }

    /// The rune that a beast of the party waits for to evolve, or -1.
    static int runeWanted() {
        for (const auto& pet : Player::player->pets) {
            if (!pet->inParty(Player::kPartyIdDefault) || pet->canTrain() != Pet::kPetStatusMustEvolve) continue;
            if (pet->canEvolve() || !pet->canEvolveWithoutRunes()) continue;
            const std::vector<int>& runes = pet->getEvolution()->m_RequiredLootIds;
            for (const int rune : runes) {
                if (Player::player->getEvoItemCount(rune) < std::ranges::count(runes, rune)) return rune;
            }
        }
        return -1;
    }

    /// The last battle won that drops the rune, with its planet.
    static std::optional<std::pair<int, int>> battleForRune(int rune) {
        std::optional<std::pair<int, int>> found;
        for (const int id : kPlanets) {
            for (const int battle : planet(id).m_BattleIds) {
                if (!won(planet(id), battle)) continue;
                const auto& drops = CampaignManager::getBattleTagById(battle)->m_RuneRewards;
                if (std::ranges::find(drops, rune) != drops.end()) found = std::pair{id, battle};
            }
        }
        return found;
    }

    /// The levels of the party's beasts, slot by slot.
    static std::string partyLevels() {
        std::vector<std::string> levels;
        for (int slot = 0; slot < SpaceshipDialog::kSlotCount; ++slot) {
            if (const Ref<Pet> pet = Player::player->getPetFromPartySlot(slot)) {
                levels.push_back(fmt::format("{} {}/{}", pet->tag->debugName, pet->level(), pet->getEvolutionStage()));
            }
        }
        return fmt::format("[{}]", fmt::join(levels, " "));
    }

    /// Looks after the homeworld as a player does between battles.
    void tendTheHomeworld() {
        collectLunar();
        breed();
        collectLunar();
        // While an egg waits for a habitat, the lunar for one is kept.
        const auto waiting = eggInTheIncubator();
        m_Reserve = waiting ? priceOfRoom(*waiting) : 0;
        upgradeBuildings();
        fillTheParty();
        trainTheBeasts();
    }

    /// Plays the step; answers false when a notice of the game broke it off, such as the reload after a raid that one
    /// of the server's own players made while the player played, which brings the player back to the homeworld.
    template <class Step>
    bool playOn(Step&& step) {
        try {
            step();
            return true;
        } catch (const ReloadedMeanwhile& broken) {
            ++m_Interruptions;
            log("after {} of play: {}", minutes(Clock::millis() - m_Began), broken.what());
            return false;
        }
    }

    /// A line of the journey's account, at once.
    template <class... Args>
    static void log(fmt::format_string<Args...> format, Args&&... args) {
        std::puts(fmt::format(format, std::forward<Args>(args)...).c_str());
        std::fflush(stdout);
    }

    static int lunar() { return Player::player->getCurrencyByType("currency"); }

    std::int64_t m_Began = 0;
    /// Lunar that training and the other buildings leave alone.
    int m_Reserve = 0;
    std::vector<std::string> m_LongWaits;
    int m_LunarCollected = 0;
    int m_Upgrades = 0;
    int m_HabitatsBought = 0;
    bool m_IslandFull = false;
    int m_Bred = 0;
    int m_Hatched = 0;
    int m_PartyChanges = 0;
    int m_BattlesAgain = 0;
    int m_Interruptions = 0;
};

TEST_F(CampaignToTheEnd, LongAPlayerWhoBuysNothingFightsAndTrainsThroughEveryPlanetToTheLastBoss) {
    start(Save::afterTutorial());
    m_Began = Clock::millis();
    std::map<int, std::int64_t> reached;
    int battles = 0;
    std::int64_t lastWin = m_Began;
    bool reachedTheLastBoss = false;
    while (const auto next = nextBattle()) {
        const auto [planetId, battleId] = *next;
        if (!reached.contains(planetId)) {
            reached[planetId] = Clock::millis() - m_Began;
            log("planet {} reached after {} of play, {} battles; party levels {}", planetId, minutes(reached[planetId]),
                battles, partyLevels());
        }
        if (battleId == planet(kPlanets.back()).m_BattleIds.back() && !reachedTheLastBoss) {
            reachedTheLastBoss = true;
            log("the last boss reached after {} of play, {} battles; party levels {}",
                minutes(Clock::millis() - m_Began), battles, partyLevels());
        }
        if (!playOn([this] { tendTheHomeworld(); })) continue;
        ASSERT_FALSE(HasFatalFailure());
        waitForFuel(planet(planetId));
        ++battles;
        bool victory = false;
        if (!playOn([&] { victory = fight(planetId); })) continue;
        ASSERT_FALSE(HasFatalFailure());
        if (victory) {
            lastWin = Clock::millis();
            continue;
        }
        ASSERT_LT(std::chrono::milliseconds(Clock::millis() - lastWin), kLongestStall)
            << "a dead end at battle " << battleId << " of planet " << planetId << " after " << battles
            << " battles and " << minutes(Clock::millis() - m_Began) << " of play";
        // The player's own pause, which the game does not ask for.
        wait(kPauseAfterALoss);
        // Beasts that wait for runes to evolve get them from the battles already won that drop them.
        for (int again = 0; again < kMostBattlesForRunes; ++again) {
            const int rune = runeWanted();
            const auto where = rune < 0 ? std::nullopt : battleForRune(rune);
            if (rune >= 0 && !where) log("no battle won drops rune {}", rune);
            if (!where) break;
            if (!playOn([&] { fightAgain(where->first, where->second, rune); }) ||
                !playOn([this] { trainTheBeasts(); })) {
                break;
            }
        }
        log("battle {} lost after {}; party levels {}; {} beasts owned, lunar {}", battleId,
            minutes(Clock::millis() - m_Began), partyLevels(), Player::player->pets.size(), lunar());
    }
    log("the last boss fell after {} of play, {} battles, {} fought again for runes; party levels {}",
        minutes(Clock::millis() - m_Began), battles, m_BattlesAgain, partyLevels());
    log("{} bred, {} hatched, {} habitats bought, {} upgrades, {} party changes, {} lunar collected, {} steps broken "
        "off by a notice",
        m_Bred, m_Hatched, m_HabitatsBought, m_Upgrades, m_PartyChanges, m_LunarCollected, m_Interruptions);
    for (const auto& each : m_LongWaits) log("a long wait in the first hour: {}", each);
    // The first planet is won in the tutorial.
    EXPECT_EQ(reached.size(), kPlanets.size() - 1);
    EXPECT_THAT(m_LongWaits, testing::IsEmpty());
}

}  // namespace
}  // namespace driftkin::test
