#pragma once

#include <optional>
#include <random>

#include "support/game/CampaignOdds.h"

/// Raids between parties built as players build them, fought with the game's battle rules on the loaded content: how
/// well the power that players compare predicts a raid. The content and the rule managers must be loaded.
namespace driftkin::test::odds {

/// The difficulty at which the game's AI plays a raided homeworld's defence.
constexpr int kDefenceDifficulty = 75;

struct Party {
    std::vector<Beast> beasts;
    /// The battle slot of each beast, in the same order; none puts them in the slots 0, 1, 2 and so on.
    std::vector<int> slots;
    /// The party's power: the sum of its beasts' power times their number.
    double power = 0;
    /// What the party strips of the pre-battle dialogs show: the sum of the beasts' power.
    double shown = 0;
};

/// Which of a party's figures is compared.
using Figure = double Party::*;

/// What both kinds of party are made of: a seeded draw and the species that eggs and breeding give, by rarity order.
class BredPartyMaker {
protected:
    explicit BredPartyMaker(std::uint32_t seed);
    int uniform(long low, long high);
    /// One of the species of that rarity order, drawn.
    Ref<MonsterTag> species(std::size_t order);

    std::mt19937 m_Draw;
    std::vector<std::vector<Ref<MonsterTag>>> m_Species;
};

/// Parties as a player builds them: a ship of 3, 5, 7 or 10 places, filled with bred beasts (mostly common, some
/// uncommon, now and then a rare) of any element, each within a few levels of the party's own, evolved as far as the
/// level asks, with either skill at each stage.
class PartyMaker : BredPartyMaker {
public:
    explicit PartyMaker(std::uint32_t seed);
    Party next();
};

/// That many parties, sorted by the figure.
std::vector<Party> partyPool(int count, std::uint32_t seed, Figure figure);

/// The slots that a party fills when its beasts are put in one by one: the front column first, then the back one, as
/// the game fills a new party and the server places a resident's.
constexpr std::array kFrontFirst = {3, 4, 5, 0, 1, 2};

/// Parties of a player's first hours: four to six bred commons and uncommons of any element, at levels 1 to 10 near
/// the party's own, all at their first stage, placed front first.
class FirstHoursPartyMaker : BredPartyMaker {
public:
    explicit FirstHoursPartyMaker(std::uint32_t seed);
    Party next();
};

/// That many parties of the first hours, sorted by the figure.
std::vector<Party> firstHoursPool(int count, std::uint32_t seed, Figure figure);

/// The beasts' figures and the party's, from its beasts and slots.
void rate(Party& party);

/// One of the server's own players, with the party that its homeworld fields.
struct Resident {
    std::string key;
    std::string name;
    Party party;
};

/// The server's own players as the packed content makes them: each beast of its species and level, at the stage
/// that its level asks, with the first skill at each stage, placed front first.
std::vector<Resident> residents();

/// How a raid is played on both sides.
struct RaidRules {
    /// The difficulty at which the game's AI plays the defence.
    int defence = kDefenceDifficulty;
    /// The raider's automatic style plays at the defence's difficulty, as the game sets it against another player's
    /// party; without, at its own difficulty, as raids were fought before.
    bool matched = true;
};

struct RaidOutcome {
    bool raiderWon = false;
    /// Of the raider's beasts, the share that died.
    double raiderBeastsLost = 0;
    /// Of the defender's chest, the share that the raider took.
    double lunarTaken = 0;
};

/// One raid, the raider on automatic, as the battle style "auto" fights, against the defence of the game's AI, with a
/// chest of lunar on the defence's side. A raid that outlasts the raid's time limit is lost.
RaidOutcome fightRaid(const Party& raider, const Party& defender, const RaidRules& rules = {});

/// Whose share of the raids is counted, and so whose figure the ratio puts over the other's.
enum class Side { kRaider, kDefence };

struct RaidShare {
    int fought = 0;
    /// By the counted side.
    int won = 0;
    /// Summed over the raids that the raider won.
    double raiderBeastsLostInWins = 0;
    double lunarTakenInWins = 0;
    int raiderWins = 0;
    /// By the raider's number of beasts against the defender's: more, as many, fewer.
    std::array<int, 3> foughtByCount{};
    /// Won by the counted side, in the same order.
    std::array<int, 3> wonByCount{};
};

/// Raids between a party drawn from the pool (sorted by the figure) and one whose figure is `ratio` times the first's,
/// within a twentieth: for `Side::kRaider` the second raids the first, for `Side::kDefence` the second defends against
/// the first. Fewer than `raids` when the pool has too few such pairs.
RaidShare raidsAtRatio(const std::vector<Party>& pool, Figure figure, double ratio, int raids, std::mt19937& draw,
                       const RaidRules& rules = {}, Side side = Side::kRaider);

/// Raids between one fixed party and parties of the pool (sorted by the figure) whose figure is `ratio` times its own,
/// within a twentieth, the pool's party counted: for `Side::kRaider` the pool's party raids the fixed one, for
/// `Side::kDefence` it defends against it. Fewer than `raids` when the pool has no such party.
RaidShare raidsAgainst(const Party& fixed, const std::vector<Party>& pool, Figure figure, double ratio, int raids,
                       std::mt19937& draw, const RaidRules& rules = {}, Side side = Side::kRaider);

/// A resident's raid is not fought: the server draws it by the two parties' party power. The defender's mean chance
/// of holding against the raider, over that many parties of the pool (sorted by the figure) whose figure is `ratio`
/// times the raider's, within a twentieth; none when the pool has no such party.
std::optional<double> heldByTheDraw(const Party& raider, const std::vector<Party>& pool, Figure figure, double ratio,
                                    int raids, std::mt19937& draw);

}  // namespace driftkin::test::odds
