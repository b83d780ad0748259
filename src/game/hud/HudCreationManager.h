#pragma once

#include "game/hud/dialog/DialogOptions.h"
#include "game/player/PaidFirst.h"

namespace driftkin {

class Battle;
class CampaignHud;
class MainHud;
class Monster;
class Player;
class TournamentPool;
struct BattleLogRecordVO;
struct CampaignBattleTag;
struct ChallengeStateVO;
struct EndBattleItemsVO;
struct MonsterTag;
struct NewsPanelInfoVO;
struct PlayerInfoVO;
struct PreviousPetStatsVO;
struct RewardTag;
struct SkillPointTag;
struct StoreItemVO;
struct StoreTabVO;
struct TournamentTag;
struct TutorialDialogTag;

/// The one way to open a screen or a dialog. A creator queues its dialog with `DialogManager` and returns it.
class HudCreationManager {
public:
    HudCreationManager() = delete;

    static void init();

    // The main HUD and the loading screen

    static Ref<MainHud> mainHud();
    static void showLoadingScreen(bool firstTimePlayerInitialLoadingScreen = false);
    /// Keeps the screen for a later show.
    static void hideLoadingScreen();
    static void updateLoadingScreen();
    static bool isLoadingScreenDone();
    static void dismissLoadingScreen();

    // Notices and common questions

