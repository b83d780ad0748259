#pragma once

#include "engine/objects/Monster.h"

namespace driftkin {
struct CampaignBattleTag;
struct CampaignPlanetTag;
struct MonsterTag;
}  // namespace driftkin

/// One party against one campaign battle, fought with the game's battle rules on the loaded content: the odds by which
/// the campaign is tuned. The content and the rule managers must be loaded.
namespace driftkin::test::odds {

/// A beast of the player's party, or an enemy to field instead of a battle's own.
struct Beast {
    Ref<MonsterTag> species;
    int level = 1;
    int stage = 0;
    /// The skill chosen at each stage from the second, a letter each; "a" where none is given.
    std::string options;
};

struct Outcome {
    bool won = false;
    int ticks = 0;
    /// The player's beasts still standing at the end.
    int standing = 0;
};

Ref<MonsterTag> speciesNamed(const std::string& name);
/// By its name, such as lightning_5, or its id.
Ref<CampaignBattleTag> battleNamed(const std::string& name);
/// SPECIES:LEVEL[:STAGE[:OPTIONS]].
Beast parseBeast(const std::string& text);
Ref<Monster> makeBeast(const Beast& beast);
/// Makes the battle field these beasts instead of its own, spawned as the game spawns its enemies.
void fieldInstead(CampaignBattleTag& battle, const std::vector<Beast>& enemies);

/// One fight to its end, or to ten minutes of battle, which counts as lost. With `focus` the player's side fights as
/// the scripted player does; otherwise it attacks on its own.
Outcome fightOnce(const CampaignPlanetTag& planet, const CampaignBattleTag& battle, const std::vector<Beast>& party,
                  bool focus);
/// The share of that many fights won.
double shareWon(const CampaignBattleTag& battle, const std::vector<Beast>& party, int fights, bool focus = true);

}  // namespace driftkin::test::odds
