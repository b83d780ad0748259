// The ranks within an alliance, and the record of one alliance.

#include "engine/tags/MonsterTag.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/UIManager.h"
#include "managers/social/FriendsInfoVO.h"

namespace driftkin {
namespace {

// Decides what an alliance rank permits, and implements the record of one alliance. The rank tests
// depend on nothing but the numbers passed in, so request code can ask them before it sends
// anything. In the record, addMember and updateMemberList feed two views of the members: a list of
// the current rows and a map by player id that also keeps old ones. Points and the icon's filename
// are worked out on each call from the stored fields and the managers.
constexpr char kNoMascotImage[] = "No mascot but alliance";
constexpr char kNoAllianceImage[] = "no alliance icon";

// Shared by the five privilege checks below, so widening it widens all of them at once.
bool isLeaderOrCaptain(int rank) {
    return rank == AllianceConstants::kAllianceRankLeader || rank == AllianceConstants::kAllianceRankCaptain;
}

}  // namespace

// ---- Ranks ----

bool AllianceManager::rankIsValid(int rank) {
    // The range alone is not enough: the placeholder and invited ranks are refused by name, so
    // canChangeMemberRank cannot assign either.
    return rank >= kAllianceRankFIRST && rank <= kAllianceRankLAST && rank != kAllianceRankPLACEHOLDER &&
           rank != kAllianceRankInvited;
}

bool AllianceManager::rankIsMember(int rank) {
    // Any number from leader up to cadet counts as a member, so a non-member rank must not be
    // numbered between them.
    return rank >= kAllianceRankLeader && rank <= kAllianceRankCadet;
}

bool AllianceManager::rankIsPending(int rank) {
    return rank == kAllianceRankRequested || rank == kAllianceRankRejected || rank == kAllianceRankRemoved;
}

bool AllianceManager::rankHasAdminPrivs(int rank) {
    return isLeaderOrCaptain(rank);
}

bool AllianceManager::rankSendsSticky(int rank) {
    return isLeaderOrCaptain(rank);
}

bool AllianceManager::rankManagesMembership(int rank) {
    return isLeaderOrCaptain(rank);
}

bool AllianceManager::rankEditsAlliances(int rank) {
    return isLeaderOrCaptain(rank);
}

bool AllianceManager::rankManagesChallenges(int rank) {
    return isLeaderOrCaptain(rank);
}

// Gives 1 when rank0 is the higher rank, -1 when it is the lower and 0 on a tie. The smaller
// number is the higher rank: for member ranks 1 and 3 the result is 1 - 0 = 1.
int AllianceManager::rankCompare(int rank0, int rank1) {
    // Two non-members tie; if just one of the two is a member, the raw numbers still decide.
    if (!rankIsMember(rank0) && !rankIsMember(rank1)) return 0;
    return (rank1 > rank0) - (rank1 < rank0);
}

std::string AllianceManager::rankNameFromRank(int rank) {
    const auto found = std::ranges::find(kAllianceRanks, rank);
    if (found == kAllianceRanks.end()) return "";
    // The position in kAllianceRanks picks the name key, so both tables must keep the same order.
    return LocalizationManager::msg(kAllianceRankNames[found - kAllianceRanks.begin()]);
}

std::string AllianceManager::getIsPrivateName(int isPrivate) {
    if (isPrivate == kIsPrivateNo) return LocalizationManager::msg("alliance_privacy_open");
    if (isPrivate == kIsPrivateYes) return LocalizationManager::msg("alliance_privacy_private");
    return "???";
}

// ---- The record ----

bool AllianceVO::exists() const {
    return id > 0;
}

bool AllianceVO::hasMembers() const {
    return !members.empty();
}

// Does not look for an existing row: a second call with the same id appends another row, and the
// map then points to the newer one.
Ref<FriendsInfoVO> AllianceVO::addMember(std::int64_t memberID) {
    const auto member = make<FriendsInfoVO>(FriendsInfoVO::TYPE_PLAYER, "", 0, "", memberID);
    members.push_back(member);
    m_MemberHash[memberID] = member;
    return member;
}

Ref<FriendsInfoVO> AllianceVO::getMember(std::int64_t memberID) const {
    const auto found = m_MemberHash.find(memberID);
    return found == m_MemberHash.end() ? nullptr : found->second;
}

// Makes the list match newMemberList while rows that stay keep their place: A, B, C updated with
// D, C, A becomes A, C, D. Entries are matched as references, not by friendID, and must not be
// null.
void AllianceVO::updateMemberList(const std::vector<Ref<FriendsInfoVO>>& newMemberList) {
    const auto listed = [](const std::vector<Ref<FriendsInfoVO>>& list, const Ref<FriendsInfoVO>& member) {
        return std::ranges::find(list, member) != list.end();
    };
    // Leavers go from the list but not from m_MemberHash, which is why getMember can still name
    // them.
    std::erase_if(members, [&](const Ref<FriendsInfoVO>& member) { return !listed(newMemberList, member); });
    for (const Ref<FriendsInfoVO>& member : newMemberList) {
        if (listed(members, member)) continue;
        members.push_back(member);
        m_MemberHash[member->friendID] = member;
    }
}

int AllianceVO::maxMemberCount() const {
    return AllianceConstants::kAllianceMemberLimit;
}

bool AllianceVO::isFull() const {
    // Goes by memberCount, so it gives an answer before members has been filled.
    return memberCount >= maxMemberCount();
}

void AllianceVO::setMemberMinMedals(int medals) {
    // The cast keeps the fraction: 130 / 50 is 2.6, which rounds to 3 and gives 150, where integer
    // division would give 2 and 100.
    const double steps = roundHalfUp(static_cast<double>(medals) / kMinMedalCountInterval);
    m_MemberMinMedals = std::max(0, toInt(steps) * kMinMedalCountInterval);
}

std::string AllianceVO::isPrivateName() const {
    return AllianceManager::getIsPrivateName(isPrivate);
}

std::string AllianceVO::getIconFilename() const {
    if (const Ref<MonsterTag> mascot = MonsterManager::getTagByID(iconId))
        return mascot->getHudFilenamePortrait(m_IconEvoId, std::max(0, mascot->getSkinIndex(m_IconSkinId)));
    // Reached when no mascot has this iconId. An alliance still being founded has no positive id,
    // so it is tested apart to get the same image as an existing one.
    return UIManager::getImageFilename(exists() || id == kAllianceIdPending ? kNoMascotImage : kNoAllianceImage);
}

int AllianceVO::points() const {
    // The pending part is added on each call and not stored, so m_Points stays the banked figure.
    return m_Points + AllianceManager::getChallengePendingPointsForAlliance(id);
}

// The minimum medal count is listed through getters and not as a field, since its setter is what
// keeps it on a step.
void AllianceVO::describe(Members<AllianceVO>& m) {
    m.field("id", &AllianceVO::id)
        .field("name", &AllianceVO::name)
        .field("description", &AllianceVO::description)
        .field("message", &AllianceVO::message)
        .field("iconId", &AllianceVO::iconId)
        .field("m_IconEvoId", &AllianceVO::m_IconEvoId)
        .field("m_IconSkinId", &AllianceVO::m_IconSkinId)
        .field("leaderName", &AllianceVO::leaderName)
        .field("status", &AllianceVO::status)
        .field("memberCount", &AllianceVO::memberCount)
        .field("m_Points", &AllianceVO::m_Points)
        .field("challengesWon", &AllianceVO::challengesWon)
        .field("challengesLost", &AllianceVO::challengesLost)
        .field("trophies", &AllianceVO::trophies)
        .field("activeChallengeID", &AllianceVO::activeChallengeID)
        .field("challengeWaitTime", &AllianceVO::challengeWaitTime)
        .field("members", &AllianceVO::members)
        .field("isPrivate", &AllianceVO::isPrivate)
        .field("showdownPosition", &AllianceVO::showdownPosition)
        .getter("exists", &AllianceVO::exists)
        .getter("hasMembers", &AllianceVO::hasMembers)
        .getter("maxMemberCount", &AllianceVO::maxMemberCount)
        .getter("isFull", &AllianceVO::isFull)
        .getter("minMedalCount", &AllianceVO::minMedalCount)
        .getter("memberMinMedals", &AllianceVO::memberMinMedals)
        .getter("isPrivateName", &AllianceVO::isPrivateName)
        .getter("points", &AllianceVO::points)
        .getter("getIconFilename", &AllianceVO::getIconFilename);
}

}  // namespace driftkin
