/*
 * Declares the tuning table and the formulas over it; the operations are static, so one table and
 * one set of multipliers serve the whole program. Data is read with `parseXML`, put into the table
 * by `init` and fetched by name through `getVal`, for which the constants at the end of the class
 * are the keys. The formulas give callers finished amounts, so the layout of a value's rows
 * concerns only them and code that fetches cells directly. The two position searches work on the
 * rows passed in, not on the table.
 */
#pragma once

#include <map>

#include "engine/tags/DefsTag.h"

namespace driftkin {

class XmlNode;
struct CostVO;

/// One tuning value: a small table of numbers.
struct MacroValVO : DefsTag {
    // Rows on the outside, columns within. Rows may differ in length, since parsing ends each one
    // at its first absent column. The numbers are as authored; the multiplier is applied only when
    // `getVal` reads a cell.
    std::vector<std::vector<double>> valArr;

    static void describe(Members<MacroValVO>& m);
};

/// The named tuning values of the economy and the pacing, and the formulas built on them.
class Macro {
public:
    using Rows = std::vector<std::vector<double>>;

    // The table

    static void registerClassAliases();
    // Must run after the data has reached the global data and before a value is read, as `getVal`
    // finds no tags until then. Running it again reloads the table and drops every multiplier.
    static void init();
    static bool inited();
    /// Reads the authoring form into the global data, where `init` finds it.
    static void parseXML(const XmlNode& element);

    // Null for an unknown id. The tag's cells are without the multiplier, so use `getVal` where
    // adjustments must count.
    static Ref<MacroValVO> getTag(int id);
    static Ref<MacroValVO> getTag(const std::string& name);
    /// One cell times the value's multiplier. An unknown name or row is reported and gives 0.
    static double getVal(const std::string& name, int index = 0, int subIndex = 0);
    // Turns the id into the tag's name and then behaves as `getVal`, multiplier included.
    static double getValByID(int id, int index = 0, int subIndex = 0);
    /// The result of the operation of that name, if it needs no arguments; else null.
    static Value getFuncVal(const std::string& funcName);
    /// Scales every cell of a value until the reciprocal undoes it.
    static void adjustMultiplier(int macroId, double multiplier);

    // Experience and payouts

    /// The total experience at which a level begins.
    static int getPlayerLevelXpThreshold(int lvl);
    static int currencyPayoutPerLevelUp(int levelOffset = 0);
    // Follows the experience awarded, not the monster's level, and is rounded to a multiple of 5.
    static int currencyPayoutPerBattle(int xpAwarded);
    static int glowbugTreeGlowbugPayout();
    static int glowbugTreeCurrencyPayout();
    // A multiplier times the level plus a constant: level 4 with 2.5 and 10 gives 20.
    // `npcXpReward` has the same form with values of its own.
    static int battleXpReward(int monsterLevel);
    static int npcXpReward(int monsterLevel);
    static int battleCurrencyReward(int monsterLevel);
    static double getGlowbugDropChance();
    static double getXpForAppointmentTime(double seconds, int playerLevel);
    static double getXpForLunarSpent(double lunar);
    static double getXpForStargemsSpent(int stargems, int playerLevel);

    // Prices and times

    static std::vector<Ref<CostVO>> landExpansionCraftableCosts(int expansionNumber);
    /// For a healing time in seconds.
    static double getOneClickHealCost(int time);
    // Gives 24 when no row lies below the rarity.
    static double getBreedTime(int rarity);
    // At least 1, even for no fuel.
    static int fuelToStarGems(int fuel);
    // The lunar that one stargem stands for moves in a straight line from level 1 to level 100,
    // and on along that line past it. The result is rounded up.
    static int lunarToStarGems(int lunar, int level);
    static int dustToStarGems(int dust);
    // Gives 0 when the rune or its rarity is unknown.
    static int runeToStarGems(int runeId);
    /// Takes counts by rune id.
    static int totalRunesToStarGems(const std::map<int, int>& runeDictionary);

    // Gifts

