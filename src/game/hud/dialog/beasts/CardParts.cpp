/*
 * Fills a beast's four stat bars on one common scale, so that their lengths can be compared with
 * each other.
 */
#include "game/hud/dialog/beasts/CardParts.h"

#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/common/BasicFillBar.h"
#include "managers/battle/CombatManager.h"

namespace driftkin {
namespace {

/// Room above the largest stat, so that no bar is ever quite full.
constexpr double kBarHeadroom = 1.15;

}  // namespace

void fillStatBars(const HudElement& owner, const Monster& beast) {
    // The scale starts from the attack and defense this kind of beast reaches at the highest
    // level, so a young beast has short bars that grow.
    const double topAttack =
        CombatManager::calculateStatAtLevel(beast.tag->getStat(MobyTag::kStatAttack), Monster::MAX_LEVEL);
    const double topDefense =
        CombatManager::calculateStatAtLevel(beast.tag->getStat(MobyTag::kStatDefense), Monster::MAX_LEVEL);
    const std::array<std::pair<const char*, double>, 4> bars = {{{"attackBar", beast.attack()},
                                                                 {"defenseBar", beast.defense()},
                                                                 {"speedBar", beast.speed()},
                                                                 {"healthBar", beast.maxHealth()}}};
    double top = std::max(topAttack, topDefense);
    // Speed or health may exceed both. With a largest value of 1000 the scale ends at 1150, and
    // that bar is about 87% full.
    for (const auto& [name, value] : bars) top = std::max(top, value);
    top *= kBarHeadroom;
    for (const auto& [name, value] : bars) {
        // An owner may lack some of the bars.
        if (const auto bar = owner.findChild<BasicFillBar>(name)) bar->updateBarWithValue(0, top, value);
    }
}

}  // namespace driftkin
