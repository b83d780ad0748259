// The campaign's walls, fought many times with the battle rules on the packed content: each boss asks for training,
// and a party of common beasts that has trained for it wins most of the time. A boss whose blows each fell a beast of
// the party, whatever its level, makes a dead end that one lucky run hides.

#include "game/battle/BattleRecordData.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "support/game/CampaignOdds.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {
namespace {

constexpr int kFights = 100;

/// One common beast of each element, all at one level and stage.
std::vector<odds::Beast> commonParty(int level, int stage) {
    std::vector<odds::Beast> party;
    for (const char* species : {"emberkit", "sproutle", "drizzlet", "flurrin", "pebblit", "zaplet"}) {
        party.push_back({odds::speciesNamed(species), level, stage});
    }
    return party;
}

class CampaignOdds : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        BattleRecordData::init();
    }
};

TEST_F(CampaignOdds, EachBossFallsToATrainedPartyOfCommonBeastsAndHoldsBackAnUntrainedOne) {
    struct Case {
        const char* battle;
        int level;
        int stage;
        double atLeast;
        double atMost;
    };
    // Measured shares: snow's boss 100 % at 15/1; terra's 56 % at 15/1, 100 % at 20/1, 10 % at 10/0; the last boss
    // 78 % at 25/2 and none at 10/0 (it was 1 % at 25/2 when it felled a beast with each blow).
    const std::vector<Case> cases = {
        {"snow_4", 15, 1, 0.8, 1},      {"terra_5", 20, 1, 0.8, 1},     {"terra_5", 10, 0, 0, 0.4},
        {"lightning_5", 25, 2, 0.6, 1}, {"lightning_5", 10, 0, 0, 0.2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(fmt::format("{} at {}/{}", each.battle, each.level, each.stage));
        const double share =
            odds::shareWon(*odds::battleNamed(each.battle), commonParty(each.level, each.stage), kFights);
        EXPECT_GE(share, each.atLeast);
        EXPECT_LE(share, each.atMost);
    }
}

}  // namespace
}  // namespace driftkin::test
