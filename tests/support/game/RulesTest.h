#pragma once

#include "engine/events/CustomEvent.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/data/Macro.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
class MonsterTag;
class Tile;
}  // namespace driftkin

namespace driftkin::test {

/// Starts every manager that holds rules or definitions. The global data and the texts must be loaded.
void initRuleManagers();

/// Makes the main player, as the log-in does, with its data counted as loaded and no save read.
void makeMainPlayer();

/// Replaces a tuning value, so that a test's expectations do not move with the content.
void setTuning(const std::string& name, const Macro::Rows& rows);

/// Keeps the events of one type that a dispatcher sends, for as long as it is held.
class EventLog : public Object {
public:
    static Ref<EventLog> of(EventDispatcher& source, const std::string& type);

    int count() const { return static_cast<int>(events.size()); }
    std::vector<int> ids() const;

    /// A plain event leaves every field at its default.
    std::vector<EventPayload> events;

private:
    void onEvent(Event& event);
};

/// The packed content in the managers, and a main player on a fresh save. There is no server and no game screen, but
/// dialogs open for real. A reported error fails the test, unless `takeProblems` takes it first.
class RulesTest : public ScreenTest {
protected:
    static constexpr std::int64_t kPlayerId = 7;
    using PrepareSave = std::function<void(PlayerSaveData&)>;

    void SetUp() override;

    static Player& player() { return *Player::player; }
    static PlayerSaveData& save() { return *Player::player->m_PlayerSaveData; }

    /// Replaces the main player as a reload does, by one whose fresh save `prepare` has filled in.
    static void loadPlayer(const PrepareSave& prepare = {});
    static Ref<Player> loadOtherPlayer(std::int64_t playerId, const PrepareSave& prepare = {});

    /// Places a finished building of a type such as "habitat", free of charge.
    static Ref<Tile> addBuilding(const std::string& buildingType, int upgrade = 0);
    /// A beast without a home, of the first species unless one is given.
    static Ref<Pet> addPet(int level = 1, std::optional<int> speciesId = {});
    /// Lays an egg of the species in the incubator and lets it finish, the rarity's incubation made ten seconds long;
    /// a tap on the incubator then shows the beast hatched.
    static void incubateEgg(Tile& incubator, MonsterTag& species);

    static double now();
    /// Moves the local and the server's clock on, and runs the ticks that are then due, once each.
    static void wait(std::chrono::seconds time);
    static Ref<EventLog> listenTo(const std::string& eventType) { return EventLog::of(player(), eventType); }
};

}  // namespace driftkin::test
