#pragma once

#include <map>

#include "game/hud/dialog/DialogOptions.h"

namespace driftkin {

class Monster;
class Pet;
struct MonsterSkillVO;

/// What the beast card works out before it asks or acts: prices, shortfalls and the reasons it refuses.
namespace PetCardRules {

/// The title key and the text key of an info dialog, with the values that fill the text.
struct Refusal {
    std::string title;
    std::string info;
    ValueList values{};

    bool operator==(const Refusal&) const = default;
};

/// Rune id -> how many more the player needs. The k-th listing of a rune needs k of it at hand; ids below 0 count for
/// nothing.
std::map<int, int> missingRunes(const std::vector<int>& requiredLootIds, const std::function<int(int)>& held);
/// For leaving the beast's current stage: the first five runes that it lists.
std::map<int, int> missingRunesForEvolution(const Pet& pet);
/// For every evolution from the current stage up to the last.
std::map<int, int> missingRunesToMaximum(const Pet& pet);
std::vector<MissingRune> toMissingRuneList(const std::map<int, int>& runes);

/// A level that has been trained but waits for an evolution is paid already.
struct LevelToMaxPrice {
    int fromLevel = 0;
    /// Lunar for the levels still to train.
    int levelCost = 0;
    /// Lunar for the evolutions still to make.
    int evolutionCost = 0;
    int total = 0;
    /// The player's experience for the lunar of the levels.
    int playerXp = 0;
};
LevelToMaxPrice levelToMaxPrice(const Pet& pet);

/// What to buy with stargems so that a beast reaches level 25 at once.
struct LevelToMaxPurchase {
    std::map<int, int> runes;
    int runePrice = 0;
    int lunarShortfall = 0;
    /// Stargems for the runes and the lunar together, after the discount.
    int stargems = 0;
};
LevelToMaxPurchase levelToMaxPurchase(const Pet& pet);
/// The discount applies to runes and lunar together.
int discountedStargems(int runePrice, int lunarShortfall, int playerLevel);

/// Pays for a run to level 25 as it was priced: the stargems and the runes they buy, the lunar and the player's
/// experience. The evolution costs are handed back, for the evolutions on the way pay them. False, with nothing paid,
/// when the player lacks the stargems.
bool payForMaximum(Pet& pet, const LevelToMaxPurchase& purchase);
/// Trains and evolves the beast until it reaches level 25, calling `onLastStage` when it reaches its last stage. Stops
/// early, and says so, only when an evolution that is due cannot be made.
bool trainToMaximum(Pet& pet, const std::function<void()>& onLastStage = {});

/// What to buy with stargems so that a beast can make its next evolution now.
struct EvolutionPurchase {
    std::map<int, int> runes;
    int runePrice = 0;
    int lunarShortfall = 0;
    int stargems = 0;
};
EvolutionPurchase evolutionPurchase(const Pet& pet);

/// The text key under the training bar for a training status; empty for the others.
std::string trainingWarningKey(int status);
/// Whole per cent of the crystal enhancement that the beast can take; 0 when it can take none.
int crystalPercent(const Monster& monster);
/// The next position when paging by one step through `count` beasts; -1 (not in the list) counts from either end.
int pagedPosition(int position, int step, int count);

/// Why the beast cannot be trained now, or nothing.
std::optional<Refusal> trainRefusal(const Pet& pet);
/// Why the beast cannot be given up by a sale or a crystallization, before any building is asked.
std::optional<Refusal> giveUpRefusal(Pet& pet, const Refusal& cannotRemove);
/// Why the crystallizer will not take the beast, from its answer to the scheduling check.
std::optional<Refusal> crystallizerRefusal(int appointmentError);
std::optional<Refusal> moveRefusal(const Pet& pet);
/// The beast's skill at that place of its list; null past its end or without a beast.
Ref<MonsterSkillVO> skillAt(const Monster* beast, std::size_t index);

}  // namespace PetCardRules

}  // namespace driftkin
