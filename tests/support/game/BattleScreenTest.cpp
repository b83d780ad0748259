/*
 * Sets up the stage and the game screen around each test and offers short ways to the first
 * planet, its battles and the party. The base class is set up first and torn down last.
 */
#include "support/game/BattleScreenTest.h"

#include "engine/objects/Pet.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/screen/Game.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "platform/scene/Stage.h"

namespace driftkin::test {

void BattleScreenTest::SetUp() {
    RulesTest::SetUp();
    // The battle view draws on the scene's stage and listens to its touches.
    Globals::stage = make<scene::Stage>(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
    game = make<Game>();
    Game::forceSetGameMode(GAME_MODE_PLAY);
}

void BattleScreenTest::TearDown() {
    // A battle still open is destroyed while the stage it draws on exists.
    if (game->m_Battle) game->m_Battle->destroy();
    game->m_Battle = nullptr;
    Globals::stage = nullptr;
    RulesTest::TearDown();
}

int BattleScreenTest::fuel() {
    return player().getGameVar(Player::GAME_VAR_FUEL);
}

CampaignPlanetTag& BattleScreenTest::planet() {
    return *CampaignManager::getCampaignPlanetTagById(kFirstPlanet);
}

CampaignBattleTag& BattleScreenTest::campaignBattle(int index) {
    // An index past the planet's list throws, because of at().
    return *CampaignManager::getBattleTagById(planet().m_BattleIds.at(index));
}

void BattleScreenTest::partyOf(int count, int level) {
    // A count of 3 fills slots 0 to 2 and leaves later slots alone.
    for (int slot = 0; slot < count; ++slot) player().setPartySlot(slot, addPet(level)->getIndex());
}

}  // namespace driftkin::test
