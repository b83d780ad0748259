// The requests that change an alliance or the player's place in one, and who may make them.

#include "engine/events/CustomEvent.h"
#include "engine/vo/CostVO.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/store/StoreManager.h"

namespace driftkin {
namespace {

// Sends the requests that found, edit, join, leave or manage an alliance, and holds the checks
// that run before them. The public requests test their conditions first, then hand a name, a reply
// handler and positional parameters to send, which queues and flushes the call; setAlliancePrivate
// queues its own. Each UI lock taken here is paired with a handler wrapped by unlocking, which
// releases it before the reply is read. A successful reply to founding, editing or joining goes
// through applyPlayerAllianceReply before the player's new state is used. Founding is paid for in
// its reply handler, after a second look at the balance.
constexpr char kAllianceTitle[] = "alliance";
constexpr char kStartSource[] = "start alliance";

using Manager = AllianceManager;

void box(const std::string& key, const ValueList& params = {}) {
    HudCreationManager::allianceInfoDialog(LocalizationManager::msg(kAllianceTitle),
                                           LocalizationManager::msg(key, params));
}

/// The notice that the player cannot pay what founding an alliance costs.
void cannotAffordBox(int cost) {
    HudCreationManager::allianceInfoDialog(
        LocalizationManager::msg(kAllianceTitle),
        LocalizationManager::msgForCount("alliance_cannot_afford_alliance", cost, {cost}));
}

/// After the player came into an alliance: its page, and the notice that names it.
void joinedBox() {
    Manager::openAllianceDialog();
    box("alliance_joined_notification", {Manager::playerAlliance ? Manager::playerAlliance->name : "???"});
}

// Reads the price anew on each call, so the check before the request and the one after the reply
// both use the current value.
Ref<CostVO> startCost() {
    return make<CostVO>(CostVO::kCostTypeCurrency, Manager::allianceStartCostLunar());
}

// Pass false for lock when the caller has already locked the UI or wants no lock at all. The flush
// follows at once, so the request does not wait in the queue for a later one.
void send(const char* name, TransactionManager::ReplyCallback onReply, ValueList params, bool lock = true) {
    if (lock) Manager::lockAllianceUI();
    TransactionManager::queueCall(name, std::move(onReply), std::move(params));
    TransactionManager::flush();
}

/// The completion of a locking request: the lock goes first, whatever the reply.
TransactionManager::ReplyCallback unlocking(std::function<void(const Value& reply)> handle) {
    return [handle = std::move(handle)](const Value& item) {
        Manager::unlockAllianceUI();
        handle(item[1]);
    };
}

// Hands a failed reply to the shared error handler; context names the callback it came from and
// defaultKey is the message key to fall back on.
void routeError(const Value& reply, const char* context, const char* defaultKey) {
    Manager::onAllianceRequestError(Manager::kAllianceRequestAlliance, reply,
                                    {.context = context, .defaultError = defaultKey});
}

void onStartAlliance(const Value& reply) {
    if (!reply["success"].asBool()) {
        Debug::log("The alliance could not be founded.");
        Manager::displayAllianceUI();
        return box("alliance_creation_error");
    }
    Debug::log("The alliance was founded.");
    // Must come before the balance check: leaveAlliance does nothing unless the player is already
    // known to be in an alliance.
    Manager::applyPlayerAllianceReply(reply);
    const Ref<CostVO> cost = startCost();
    // The lunar is paid only now that the server has founded the alliance; if it is gone, so is the alliance.
    if (!Manager::canStartAlliance()) {
        // The balance was enough when the request went out but may have been spent while the reply
        // was on its way. Nothing has been paid at this point, so leaving needs no refund.
        Manager::leaveAlliance();
        return cannotAffordBox(Manager::allianceStartCostLunar());
    }
    StoreManager::payCost(*cost, kStartSource);
    Manager::openAllianceDialog();
    box("alliance_creation_success");
    if (Manager::playerAlliance) Manager::fireStat("allianceCreate", {.allianceId = Manager::playerAlliance->id});
}

// Founding and editing send the same seven values in this order. They travel by position, so a
// change here alters both requests.
ValueList allianceFields(const std::string& name, const std::string& description, int iconID, int iconEvo, int iconSkin,
                         int isPrivate, int memberMinMedals) {
    return listOf(name, description, iconID, iconEvo, iconSkin, isPrivate, memberMinMedals);
}

}  // namespace

int AllianceManager::allianceStartCostLunar() {
    return toInt(Macro::getVal("allianceStartCostLunar"));
}

bool AllianceManager::canStartAlliance() {
    return StoreManager::hasCost(*startCost());
}

bool AllianceManager::canEditAlliance() {
    return isInAlliance() && rankEditsAlliances(playerAllianceRank);
}

bool AllianceManager::canAddMember() {
    return playerAlliance && playerAlliance->memberCount < kAllianceMemberLimit;
}

// Holds every rule for moving a member to another rank. It runs from plain refusals (no alliance,
// another alliance, an invalid or unchanged rank) to the rules that compare the player's own rank
// with the old and the new one. canRemoveMember asks the same question with the removed rank.
bool AllianceManager::canChangeMemberRank(const FriendsInfoVO& member, int newRank) {
    const int own = playerAllianceRank;
    const bool managesMembership = rankManagesMembership(own);
    if (!isInAlliance() || member.allianceId != playerAllianceId || !rankIsValid(newRank)) return false;
    if (newRank == member.allianceRank) return false;
    // Only a waiting request can be rejected; a member who is already in has to be removed
    // instead.
    if (newRank == kAllianceRankRejected && member.allianceRank != kAllianceRankRequested) return false;
    // The player must stand strictly above the member, which also rules out changing oneself, as
    // equal ranks compare to 0. The new rank may equal the player's own as far as this line goes;
    // the next one narrows that case.
    if (rankCompare(own, member.allianceRank) <= 0 || rankCompare(own, newRank) < 0) return false;
    if (own != kAllianceRankLeader && own != kAllianceRankLieutenant && newRank == own) return false;
    if (!managesMembership && (newRank == kAllianceRankRemoved || newRank == kAllianceRankRejected)) return false;
    // Without membership rights a player can still hand out other ranks that passed the tests
    // above, but not cadet.
    return managesMembership || newRank != kAllianceRankCadet;
}

bool AllianceManager::canRemoveMember(const FriendsInfoVO& member) {
    return canChangeMemberRank(member, kAllianceRankRemoved);
}

void AllianceManager::startAlliance(const std::string& name, const std::string& description, int iconID, int iconEvo,
                                    int iconSkin, int isPrivate, int memberMinMedals) {
    // Only checks the balance and takes nothing; the cost is charged in onStartAlliance once the
    // reply reports success.
    if (!canStartAlliance()) return cannotAffordBox(allianceStartCostLunar());
    send("startAlliance", unlocking(&onStartAlliance),
         allianceFields(name, description, iconID, iconEvo, iconSkin, isPrivate, memberMinMedals));
}

void AllianceManager::editAlliance(const std::string& name, const std::string& description, int iconID, int iconEvo,
                                   int iconSkin, int isPrivate, int memberMinMedals) {
    // Returns without a notice, so a caller that wants to explain the refusal must ask
    // canEditAlliance itself.
    if (!canEditAlliance()) return;
    send("editAlliance", unlocking([](const Value& reply) {
             if (!reply["success"].asBool()) return box("alliance_edit_error");
             applyPlayerAllianceReply(reply);
             AllianceManager::openAllianceDialog();
             box("alliance_edit_success");
         }),
         allianceFields(name, description, iconID, iconEvo, iconSkin, isPrivate, memberMinMedals));
}

void AllianceManager::joinAllianceRequest(AllianceVO& alliance, const std::string& extraMessage) {
    if (isInAlliance() || alliance.isFull()) return;
    // Locked here, ahead of the stat call, which is why send gets false below; the wrapped handler
    // still releases it.
    lockAllianceUI();
    fireStat("allianceJoinRequest", {.alliance = &alliance});
    send("joinAllianceRequest", unlocking([](const Value& reply) {
             if (!reply["success"].asBool())
                 return routeError(reply, "onJoinAllianceRequest", "alliance_join_request_error");
             applyPlayerAllianceReply(reply);
             // An open alliance lets the sender in at once: no request waits, and the player is told as after a
             // direct join.
             if (isInAlliance()) return joinedBox();
             box("alliance_join_request_sent");
         }),
         listOf(alliance.id, extraMessage), false);
}

// Direct entry into an open alliance; any other privacy value is ignored without a notice. The
// remaining refusals are tested in a fixed order, so a player who is short of medals and faces a
// full alliance is told about the medals.
void AllianceManager::joinAlliance(AllianceVO& alliance) {
    if (alliance.isPrivate != kIsPrivateNo) return;
    if (isInAlliance()) return box("alliance_join_already_in_alliance");
    const Ref<Player> player = Player::player;
    // Meeting the minimum exactly is enough: with a minimum of 100, 100 medals pass and 99 do not.
    // Without a player object the test is skipped.
    if (player && player->getMedals() < alliance.memberMinMedals())
        return box("alliance_join_not_enough_medals", {alliance.name});
    if (alliance.isFull()) return box("alliance_join_already_full", {alliance.name});
    // No lock is taken, so the handler is passed bare; wrapping it in unlocking would release a
    // lock this request never held.
    send(
        "joinAlliance",
        [](const Value& item) {
            const Value reply = item[1];
            if (!reply["success"].asBool()) return box("alliance_failed_to_join");
            applyPlayerAllianceReply(reply);
            joinedBox();
        },
        listOf(alliance.id), false);
}

void AllianceManager::leaveAlliance() {
    if (!isInAlliance()) return;
    lockAllianceUI();
    // Listeners hear of the departure before the request is sent, not after the server confirms
    // it, so a failed request still has raised the event.
    if (Player::player) Player::player->dispatchEvent(CustomEvent(Player::EVENT_ALLIANCE_LEAVE));
    send("leaveAlliance", unlocking([](const Value& reply) {
             if (!reply["success"].asBool()) return routeError(reply, "onLeaveAlliance", "alliance_leave_error");
             if (playerAllianceId > 0) getAlliance(playerAllianceId, true);
             refreshPlayerAlliance();
         }),
         {}, false);
}

void AllianceManager::setAlliancePrivate(bool isPrivate) {
    // Stricter than canEditAlliance: a captain may edit the alliance but cannot use this switch.
    if (!isInAlliance() || playerAllianceRank != kAllianceRankLeader) return;
    // Queued without a lock, a flush or a reply handler, so nothing here reacts to the outcome.
    TransactionManager::queue("setAlliancePrivate", nullptr, isPrivate ? kIsPrivateYes : kIsPrivateNo);
}

// The bool parameter hides the method of the same name in this body, so the handler shows the
// alliance through displayAllianceUI. Only friendID and the new rank are sent and the handler
// keeps no reference to member, so member need not outlive the call.
void AllianceManager::changeMemberRank(const FriendsInfoVO& member, int newRank, bool openAllianceDialog) {
    if (!canChangeMemberRank(member, newRank)) return;
    send("changeAllianceMemberRank", unlocking([openAllianceDialog](const Value& reply) {
             if (!reply["success"].asBool())
                 return routeError(reply, "onChangeAllianceMemberRank", "alliance_member_rank_error");
             if (openAllianceDialog) displayAllianceUI();
         }),
         listOf(member.friendID, newRank));
}

void AllianceManager::removeMember(const FriendsInfoVO& member, bool openAllianceDialog) {
    // Uses the rank rules for the check but has a request of its own, which carries just the
    // player id.
    if (!canRemoveMember(member)) return;
    send("removeAllianceMember", unlocking([openAllianceDialog](const Value& reply) {
             if (!reply["success"].asBool())
                 return routeError(reply, "onRemoveAllianceMember", "alliance_member_remove_error");
             if (openAllianceDialog) displayAllianceUI();
         }),
         listOf(member.friendID));
}

}  // namespace driftkin
