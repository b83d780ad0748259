#pragma once

#include "support/game/OnlineTest.h"

namespace driftkin::test {

/// The real challenge server, beside a small stand-in for the alliances' membership: a table of members that the tests
/// fill, and the alliance replies that the client needs, carrying the challenge's share of each alliance.
class ChallengeOnlineTest : public OnlineTest {
public:
    static constexpr int kLeader = 0;
    static constexpr int kCaptain = 1;
    static constexpr int kCadet = 4;
    static constexpr std::int64_t kHour = 60 * 60;

    void SetUp() override;
    void TearDown() override;

    /// A new alliance of this many players; the first is its leader. Gives their ids.
    std::vector<std::int64_t> makeAlliance(int allianceId, int members, const std::string& name = "Comets");
    /// Puts a player, the main one included, into an alliance.
    void addMember(int allianceId, std::int64_t playerId, int rank, const std::string& name);
    /// An event whose registration is open now, which starts in `startsIn` seconds and lasts `lasts`.
    int openEvent(std::int64_t startsIn = kHour, std::int64_t lasts = 24 * kHour);
    /// Moves the clock of the client and the server.
    static void jump(std::int64_t seconds);
    std::int64_t serverNow();

    /// The client's part: the main player's alliance as the server reports it, and the challenge.
    void refreshClient();

    std::int64_t mainPlayerId() const { return m_MainPlayerId; }

private:
    std::int64_t m_MainPlayerId = 0;
};

}  // namespace driftkin::test
