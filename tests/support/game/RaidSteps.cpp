/*
 * Steps that journeys about raids share: preparing the raider on the server and in the party, and
 * waiting for a battle to end.
 */
#include "support/game/RaidSteps.h"

#include <gtest/gtest.h>

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/beasts/MonsterManager.h"
#include "server/saves/SaveStore.h"

namespace driftkin::test {

// The level and the name are written on the server, so the restart has to come after them.
void RaidJourneyBase::growUp() {
    const std::int64_t id = Player::player->playerID;
    onServer([id](server::Context& context) {
        context.saves.setFields(id, {}, ValueMap{{"level", kRaidLevel}});
        context.players.setName(id, "Wren");
    });
    restart();
}

void RaidJourneyBase::takeAStrongParty() {
    Player& player = *Player::player;
    for (int slot = 0; slot < 6; ++slot) {
        const int species = MonsterManager::tagsArray.at(0)->id;
        player.setPartySlot(slot, player.newPetById(species, 40, "test")->getIndex());
    }
}

void RaidJourneyBase::runFrames(const std::function<bool()>& done) {
    // That is 18000 frames, about ten minutes at 33 ms each.
    constexpr int kMaxFrames = 30 * 60 * 10;
    for (int i = 0; i < kMaxFrames && !done(); ++i) frame();
    // Fails the test when the frames ran out, but returns only from this function; the caller goes
    // on.
    ASSERT_TRUE(done());
}

Ref<PvpPreBattleDialog> RaidJourneyBase::raidScreen() {
    return refCast<PvpPreBattleDialog>(DialogManager::getActive());
}

}  // namespace driftkin::test
