#pragma once

#include "managers/missions/EventManager.h"
#include "platform/core/Core.h"

namespace driftkin {

struct SkillPointTag;

/// Unlocks, completes and pays the player's missions.
class SkillPointManager {
public:
    /// A mission's status only rises.
    enum Status : int {
        kStatusNone = 0,
        kStatusLocked = 1,
        kStatusInProgressButNotSeen = 2,
        kStatusInProgress = 3,
        kStatusComplete = 4,
        kStatusCollected = 5,
    };
    enum SeenStatus : int { kSeenStatusElse = 0, kSeenStatusFalse = 1, kSeenStatusTrue = 2 };

    /// The missions that unlock a game-services achievement, by the achievement's index.
    static constexpr std::array<int, 11> s_GameCenterMissions = {304, 145, 174, 322, 142, 372, 122, 11, 283, 457, 443};

    static void registerClassAliases();
    static void init();
    static bool inited();
    static void onGameLoadComplete();

    static Ref<SkillPointTag> getSkillPoint(int id);
    /// Deletes the saved record of an id that has no definition.
    static bool skillPointExists(int id);
    /// Unlocked and not yet collected; new ones first, complete ones last.
    static std::vector<Ref<SkillPointTag>> getUnlockedSkillPoints();
    static int getCompleteSkillPointCount();
    static int getActiveSkillPointCount();
    static int getNewAndCompleteSkillPointCount();
    static int getTotalSkillPointCount();

    static Status getStatus(int id);
    static bool isNone(int id);
    static bool isLocked(int id);
    static bool isFirstSeen(int id);
    static bool isInProgress(int id);
    static bool isFirstSeenOrComplete(int id);
    static bool isComplete(int id);
    static bool isCompleted(int id);
    static bool isCompleteOrCollected(int id);
    static bool isCollected(int id);
    static bool isLockedOrCollected(int id);
    static SeenStatus hasBeenSeen(int id);

    static void forceSetSkillPointStatus(int id, Status status, bool createData = true);
    static void updateStatus(int id);
    static void updateAllSkillPoints();
    static void setSeenSkillPoint(int id);
    static void collect(int id);
    static void silentlyCollectAllCompleteSkillPoints();
    using ConditionStates = EventManager::ConditionStates;
    /// How the conditions of every mission stand now, before a change of the save that may be taken back.
    static ConditionStates noteConditions();
    /// Shows each mission at the status that its saved record holds again where a change of the save that was taken
    /// back (a raid's results that the server refused) has lowered it: a completion that went with it closes its
    /// dialog uncollected, and the mission waits for its conditions again. Those conditions stand as they stood
    /// before the change, as `before` noted them, so that what the player did before it still counts; one that was
    /// not noted starts afresh. A mission collected since keeps its collection, and its record is written back if
    /// the change had made it: its reward was paid.
    static void followSavedStatuses(const ConditionStates& before = {});
    static void checkAchievementUnlock(int id);
};

}  // namespace driftkin
