/*
 * Prepares the game's rules and a main player for tests that run without a server. `SetUp` starts
 * the time, the save data and the rule managers before it creates and loads the player. Tests then
 * arrange their case by writing into the player and its save through the helpers here, and move
 * time with `wait`. The managers and the main player are static, so a change to them reaches all
 * code that reads them, not just the fixture.
 */
#include "support/game/RulesTest.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/EffectTag.h"
#include "engine/tags/LevelTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/Globals.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/DeviceCapabilitiesManager.h"
#include "managers/data/Macro.h"
#include "managers/data/Settings.h"
#include "managers/data/UIManager.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/ABTestManager.h"
#include "managers/missions/DailyBonusManager.h"
#include "managers/missions/FeaturedManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/missions/SpecialEventsManager.h"
#include "managers/network/TimeManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/PlayerTitleManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TipsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

namespace driftkin::test {
namespace {

/// Wider than any building, so that those of a test never overlap.
constexpr int kBuildingSpacing = 6;

}  // namespace

// Marks the player as loaded by hand, since with `loadBlobData` off no data is fetched for it.
void makeMainPlayer() {
    Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
    Player::player->m_PlayerDataLoaded = true;
}

// The store may not be ready yet when this returns; `SetUp` turns the run loop afterwards until it
// is.
void initRuleManagers() {
    DeviceCapabilitiesManager::init();
    ABTestManager::init();
    Settings::init();
    Macro::init();
    UIManager::init();
    SoundManager::init();
    StatsManager::init();
    FeaturedManager::init();
    MonsterRarityManager::init();
    ElementManager::init();
    EffectTag::init();
    SpecialEventsManager::init();
    MonsterManager::init();
    TutorialManager::init();
    TileTag::init();
    LootManager::init();
    LevelTag::init();
    CampaignManager::init();
    ChallengeManager::init();
    PlayerTitleManager::init();
    ReferralManager::init();
    SkillPointManager::init();
    TalismanManager::init();
    FilenameTagVO::init();
    BreedingManager::init();
    BuildingManager::init();
    StoreManager::init();
    TipsManager::init();
    DailyBonusManager::init();
    HomeworldManager::init();
}

// Replaces the rows in the shared tag itself, so all who read it afterwards get them. The name
// must be one that the content has, as the tag is used without a check.
void setTuning(const std::string& name, const Macro::Rows& rows) {
    Macro::getTag(name)->valArr = rows;
}

// Records only what the source dispatches after this call.
Ref<EventLog> EventLog::of(EventDispatcher& source, const std::string& type) {
    const auto log = make<EventLog>();
    source.addEventListener(type, log.get(), &EventLog::onEvent);
    return log;
}

// The ids in order of arrival, repeats included.
std::vector<int> EventLog::ids() const {
    std::vector<int> list;
    for (const EventPayload& event : events) list.push_back(event.id);
    return list;
}

// Keeps a copy, as the event is only lent for the call. An event of another kind is logged as an
// empty payload, so the number of entries still matches the number of events.
void EventLog::onEvent(Event& event) {
    const auto* payload = dynamic_cast<const EventPayload*>(&event);
    events.push_back(payload ? *payload : EventPayload());
}

void RulesTest::SetUp() {
    ScreenTest::SetUp();
    Globals::playerID = kPlayerId;
    TimeManager::init();
    TimeManager::postInit();
    // No server tells the time here, so the server's time is taken from the test's clock,
    // converted from milliseconds to seconds.
    TimeManager::setServerTime(static_cast<double>(Clock::epochMillis() / TimeManager::kSecondInMs));
    SaveDataManager::init();
    initRuleManagers();
    // The store's catalogue waits for the billing service, whose answers come between turns of the run loop.
    for (int turns = 0; !StoreManager::inited() && turns < 100; ++turns) RunLoop::turn();

    // The channel is not started, so the requests go nowhere and the save stays as it was made.
    Player::init();
    // Called directly, since no answer from a server will arrive to set it off.
    player().loadPlayerHandler();
    player().startTicks();
    player().registerLootHandler();
    player().setActivePlanet(Player::kHomeLevelId);
}

// Starts over with a new main player. `prepare` runs before the load handler, so that the handler
// finds the finished save; what it leaves alone stays as in a new save, on the home planet.
// References to the former player or its save should not be used afterwards.
void RulesTest::loadPlayer(const PrepareSave& prepare) {
    Player::replaceMainPlayer();
    save().setPlanetId(Player::kHomeLevelId);
    if (prepare) prepare(save());
    player().loadPlayerHandler();
}

// Takes the same steps as `loadPlayer`, in the same order, but on the other player's own save.
Ref<Player> RulesTest::loadOtherPlayer(std::int64_t playerId, const PrepareSave& prepare) {
    const auto other = Player::createInstance(playerId, {.loadBlobData = false});
    other->m_PlayerSaveData->setPlanetId(Player::kHomeLevelId);
    if (prepare) prepare(*other->m_PlayerSaveData);
    other->loadPlayerHandler();
    return other;
}

// Uses the first tile tag whose building has this type, and enters the building in three places:
// its building data, the save's tile record and the player's `buildTable`.
Ref<Tile> RulesTest::addBuilding(const std::string& buildingType, int upgrade) {
    for (const auto& tag : TileTag::allTags()) {
        // Tags without a building have no positive id and are passed over.
        const auto building = tag->buildingID > 0 ? BuildingManager::getTag(tag->buildingID) : nullptr;
        if (!building || building->type != buildingType) continue;

        // The record is made here, since no level is loaded for the tile to take its place from.
        const int luid = GameObj::getNewBuildUID();
        const auto data = player().createBuildingData(luid, Player::kHomeLevelId);
        data->setTileId(tag->id);
        data->setUpgrade(upgrade);
        // The record carries the same luid as the building data above, which ties the two
        // together.
        const auto record = save().m_Tiles.add();
        record->setLuid(luid);
        record->setTagId(tag->id);
        // The table does not hold the new tile yet, so the first building stands at 0, the second
        // at 6 and the third at 12.
        record->setX(kBuildingSpacing * static_cast<int>(player().buildTable.size()));
        const auto tile = Tile::io2Constructor(*record);
        tile->levelID = Player::kHomeLevelId;
        player().buildTable.push_back(tile);
        player().checkTileItemUpgradeDatas(tag->id);
        return tile;
    }
    // A misspelt type stops the test here instead of giving a null tile.
    throw std::invalid_argument("the content has no building of type " + buildingType);
}

// Without a species, the first one of the loaded content is taken.
Ref<Pet> RulesTest::addPet(int level, std::optional<int> speciesId) {
    return player().newPetById(speciesId.value_or(MonsterManager::tagsArray.at(0)->id), level, "test");
}

// Takes an egg through a whole incubation: queued in the save, scheduled in the incubator, then
// waited for. The incubator must be idle.
void RulesTest::incubateEgg(Tile& incubator, MonsterTag& species) {
    using namespace std::chrono_literals;
    constexpr auto kIncubation = 10s;
    // Set before scheduling, so that the appointment is made with the short time. It is set on the
    // rarity, so the other species of that rarity get it too.
    species.rarity()->m_IncubationTime = make<TimeLengthVO>(static_cast<double>(kIncubation.count()));
    const auto egg = make<EggDataVO>(save().m_BattleEggQueue.add());
    egg->setMonsterId(species.id);
    EXPECT_EQ(BuildingManager::scheduleAppointment(incubator, BuildingManager::kAppointmentTypeIncubate,
                                                   BuildingManager::kAppointmentSlotIdle, {.eggData = egg}),
              BuildingManager::kAppointmentErrorNone);
    // One second more than the incubation, so that its end has surely passed.
    wait(kIncubation + 1s);
}

double RulesTest::now() {
    return TimeManager::getServerTime();
}

// No real time passes: the clock jumps, 11 s as 11000 ms, and the time manager is updated once to
// take the new time over.
void RulesTest::wait(std::chrono::seconds time) {
    Clock::advance(std::chrono::milliseconds(time).count());
    TimeManager::update();
}

}  // namespace driftkin::test
