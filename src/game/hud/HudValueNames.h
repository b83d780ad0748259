/*
 * Holds the shared strings that link publishers of values to the widgets that show them.
 * `HudElement` inherits the struct, so widgets use the constants without a qualifier, for
 * `addVariable` as well as for `getValue`. A name forms the root of a path such as "root$member",
 * so a new one must not contain a dollar sign. The strings are all different, and a new one should
 * be too, or two values would compete for one name.
 */
#pragma once

namespace driftkin {

/// The names under which screens publish values, and with which the instance names of bound widgets begin.
struct HudValueNames {
    static constexpr char kValueGame[] = "game";
    static constexpr char kValuePlayer[] = "player";
    // All lower case, unlike "petPartyId" or "buildingItem". Names are matched as text, so the
    // capitals of the constant are no guide to the string.
    static constexpr char kValueEnemyPlayer[] = "enemyplayer";
    // Several other names begin with these letters, among them "petList" and "petStatus". Code
    // that takes a root from an instance name has to find where the root ends, not just test how
    // the name begins.
    static constexpr char kValuePet[] = "pet";
    static constexpr char kValuePetPartyId[] = "petPartyId";
    static constexpr char kValueTile[] = "tile";
    static constexpr char kValueBuildingItem[] = "buildingItem";
    static constexpr char kValuePetList[] = "petList";
    static constexpr char kValueEggData[] = "eggData";
    static constexpr char kValueLoot[] = "loot";
    static constexpr char kStoreMain[] = "storeMain";
    static constexpr char kStoreTab[] = "storeTab";
    static constexpr char kStoreItem[] = "storeItem";
    static constexpr char kStoreItemList[] = "storeItemList";
    static constexpr char kValueCost[] = "cost";
    static constexpr char kValueLunarCost[] = "lunarCost";
    static constexpr char kValueTimeRemaining[] = "timeRemaining";
    static constexpr char kValueTimeRemainingDigits[] = "timeRemainingDigits";
    static constexpr char kValueSecondsAgo[] = "secondsAgo";
    static constexpr char kValueAppointment[] = "appointment";
    static constexpr char kValueMonsterTag[] = "monsterTag";
    // The string is shorter than the constant suggests: an instance name has to begin with
    // "skill", not "monsterSkill".
    static constexpr char kValueMonsterSkill[] = "skill";
    static constexpr char kValueSlot[] = "slot";
    static constexpr char kValueInfo[] = "info";
    static constexpr char kBattleSelectPlanet[] = "planet";
    static constexpr char kBattleSelectBattleTag[] = "battleTag";
    static constexpr char kBattleSelectBattleProgress[] = "battleProgress";
    static constexpr char kValueSkillPointTag[] = "skillpointtag";
    static constexpr char kValueIndex[] = "index";
    static constexpr char kValueTipManager[] = "tipmanager";
    static constexpr char kValueCrystal[] = "crystal";
    // Has a small "l" in "list", where "petList" and "recipeList" have a capital one.
    static constexpr char kValueCrystalList[] = "crystallist";
    static constexpr char kValueLoadingScreen[] = "loadingScreen";
    static constexpr char kValueAllianceList[] = "allianceList";
    static constexpr char kValueAlliance[] = "alliance";
    static constexpr char kValueAllianceTwo[] = "allianceTwo";
    static constexpr char kValueChallenge[] = "challenge";
    static constexpr char kValueChallengePlanet[] = "challengePlanet";
    static constexpr char kValueChallengePlayer[] = "challengePlayer";
    // Differs from the name above by its last letter only, yet it is a separate value; publishing
    // one does not provide the other.
    static constexpr char kValueChallengePlayers[] = "challengePlayers";
    static constexpr char kValueChatMessageList[] = "chatMessageList";
    static constexpr char kValueChatMessage[] = "chatMessage";
    // Drops the "chat" that the two names above carry.
    static constexpr char kValueChatAuthor[] = "author";
    static constexpr char kValueFriend[] = "friend";
    static constexpr char kValueReward[] = "reward";
    static constexpr char kValueMonsterEvo[] = "monsterEvo";
    static constexpr char kValueMonsterElement[] = "monsterElement";
    // Has three r's in a row, whereas "petInfoOverrider" and its like have two. Publishers and
    // instance names must agree on this exact spelling, so changing it here alone would break the
    // link.
    static constexpr char kValueOverride[] = "overrrider";
    static constexpr char kValueRarityMask[] = "rarityMask";
    static constexpr char kValueAttackRecord[] = "attackRecord";
    static constexpr char kValueAttackRecordList[] = "attackRecordList";
    static constexpr char kValueFilename[] = "filename";
    static constexpr char kValuePreviousStats[] = "previousStats";
    static constexpr char kValueGift[] = "gift";
    static constexpr char kValueObject[] = "object";
    static constexpr char kValuePetInfoOverrider[] = "petInfoOverrider";
    static constexpr char kValuePetStatusOverrider[] = "petStatusOverrider";
    static constexpr char kValuePetBpOverrider[] = "petBpOverrider";
    static constexpr char kValuePetStatus[] = "petStatus";
    static constexpr char kValueLastBredPet[] = "lastBredPet";
    static constexpr char kValueSpaceshipLimit[] = "spaceshipLimit";
    static constexpr char kValuePromotion[] = "promotion";
    static constexpr char kValueTournamentEvent[] = "tournamentEvent";
    static constexpr char kValueTournamentPool[] = "tournamentPool";
    static constexpr char kValueTournament[] = "tournament";
    static constexpr char kValueTournamentBattle[] = "tournamentBattle";
    static constexpr char kValueChallengeDifficulty[] = "challengeDifficulty";
    static constexpr char kValueRecipe[] = "recipe";
    static constexpr char kValueRecipeList[] = "recipeList";
    static constexpr char kValueTalisman[] = "talisman";
    static constexpr char kValueTalismanRarity[] = "talismanRarity";
    static constexpr char kValueTalismanList[] = "talismanList";
    static constexpr char kValueTalismanListType[] = "talismanListType";
    static constexpr char kValueCenterSelectList[] = "centerSelectList";
    // These constants are arrays of characters, so `==` between two of them compares addresses;
    // compare through `std::string` or `std::string_view` to test the text.
    static constexpr char kValueCenterSelectItem[] = "centerSelectItem";
};

}  // namespace driftkin
