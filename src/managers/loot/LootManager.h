#pragma once

#include "game/player/SourceInfo.h"
#include "platform/core/Core.h"
#include "platform/core/Random.h"

namespace driftkin {

class CrystalDataVO;
class Monster;
class Pet;
class Player;
struct CampaignBattleTag;
struct LootCollectionTag;
struct LootTableVO;
struct LootTag;
struct RewardTag;
struct SpawnInfoVO;
struct UnclaimedRewardVO;

/// Where spawned rewards are said to come from.
struct SpawnLootOptions {
    std::string source = {};
};

/// The catalogue of items and loot tables, and the pipeline through which every reward reaches the player.
class LootManager {
public:
    // ---- Catalogue: a lookup that finds nothing gives null ----

    static constexpr char LOOT_TYPE_INVENTORY[] = "inventory";
    static constexpr char LOOT_TYPE_RESOURCE[] = "resource";
    static constexpr char LOOT_TYPE_INSTANT[] = "instant";
    static constexpr char LOOT_TYPE_COLLECTION[] = "collection";

    static constexpr char INVEN_TYPE_BATTLE_ITEM[] = "battle item";
    static constexpr char INVEN_TYPE_CRYSTAL[] = "crystal";
    static constexpr char INVEN_TYPE_EGG[] = "egg";
    static constexpr char INVEN_TYPE_RUNE[] = "rune";
    static constexpr char kInvenTypeRecipe[] = "recipe";
    static constexpr char kInvenTypeTalisman[] = "talisman";

    static constexpr char COLLECTION_DROP_TYPE_MONSTER[] = "monster";
    static constexpr char COLLECTION_DROP_TYPE_ENVIRONMENT[] = "environment";

    static constexpr char REWARD_TYPE_LOOT[] = "loot item";
    static constexpr char REWARD_TYPE_LOOT_TABLE[] = "loot table";
    static constexpr char REWARD_TYPE_GAME_VAR[] = "game var";
    static constexpr char REWARD_TYPE_MONSTER[] = "monster";

    static constexpr int kLootIdLunarSingle = 504;
    static constexpr int kLootIdLunarMultiple = 365;
    static constexpr int LOOT_TABLE_VISITING_DEFAULT = 264;
    static constexpr int LOOT_TABLE_VISITING_BEAST = 438;
    static constexpr int LOOT_TABLE_CONSOLATION_PRIZE = 273;
    static constexpr int LOOT_TABLE_DAILY_BONUS = 286;

    static inline std::vector<Ref<LootTag>> lootTags;
    static inline std::vector<Ref<LootCollectionTag>> lootCollectionTags;

    static void registerClassAliases();
    static void init();
    static bool inited();
    static void loadLocal();
    static void onGameLoadComplete();

    static Ref<LootTag> getTagById(int id);
    /// By the localized name.
    static Ref<LootTag> getTagByName(const std::string& name);
    static Ref<LootTag> getLootTag(int id);
    /// A text that reads as a number is taken as an id.
    static Ref<LootTag> getLootTag(const std::string& idOrName);
    static Ref<LootTableVO> getLootTable(int id);
    static Ref<LootTableVO> getLootTable(const std::string& idOrName);
    static std::vector<std::string> getAllTableNames();
    static std::vector<std::string> getAllLootNames();
    static Ref<LootCollectionTag> getCollectionTagByID(int id);
    static Ref<LootCollectionTag> getCollectionTagByLootID(int lootId);
    static std::string getCollectionRewardToolTip(int collectionId);

    // ---- Items that stand for eggs, runes, crystals, recipes and talismans ----

