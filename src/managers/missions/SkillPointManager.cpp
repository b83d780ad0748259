#include "managers/missions/SkillPointManager.h"

#include "engine/tags/SkillPointTag.h"
#include "game/player/Player.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/GameConditionVO.h"

namespace driftkin {

void SkillPointManager::registerClassAliases() {
    RegisterClassAliases::add<SkillPointTag>("engine.SkillPointTag");
    RegisterClassAliases::add<GameConditionVO>("managers.vo.GameConditionVO");
}

}  // namespace driftkin

namespace driftkin {

SkillPointManager::Status SkillPointManager::getStatus(int id) {
    const Ref<SkillPointSaveData> record = Player::player ? Player::player->getSkillPointProgress(id) : nullptr;
    return record ? static_cast<Status>(record->state()) : kStatusNone;
}

bool SkillPointManager::isNone(int id) {
    return getStatus(id) == kStatusNone;
}

bool SkillPointManager::isLocked(int id) {
    const Status status = getStatus(id);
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
        default: return kSeenStatusElse;
    }
}

}  // namespace driftkin