    /// Rows of two columns.
    static Rows getGiftRandomChances();
    /// Rows of three columns.
    static Rows getLunarGiftValues();
    /// Rows of two columns.
    static Rows getStargemGiftValues();
    /// The row whose column `pos` is nearest to `value`, in rows that ascend in that column.
    static int getPositionOfClosestValue(double value, const Rows& macroList, int pos = 0);
    /// The same among the rows not above `value`; 0 when all are above.
    static int getPositionOfClosestValueWithoutGoingOver(double value, const Rows& macroList, int pos = 0);

    // Campaign and alliance challenges

    /// For the index of a campaign battle.
    static int getCampaignDifficulty(int level);
    // Interpolates between the rows. Beyond the last row it reports an error and gives 20; the
    // maximum below gives 30.
    static int getMinChallengePlanetsForPlayerCountMetric(int playerCount);
    static int getMaxChallengePlanetsForPlayerCountMetric(int playerCount);
    // Uses the first row whose planet count is not below the given one: with rows for 10 and 20,
    // 12 planets use the row for 20. Past the last row it reports an error and gives 3, and the
    // regeneration period gives 120.
    static int getChallengeFuelMax(int planetCount);
    static int getChallengeFuelRegenPeriodMinutes(int planetCount);
    // Reports an error and gives 20 when no row's range holds the count.
    static int getChallengeTeamSize(int planetCount);

    // The names of the values