    /// All of them when no type is given.
    static std::vector<Ref<LootTag>> getAllInventoryItems(const std::string& invenType = {});
    /// One of the matching eggs at random, or -1. An argument of -1 matches any. What only shows the egg draws from
    /// `Random::look`, so that a picture does not change what the rules draw after it.
    static int getEggIdByRarityAndElement(int rarityId, int elementId, double (*draw)() = &Random::next);
    static int getEggIdByMonsterId(int monsterId, double (*draw)() = &Random::next);
    static Ref<LootTag> getBreedEggByMonsterId(int monsterId);
    static int rollEggMonsterID(const LootTag& egg);
    static Ref<Pet> hatchEgg(const LootTag& egg);
    static std::vector<Ref<LootTag>> getAllEvoRunesItems();
    /// Falls back to ever more common runes.
    static Ref<LootTag> getEvoRuneByElementAndRarity(int elementId, int rarityId);
    static Ref<LootTag> getCrystalForCrystalData(const CrystalDataVO& crystal);
    static Ref<LootTag> getRecipeLootByRarity(int rarityId);
    static Ref<LootTag> getTalismanLootByRarity(int rarityId);

    // ---- Worth ----

    static int gameVarToStarGems(const std::string& gameVar, int amount);
    /// That fraction of the variable's cap, but no more than there is room for.
    static int getFillAmount(const std::string& gameVar, double fraction);
    static int getCurrency2Value(const RewardTag& reward);

    // ---- Rolls ----

    /// False when `dest` holds no result. A missed loot chance is a result: the failed reward.
    static bool rollRandomRewardFromTable(RewardTag& dest, const LootTableVO& table);
    static Ref<LootTag> rollLootTagFromCollection(int collectionId);
    static Ref<Monster> getMonsterFromEnvironment(const std::string& environmentType);

    // ---- The reward pipeline ----

    /// Answers whether it took the reward.
    using RewardHandler = Callback<bool(UnclaimedRewardVO&)>;

    /// `rewardTypes` is a mask of `RewardTag::Type` bits. Returns the id that unregisters the handler.
    static int registerUnclaimedRewardHandler(int rewardTypes, RewardHandler handler);
    static void unregisterUnclaimedRewardHandler(int id);
    /// Whether a handler is registered for the reward's type: one that none is for would join the unclaimed list. A
    /// loot table is rolled first, so any handler may take what it rolls.
    static bool hasHandlerFor(const RewardTag& reward);
    /// A reward that no handler takes, such as a beast, joins the unclaimed list.
    static void giveReward(RewardTag& reward, const std::string& source, const SourceInfo& info = {});
    static void giveRewards(const std::vector<Ref<RewardTag>>& rewards, const std::string& source,
                            const SourceInfo& info = {});
    static void giveLoot(const LootTag& tag, int amount, const std::string& source, const SourceInfo& info = {});
    /// Replaces eggs and tables by what they roll, so that what is shown is what is then given.
    static void expandRewards(std::vector<Ref<RewardTag>>& rewards, Player& player);
    static void evaluateUnclaimedRewards();
    static void spawnLootRewards(const IsoVec& pos, const std::vector<Ref<RewardTag>>& rewards,
                                 const SpawnLootOptions& options = {});

    // ---- Battle drops: a raid has no battle, lists may hold nulls, and null means no drop ----

    enum DynamicDropType : int {
        kDynamicDropTypeNone,
        kDynamicDropTypeRune,
        kDynamicDropTypeEgg,
        kDynamicDropTypeCrystal,
        kDynamicDropTypeRecipe,
        kDynamicDropTypeTalisman
    };

    /// `runeOffset` is added to the chance of a rune.
    static Ref<RewardTag> createDynamicBattleRewardTag(const Ref<CampaignBattleTag>& battle,
                                                       const std::vector<Ref<SpawnInfoVO>>& spawns, double runeOffset);
    static Ref<RewardTag> createDynamicBattleRewardTagFromMonsters(const Ref<CampaignBattleTag>& battle,
                                                                   const std::vector<Ref<Monster>>& monsters,
                                                                   double runeOffset = 0);
    static Ref<RewardTag> createBattleRecipeFromBattleTag(const Ref<CampaignBattleTag>& battle);
    static Ref<RewardTag> createBattleTalismanFromBattleTag(const Ref<CampaignBattleTag>& battle);
};

}  // namespace driftkin
