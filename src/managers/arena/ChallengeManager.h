/*
 * Declares the static interface through which the rest of the game asks about trials and ladders.
 * registerClassAliases and init set up the data, and the lookups return null for an unknown id.
 * The questions about progress read the main player's save, while the enemies are built for the
 * player passed in. completeChallenge is the one call here that records progress.
 */
#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Monster;
class Pet;
class Player;
struct ChallengeTag;
struct RewardTag;
struct StartBattleActionVO;
struct TournamentTag;

/// The arena's single-player trials: their ladders, the player's progress, and the enemies.
class ChallengeManager {
public:
    // The values are used in arithmetic: the next difficulty is found by adding 1 and the previous
    // one by subtracting 1, so they must stay consecutive, with hard as the highest.
    enum Difficulty : int { kDifficultyNormal = 1, kDifficultyHard = 2 };

    static void registerClassAliases();
    static void init();
    static bool inited();

    static Ref<ChallengeTag> getChallenge(int id);
    static Ref<TournamentTag> getTournament(int id);
    /// The ladders in display order.
    static std::vector<Ref<TournamentTag>> getTournamets();
    static Ref<TournamentTag> getTournamentFromChallenge(const ChallengeTag& challenge);

    /// -1 without a limit.
    static int getBeastLimit(const std::vector<Ref<StartBattleActionVO>>& actions);
    static bool isChallengeMirrorParty(const ChallengeTag& challenge);
    static bool isValidElement(int elementId, const ChallengeTag& challenge);
    static std::vector<Ref<Pet>> getAvailableChallengePets(const ChallengeTag& challenge);
    /// The six grid slots, null where one is empty.
    static std::vector<Ref<Monster>> createMonstersFromBattleTag(const ChallengeTag& challenge, Player& player,
                                                                 int difficulty = kDifficultyNormal);

    static bool canPlayTournament(const TournamentTag& ladder);
    static bool canBattleChallenge(const ChallengeTag& challenge, int difficulty = kDifficultyNormal);
    static bool isChallengeComplete(const ChallengeTag& challenge, int difficulty = kDifficultyNormal);
    static bool isDifficultlyUnlocked(const TournamentTag& ladder, int difficulty = kDifficultyNormal);
    // Hard as soon as it is unlocked, otherwise normal, whether or not any hard trial has been
    // won.
    static int getTournamentDifficulty(const TournamentTag& ladder);
    static int getNextLevelDifficulty(int difficulty);
    static void completeChallenge(const ChallengeTag& challenge, int difficulty = kDifficultyNormal);
    /// Empty for a completed trial, unless `checkComplete` is set.
    static std::vector<Ref<RewardTag>> getRewardsForDifficulty(const ChallengeTag& challenge, int difficulty,
                                                               bool checkComplete = false);
};

}  // namespace driftkin