    static constexpr char kAutoTuneBeastLevelMaxAdj[] = "autoTuneBeastLevelMaxAdj";
    static constexpr char kAutoTuneBeastLevelMinDelta[] = "autoTuneBeastLevelMinDelta";
    static constexpr char kAllianceStartCostLunar[] = "allianceStartCostLunar";
    static constexpr char BEAST_XP_MULTIPLIER[] = "beastXpMultiplier";
    static constexpr char kBeastXpBase[] = "beastXpBase";
    static constexpr char kGameVarCapCurrency[] = "gameVarCapCurrency";
    static constexpr char kGameVarCapFuel[] = "gameVarCapFuel";
    static constexpr char kBattleFuelCost[] = "battleFuelCost";
    static constexpr char kBattleSearchFuelCost[] = "battleSearchFuelCost";
    static constexpr char kBattleThirdStarTimeSeconds[] = "battleThirdStarTimeSeconds";
    static constexpr char kTotalControlUnlockLevel[] = "totalControlUnlockLevel";
    // Rows of exactly three columns, the first being the expansion number plus one; rows of
    // another width are skipped.
    static constexpr char kHomeworldExpansionMaterialCosts[] = "homeworldExpansionMaterialCosts";
    // Rows of a limit in minutes and the cost of healing times below that limit.
    static constexpr char kOneClickHealCosts[] = "oneClickHealCosts";
    static constexpr char kBigLunarEffectValue[] = "bigLunarEffectValue";
    static constexpr char kPetValueBase[] = "petValueBase";
    static constexpr char kPetValueMultiplier[] = "petValueMultiplier";
    static constexpr char kEggOverPetSellValueMultiplier[] = "eggOverPetSellValueMultiplier";
    static constexpr char kGlowBugTreeLunarPayout[] = "glowBugTreeLunarPayout";
    static constexpr char kGlowBugTreeGlowbugPayout[] = "glowBugTreeGlowbugPayout";
    // Four rows of one cell: the coefficients of a cubic in the level, from the constant up to the
    // third power.
    static constexpr char kPlayerXpThresh[] = "playerXpThresh";
    static constexpr char kSeededCurrency[] = "seededCurrency";
    static constexpr char kSeededCurrency2[] = "seededCurrency2";
    static constexpr char kSeededFuel[] = "seededFuel";
    static constexpr char kFuelReplenishPerSecond[] = "fuelReplenishPerSecond";
    // One row: a factor, then an exponent. `kXpPerAppointmentSecond`, `kXpPerLunarSpent` and
    // `kXpPerStargem` are laid out alike.
    static constexpr char kFuelToStargemCost[] = "fuelToStargemCost";
    // Rows of player count, fewest planets and most planets, ascending by player count.
    static constexpr char kChallengeMapPlanetCounts[] = "challengeMapPlanetCounts";
    // Rows of planet count, greatest fuel and regeneration minutes, ascending by planet count.
    static constexpr char kChallengeFuel[] = "challengeFuel";
    static constexpr char kChallengeFuelCostStarGems[] = "challengeFuelCostStarGems";
    // Rows of lowest planet count, highest planet count and team size.
    static constexpr char kChallengeTeamSize[] = "challengeTeamSize";
    static constexpr char kChallengePowerRarityMultiplierBase[] = "challengePowerRarityMultiplierBase";
    static constexpr char kChallengePowerTeamWeights[] = "challengePowerTeamWeights";
    static constexpr char kPvpUnlockPlayerLevel[] = "pvpUnlockPlayerLevel";
    static constexpr char kXpRewardBattleSinglePlayerNonNpcConstant[] = "XPReward_Battle_SinglePlayerNonNPC_Constant";
    static constexpr char kXpRewardBattleSinglePlayerNonNpcMultiplier[] =
        "XPReward_Battle_SinglePlayerNonNPC_Multiplier";
    static constexpr char kXpRewardBattleSinglePlayerNpcConstant[] = "XPReward_Battle_SinglePlayerNPC_Constant";
    static constexpr char kXpRewardBattleSinglePlayerNpcMultiplier[] = "XPReward_Battle_SinglePlayerNPC_Multiplier";
    // In percent, whereas `getGlowbugDropChance` returns a fraction: 25 here is 0.25 there.
    static constexpr char kGlowBugDropRate[] = "GlowBug_DropRate";
    static constexpr char kSpeedUpCostStarGemBase[] = "speedUpCostStarGemBase";
    static constexpr char kSpeedUpCostStarGemExponent[] = "speedUpCostStarGemExponent";
    // Applied to experience by `currencyPayoutPerBattle` and, with the constant below, to a
    // monster's level by `battleCurrencyReward`, so a change moves both.
    static constexpr char kLunarPayoutBattleSinglePlayerMultiplier[] = "LunarPayout_Battle_SinglePlayer_Multiplier";
    static constexpr char kLunarPayoutBattleSinglePlayerConstant[] = "LunarPayout_Battle_SinglePlayer_Constant";
    // Rows of a rarity and a time; rows with a negative rarity are passed over.
    static constexpr char kBreedingTime[] = "breedingTime";
    static constexpr char kBreedingStrongBeastWeight[] = "breedingStrongBeastWeight";
    static constexpr char kBattleDynamicLootCrystalChance[] = "battleDynamicLootCrystalChance";
    static constexpr char kBattleDynamicLootCrystalLevel[] = "battleDynamicLootCrystalLevel";
    static constexpr char kBattleDynamicLootCrystalLevelPvp[] = "battleDynamicLootCrystalLevelPvp";
    static constexpr char kBattleDynamicLootEggChance[] = "battleDynamicLootEggChance";
    static constexpr char kBattleDynamicLootOldBattleBonusRune[] = "battleDynamicLootOldBattleBonusRune";
    static constexpr char kBattleDynamicLootOldBattleBonusRuneCap[] = "battleDynamicLootOldBattleBonusRuneCap";
    static constexpr char kBattleDynamicLootRuneChance[] = "battleDynamicLootRuneChance";
    static constexpr char kBattleDynamicLootStartPlanetIndex[] = "battleDynamicLootStartPlanetIndex";
    static constexpr char kBattleDynamicLootRecipeChance[] = "battleDynamicLootRecipeChance";
    static constexpr char kBattleDynamicLootRecipeBase[] = "battleDynamicLootRecipeBase";
    static constexpr char kBattleDynamicLootTalismanChance[] = "battleDynamicLootTalismanChance";
    static constexpr char kCrystalSellValue[] = "crystalSellValue";
    static constexpr char kTalismanCrystalRarityPercentPower[] = "talismanCrystalRarityPercentPower";
    static constexpr char kXpPerAppointmentSecond[] = "xpPerAppointmentSecond";
    static constexpr char kXpPerLunarSpent[] = "xpPerLunarSpent";
    static constexpr char kXpPerStargem[] = "xpPerStargem";
    // Rows of battle index and difficulty, ascending by index; rows that do not have two columns
    // are skipped.
    static constexpr char kCampaignAiDifficulty[] = "campaignAiDifficulty";
    static constexpr char kCrystallizationTimeMultiplier[] = "crystallizationTimeMultiplier";
    static constexpr char kCrystalEnhancementMaxPerEchelon[] = "crystalEnhancementMaxPerEchelon";
    static constexpr char kFuseCostLunarPerStatPoint[] = "fuseCostLunarPerStatPoint";
    static constexpr char kFusionCostMinutesByRarity[] = "fusionCostMinutesByRarity";
    static constexpr char kFusionHealthBonus[] = "fusionHealthBonus";
    static constexpr char kFusionStatBonus[] = "fusionStatBonus";
    static constexpr char kFusionStatBonusFromFusion[] = "fusionStatBonusFromFusion";
    // One row: lunar per stargem at level 1, the same at level 100, then an exponent for the
    // quotient.
    static constexpr char kLunarToStarGems[] = "lunarToStarGems";
    // One row: dust per stargem, which must not be 0 because it divides, then an exponent.
    static constexpr char kDustToStarGems[] = "dustToStarGems";
    static constexpr char kBattleSpeedAdjust[] = "battleSpeedAdjust";
    static constexpr char kPetSkinRarity[] = "petSkinRarity";
    static constexpr char kGiftRandomChancesPerType[] = "GiftRandomChancesPerType";
    static constexpr char kGiftLunarThresholdsByLevel[] = "GiftLunarThresholdsByLevel";
    static constexpr char kGiftStargemThresholdsByLevel[] = "GiftStargemThresholdsByLevel";
    static constexpr char kGiftMaxStargemsPerDay[] = "GiftMaxStargemsPerDay";
    static constexpr char kTrainToMaxDiscount[] = "Train_To_Max_Discount";
    static constexpr char kPvpXpBonus[] = "pvpXpBonus";
    static constexpr char kXpFromMonsterPower[] = "xpFromMonsterPower";
    static constexpr char kLunarJackLevelOffset[] = "lunarJackLevelOffset";
    static constexpr char kLunarJackBPOffset[] = "lunarJackBPOffset";
    static constexpr char kLunarJackCap[] = "lunarJackCap";
    static constexpr char kLunarJackIdlePercent[] = "lunarJackIdlePercent";
    static constexpr char kLunarJackSources[] = "lunarJackSources";
    static constexpr char kPvpLunarBonus[] = "pvpLunarBonus";
    static constexpr char kPvpLunarBonusFromPower[] = "pvpLunarBonusFromPower";
    static constexpr char kBeastMaxLevelBonus[] = "beastMaxLevelBonus";
    // An exponent on the number of runes: below 1 it makes each further rune cheaper, and at 1 the
    // total is the plain sum of the prices.
    static constexpr char kRunePricePowerModifier[] = "RunePricePowerModifier";
    static constexpr char kFuelFullNotificationMinutes[] = "FuelFullNotificationMinutes";
    static constexpr char kGiftUpgradeValues[] = "GiftUpgradeValues";
    static constexpr char kCosmicDustCollectorRate[] = "CosmicDustCollectorRate";
    static constexpr char kCosmicDustCollectorCap[] = "CosmicDustCollectorCap";
    static constexpr char kTournamentCupSilver[] = "TournamentCupSilver";
    static constexpr char kTournamentCupGold[] = "TournamentCupGold";
    static constexpr char kTournamentCupPlatinum[] = "TournamentCupPlatinum";
    static constexpr char kTournamentTier2[] = "TournamentTier2";
    static constexpr char kTournamentTier3[] = "TournamentTier3";
    static constexpr char kCampaignFuelCostMultiplier[] = "campaignFuelCostMultiplier";
    static constexpr char kJackLootMultiplier[] = "jackLootMultiplier";
    static constexpr char kReferralTutorialLevel[] = "referralTutorialLevel";
    static constexpr char kGlobalChatRooms[] = "globalChatRooms";
    static constexpr char kCancelUpgradeReduction[] = "CancelUpgradeReduction";
    static constexpr char kMaxFlagInappropriateCount[] = "maxFlagInappropriateCount";
    static constexpr char kPercentSellValue[] = "percentSellValue";
};

}  // namespace driftkin
