/*
 * Builds the record of one friend, derives the values that lists show from its stored fields, and
 * releases its icons. The alliance rank name, the time since the last activity and the picture
 * path are worked out at each call, so they follow a changed field at once. Icons are released
 * through `unloadIcon`, which `unloadAllIcons` and `destroy` rely on to empty the list.
 */
#include "managers/social/FriendsInfoVO.h"

#include "managers/alliances/AllianceManager.h"
#include "managers/network/TimeManager.h"
#include "managers/social/FriendsInfoManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {

// `options.rank` fills `battleRanking`, not `allianceRank`. Fields without an argument keep their
// defaults, so `lastActive` is still NAN after this.
FriendsInfoVO::FriendsInfoVO(std::string friendType, std::string friendName, int friendLevel, std::string path,
                             std::int64_t playerID, const FriendsInfoOptions& options)
    : type(std::move(friendType)),
      name(std::move(friendName)),
      level(friendLevel),
      friendID(playerID),
      platformID(options.platformID),
      glowBugColorIndex(options.glowBugColorIndex),
      remainingEnergy(options.remainingEnergy),
      isNeighbor(options.isNeighbor),
      m_Medals(options.medals),
      battleRanking(options.rank),
      totalPetValue(options.totalPetValue),
      m_IconPath(std::move(path)) {}

// Subtracts two truth values: 5 medals against 3 gives 1 - 0 = 1, 3 against 5 gives 0 - 1 = -1,
// and equal counts give 0. Unlike a plain difference of the counts, this can't overflow.
int FriendsInfoVO::compareByMedals(const FriendsInfoVO& a, const FriendsInfoVO& b) {
    return (a.m_Medals > b.m_Medals) - (a.m_Medals < b.m_Medals);
}

std::string FriendsInfoVO::allianceRankName() const {
    return AllianceManager::rankNameFromRank(allianceRank);
}

// With a server time of 1000 and `lastActive` at 940 this is 60. While `lastActive` is NAN the
// result is NAN too, and each `<` or `>` test on it is false.
double FriendsInfoVO::secondsAgo() const {
    return TimeManager::getServerTime() - lastActive;
}

std::string FriendsInfoVO::iconPath() const {
    return type == TYPE_NPC ? m_IconPath : FriendsInfoManager::DEFAULT_FRIEND_PIC_PATH;
}

void FriendsInfoVO::setIconPath(const std::string& path) {
    m_IconPath = path;
}

Ref<display::DisplayObjectContainer> FriendsInfoVO::loadIcon(int /*width*/, int /*height*/,
                                                             const Callback<void()>& /*callback*/) {
    return nullptr;
}

// The held reference goes last, because `icon` may live only through it and is used until then.
// The match is by address, so an icon that isn't held here is just emptied and detached.
void FriendsInfoVO::unloadIcon(display::DisplayObjectContainer& icon) {
    icon.removeChildren();
    if (const auto parent = icon.parent()) parent->removeChild(icon);
    std::erase_if(m_Icons, [&icon](const auto& held) { return held.get() == &icon; });
}

// Ends because each `unloadIcon` erases the front entry. A range loop would break here, as the
// list shrinks under it.
void FriendsInfoVO::unloadAllIcons() {
    while (!m_Icons.empty()) unloadIcon(*m_Icons.front());
}

void FriendsInfoVO::destroy() {
    unloadAllIcons();
}

// The entries added with `getter` are computed when read. Fields such as `likes` and `isNeighbor`
// are not in this table.
void FriendsInfoVO::describe(Members<FriendsInfoVO>& m) {
    m.field("type", &FriendsInfoVO::type)
        .field("name", &FriendsInfoVO::name)
        .field("level", &FriendsInfoVO::level)
        .field("friendID", &FriendsInfoVO::friendID)
        .field("platformID", &FriendsInfoVO::platformID)
        .field("lastActive", &FriendsInfoVO::lastActive)
        .field("m_PlayerTitle", &FriendsInfoVO::m_PlayerTitle)
        .field("m_Medals", &FriendsInfoVO::m_Medals)
        .field("battleRanking", &FriendsInfoVO::battleRanking)
        .field("totalPetValue", &FriendsInfoVO::totalPetValue)
        .field("pvpWins", &FriendsInfoVO::pvpWins)
        .field("livePvpWins", &FriendsInfoVO::livePvpWins)
        .field("skillPoints", &FriendsInfoVO::skillPoints)
        .field("allianceId", &FriendsInfoVO::allianceId)
        .field("allianceName", &FriendsInfoVO::allianceName)
        .field("allianceRank", &FriendsInfoVO::allianceRank)
        .field("alliancePoints", &FriendsInfoVO::alliancePoints)
        .field("allianceChallengeBattlePoints", &FriendsInfoVO::allianceChallengeBattlePoints)
        .field("allianceShowdownPosition", &FriendsInfoVO::allianceShowdownPosition)
        .getter("medalCount", &FriendsInfoVO::medalCount)
        .getter("allianceRankName", &FriendsInfoVO::allianceRankName)
        .getter("secondsAgo", &FriendsInfoVO::secondsAgo)
        .getter("iconPath", &FriendsInfoVO::iconPath);
}

}  // namespace driftkin
