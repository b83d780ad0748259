#pragma once

#include "support/game/RulesTest.h"

namespace driftkin {
struct CampaignBattleTag;
struct CampaignPlanetTag;
class Game;
}  // namespace driftkin

namespace driftkin::test {

/// The rules with a game screen in play and the scene's stage that battles draw on, for tests of the campaign's
/// battles on the packed content.
class BattleScreenTest : public RulesTest {
protected:
    static constexpr int kFirstPlanet = 386;
    /// Far longer than any battle of the content lasts.
    static constexpr int kMaxFrames = 30 * 60 * 10;
    static constexpr int kFrameMs = 33;

    void SetUp() override;
    void TearDown() override;

    static int fuel();
    static CampaignPlanetTag& planet();
    /// The battle of the first planet at that place in its list.
    static CampaignBattleTag& campaignBattle(int index);
    /// Fills the default party with that many new beasts of that level.
    static void partyOf(int count, int level);

    Ref<Game> game;
};

}  // namespace driftkin::test