    static Ref<Dialog> infoDialog(const std::string& titleText, const std::string& infoText);
    /// A notice that news of the player's progress brings: like the level-up dialog it waits for the homeworld, so that
    /// it never stands over a battle or its results.
    static Ref<Dialog> homeworldInfoDialog(const std::string& titleText, const std::string& infoText);
    static Ref<Dialog> errorDialog(const std::string& info, bool chatWindowExtended = false);
    static void showNoFuelDialog();
    /// Blocks until its owner closes it.
    static Ref<Dialog> courtesyLoadingDialog();
    static Ref<Dialog> tutorialDialog(TutorialDialogTag& tag);
    static Ref<Dialog> confirmationDialogSimple(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogUseStarGems(ConfirmationCallback callback, const SpendOptions& options = {});
    static Ref<Dialog> confirmationDialogUseLunar(ConfirmationCallback callback, const SpendOptions& options = {});
    /// The store's question before a building is placed where every spot left has it drawn over another.
    static Ref<Dialog> placeAmongOthersDialog(ConfirmationCallback callback, const std::string& buildingName);
    // An amount above what the player can hold gets a notice instead, and the callback never runs.
    static Ref<Dialog> insufficientFundsLunarDialog(ConfirmationCallback callback, const ShortfallOptions& options);
    static Ref<Dialog> insufficientFundsDustDialog(ConfirmationCallback callback, const ShortfallOptions& options);
    static Ref<Dialog> insufficientFundsStargemsDialog(const std::string& info);
    /// What the player is about to do with rewards that would bring lunar or dust beyond the storage caps: buy them,
    /// collect a reward, or open a gift.
    enum class OverflowQuestion { kBuy, kCollect, kOpenGift };
    /// Runs `go` at once when the rewards fit. Otherwise asks first, telling what would be lost: `go` runs on yes,
    /// `wait` on no. Returns the question, or null when none was needed. `paid` is what the price does first: the
    /// experience it brings, whose levels pay lunar too, and the lunar it takes.
    static Ref<Dialog> askAboutOverflow(const std::vector<Ref<RewardTag>>& rewards, OverflowQuestion question,
                                        Callback<void()> go, Callback<void()> wait = {}, PaidFirst paid = {});
    /// Runs `go` at once unless an egg among the rewards hatches into a beast that none of the player's habitats can
    /// house yet. Then asks first, naming the habitat level that houses it: `go` runs on yes. Returns the question, or
    /// null when none was needed.
    static Ref<Dialog> askAboutEggsWithoutAHome(const std::vector<Ref<RewardTag>>& rewards, Callback<void()> go);

    // Levels, missions, options and the account

    /// A level gained while a battle's results are on screen waits for them to close, where the splash would come
    /// and go unread behind the stars and the notices; the game screen shows it as it leaves them.
    static void showPlayerLevelUpSplash();
    static void showLevelUpSplashHeldForBattleResults();
    static Ref<Dialog> levelUpDialog();
    /// The levels above that one were taken back (a raid's results that the server refused): neither their level-up
    /// dialogs nor the splash congratulate on them any more.
    static void forgetLevelUpsAbove(int level);
    static Ref<Dialog> completeMissionDialog(SkillPointTag& missionTag);
    static void closeAllCompleteMissionDialogs();
    /// Closes the completion dialogs of that mission, uncollected: its completion was taken back.
    static void closeCompleteMissionDialogs(const SkillPointTag& missionTag);
    static Ref<Dialog> achievementsDialog();
    /// The chests of the login bonus, today's one holding the reward of that count of bonuses claimed.
    static Ref<Dialog> dailyBonusDialog(int lastClaimTime, int count);
    /// Calls back once the server has accepted the name.
    static Ref<Dialog> setPlayerNameDialog(Callback<void()> callback);
    static Ref<Dialog> gameOptionsDialog();
    /// The daily news, titled with a text that is already localized.
    static Ref<Dialog> newsInfoDialog(const std::string& title, const std::vector<Ref<NewsPanelInfoVO>>& panels);
    /// Null when the player has already answered in this version.
    static Ref<Dialog> rateThisAppDialog();
    static Ref<Dialog> confirmationDialogExitAndroid(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogSelectWhichGameCenterSave(ConfirmationCallback callback,
                                                                   const ConfirmationOptions& options);
    /// Opens the app's store page.
    static void openExternalUrlEvent();

    // Beasts

    static Ref<Dialog> newEggDialog(EggDataVO& egg, const std::string& source, Callback<void()> callback,
                                    const Ref<Tile>& tile = nullptr);
    /// `afterKeeping` runs once the player keeps the egg in the cargo.
    static Ref<Dialog> newBattleEggDialog(EggDataVO& egg, const std::string& source, Callback<void()> callback,
                                          Callback<void()> afterKeeping = {});
    /// Answers true for sold, false for incubate, and exit for no choice.
    static Ref<Dialog> dealWithBattleEggDialog(EggDataVO& egg, const std::string& source,
                                               ConfirmationCallback callback);
    static Ref<Dialog> newPetDialog(Pet& pet, const std::string& source, Callback<void()> callback);
    static Ref<Dialog> newCrystalDialog(CrystalDataVO& crystalData, ConfirmationCallback callback = {});
    static Ref<Dialog> sellCrystalDialog(CrystalDataVO& crystalData, ConfirmationCallback callback = {});
    static Ref<Dialog> newPetStatsDialog(Pet& pet, CrystalDataVO& crystal);
    static Ref<Dialog> selectFirstPetDialog();
    /// An open choice of evolution skill comes first, and is then what is returned.
    static Ref<Dialog> petInfoDialog(PetInfoType type, Pet& pet, const Ref<Tile>& tile = nullptr, int slot = 0);
    static Ref<Dialog> createPetSkillsDialog(Pet& pet);
    static Ref<Dialog> petInfoLightDialog(Monster& pet);
    /// Buys what the beast's next evolution lacks and evolves it; no screen opens it.
    static Ref<Dialog> purchaseRemainingRunesDialog(Pet& pet, ConfirmationCallback callback);
    /// Empty texts take the dialog's own.
    static Ref<Dialog> purchaseTrainToMaxDialog(const std::vector<MissingRune>& runes, int money, int stargems,
                                                ConfirmationCallback callback, const std::string& title = "",
                                                const std::string& info = "");
    static Ref<Dialog> prepurchaseTrainToMaxDialog(Pet& pet, int cost, ConfirmationCallback callback);
    static Ref<Dialog> startBreedingDialog(Tile& tile);
    static Ref<Dialog> fuseTogetherDialog(Tile& tile);
    /// An empty list offers every beast that the tile can take. Null when there is none, or the dialog is open already.
    static Ref<Dialog> crystalizePetDialog(Tile& tile, const std::vector<Ref<Pet>>& validPetList = {});
    static Ref<Dialog> manageCryoPetsDialog(Tile& tile);
    static Ref<Dialog> resultsDialogFusePets(Pet& pet, const PreviousPetStatsVO& statDif);
    static Ref<Dialog> bestiaryDialog();
    static Ref<Dialog> beastInfoDialog(MonsterTag& pet, int evo);
    static Ref<Dialog> runesInventoryDialog();
    static Ref<Dialog> filterPetListDialog(PetFilterCallback callback, std::uint32_t elements, std::uint32_t rarity,
                                           bool forPets = true);
    static Ref<Dialog> petShareCompleteDialog(const std::string& url, const std::string& beastUrl);
    static Ref<Dialog> confirmationDialogSellPet(ConfirmationCallback callback, const ConfirmationOptions& options);
    /// Calls back only when accepted.
    static Ref<Dialog> confirmationDialogSellPetFromIncubation(Callback<void()> callback,
                                                               const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogCrystalPet(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogCrystalPetTheBest(ConfirmationCallback callback,
                                                           const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogFusePets(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogFusePetsGarbage(ConfirmationCallback callback,
                                                         const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogSellEgg(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogCancelBreed(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogSetPetNameDialog(TextInputCallback callback,
                                                          const ConfirmationOptions& options);

    // Battles and the campaign

    /// The party editor. Party 0 is the player's own, 1 an alliance challenge's, 2 a trial's and 3 a tournament's.
    static Ref<Dialog> spaceshipDialog(int whichParty, bool allowNoPets, const SpaceshipOptions& options = {});
    static Ref<Dialog> campaignHud(const Ref<CampaignPlanetTag>& campaignTag, const Ref<CampaignBattleTag>& battleTag,
                                   bool firstTimeBossDefeated = false);
    static Ref<Dialog> pvePreBattleDialog(CampaignHud& hud, CampaignPlanetTag& planet, CampaignBattleTag& battle);
    static Ref<Dialog> endBattleDialog(ConfirmationCallback callback, Battle& battle, EndBattleItemsVO& rewards,
                                       const Ref<CampaignPlanetTag>& tag = nullptr,
                                       const Ref<CampaignBattleTag>& battleTag = nullptr);
    static Ref<Dialog> npcDefeatDialog(Callback<void()> beginEndBattle, CampaignBattleTag& battleTag, bool wasWin);
    /// The battles of one planet, each of which starts itself.
    static Ref<Dialog> battleSelect(CampaignPlanetTag& planet);

    // Raids

    static Ref<Dialog> pvpPreBattleDialog();
    static Ref<Dialog> pvpPreRevengeDialog(int revengeId, std::int64_t playerId);
    static Ref<Dialog> confirmationDialogRemoveShield(ConfirmationCallback callback,
                                                      const ConfirmationOptions& options);
    static Ref<Dialog> gettingAttackedDialog();
    static void updateAttackEndTime(const Ref<Dialog>& dialog, int endTime);
    static Ref<Dialog> loginBattleReportDialog(const std::vector<Ref<BattleLogRecordVO>>& records);
    /// The battle log: flag 2 opens the attacks, 1 and -1 the defences.
    static Ref<Dialog> inboxDialog(Callback<void()> callback = {}, int flag = -1);
    static Ref<Dialog> shareReplayMessageDialog(BattleLogRecordVO& replay, ConfirmationCallback callback);
    static Ref<Dialog> leaderboardsDialog();

    // Trials and tournaments

    static Ref<Dialog> tournamentDialog(const TournamentDialogOptions& options = {});
    static Ref<Dialog> tournyChallengeInfoDialog(ChallengeTag& challenge, int difficulty);
    static Ref<Dialog> challengePreBatleDialog(ChallengeTag& challenge, int difficulty);
    static Ref<Dialog> endChallengeBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                EndBattleItemsVO& rewards, ChallengeTag& challenge, int difficulty);
    static Ref<Dialog> unlockNextChallengeDifficultyDialog(TournamentTag& tournament, int difficulty);
    static Ref<Dialog> tournamentPlayerInfoDialog(TournamentPlayer& playerInfo, Player& player, TournamentPool& pool);
    static Ref<Dialog> mpPreBattleDialog(Player& enemy, TournamentPlayer& enemyInfo, TournamentPool& pool);
    static Ref<Dialog> endMPTournamentBattleDialog(ConfirmationCallback callback, Battle& battle, TournamentPool& pool);
    static Ref<Dialog> tournamentRewardDialog(int place, TournamentPool& pool);
    static Ref<Dialog> tournamentTierChangeDialog(TournamentPool& pool);
    static Ref<Dialog> tournamentBattleLog(TournamentPool& pool);
    static Ref<Dialog> tournamentStartAnnounceDialog();
    static Ref<Dialog> tournamentSignupAnnounceDialog();

    // Alliances and their challenges

    /// Reuses an open window. Null while alliances are locked.
    static Ref<Dialog> allianceDialog(int viewAllianceId = -1);
    static Ref<Dialog> allianceInfoDialog(const std::string& title, const std::string& info);
    static Ref<Dialog> createJoinMessage(TextInputCallback callback);
    static Ref<Dialog> mascotSelectionDialog();
    static Ref<Dialog> challengeAnnounceDialog();
    static Ref<Dialog> beginChallengeDialog(const std::string& title, const std::string& info,
                                            ChallengeStateVO& challenge);
    static Ref<Dialog> challengeInfoDialog(const std::string& title, const std::string& info);
    static Ref<Dialog> challengeMapInfoDialog(const std::string& title, const std::string& info);
    static Ref<Dialog> teamChallengeSelectDialog();
    static Ref<Dialog> challengeHud(ChallengeStateVO& challengeState);
    static Ref<Dialog> challengePlanetInfoDialog(ChallengePlanet& challengePlanet);
    static Ref<Dialog> occPreBattleDialog(ChallengePlanet& planet);
    static Ref<Dialog> endAllianceChallengeBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                        EndBattleItemsVO& rewards, ChallengePlanet& challengePlanet);
    static Ref<Dialog> currentChallengeStandingsDialog();
    static Ref<Dialog> challengeResultsAllianceDialog(ChallengeStateVO& challengeState);
    static Ref<Dialog> challengeResultsPersonalDialog(ChallengeStateVO& challengeState, std::int64_t playerId);

    // Friends and other players

    static Ref<Dialog> friendsDialog();
    /// With `cleanup`, closing the dialog releases the other player.
    static Ref<Dialog> playerInfoDialog(Player& player, PlayerInfoVO& playerInfo, bool cleanup = true);
    static Ref<Dialog> enterReferralCodeDialog(Callback<void()> callback = {});
    // Null unless the player is an administrator.
    static Ref<Dialog> adminGiftDialog(std::int64_t playerId, Callback<void()> callback);
    static Ref<Dialog> adminTitleDialog(std::int64_t playerId, Callback<void()> callback);

    // Buildings and the laboratory

    static Ref<Dialog> tileInfoDialog(Tile& tile);
    static Ref<Dialog> newExpansionPurchaseDialog(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogSellTile(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogCancelUpgrade(ConfirmationCallback callback,
                                                       const ConfirmationOptions& options);
    static Ref<Dialog> confirmationQuantumLunarBoost(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogUpgradeBuilding(ConfirmationCallback callback,
                                                         const ConfirmationOptions& options);
    static Ref<Dialog> craftItemsDialog(Tile& tile);
    static Ref<Dialog> confirmationDialogCraftItem(ConfirmationCallback callback,
                                                   const CraftConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogUpgradeItem(ConfirmationCallback callback,
                                                     const CraftConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogCancelItem(ConfirmationCallback callback,
                                                    const CraftConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogSpeedUpCraftItem(ConfirmationCallback callback,
                                                          const CraftConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogSpeedUpItemUpgrade(ConfirmationCallback callback,
                                                            const CraftConfirmationOptions& options);

    // The store

    // An open store is reused.
    static Ref<Dialog> storeDialog(const Ref<StoreItemVO>& item = nullptr);
    static Ref<Dialog> storeDialog(StoreTabVO& tab);
    static void showStargemThanksDialog(StoreItemVO& storeItemVO);
    /// What the fuel is wanted for, which the dialog's words name.
    enum class FuelFor { kBattle, kSearch };
    /// `fuel` is what the action needs.
    static Ref<Dialog> purchaseFuelDialog(int fuel, FuelPurchaseCallback callback, FuelFor use = FuelFor::kBattle);
    static Ref<Dialog> purchaseFuelFromBattleDialog(FuelPurchaseCallback callback, const BattleFuelOptions& options);
    /// Closes the other promotions first.
    static Ref<Dialog> promotionDialog(StoreItemVO& storeItemVOA, StoreItemVO& storeItemVOB);
    static Ref<Dialog> promotionDialogSingle(StoreItemVO& storeItemVOA);
    /// Closes every promotion dialog, shown or waiting, that offers the item of that id.
    static void closePromotionDialogsOffering(int itemId);
    static Ref<Dialog> promotionDialogVIP();

    // Talismans

    // These three give null while the forge is being upgraded.
    static Ref<Dialog> craftTalismansDialog();
    static Ref<Dialog> talismanEquipDialog(const Ref<Pet>& targetPet = nullptr,
                                           const Ref<TalismanDataVO>& targetTalisman = nullptr);
    static Ref<Dialog> talismanModifyDialog(const Ref<TalismanDataVO>& talisman = nullptr);
    static Ref<Dialog> talismanInfoDialog(TalismanDataVO& talisman, bool showButtons = false,
                                          bool stopRecursion = false);
    static Ref<Dialog> talismanRecipeDialog(TalismanRecipeTag& recipe);
    static Ref<Dialog> talismanDialog(TalismanDataVO& talisman);
    static Ref<Dialog> confirmationDialogSetTalisman(ConfirmationCallback callback, const ConfirmationOptions& options);
    static Ref<Dialog> confirmationDialogSetTalismanCrystal(ConfirmationCallback callback,
                                                            const ConfirmationOptions& options);
};

}  // namespace driftkin
