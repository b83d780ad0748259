#pragma once

#include "managers/alliances/AllianceConstants.h"

namespace driftkin {

class Battle;
class ChallengeMap;
class Dialog;
class ChallengePlanet;
class Monster;
class Pet;
struct AllianceMessageVO;
struct AllianceVO;
struct BattleLogRecordVO;
struct ChallengeBattleTag;
struct ChallengePlanetStateVO;
struct ChallengePlanetTag;
struct ChallengePlayerStateVO;
struct ChallengeRewardStateVO;
struct ChallengeStateVO;
struct FriendsInfoVO;
struct RewardTag;

/// How a refused request is reported. The reply's own message takes precedence over `defaultError`.
struct AllianceErrorOptions {
    std::string context = {};
    std::string defaultError = {};
    std::string title = "alliance";
};

/// The alliance that a telemetry event speaks of: a whole record, or just an id.
struct AllianceStatParams {
    Ref<AllianceVO> alliance = {};
    std::optional<int> allianceId = {};
};

/// The player's alliance, its chat and its challenges, and every other alliance that the client has seen.
class AllianceManager : public AllianceConstants {
public:
    using Messages = std::vector<Ref<AllianceMessageVO>>;
    using MessagesCallback = Callback<void(const Messages&)>;
    using AllianceCallback = Callback<void(AllianceVO&)>;

    /// 0 or less for none.
    static inline int playerAllianceId = -1;
    static inline int playerAllianceRank = -1;
    static inline int playerAllianceRefreshTime = 0;
    static inline int playerAlliancePoints = 0;
    /// Null unless the player is a member.
    static inline Ref<AllianceVO> playerAlliance;
    /// The challenge whose rewards the server offers to the player.
    static inline Ref<ChallengeStateVO> s_PlayerRewardChallengeState;

    static void registerClassAliases();
    static void init();
    static bool inited();
    static void onGameLoadComplete();

    // ---- Ranks ----

    static bool rankIsValid(int rank);
    static bool rankIsMember(int rank);
    static bool rankIsPending(int rank);
    static bool rankHasAdminPrivs(int rank);
    static bool rankSendsSticky(int rank);
    static bool rankManagesMembership(int rank);
    static bool rankEditsAlliances(int rank);
    static bool rankManagesChallenges(int rank);
    /// 1 when `rank0` is the higher rank; 0 when neither is a member's.
    static int rankCompare(int rank0, int rank1);
    static std::string rankNameFromRank(int rank);
    static std::string getIsPrivateName(int isPrivate);

    // ---- The player's alliance and the cache ----

    // Both follow from the state of the comm tower.
    static bool getAlliancesAvailable();
    static bool getAlliancesUnlocked();
    static bool isInAlliance();
    static bool isAlliancePending();
    static Ref<FriendsInfoVO> getPlayerAllianceMember(std::int64_t memberID);

    static void refreshPlayerAlliance(Callback<void()> callback = {});
    static void getAlliances(const std::string& sortFilter, int limit,
                             Callback<void(const std::vector<Ref<AllianceVO>>&)> callback);
    /// An error reply does not reach the callback, but `onFailure`; the manager reports the error itself.
    static void getAlliance(int allianceId, bool getMembers = false, AllianceCallback callback = {},
                            Callback<void()> onFailure = {});
    /// Calls back at once with a cached record; otherwise asks the server and returns null.
    static Ref<AllianceVO> getCachedAlliance(int allianceId, bool getMembers = false, AllianceCallback callback = {});

    static void displayAllianceUI();
    static void restartAllianceUI();
    /// Also closes the alliance dialog.
    static void lockAllianceUI();
    static void unlockAllianceUI();
    static void onAllianceRequestError(RequestKind requestType, const Value& data,
                                       const AllianceErrorOptions& options = {});
    /// Applies a successful reply that carries the player's alliance; true when it made a reward new.
    static bool applyPlayerAllianceReply(const Value& reply);
    /// Ends the wait of `displayAllianceUI` and opens the alliance dialog.
    static void openAllianceDialog();
    /// The alliance dialog that is open now, however it was opened: its being open quickens the refresh, and a lock
    /// closes it.
    static void noteAllianceDialog(const Ref<Dialog>& dialog);
    /// Adds the main player's level and medals.
    static void fireStat(const std::string& name, const AllianceStatParams& params);

    // ---- Requests ----

    static int allianceStartCostLunar();
    static bool canStartAlliance();
    static bool canEditAlliance();
    static bool canAddMember();
    static bool canChangeMemberRank(const FriendsInfoVO& member, int newRank);
    static bool canRemoveMember(const FriendsInfoVO& member);

    static void startAlliance(const std::string& name, const std::string& description, int iconID, int iconEvo,
                              int iconSkin, int isPrivate, int memberMinMedals);
    static void editAlliance(const std::string& name, const std::string& description, int iconID, int iconEvo,
                             int iconSkin, int isPrivate, int memberMinMedals);
    static void joinAllianceRequest(AllianceVO& alliance, const std::string& extraMessage = "");
    /// Joins an open alliance without asking its leaders.
    static void joinAlliance(AllianceVO& alliance);
    static void leaveAlliance();
    static void setAlliancePrivate(bool isPrivate = false);
    static void changeMemberRank(const FriendsInfoVO& member, int newRank, bool openAllianceDialog = true);
    static void removeMember(const FriendsInfoVO& member, bool openAllianceDialog = true);

    // ---- Messages ----

