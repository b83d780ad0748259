#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct MonsterRarityTagVO;

/// The six rarities. A rarity's order runs from 0 (common) to 5, and its index from 1; names are localized.
class MonsterRarityManager {
public:
    static constexpr int kRarityCount = 6;
    /// The nouns that a rarity's name is shown beside, and agrees with in the languages whose words agree (see
    /// `nameAgreeingWith`).
    static constexpr char kBeastNoun[] = "beast";
    static constexpr char kEggNoun[] = "egg";
    static constexpr char kRuneNoun[] = "rune";
    static constexpr char kTalismanNoun[] = "talisman";
    static constexpr char kRecipeNoun[] = "recipe";
    /// The word "rarity" itself, for a text that names a rarity as a rarity ("of the rarity Elite").
    static constexpr char kRarityNoun[] = "rarity";
    /// Beasts after a count, for a text that asks for a number of beasts of a rarity ("six level 25 Elite beasts").
    static constexpr char kCountedBeastsNoun[] = "counted_beasts";

    static inline std::vector<std::string> s_RarityNamesInOrder;

    static void registerClassAliases();
    static void init();
    static bool inited();

    static std::string getDefaultRarityName();
    static int getDefaultRarityId();
    /// -1 for an unknown name.
    static int nameToId(const std::string& name);
    /// "none" for an unknown id.
    static std::string idToName(int id);
    /// In the order of the data file.
    static std::vector<int> getAllIds();
    static std::vector<int> getAllIdsInOrder();

    static Ref<MonsterRarityTagVO> getRarity(int id);
    static Ref<MonsterRarityTagVO> getRarity(const std::string& name);
    /// Takes a localization key or its text.
    static Ref<MonsterRarityTagVO> getRarityByNameCaseless(const std::string& name);
    static Ref<MonsterRarityTagVO> getRarityByOrder(int order);
    static Ref<MonsterRarityTagVO> getRarityByIndex(int index);
    /// The rarest that breeding can give at that level; null when it can give none.
    static Ref<MonsterRarityTagVO> getHighestRarityByPlayerLevel(int playerLevel);

    // Each stays put at its end of the order.
    static int getRarerId(int id);
    static int getLessRareId(int id);

    /// -1 for an unknown rarity.
    static int getRarityOrder(const MonsterRarityTagVO& rarity);
    static int getRarityOrder(int id);
    static int getRarityOrder(const std::string& name);
    /// A rarity's name, as `getRarityName` and the records give it, in the form that agrees with the noun that
    /// `nounKey` names ("Commune" for a beast in French); the name itself where the language gives no such form.
    static std::string nameAgreeingWith(const std::string& name, const std::string& nounKey);
    /// The text of `key`, a sentence that names the rarity beside the noun that `nounKey` names. A sentence in which
    /// the languages inflect the rarity each in their own way has a text for each rarity, the key followed by "_" and
    /// the rarity's key ("talisman_new_recipe_elite"); otherwise the key's own text, its first value the rarity's
    /// name as it stands inside a sentence.
    static std::string sentenceNaming(const std::string& key, const std::string& name, const std::string& nounKey);
    static int getRarityIndex(const MonsterRarityTagVO& rarity);
    static int getRarityIndex(int id);
    static int getRarityIndex(const std::string& name);
    /// The difference in order: negative when the first is the more common.
    static int rarityCompare(const MonsterRarityTagVO& rarity, const MonsterRarityTagVO& reference);
    static int rarityCompare(int id, int referenceId);
    static int rarityCompare(const std::string& name, const std::string& referenceName);
};

}  // namespace driftkin
