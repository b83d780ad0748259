/*
 * Declares a static interface over the gameplay tips: per-player entries are reached through a
 * `Player` and an id, tip records through an id or a category. The category functions take a plain
 * int whose values are those of `Category`, and each named picker stands for one category so that
 * it can be called without arguments. Calls that may add or change a player's entry take a mutable
 * `Player`, while the plain queries take a const one.
 */
#pragma once

#include "platform/core/Core.h"

namespace driftkin {

// Forward declarations are enough here because the types appear only as references and as `Ref`
// arguments in declarations; a caller that reads a tip's members must include the full definition.
class Player;
struct GameplayTipDataVO;
struct GameplayTipVO;

/// Unlocks and picks gameplay tips. An instance serves only to bind the pickers by name.
class TipsManager : public Object {
public:
    // Unscoped with an int base, so a value passes straight to the `int category` parameters
    // below. The numbers are written out, so reordering the lines changes no value.
    enum Category : int {
        kCategoryAll = 0,
        kCategoryGeneral = 1,
        kCategoryCombat = 2,
        kCategoryAdvancedCombat = 3,
        kCategoryExploring = 4,
        kCategoryHomeworld = 5,
        kCategoryFriends = 6,
        kCategoryMenus = 7,
        kCategoryLoadingScreens = 8,
        kCategoryFirstTime = 9,
        kCategoryAllianceChallenge = 10,
        kCategoryTournament = 11,
        kCategoryTrial = 12,
    };

    // Plain character arrays: `==` between two of them compares addresses, so compare them as
    // `std::string_view`. Some hold a space, such as "advanced combat".
    static constexpr char kCategoryAllString[] = "all";
    static constexpr char kCategoryGeneralString[] = "general";
    static constexpr char kCategoryCombatString[] = "combat";
    static constexpr char kCategoryAdvancedCombatString[] = "advanced combat";
    static constexpr char kCategoryExploringString[] = "exploring";
    static constexpr char kCategoryHomeworldString[] = "homeworld";
    static constexpr char kCategoryFriendsString[] = "friends";
    static constexpr char kCategoryMenusString[] = "menus";
    static constexpr char kCategoryLoadingScreensString[] = "loading screens";
    static constexpr char kCategoryFirstTimeString[] = "first time";
    static constexpr char kCategoryAllianceChallengeString[] = "alliance challenge";
    static constexpr char kCategoryTournamentString[] = "tournament";
    static constexpr char kCategoryTrialString[] = "trial";

    static void registerClassAliases();
    static void init();
    static bool inited();

    static void startListening(Player& player);
    static void unlockTip(Player& player, int tipID);
    /// Adds a locked entry where the player has none.
    static Ref<GameplayTipDataVO> getGameplayTipData(Player& player, int id);
    static Ref<GameplayTipVO> getGameplayTip(int id);
    // The const player means that counting cannot add the locked entry that `getGameplayTipData()`
    // adds.
    static int tipsCompleted(const Player& player);
    /// The latest unlocked tip that has not been viewed, or null.
    static Ref<GameplayTipVO> getMostRecentTip(const Player& player);

    static bool isLoadingScreenCategory(int category);
    static int getNumTipsByCategory(int category);
    static Ref<GameplayTipVO> getTipByCategoryAndIndex(int category, int index);
    /// A random tip, or null. `kCategoryAll` leaves out the loading screens' categories.
    static Ref<GameplayTipVO> getTipFromCategory(int category, bool unlockedOnly = true);
    // The pickers take no argument, which leaves no room to pass `unlockedOnly`.
    // `kCategoryFirstTime` has no picker of its own and is reached through `getTipFromCategory()`.
    static Ref<GameplayTipVO> getTipFromCategoryAll();
    static Ref<GameplayTipVO> getTipFromCategoryGeneral();
    static Ref<GameplayTipVO> getTipFromCategoryCombat();
    static Ref<GameplayTipVO> getTipFromCategoryAdvancedCombat();
    static Ref<GameplayTipVO> getTipFromCategoryExploring();
    static Ref<GameplayTipVO> getTipFromCategoryHomeworld();
    static Ref<GameplayTipVO> getTipFromCategoryFriends();
    static Ref<GameplayTipVO> getTipFromCategoryMenus();
    static Ref<GameplayTipVO> getTipFromCategoryLoadingScreens();
    static Ref<GameplayTipVO> getTipFromCategoryAllianceChallenge();
    static Ref<GameplayTipVO> getTipFromCategoryTournament();
    static Ref<GameplayTipVO> getTipFromCategoryTrial();

    static void describe(Members<TipsManager>& m);
};

}  // namespace driftkin
