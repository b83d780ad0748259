// The campaign's walls, fought many times with the battle rules on the packed content: each boss asks for training,
// and a party of common beasts that has trained for it wins most of the time. A boss whose blows each fell a beast of
// the party, whatever its level, makes a dead end that one lucky run hides.

#include "engine/objects/Monster.h"
#include "game/battle/BattleRecordData.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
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

// After the second planet a new player has four or five common beasts at levels 8 to 10, not the six of one of each
// element that the walls above are measured with. The third planet's two first battles must be within such a party's
// reach, so that it has battles to win besides raids; the battle before its boss asks for a fifth beast, and the boss
// for six or five well steered.
TEST_F(CampaignOdds, TheThirdPlanetsBattlesStepFromAPartyOfFourToAPartyOfFiveBeforeItsBoss) {
    const auto party = [](std::initializer_list<std::pair<const char*, int>> beasts) {
        std::vector<odds::Beast> out;
        for (const auto& [species, level] : beasts) out.push_back({odds::speciesNamed(species), level, 0});
        return out;
    };
    // As the two players who tried it played them: one with a beast of each of four elements, one with two flame
    // beasts, which aquatic ones beat; and the first of them with a fifth beast, the others a level lower than its
    // flame one.
    const std::vector<odds::Beast> mixed = party({{"emberkit", 9}, {"pebblit", 8}, {"sproutle", 8}, {"flurrin", 8}});
    const std::vector<odds::Beast> twoFlames =
        party({{"emberkit", 10}, {"sproutle", 9}, {"pebblit", 9}, {"emberkit", 9}});
    const std::vector<odds::Beast> five =
        party({{"emberkit", 10}, {"sproutle", 9}, {"pebblit", 9}, {"flurrin", 9}, {"zaplet", 9}});
    struct Case {
        const char* battle;
        const std::vector<odds::Beast>& beasts;
        bool focus;
        double atLeast;
        double atMost;
    };
    // Measured over 200 to 300 fights: the mixed party 99 % and 80 % on its own, the flame-heavy one 100 % and 52 %
    // when it steers; the fourth battle none for either, all for the five; the boss 2 % for the five on its own and
    // 21 % when it steers.
    const std::vector<Case> cases = {
        {"aquatic_2", mixed, false, 0.85, 1},    {"aquatic_3", mixed, false, 0.6, 1},
        {"aquatic_2", twoFlames, true, 0.85, 1}, {"aquatic_3", twoFlames, true, 0.3, 1},
        {"aquatic_4", mixed, true, 0, 0.1},      {"aquatic_4", twoFlames, true, 0, 0.1},
        {"aquatic_4", mixed, false, 0, 0.3},     {"aquatic_4", five, false, 0.85, 1},
        {"aquatic_4", five, true, 0.85, 1},      {"aquatic_5", five, false, 0, 0.2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(
            fmt::format("{}, {} beasts, {}", each.battle, each.beasts.size(), each.focus ? "steered" : "auto"));
        const double share = odds::shareWon(*odds::battleNamed(each.battle), each.beasts, kFights, each.focus);
        EXPECT_GE(share, each.atLeast);
        EXPECT_LE(share, each.atMost);
    }
    EXPECT_GE(odds::shareWon(*odds::battleNamed("aquatic_4"), commonParty(10, 0), kFights), 0.8);
    EXPECT_GE(odds::shareWon(*odds::battleNamed("aquatic_5"), commonParty(10, 0), kFights), 0.8);
}

// The power that the pre-battle dialog shows for the enemies is what a player compares from one battle to the next.
// From the third battle to the boss it climbs by about the same factor at each step, not by a leap before a short one
// (it went 597, 1,423, 2,614).
TEST_F(CampaignOdds, TheThirdPlanetsEnemyPowerClimbsEvenlyTowardItsBoss) {
    const auto meanPower = [](const char* battle) {
        constexpr int kSpawns = 20;
        double sum = 0;
        for (int i = 0; i < kSpawns; ++i)
            for (const Ref<Monster>& enemy :
                 CampaignManager::createMonstersFromCampaignBattleTag(*odds::battleNamed(battle), nullptr, false))
                if (enemy) sum += enemy->power();
        return sum / kSpawns;
    };
    const double third = meanPower("aquatic_3");
    const double fourth = meanPower("aquatic_4");
    const double boss = meanPower("aquatic_5");
    SCOPED_TRACE(fmt::format("enemy power {:.0f}, {:.0f}, {:.0f}", third, fourth, boss));
    const double firstStep = fourth / third;
    const double secondStep = boss / fourth;
    EXPECT_GT(firstStep, 1.5);
    EXPECT_GT(secondStep, 1.5);
    EXPECT_LE(std::max(firstStep, secondStep) / std::min(firstStep, secondStep), 1.15);
}

}  // namespace
}  // namespace driftkin::test
