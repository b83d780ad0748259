/*
 * Declares static calls that can be made at any time and in any order, since their answers depend
 * on no earlier call except for `inited`, which turns true after `init`. Calls that would change
 * the friends data have no effect on later queries. The picture path is the one piece of real
 * content, and `FriendsInfoVO` uses it.
 */
#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct FriendsInfoVO;

/// A friends service that knows nobody: every query is empty. The friends list comes from the social network.
class FriendsInfoManager {
public:
    using Friends = std::vector<Ref<FriendsInfoVO>>;

    // What `FriendsInfoVO::iconPath` returns for each type other than `TYPE_NPC`.
    static constexpr char DEFAULT_FRIEND_PIC_PATH[] = "social/default_friend_pic.png";

    static void init();
    static bool inited();

    // The default arguments let a caller ask without a filter; the result is the same with one.
    static Friends getFriends(const std::string& friendType = "", const std::vector<std::string>& states = {});
    static Friends getRandomFriends(int numberOfFriends, const Ref<FriendsInfoVO>& selectedFriend = nullptr);
    static Friends getNeighbors(bool includeRandomNonNeighbors = true);
    static Ref<FriendsInfoVO> getChallengeMatch(int challengeID, const std::vector<std::string>& states = {});
    static Ref<FriendsInfoVO> getFriendsInfo(const std::string& friendType, std::int64_t friendID);
    static Ref<FriendsInfoVO> getFriendsInfoByPlatformAndPlayerID(const std::string& platformID, std::int64_t playerID);
    static Ref<FriendsInfoVO> getFriendsInfoByPlatformID(const std::string& platformID);
    static Ref<FriendsInfoVO> getFriendsInfoByPlayerID(std::int64_t playerID);
    static Ref<FriendsInfoVO> getFriendsInfoByNpcID(int npcID);
    static std::vector<std::int64_t> getNeighborIDs();
    static std::vector<std::string> getExternalFriendIDs();
    static std::vector<std::string> getPlatformFriendIDs();
    static std::vector<std::int64_t> getFriendPlayerIDs(bool onlyNeighbor = true);
    static int neighborCount(const std::string& friendType = "");

    static void refreshFriendData();
    static void updateFriendData(const Value& rawFriendData);
    static void friendInvite(std::int64_t toId);
    static void removeNeighbor(std::int64_t neighborID);
    // Takes the callback by reference and keeps no copy of it.
    static void addInitCallback(const Callback<void()>& callback);
};

}  // namespace driftkin
