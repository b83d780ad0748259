#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class TalismanDataVO;
struct TalismanRecipeTag;

/// The talisman recipes, which of them the main player owns, and the making of talismans from them.
class TalismanManager {
public:
    enum RecipeStatus : int { kStatusNone, kStatusLocked, kStatusOwnedButNotSeen, kStatusOwned };
    enum CrystalType : int {
        kCrystalTypeNone = 0,
        kCrystalTypePower = 1,
        kCrystalTypeElemental = 2,
        kCrystalTypePrismatic = 4
    };
    enum CrystalModifier : int { kCrystalModifierNone, kCrystalModifierAttack, kCrystalModifierDefense };

    static constexpr int kMaxCrystalsInTalisman = 3;
    /// The size for which talisman art is drawn.
    static constexpr int kTalismanTargetDimension = 250;

    static void registerClassAliases();
    static void init();
    static bool inited();
    static void onGameLoadComplete();

    // Recipes

    static Ref<TalismanRecipeTag> getRecipeTag(int id);
    static const std::vector<Ref<TalismanRecipeTag>>& getAllRecipes();
    static std::vector<Ref<TalismanRecipeTag>> getRecipeTagsByRarity(int rarityId);
    /// Rarest first.
    static std::vector<Ref<TalismanRecipeTag>> getOwnedRecipes();
    static bool doesOwnRecipe(int id);
    static void ownRecipe(int id);
    static void setSeenRecipe(int id);
    /// Never lowers a status.
    static void forceSetRecipeStatus(int id, RecipeStatus status);
    static Ref<TalismanRecipeTag> getRandomRecipeTagByRarity(int rarityId);
    /// Among those not owned; null when none is left.
    static Ref<TalismanRecipeTag> getNewRandomRecipeTagByRarity(int rarityId);
    /// Negative when the first is the rarer.
    static int sortRecipesByRarity(const TalismanRecipeTag& a, const TalismanRecipeTag& b);

    // Talismans

    /// Rolls the slots. `createData` gives it save records, but the caller still adds it to the player's list.
    static Ref<TalismanDataVO> createTalismanDataFromRecipe(int recipeId, bool createData = false);
    /// Rarest first.
    static std::vector<Ref<TalismanDataVO>> getTalismans();
    /// Those that no beast wears.
    static std::vector<Ref<TalismanDataVO>> getEquipableTalismans();
    static void updateTalismanList();
    /// Some talisman has a crystal slot.
    static bool hasModifiableTalismans();
    /// Negative when the first is the rarer.
    static int sortTalismansByRarity(const TalismanDataVO& a, const TalismanDataVO& b);

    static std::string getLocalizedName(const std::string& name);
    static std::string getLocalizedType(const std::string& name);
};

}  // namespace driftkin
