// A friends service that knows nobody: the friends list is built from the social network instead.

#include "managers/social/FriendsInfoManager.h"

#include "managers/social/FriendsInfoVO.h"

namespace driftkin {
namespace {

// Starts false, and only `init` changes it; nothing here sets it back.
bool s_Inited = false;

}  // namespace

// Raises the flag and does no more: no data is fetched and no callback runs. A second call changes
// nothing.
void FriendsInfoManager::init() {
    s_Inited = true;
}

bool FriendsInfoManager::inited() {
    return s_Inited;
}

// The filters are ignored, so the list is empty for each type and state. A caller can loop over it
// without a special case.
FriendsInfoManager::Friends FriendsInfoManager::getFriends(const std::string& /*friendType*/,
                                                           const std::vector<std::string>& /*states*/) {
    return {};
}

FriendsInfoManager::Friends FriendsInfoManager::getRandomFriends(int /*numberOfFriends*/,
                                                                 const Ref<FriendsInfoVO>& /*selectedFriend*/) {
    return {};
}

FriendsInfoManager::Friends FriendsInfoManager::getNeighbors(bool /*includeRandomNonNeighbors*/) {
    return {};
}

// Null is the plain answer here, not an error, so a caller has to test the result before it reads
// a field. The other lookups of a single friend below answer the same way.
Ref<FriendsInfoVO> FriendsInfoManager::getChallengeMatch(int /*challengeID*/,
                                                         const std::vector<std::string>& /*states*/) {
    return nullptr;
}

Ref<FriendsInfoVO> FriendsInfoManager::getFriendsInfo(const std::string& /*friendType*/, std::int64_t /*friendID*/) {
    return nullptr;
}

Ref<FriendsInfoVO> FriendsInfoManager::getFriendsInfoByPlatformAndPlayerID(const std::string& /*platformID*/,
                                                                           std::int64_t /*playerID*/) {
    return nullptr;
}

Ref<FriendsInfoVO> FriendsInfoManager::getFriendsInfoByPlatformID(const std::string& /*platformID*/) {
    return nullptr;
}

Ref<FriendsInfoVO> FriendsInfoManager::getFriendsInfoByPlayerID(std::int64_t /*playerID*/) {
    return nullptr;
}

Ref<FriendsInfoVO> FriendsInfoManager::getFriendsInfoByNpcID(int /*npcID*/) {
    return nullptr;
}

std::vector<std::int64_t> FriendsInfoManager::getNeighborIDs() {
    return {};
}

std::vector<std::string> FriendsInfoManager::getExternalFriendIDs() {
    return {};
}

std::vector<std::string> FriendsInfoManager::getPlatformFriendIDs() {
    return {};
}

std::vector<std::int64_t> FriendsInfoManager::getFriendPlayerIDs(bool /*onlyNeighbor*/) {
    return {};
}

// Agrees with the empty list that `getFriends` returns for the same type.
int FriendsInfoManager::neighborCount(const std::string& /*friendType*/) {
    return 0;
}

void FriendsInfoManager::refreshFriendData() {}

// The data is dropped, so the queries stay empty after an update too.
void FriendsInfoManager::updateFriendData(const Value& /*rawFriendData*/) {}

void FriendsInfoManager::friendInvite(std::int64_t /*toId*/) {}

void FriendsInfoManager::removeNeighbor(std::int64_t /*neighborID*/) {}

// The callback is neither stored nor called, even when `inited` is already true. Code that puts
// needed work in it would wait for ever.
void FriendsInfoManager::addInitCallback(const Callback<void()>& /*callback*/) {}

}  // namespace driftkin
