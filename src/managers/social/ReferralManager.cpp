#include "managers/social/ReferralManager.h"

#include "engine/events/CustomEvent.h"
#include "engine/tags/RewardTag.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/ReferralRewardTag.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/io/Files.h"

#include <sstream>

namespace driftkin {
namespace {

constexpr char kReferringKey[] = "ReferralManager.s_ReferringPlayerRewardTags";
constexpr char kReferredKey[] = "ReferralManager.s_ReferredPlayerRewardTags";
constexpr char kLoadingId[] = "ReferralManager:addReferral";
constexpr char kRewardTitle[] = "referral_reward_title";
constexpr int kCodeGroup = 3;
constexpr char kClaimReferring[] = "claimReferringReward";
constexpr char kConfirmReferral[] = "confirmReferral";
/// Tells the server that the game confirms the referral with the save that holds its rewards, as games of earlier
/// versions did not.
constexpr bool kConfirmsWithTheSave = true;

using Tiers = std::vector<Ref<ReferralRewardTag>>;

Tiers s_ReferringPlayerRewardTags;
Tiers s_ReferredPlayerRewardTags;
std::optional<std::string> s_ReferralCode;
std::vector<ReferralVO> s_Referrals;
bool s_RequestOutstanding = false;
/// The number of the referral call that `s_RequestOutstanding` waits for.
int s_OutstandingRequest = 0;
int s_Requests = 0;
bool s_Inited = false;
bool s_GameLoadComplete = false;
/// The instructions that name the player's code wait for the code when the level comes first.
bool s_InstructionsWaitForCode = false;
/// The instructions shown, until they close. Closed from the screen, the player who leveled up has read them.
Ref<Dialog> s_Instructions;
/// Whether those instructions have come on the screen.
bool s_InstructionsSeen = false;
/// Where the device keeps the players who have read the instructions, one id a line. A level taken back brings them
/// again when it comes, after a restart too, and what a player has read is not shown to that player again.
constexpr char kInstructionsReadFile[] = "referralInstructionsRead";
/// The notices of referred tiers paid, with the level of each, until they close.
std::vector<std::pair<Ref<Dialog>, int>> s_ReferredNotices;

/// Travels in the callback of a referral call. The channel lets go of the callback when the call ends, answered or
/// dropped with its batch, and then the call no longer holds back the next refresh.
class RequestEnd {
public:
    explicit RequestEnd(int request) : m_Request(request) {}
    RequestEnd(const RequestEnd&) = delete;
    RequestEnd& operator=(const RequestEnd&) = delete;
    ~RequestEnd() {
        if (s_OutstandingRequest != m_Request) return;
        s_OutstandingRequest = 0;
        s_RequestOutstanding = false;
    }

private:
    int m_Request;
};

std::shared_ptr<RequestEnd> beginRequest() {
    s_RequestOutstanding = true;
    s_OutstandingRequest = ++s_Requests;
    return std::make_shared<RequestEnd>(s_OutstandingRequest);
}

bool failed(const Value& reply) {
    return reply["error"].asBool() || !reply["success"].asBool();
}

bool hasReferralCode() {
    return s_ReferralCode && s_ReferralCode->size() >= ReferralManager::kCodeLength;
}

bool instructionsReadBy(std::int64_t playerId) {
    try {
        const std::string path = Files::inStorage(kInstructionsReadFile);
        if (!Files::exists(path)) return false;
        std::istringstream lines(Files::readText(path));
        for (std::string line; std::getline(lines, line);) {
            if (std::atoll(line.c_str()) == playerId) return true;
        }
    } catch (const IoError& error) {
        Debug::error(error.what());
    }
    return false;
}

void noteInstructionsRead(std::int64_t playerId) {
    if (playerId == 0 || instructionsReadBy(playerId)) return;
    try {
        const std::string path = Files::inStorage(kInstructionsReadFile);
        const std::string before = Files::exists(path) ? Files::readText(path) : std::string();
        Files::writeText(path, fmt::format("{}{}\n", before, playerId));
        Files::excludeFromBackup(path);
    } catch (const IoError& error) {
        // Unwritten, only a level taken back and reached again after a restart shows them once more.
        Debug::error(error.what());
    }
}

void onDialogSetActive() {
    if (!s_Instructions || !DialogManager::isActive(*s_Instructions)) return;
    s_InstructionsSeen = true;
    DialogManager::removeEventListener(DialogManager::kEventTypeDialogSetActive, &onDialogSetActive);
}

void showInstructions() {
    s_InstructionsWaitForCode = false;
    s_Instructions = HudCreationManager::homeworldInfoDialog(
        LocalizationManager::msg(kRewardTitle),
        LocalizationManager::msg("referral_instructions", {ReferralManager::getFormattedReferralCode()}));
    if (!s_Instructions) return;
    s_InstructionsSeen = DialogManager::isActive(*s_Instructions);
    if (!s_InstructionsSeen)
        DialogManager::addEventListener(DialogManager::kEventTypeDialogSetActive, &onDialogSetActive);
    DialogManager::whenClosed(
        s_Instructions, [shown = Weak<Dialog>(s_Instructions), reader = Player::player ? Player::player->playerID : 0] {
            if (!s_Instructions || s_Instructions.get() != shown.get()) return;
            s_Instructions = nullptr;
            DialogManager::removeEventListener(DialogManager::kEventTypeDialogSetActive, &onDialogSetActive);
            // Closed before they came on the screen (a reload closes every dialog), they were not read.
            if (s_InstructionsSeen) noteInstructionsRead(reader);
        });
}

void onReferralCode(const Value& item) {
    const Value reply = item[1];
    if (failed(reply)) {
        Debug::log("Error attempting to fetch referral code. " + reply["error_code"].asText());
    } else {
        s_ReferralCode = reply["referralCode"].asText();
    }
    // The instructions waited for this answer, not for a good one: without a code they say that it is not known yet.
    if (s_InstructionsWaitForCode) showInstructions();
}

void claimReferredReward(const ReferralRewardTag& tier) {
    Player& player = *Player::player;
    std::erase_if(s_ReferredNotices, [](const auto& notice) { return notice.first->isClosed(); });
    const Ref<Dialog> notice = HudCreationManager::homeworldInfoDialog(
        LocalizationManager::msg(kRewardTitle),
        LocalizationManager::msg("referral_referred_reward", {tier.m_ReferredPlayerLevel}));
    if (notice) s_ReferredNotices.emplace_back(notice, tier.m_ReferredPlayerLevel);
    player.addReferredReward(tier);
    StatsManager::event("referred_rewarded", {{"referring_player_id", player.getReferringPlayerId()},
                                              {"reward_player_level", tier.m_ReferredPlayerLevel}});
}

void checkForReferredRewardAtLevel(int level) {
    for (const Ref<ReferralRewardTag>& tier : s_ReferredPlayerRewardTags)
        if (tier->m_ReferredPlayerLevel == level) claimReferredReward(*tier);
}

/// The save that is loaded now, or -1 while none is.
std::int64_t loadedSave() {
    return Player::player && Player::player->m_PlayerDataLoaded ? Player::player->playerID : -1;
}

/// An answer belongs to the save that asked, which the server answered for; it never pays a save that was loaded
/// since. The channel answers every call of a save before the device moves to another, so such an answer is logged.
bool isForTheLoadedSave(std::int64_t asker, const char* call) {
    if (asker == loadedSave()) return true;
    Debug::log(fmt::format("ReferralManager: the answer to {} was for a save that is no longer loaded.", call));
    return false;
}

void onReferrals(std::int64_t asker, const Value& item);

/// The parameters of the call that has the server count the tier given.
ValueList claimOf(std::int64_t referredPlayerId, const ReferralRewardTag& tier) {
    return listOf(referredPlayerId, tier.m_ReferredPlayerLevel);
}

/// A tier paid already, whose save the server has not stored yet: the server still lists it as due.
bool isBeingClaimed(std::int64_t referredPlayerId, const ReferralRewardTag& tier) {
    const Value claim(claimOf(referredPlayerId, tier));
    return SaveDataManager::awaitsConfirmation(kClaimReferring,
                                               [&](const ValueList& params) { return Value(params) == claim; });
}

/// The tier is paid now, and the server counts it given in the step that stores the save that holds it, whose upload
/// carries the claim: a game that ends before finds the tier due again. The list is asked for behind that upload, so
/// that it shows the tier given.
void claimReferringReward(const Ref<ReferralRewardTag>& tier, const ReferralVO& referral) {
    const std::int64_t referredPlayerId = referral.m_ReferredPlayerId;
    StatsManager::event("referring_rewarded", {{"referred_player_id", referredPlayerId},
                                               {"reward_player_level", tier->m_ReferredPlayerLevel}});
    SaveDataManager::grant([tier, referredPlayerId] { Player::player->addReferringReward(*tier, referredPlayerId); },
                           kClaimReferring, claimOf(referredPlayerId, *tier));
    TransactionManager::queueWithOverride(
        "getReferrals", [asker = loadedSave(), end = beginRequest()](const Value& item) { onReferrals(asker, item); });
    TransactionManager::flush();
}

void presentReferringReward(const Ref<ReferralRewardTag>& tier, const ReferralVO& referral) {
    // The tier's notice holds back the refresh until its claim is sent, whichever call brought it.
    s_RequestOutstanding = true;
    s_OutstandingRequest = 0;
    const std::string text =
        referral.m_ReferredPlayerName.empty()
            ? LocalizationManager::msg("referral_referring_reward_no_name", {tier->m_ReferredPlayerLevel})
            : LocalizationManager::msg("referral_referring_reward",
                                       {referral.m_ReferredPlayerName, tier->m_ReferredPlayerLevel});
    const Ref<Dialog> dialog = HudCreationManager::homeworldInfoDialog(LocalizationManager::msg(kRewardTitle), text);
    if (!dialog) return claimReferringReward(tier, referral);
    Dialog* raw = dialog.get();
    dialog->addEventListener(Dialog::kEventTypeClose, raw, [raw, tier, referral] {
        raw->removeEventListeners(Dialog::kEventTypeClose);
        claimReferringReward(tier, referral);
    });
}

void checkForReferringRewards() {
    for (const ReferralVO& referral : s_Referrals) {
        for (const Ref<ReferralRewardTag>& tier : s_ReferringPlayerRewardTags) {
            const int level = tier->m_ReferredPlayerLevel;
            // The next tier waits until the server has counted this one, which it would refuse after the next.
            if (isBeingClaimed(referral.m_ReferredPlayerId, *tier)) return;
            if (referral.m_ReferredPlayerLevel >= level && level > referral.m_LastRewardLevel)
                return presentReferringReward(tier, referral);
        }
    }
}

void onReferrals(std::int64_t asker, const Value& item) {
    s_RequestOutstanding = false;
    if (!Player::player || !Player::player->m_PlayerDataLoaded || !isForTheLoadedSave(asker, "getReferrals")) return;
    const Value reply = item[1];
    if (failed(reply)) {
        Debug::log("Error attempting to refresh referrals.");
        return;
    }
    s_Referrals.clear();
    for (const Value& row : reply["referrals"].list()) {
        s_Referrals.push_back({.m_ReferringPlayerId = row["referringPlayerId"].asInt64(),
                               .m_ReferredPlayerId = row["referredPlayerId"].asInt64(),
                               .m_ReferredPlayerName = row["referredPlayerName"].asText(),
                               .m_ReferredPlayerLevel = row["referredPlayerLevel"].asInt(),
                               .m_LastRewardLevel = row["lastRewardLevel"].asInt()});
    }
    checkForReferringRewards();
}

void refreshReferrals() {
    if (s_RequestOutstanding) return;
    TransactionManager::queueWithOverride(
        "getReferrals", [asker = loadedSave(), end = beginRequest()](const Value& item) { onReferrals(asker, item); });
}

int referralTutorialLevel() {
    return toInt(Macro::getVal("referralTutorialLevel"));
}

void onPlayerLeveledUp(CustomEvent& event) {
    // Instructions read at a level that a taken-back change brought are not shown again when the level comes.
    if (event.level == referralTutorialLevel() && !instructionsReadBy(Player::player->playerID)) {
        // A level reached while the game loads can come before the server's answer with the code.
        if (hasReferralCode()) {
            showInstructions();
        } else {
            s_InstructionsWaitForCode = true;
        }
    }
    if (Player::player->getWasReferred()) checkForReferredRewardAtLevel(event.level);
}

void startReferrals() {
    Player& player = *Player::player;
    player.addEventListener(Player::EVENT_LEVELED_UP, &onPlayerLeveledUp);
    s_RequestOutstanding = false;
    refreshReferrals();
    TimeManager::minuteTimer().addEventListener(TimeManager::kEventTimer, &refreshReferrals);
    if (player.getReferralWindowOpen()) HudCreationManager::enterReferralCodeDialog();
}

void onFinishTutorial(CustomEvent& event) {
    if (event.id != TutorialManager::kTutorialLAST) return;
    Player::player->removeEventListener(Player::kEventFinishTutorial, &onFinishTutorial);
    Player::player->setReferralWindowOpen();
    startReferrals();
}

/// The player counts as referred, and is paid the referred tiers of every level reached, in the step that stores the
/// save that holds them, whose upload carries the referral: a game that ends before can take the code again.
void payReferral(std::int64_t referringId, const std::string& code) {
    SaveDataManager::grant(
        [referringId] {
            Player::player->setReferringPlayerId(referringId);
            for (int level = 1; level <= Player::player->level(); ++level) checkForReferredRewardAtLevel(level);
        },
        kConfirmReferral, listOf(code));
    TransactionManager::flush();
}

}  // namespace

void ReferralManager::registerClassAliases() {
    RegisterClassAliases::add<ReferralRewardTag>("managers.vo.ReferralRewardTag");
}

void ReferralManager::init() {
    s_ReferringPlayerRewardTags = GlobalDataManager::getList<ReferralRewardTag>(kReferringKey);
    s_ReferredPlayerRewardTags = GlobalDataManager::getList<ReferralRewardTag>(kReferredKey);
    s_Inited = true;
}

bool ReferralManager::inited() {
    return s_Inited;
}

void ReferralManager::onGameLoadComplete() {
    if (std::exchange(s_GameLoadComplete, true)) return;
    s_ReferralCode.reset();
    TransactionManager::queueWithOverride("fetchReferralCode", &onReferralCode);
    if (TutorialManager::tutorialComplete(TutorialManager::kTutorialLAST)) {
        startReferrals();
    } else {
        Player::player->addEventListener(Player::kEventFinishTutorial, &onFinishTutorial);
    }
}

void ReferralManager::followSavedLevel() {
    if (!Player::player) return;
    const int level = Player::player->level();
    // The notice of a tier whose level went tells of a level and a gift that the player no longer has.
    for (const auto& [notice, tierLevel] : std::vector(s_ReferredNotices)) {
        if (tierLevel > level) DialogManager::closeDialog(notice);
    }
    std::erase_if(s_ReferredNotices, [level](const auto& notice) { return notice.second > level; });
    if (level >= referralTutorialLevel()) return;
    // Instructions that have not come on the screen yet greeted a level that went: they come again with it. Those on
    // the screen stay, read.
    s_InstructionsWaitForCode = false;
    if (s_Instructions && !s_InstructionsSeen) DialogManager::closeDialog(s_Instructions);
}

std::string ReferralManager::getFormattedReferralCode() {
    if (!TutorialManager::tutorialComplete(TutorialManager::kTutorialLAST))
        return LocalizationManager::msg("referrals_locked");
    if (!hasReferralCode()) return "...";
    const std::string& code = *s_ReferralCode;
    return code.substr(0, kCodeGroup) + kCodeSeparator + code.substr(kCodeGroup, kCodeGroup) + kCodeSeparator +
           code.substr(2 * kCodeGroup, kCodeGroup);
}

void ReferralManager::addReferral(const std::string& code, AddReferralCallback callback) {
    std::string digits;
    std::ranges::copy_if(code, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    if (digits.size() != kCodeLength) {
        if (callback) callback(-1, "");
        return;
    }
    HudManager::startLoading(kLoadingId);
    TransactionManager::queue(
        "addReferral",
        [callback = std::move(callback), asker = loadedSave(), digits](const Value& item) {
            HudManager::doneLoading(kLoadingId);
            if (!Player::player || !Player::player->m_PlayerDataLoaded || !isForTheLoadedSave(asker, "addReferral")) {
                return;
            }
            const Value reply = item[1];
            const std::int64_t referringId = reply["referringPlayerId"].asInt64();
            if (failed(reply) || referringId == 0) {
                Debug::log("Error attempting to add referral code: " + reply["error_code"].asText());
                if (callback) callback(-1, "");
                return;
            }
            if (Player::player->getWasReferred()) {
                // A code entered twice before the first one's save was stored: the server answers both alike.
                Debug::log("Error attempting to add referral code: already_referred");
                if (callback) callback(-1, "");
                return;
            }
            payReferral(referringId, digits);
            if (callback) callback(referringId, reply["referringPlayerName"].asText());
        },
        digits, kConfirmsWithTheSave);
    TransactionManager::flush();
}

void ReferralRewardTag::describe(Members<ReferralRewardTag>& m) {
    m.include<DefsTag>()
        .field("m_ReferredPlayerLevel", &ReferralRewardTag::m_ReferredPlayerLevel)
        .field("m_Rewards", &ReferralRewardTag::m_Rewards);
}

}  // namespace driftkin
