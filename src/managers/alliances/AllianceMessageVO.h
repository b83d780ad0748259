/*
 * Describes one message of the alliance chat, on top of what ChatMessageVO holds. parseParams
 * turns the JSON text of m_Params into the challenge ids, and it must run before loadReplay, which
 * reads the same parsed object. loadReplay fills the record and the two player infos through
 * separate callbacks, so readers must expect any of them to be null.
 */
#pragma once

#include "managers/social/ChatMessageVO.h"

namespace driftkin {

struct BattleLogRecordVO;
struct FriendsInfoVO;
struct PlayerInfoVO;

/// A message of the alliance chat.
struct AllianceMessageVO : ChatMessageVO {
    enum Type : int {
        kMessageTypeChat = 1,
        kMessageTypeSticky = 2,
        kMessageTypeRequest = 3,
        kMessageTypeJoinRequest = 4,
        kMessageTypeSystem = 5,
        kMessageTypeDeleteMessage = 6,  ///< removes the message whose id is its content
        kMessageTypeReplay = 7,
    };
    enum SubType : int {
        kMessageSubTypeDefault = 0,
        kMessageSubTypeMembership = 1,
        kMessageSubTypeMemberRank = 2,
        kMessageSubTypeChallenge = 3
    };

    static constexpr char kMessageLocParamsGlue[] = "|";
    // Stands in front of a piece whose final text is itself a localization key.
    static constexpr char kMessageLocParamsFlagNeedsLoc[] = "`";
    static constexpr char kMessageLocParamsIndexOpen[] = "{";
    static constexpr char kMessageLocParamsIndexClose[] = "}";
    static constexpr char kMessageLocParamsIndexPlanetName[] = "planetName";
    static constexpr char kMessageLocParamsIndexPlanetTagName[] = "planetTagName";

    std::vector<std::string> m_LocParams;
    Ref<FriendsInfoVO> m_Author;
    // Once all three replay fields are set, loadReplay also writes the player infos into this
    // record.
    Ref<BattleLogRecordVO> m_ReplayRecord;
    Ref<PlayerInfoVO> m_ReplayOpponent;
    Ref<PlayerInfoVO> m_ReplayPlayer;
    // Stays -1 when the parameters name no planet.
    int m_ChallengePlanetId = -1;
    int m_ChallengeId = -1;

    /// -1 puts `a` first: sticky messages, then the newest.
    static int compareViewOrder(const AllianceMessageVO& a, const AllianceMessageVO& b);
    static std::string createReplayParams(int replay, std::int64_t opponent);

    Ref<FriendsInfoVO> author() const { return m_Author; }
    std::string authorName() const override;
    int getChallengePlanetId() const { return m_ChallengePlanetId; }
    int getChallengeId() const { return m_ChallengeId; }
    void parseParams();
    void loadReplay();

    static void describe(Members<AllianceMessageVO>& m);
};

}  // namespace driftkin
