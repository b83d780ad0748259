#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct FriendsInfoVO;

/// An alliance. `AllianceManager` keeps one record for each, and updates it in place.
struct AllianceVO : Object {
    static constexpr int kMinMedalCountInterval = 50;
    /// The id of an alliance that is being founded.
    static constexpr int kAllianceIdPending = -1;

    int id = 0;
    std::string name;
    std::string description;
    std::string message;
    /// The mascot's species.
    int iconId = 0;
    int m_IconEvoId = 0;
    int m_IconSkinId = 0;
    std::string leaderName;
    /// An `AllianceManager::ChallengeStatus`.
    int status = 0;
    /// As the server reports it, whatever `members` holds.
    int memberCount = 0;
    int m_Points = 0;
    int challengesWon = 0;
    int challengesLost = 0;
    int trophies = 0;
    int activeChallengeID = 0;
    int challengeWaitTime = 0;
    /// Includes those who have asked to join. Empty until a reply has listed them.
    std::vector<Ref<FriendsInfoVO>> members;
    /// Every row that was ever added, by player id.
    std::map<std::int64_t, Ref<FriendsInfoVO>> m_MemberHash;
    int isPrivate = 0;
    int m_MemberMinMedals = 0;
    int showdownPosition = 0;
    Signal<AllianceVO&> m_UpdateListeners;

    explicit AllianceVO(int allianceId = 0) : id(allianceId) {}

    bool exists() const;
    bool hasMembers() const;
    Ref<FriendsInfoVO> addMember(std::int64_t memberID);
    /// Also finds those who have left.
    Ref<FriendsInfoVO> getMember(std::int64_t memberID) const;
    void updateMemberList(const std::vector<Ref<FriendsInfoVO>>& newMemberList);

    int maxMemberCount() const;
    bool isFull() const;
    int minMedalCount() const { return m_MemberMinMedals; }
    int memberMinMedals() const { return m_MemberMinMedals; }
    /// Rounds to the nearest step, and to no less than 0.
    void setMemberMinMedals(int medals);
    std::string isPrivateName() const;
    std::string getIconFilename() const;
    /// With what the held planets have earned but not banked.
    int points() const;

    template <class Receiver, class Method>
    void addUpdateListener(Receiver* receiver, Method method) {
        m_UpdateListeners.add(receiver, method);
    }
    template <class Receiver, class Method>
    void removeUpdateListener(Receiver* receiver, Method method) {
        m_UpdateListeners.remove(receiver, method);
    }
    void onUpdate() { m_UpdateListeners.dispatch(*this); }

    static void describe(Members<AllianceVO>& m);
};

}  // namespace driftkin
