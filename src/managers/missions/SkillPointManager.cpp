/*
 * Moves missions from locked through in progress to complete and collected as the player's
 * conditions come true. A mission's status stands in two places, the player's saved record and the
 * tag's m_ProgressStatus, and forceSetSkillPointStatus raises both together. updateStatus chooses
 * the next step from the tag's copy, and two condition listeners carry a mission onward when its
 * prerequisites or its completion conditions are met. init has to fill the tables first;
 * onGameLoadComplete then copies the saved statuses into the tags before it updates them.
 */
#include "managers/missions/SkillPointManager.h"

#include "engine/events/CustomEvent.h"
#include "engine/tags/SkillPointTag.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/social/GameCenterManager.h"
#include "managers/telemetry/StatsManager.h"

namespace driftkin {

namespace {

constexpr char kTagsKey[] = "SkillPointManager.s_AllSkillTags";
constexpr char kRewardSource[] = "skill point reward";

bool s_Inited = false;
std::vector<Ref<SkillPointTag>> s_Tags;
// Refers to the same tag objects as s_Tags, so a status written through one container is seen
// through the other.
std::map<int, Ref<SkillPointTag>> s_TagsById;
bool s_FirstPassFinished = false;
bool s_NoticeSentInFirstPass = false;

using Status = SkillPointManager::Status;

// Declared ahead because the helpers below need their addresses before the bodies appear. The
// address together with the mission id identifies a listener when it is looked up or removed.
void onSkillPointProgress(const CustomEvent*, int id, EventManager::Progress progress, const Ref<Object>&);
void onPrerequisiteSkillPointProgress(const CustomEvent*, int id, EventManager::Progress progress, const Ref<Object>&);

void dispatch(const std::string& type, int id) {
    Player::player->dispatchEvent(CustomEvent(type, id));
}

void sendChangeNotice() {
    // Until the first load pass is over, only the first change sends a notice: ten missions
    // unlocked during that pass give one event. Afterwards each call sends its own.
    if (!s_FirstPassFinished) {
        if (s_NoticeSentInFirstPass) return;
        s_NoticeSentInFirstPass = true;
    }
    Player::player->dispatchEvent(CustomEvent(Player::EVENT_SKILL_POINTS_CHANGE));
}

/// Updates run at every load and whenever the missions are shown, and the engine keeps each listener that it is given,
/// so a mission that listens for its completion already is left as it is.
void registerCompletion(const SkillPointTag& tag) {
    // The prerequisite listener counts as well, so a mission still waiting to be unlocked does not
    // start listening for its completion.
    if (EventManager::hasConditionListener(&onPrerequisiteSkillPointProgress, tag.id) ||
        EventManager::hasConditionListener(&onSkillPointProgress, tag.id)) {
        return;
    }
    EventManager::addConditionListener(&onSkillPointProgress, tag.id, tag.m_CompleteConditions);
}

/// A count past the goal sums to a full percentage even when its comparison fails ("equals 10" at 12), so the
/// conditions themselves must hold as well.
bool completeConditionsHold(const SkillPointTag& tag) {
    return EventManager::getConditionsPercentage(tag.m_CompleteConditions) >= 1 &&
           EventManager::checkConditionsComplete(tag.m_CompleteConditions);
}

void inProgressCheck(SkillPointTag& tag) {
    // The conditions may hold already, so they are tested here before the mission is left to wait
    // for a listener.
    if (completeConditionsHold(tag)) {
        SkillPointManager::forceSetSkillPointStatus(tag.id, SkillPointManager::kStatusComplete);
    } else {
        registerCompletion(tag);
    }
}

void unlock(SkillPointTag& tag) {
    // The status rises to 2 before the completion conditions are tested, so a mission whose goal
    // is already met goes from 2 to 4 within this one call.
    SkillPointManager::forceSetSkillPointStatus(tag.id, SkillPointManager::kStatusInProgressButNotSeen);
    registerCompletion(tag);
    inProgressCheck(tag);
}

void lockedCheck(SkillPointTag& tag) {
    if (EventManager::checkConditionsComplete(tag.m_Prerequisites)) return unlock(tag);
    // With createData false, a locked mission without a record gets none: the call returns early
    // and the mission stays at kStatusNone. updateStatus brings it back here next time, since none
    // with prerequisites and locked take the same path.
    SkillPointManager::forceSetSkillPointStatus(tag.id, SkillPointManager::kStatusLocked, false);
    if (!EventManager::hasConditionListener(&onPrerequisiteSkillPointProgress, tag.id)) {
        EventManager::addConditionListener(&onPrerequisiteSkillPointProgress, tag.id, tag.m_Prerequisites);
    }
}

void onPrerequisiteSkillPointProgress(const CustomEvent*, int id, EventManager::Progress progress, const Ref<Object>&) {
    const Ref<SkillPointTag> tag = SkillPointManager::getSkillPoint(id);
    if (progress != EventManager::CONDITION_PROGRESS_COMPLETE || !tag) return;
    // Has to go before the steps below: registerCompletion does nothing while this listener is
    // still present, and the mission would then never listen for its completion.
    EventManager::removeConditionListener(&onPrerequisiteSkillPointProgress, id);
    SkillPointManager::forceSetSkillPointStatus(id, SkillPointManager::kStatusInProgressButNotSeen);
    inProgressCheck(*tag);
    // Status is read again because inProgressCheck may just have completed the mission. If it has
    // not, a listener added there makes this call a no-op.
    if (SkillPointManager::getStatus(id) != SkillPointManager::kStatusComplete) registerCompletion(*tag);
}

void onSkillPointProgress(const CustomEvent*, int id, EventManager::Progress progress, const Ref<Object>&) {
    if (progress != EventManager::CONDITION_PROGRESS_COMPLETE || !SkillPointManager::getSkillPoint(id)) return;
    EventManager::removeConditionListener(&onSkillPointProgress, id);
    SkillPointManager::forceSetSkillPointStatus(id, SkillPointManager::kStatusComplete);
}

// Runs when a record rises to complete. A mission found complete already at a later load goes
// through updateStatus instead, which shows the dialog again without repeating the event, the
// statistics or the achievement.
void announceComplete(SkillPointTag& tag) {
    HudCreationManager::completeMissionDialog(tag);
    dispatch(Player::EVENT_SKILLPOINT_COMPLETE, tag.id);
    StatsManager::event("achievement_unlocked", {{"achievement_ID", tag.id}});
    SkillPointManager::checkAchievementUnlock(tag.id);
    if (tag.m_TriggerRateApp) HudCreationManager::rateThisAppDialog();
}

/// A completed mission, left uncollected, whose reward the storage cannot take whole: its dialog was shown when it
/// was completed, and collecting it now would ask again whether to lose what does not fit. A start brings the dialog
/// again only once the reward fits; the missions screen, whose button counts it, brings it whenever it is opened.
bool keptUntilThereIsRoom(const SkillPointTag& tag) {
    return tag.m_ProgressStatus == SkillPointManager::kStatusComplete && Player::player &&
           Player::player->overflowOf(tag.m_Rewards).any();
}

/// Writes the mission's record back as collected, making it again if it is gone.
void keepCollected(int id) {
    if (!Player::player->getSkillPointProgress(id)) Player::player->addSkillPointProgress(id);
    if (const Ref<SkillPointSaveData> record = Player::player->getSkillPointProgress(id)) {
        // Set directly on the record, since forceSetSkillPointStatus would also send a change
        // notice, and the tag already says collected.
        record->setState(SkillPointManager::kStatusCollected);
    }
}

int countWithStatus(std::initializer_list<Status> statuses) {
    // Counts by the saved records, not by the copies in the tags; a mission without a record
    // counts as kStatusNone.
    return static_cast<int>(std::ranges::count_if(s_Tags, [&statuses](const Ref<SkillPointTag>& tag) {
        return std::ranges::count(statuses, SkillPointManager::getStatus(tag->id)) > 0;
    }));
}

}  // namespace

void SkillPointManager::registerClassAliases() {
    RegisterClassAliases::add<SkillPointTag>("engine.SkillPointTag");
    RegisterClassAliases::add<GameConditionVO>("managers.vo.GameConditionVO");
}

void SkillPointManager::init() {
    s_Tags = GlobalDataManager::getList<SkillPointTag>(kTagsKey);
    // If two tags share an id, the later one is found by id while both remain in the list.
    for (const Ref<SkillPointTag>& tag : s_Tags) s_TagsById[tag->id] = tag;
    s_Inited = true;
}

bool SkillPointManager::inited() {
    return s_Inited;
}

void SkillPointManager::onGameLoadComplete() {
    for (const Ref<SkillPointTag>& tag : s_Tags) {
        // Has to come before updateStatus, which decides by the tag's copy and would otherwise act
        // on a stale status.
        tag->m_ProgressStatus = getStatus(tag->id);
        if (!keptUntilThereIsRoom(*tag)) updateStatus(tag->id);
    }
    if (!s_FirstPassFinished) {
        s_NoticeSentInFirstPass = false;
        // Set only after the loop, so that the changes made by the first load share one notice.
        s_FirstPassFinished = true;
    }
}

Ref<SkillPointTag> SkillPointManager::getSkillPoint(int id) {
    const auto found = s_TagsById.find(id);
    return found == s_TagsById.end() ? nullptr : found->second;
}

bool SkillPointManager::skillPointExists(int id) {
    if (getSkillPoint(id)) return true;
    Player::player->deleteSkillPointProgress(id);
    return false;
}

std::vector<Ref<SkillPointTag>> SkillPointManager::getUnlockedSkillPoints() {
    std::vector<Ref<SkillPointTag>> unlocked;
    for (const Ref<SkillPointTag>& tag : s_Tags) {
        const int status = tag->m_ProgressStatus;
        // Reads the tag's copy and keeps statuses 2 to 4. The stable sort then orders by that
        // number, so 4, 2, 3, 2 becomes 2, 2, 3, 4 with the two new missions in their listed
        // order.
        if (status >= kStatusInProgressButNotSeen && status <= kStatusComplete) unlocked.push_back(tag);
    }
    std::ranges::stable_sort(unlocked, {}, [](const Ref<SkillPointTag>& tag) { return tag->m_ProgressStatus; });
    return unlocked;
}

int SkillPointManager::getCompleteSkillPointCount() {
    return countWithStatus({kStatusComplete, kStatusCollected});
}

int SkillPointManager::getActiveSkillPointCount() {
    // Includes collected missions, unlike getUnlockedSkillPoints.
    return countWithStatus({kStatusInProgressButNotSeen, kStatusInProgress, kStatusComplete, kStatusCollected});
}

int SkillPointManager::getNewAndCompleteSkillPointCount() {
    return countWithStatus({kStatusInProgressButNotSeen, kStatusComplete});
}

int SkillPointManager::getTotalSkillPointCount() {
    return static_cast<int>(s_Tags.size());
}

void SkillPointManager::forceSetSkillPointStatus(int id, Status status, bool createData) {
    Ref<SkillPointSaveData> record = Player::player->getSkillPointProgress(id);
    if (!record && createData) {
        Player::player->addSkillPointProgress(id);
        record = Player::player->getSkillPointProgress(id);
    }
    const Ref<SkillPointTag> tag = getSkillPoint(id);
    // A status can only rise here: with the record at 3, a request for 2 or 3 changes nothing and
    // announces nothing, while 4 goes through. An id without a definition, or without a record
    // when none may be created, is ignored as well.
    if (!tag || !record || record->getState() >= status) return;
    // Record and tag are both written before anything is announced, so a handler that reads the
    // status sees the new one.
    record->setState(status);
    tag->m_ProgressStatus = status;
    if (status == kStatusComplete) announceComplete(*tag);
    if (status == kStatusInProgress) dispatch(Player::kEventViewedSkillPoint, id);
    sendChangeNotice();
}

void SkillPointManager::updateStatus(int id) {
    const Ref<SkillPointTag> tag = getSkillPoint(id);
    if (!tag) return;
    switch (tag->m_ProgressStatus) {
        case kStatusNone:
            // Without prerequisites there is nothing to wait for, so the mission skips the locked
            // status.
            if (tag->m_Prerequisites.empty()) {
                unlock(*tag);
            } else {
                lockedCheck(*tag);
            }
            break;
        case kStatusLocked: lockedCheck(*tag); break;
        case kStatusInProgressButNotSeen:
        case kStatusInProgress: inProgressCheck(*tag); break;
        // The completion was announced when it happened; only the dialog, from which the reward is
        // still to be collected, comes back.
        case kStatusComplete: HudCreationManager::completeMissionDialog(*tag); break;
        default: break;
    }
}

void SkillPointManager::updateAllSkillPoints() {
    // Walks a copy, so the loop does not depend on s_Tags staying unchanged while updates dispatch
    // events and open dialogs.
    for (const Ref<SkillPointTag>& tag : std::vector(s_Tags)) {
        if (skillPointExists(tag->id)) updateStatus(tag->id);
    }
}

void SkillPointManager::setSeenSkillPoint(int id) {
    const Ref<SkillPointTag> tag = getSkillPoint(id);
    // Only a new mission moves on, from 2 to 3; without this test a locked one could be raised to
    // in progress just by being looked at.
    if (tag && tag->m_ProgressStatus == kStatusInProgressButNotSeen) forceSetSkillPointStatus(id, kStatusInProgress);
}

void SkillPointManager::collect(int id) {
    // Keeps a second call from paying the reward again.
    if (getStatus(id) == kStatusCollected) return;
    if (!Player::player->getSkillPointProgress(id)) {
        Debug::error("somehow got to SkillPointManager::collect with no skillpoint save data for: " +
                     std::to_string(id));
        return;
    }
    // The collected status is stored before the reward is given, so a call to collect made while
    // the rewards are handed out stops at the first check.
    forceSetSkillPointStatus(id, kStatusCollected);
    if (const Ref<SkillPointTag> tag = getSkillPoint(id)) LootManager::giveRewards(tag->m_Rewards, kRewardSource);
    // A mission completed by inProgressCheck can still have this listener, because only
    // onSkillPointProgress removes it on completion.
    EventManager::removeConditionListener(&onSkillPointProgress, id);
    dispatch(Player::EVENT_SKILLPOINT_COLLECTED, id);
}

void SkillPointManager::silentlyCollectAllCompleteSkillPoints() {
    // The dialogs are closed first, so none stays open for a mission that the loop then collects.
    HudCreationManager::closeAllCompleteMissionDialogs();
    for (const Ref<SkillPointTag>& tag : std::vector(s_Tags)) {
        if (getStatus(tag->id) == kStatusComplete) collect(tag->id);
    }
}

SkillPointManager::ConditionStates SkillPointManager::noteConditions() {
    ConditionStates states;
    for (const Ref<SkillPointTag>& tag : s_Tags) {
        EventManager::noteConditions(tag->m_Prerequisites, states);
        EventManager::noteConditions(tag->m_CompleteConditions, states);
    }
    return states;
}

void SkillPointManager::followSavedStatuses(const ConditionStates& before) {
    bool lowered = false;
    for (const Ref<SkillPointTag>& tag : std::vector(s_Tags)) {
        const Status saved = getStatus(tag->id);
        // Only a tag that stands above its record was lowered by the change: a tag at 4 with its
        // record at 3 goes on, while equal statuses are skipped.
        if (tag->m_ProgressStatus <= saved) continue;
        if (tag->m_ProgressStatus == kStatusCollected) {
            // Its reward was paid when the player collected it, after the change: the collection stands, also where
            // the change made the record that held it and so took that record away with it.
            keepCollected(tag->id);
            continue;
        }
        if (tag->m_ProgressStatus == kStatusComplete) HudCreationManager::closeCompleteMissionDialogs(*tag);
        // A condition once complete stays so until it is reset, and what completed it may have gone with the change;
        // what the player had done before the change stays.
        EventManager::restoreConditions(tag->m_CompleteConditions, before);
        if (saved < kStatusInProgressButNotSeen) {
            // Locked again, it listens for its prerequisites first.
            EventManager::restoreConditions(tag->m_Prerequisites, before);
            // Left in place, this listener could raise the mission from locked straight to
            // complete, past its prerequisites.
            EventManager::removeConditionListener(&onSkillPointProgress, tag->id);
        }
        // Assigned directly because forceSetSkillPointStatus never lowers a status. It precedes
        // updateStatus, which then picks the step for the lowered status: a mission back at 3 is
        // checked and listens for its completion again.
        tag->m_ProgressStatus = saved;
        lowered = true;
        updateStatus(tag->id);
    }
    if (lowered) sendChangeNotice();
}

void SkillPointManager::checkAchievementUnlock(int id) {
    const auto found = std::ranges::find(s_GameCenterMissions, id);
    if (found != s_GameCenterMissions.end()) {
        // The position in the list is what gets reported: mission 174 stands third and reports
        // index 2. Reordering the list would therefore unlock different achievements.
        GameCenterManager::reportAchievementUnlocked(static_cast<int>(found - s_GameCenterMissions.begin()));
    }
}

SkillPointManager::Status SkillPointManager::getStatus(int id) {
    // Without a player, or without a record for the id, the mission counts as kStatusNone.
    const Ref<SkillPointSaveData> record = Player::player ? Player::player->getSkillPointProgress(id) : nullptr;
    return record ? static_cast<Status>(record->getState()) : kStatusNone;
}

bool SkillPointManager::isNone(int id) {
    return getStatus(id) == kStatusNone;
}

bool SkillPointManager::isLocked(int id) {
    const Status status = getStatus(id);
    // No record counts as locked too, because lockedCheck does not create one for a mission that
    // is still waiting.
    return status == kStatusNone || status == kStatusLocked;
}

bool SkillPointManager::isFirstSeen(int id) {
    return getStatus(id) == kStatusInProgressButNotSeen;
}

bool SkillPointManager::isInProgress(int id) {
    const Status status = getStatus(id);
    return status == kStatusInProgressButNotSeen || status == kStatusInProgress;
}

bool SkillPointManager::isFirstSeenOrComplete(int id) {
    const Status status = getStatus(id);
    return status == kStatusInProgressButNotSeen || status == kStatusComplete;
}

bool SkillPointManager::isComplete(int id) {
    return getStatus(id) == kStatusComplete;
}

bool SkillPointManager::isCompleted(int id) {
    return isComplete(id);
}

bool SkillPointManager::isCompleteOrCollected(int id) {
    const Status status = getStatus(id);
    return status == kStatusComplete || status == kStatusCollected;
}

bool SkillPointManager::isCollected(int id) {
    return getStatus(id) == kStatusCollected;
}

bool SkillPointManager::isLockedOrCollected(int id) {
    return isLocked(id) || isCollected(id);
}

SkillPointManager::SeenStatus SkillPointManager::hasBeenSeen(int id) {
    switch (getStatus(id)) {
        case kStatusInProgress: return kSeenStatusTrue;
        case kStatusInProgressButNotSeen: return kSeenStatusFalse;
        // Locked, complete and collected missions all land here, so a completed mission is not
        // reported as seen.
        default: return kSeenStatusElse;
    }
}

}  // namespace driftkin
