#pragma once

#include "support/game/Alliances.h"
#include "support/game/OnlineTest.h"

namespace driftkin::test {

/// The game's whole server, with alliances founded and joined as players do, and events written into its tables.
namespace challenge {

constexpr int kLeader = alliances::kLeader;
constexpr int kCaptain = alliances::kCaptain;
constexpr int kCadet = alliances::kCadet;
constexpr std::int64_t kHour = 60 * 60;

/// A new alliance of this many new players, which must be the `allianceId`th founded; the first is its leader. Gives
/// their ids.
std::vector<std::int64_t> makeAlliance(OnlineTest& test, int allianceId, int members, const std::string& name);
/// Names a player and puts it, the main one included, into an alliance at that rank, or gives a member that rank.
void addMember(OnlineTest& test, int allianceId, std::int64_t playerId, int rank, const std::string& name);
/// An event whose registration is open now, which starts in `startsIn` seconds and lasts `lasts`.
int openEvent(OnlineTest& test, std::int64_t startsIn, std::int64_t lasts);
/// Moves the clock of the client and the server.
void jump(std::int64_t seconds);
/// A party of six slots as a battle's report gives it: these beasts' indices, then empty slots.
ValueList party(std::initializer_list<int> beasts);

}  // namespace challenge

/// The client's channel logged in to that server, with a main player who has loaded no save.
class ChallengeOnlineTest : public OnlineTest {
public:
    static constexpr int kLeader = challenge::kLeader;
    static constexpr int kCaptain = challenge::kCaptain;
    static constexpr int kCadet = challenge::kCadet;
    static constexpr std::int64_t kHour = challenge::kHour;
    /// The main player's alliance, and its rival.
    static constexpr int kComets = 1;
    static constexpr int kDust = 2;

    struct Sides {
        std::vector<std::int64_t> comets;
        std::vector<std::int64_t> dust;
    };

    void SetUp() override;
    void TearDown() override;

    std::vector<std::int64_t> makeAlliance(int allianceId, int members, const std::string& name = "Comets") {
        return challenge::makeAlliance(*this, allianceId, members, name);
    }
    void addMember(int allianceId, std::int64_t playerId, int rank, const std::string& name) {
        challenge::addMember(*this, allianceId, playerId, rank, name);
    }
    int openEvent(std::int64_t startsIn = kHour, std::int64_t lasts = 24 * kHour) {
        return challenge::openEvent(*this, startsIn, lasts);
    }
    static void jump(std::int64_t seconds) { challenge::jump(seconds); }
    std::int64_t serverNow();

    /// "Comets", seven players and the main player as a captain, and "Dust", eight, while an event's registration is
    /// open. The client has not heard of them yet.
    Sides makeTwoSides();
    /// The same, with both registered and paired, and the client in the challenge with no dialog open.
    Sides enterChallenge();

    /// The client's part: the main player's alliance as the server reports it, and the challenge.
    void refreshClient();

    std::int64_t mainPlayerId() const { return m_MainPlayerId; }

private:
    std::int64_t m_MainPlayerId = 0;
};

}  // namespace driftkin::test