    // The authors of the messages that no member wrote.
    static inline Ref<FriendsInfoVO> s_SystemMember;
    static inline Ref<FriendsInfoVO> s_ChallengeMember;
    static inline Ref<FriendsInfoVO> s_NonMember;

    // The callback gets the whole list, and only when the reply was merged.
    static void getMessages(MessagesCallback callback = {});
    static void sendMessage(const std::string& content, MessagesCallback callback = {});
    static void sendReplay(const std::string& content, const BattleLogRecordVO& replay, MessagesCallback callback = {});
    static bool canSendAllianceMessage();
    /// In view order.
    static const Messages& getCachedMessages();
    static bool newMessagesArrived();
    static int getNumNewMessages();
    static void setMessagesViewed();
    /// Makes the next merge count as a change.
    static void invalidateCachedMessages();
    static void clearCachedMessages();

    // ---- Challenge state ----

    static void refreshChallenge(Callback<void()> callback = {});
    static void refreshChallengeWithPlayers(Callback<void()> callback = {});
    static void refreshChallengePlanet(int planetId, Callback<void()> callback, bool wantRecord = false);
    /// Calls back once the planet's defender is loaded and fresh.
    static void refreshChallengePlanetPlayer(const ChallengePlanetStateVO& planetState, Callback<void()> callback);
    // `result` is a confirmation's answer; only 1 goes ahead.
    static void registerForChallenge(int result);
    static void deregisterFromChallenge(int result);
    static void setChallengePets(const std::vector<Ref<Pet>>& pets, Callback<void()> callback);
    static void clearChallengeData();
    static std::vector<ChallengeRewardStateVO> buildChallengeRewardStates(const Value& list);

    static int getChallengeStatus();
    static bool isInAllianceChallenge();
    static bool hasSetChallengePets();
    static bool canManageChallenges();
    static Ref<ChallengeStateVO> getChallengeState();
    static Ref<ChallengePlayerStateVO> getChallengePlayerState();
    static double getChallengeTimeCompletedNormalized();
    static double getChallengeTimeRemaining();
    static double getTimeToNextChallenge();
    static int getChallengeFuelMax();
    static int getChallengeFuelRegenPeriodMinutes();
    static int getChallengePlayerTeamSize();
    /// In stargems.
    static int getChallengeAttackChargeCost(int amount = 1);
    static std::vector<Ref<Pet>> getAvailableChallengePets(const Ref<ChallengePlanet>& challengePlanet = nullptr);
    static bool getPetIsDefendingChallengePlanet(const Pet& pet);
    static int getChallengePendingPointsForAlliance(int id);
    static int getChallengePendingPointsForPlayer(std::int64_t id);

    static std::vector<Ref<ChallengePlanetTag>> getChallengePlanetTags();
    static std::vector<Ref<ChallengePlanetTag>> getChallengePlanetTagsWithUniqueImages();
    /// -1, here or in a definition, fits any value.
    static std::vector<Ref<ChallengeBattleTag>> getChallengeBattleTags(int difficulty = -1, int rarityOrder = -1,
                                                                       int shipUpgrade = -1);
    /// A constant that the server may override, by name. Any other name is reported and gives 0.
    static double getChallengeConstant(const std::string& name);
    static std::optional<double> getChallengeConstantOverride(const std::string& name);
    /// Sends nothing outside a debug runtime.
    static void queueSetChallengeConstantOverrides();
    /// Refreshes the challenge when the alliance's status says it is due.
    static void refreshChallengeIfDue();
    /// From an alliance reply's "rewardChallengeState"; true when the reward is new.
    static bool updatePlayerRewardChallengeState(const Value& reply);
    static void claimChallengeRewards();
    /// Applies a challenge reply; true when a challenge record appeared or disappeared.
    static bool parseChallengeResponse(const Value& reply);

    // ---- Challenge map and battles ----

    /// Dropped with the challenge's data.
    static inline Ref<ChallengeMap> s_ChallengeMap;

    static void createChallengeMap();
    /// Built on first use; null outside an active challenge.
    static Ref<ChallengeMap> getChallengeMap();
    static void showChallengeMap(const Ref<ChallengePlanet>& returnToPlanet = nullptr,
                                 ShowChallengeMap showPlanetInfo = kShowChallengeMapNormal, bool refreshFirst = false);
    static void hideChallengeMap();
    static void hideChallengeMapWithoutTransition();
    /// Does nothing.
    static void enterChallengeUi(const Ref<ChallengePlanet>& returnToPlanet = nullptr, bool refreshFirst = false);
    static void exitChallengeUi();
    /// A beast of the player was removed or moved, which may change the challenge parties.
    static void onChallengePetChanged();
    static void updateChallengeMap();
    static void setChallengeMapEnabled(bool enabled);
    static void scrollToPlanetOnMap(ChallengePlanet& planet);
    static void viewChallengePlanet(const Ref<ChallengePlanet>& planet, bool refreshFirst = false);

    static void loadoutForChallengeBattle(ChallengePlanet& planet);
    static void cancelLoadoutForChallengeBattle();
    static void startChallengeBattle(ChallengePlanet& planet);
    static void onStartChallengeBattleComplete(ChallengePlanet& planet, const Value& reply);
    /// Reports the result; there are never any rewards.
    static std::vector<Ref<RewardTag>> endChallengeBattleCallback(Battle& battle,
                                                                  const std::vector<Ref<Monster>>& monsters,
                                                                  int starRating, ChallengePlanet& planet,
                                                                  int battleId = 0);
};

}  // namespace driftkin
