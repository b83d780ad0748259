/*
 * Sends the alliance transactions as a given player and reads the reply at index 1 of what callAs
 * returns. foundId and join add expectations, which record a failure and let the test go on.
 */
#include "support/game/Alliances.h"

namespace driftkin::test::alliances {

Value found(OnlineTest& test, std::int64_t leader, const std::string& name, const Founding& founding) {
    return test.callAs(leader, "startAlliance",
                       {name, founding.description, founding.iconId, founding.iconEvoId, founding.iconSkinId,
                        founding.isPrivate, founding.memberMinMedals})[1];
}

std::int64_t foundId(OnlineTest& test, std::int64_t leader, const std::string& name, const Founding& founding) {
    const Value reply = found(test, leader, name, founding);
    EXPECT_TRUE(reply["success"].asBool()) << name << " is founded";
    return reply["alliance_id"].asInt64();
}

void join(OnlineTest& test, std::int64_t allianceId, std::int64_t player, int rank, std::int64_t leader) {
    EXPECT_TRUE(test.callAs(player, "joinAlliance", {allianceId})[1]["success"].asBool()) << player << " joins";
    // A new member is a cadet already, so `leader` is used only for other ranks, and its default
    // of 0 suits cadets alone.
    if (rank == kCadet) return;
    EXPECT_TRUE(test.callAs(leader, "changeAllianceMemberRank", {player, rank})[1]["success"].asBool())
        << player << " takes rank " << rank;
}

Founded foundWithMembers(OnlineTest& test, std::int64_t founder, const std::string& name, int others,
                         const Founding& founding) {
    Founded founded{.id = foundId(test, founder, name, founding), .members = {founder}};
    for (int i = 1; i <= others; ++i) {
        // With the name "Hawks" and 2 others, "Hawks 1" and "Hawks 2" join, and `members` holds
        // three ids.
        founded.members.push_back(test.addPlayer(name + " " + std::to_string(i)));
        join(test, founded.id, founded.members.back());
    }
    return founded;
}

}  // namespace driftkin::test::alliances
