#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The public information on one player. `PlayerInfoManager` keeps one record for each, and updates it in place.
struct PlayerInfoVO : Object {
    enum FriendSource : std::uint32_t {
        kFriendSourceFlagGameCenter = 1,
        kFriendSourceFlagFacebook = 2,
        kFriendSourceFlagAlliance = 4
    };

    int m_Level = 0;
    std::int64_t m_Id = 0;
    std::string m_Name;
    int m_PlayerTitle = -1;
    int m_Medals = 0;
    double m_TotalLunarJacked = NAN;
    /// -1 for none.
    int m_AllianceId = 0;
    std::string m_AllianceName;
    int m_AllianceRank = 0;
    int m_AllianceIconId = 0;
    int m_AllianceIconEvo = 0;
    int m_AllianceIconSkin = 0;
    /// `FriendSource` bits.
    std::uint32_t m_FriendSource = 0;
    /// The server time at which it was last filled.
    double m_Timestamp = NAN;

    explicit PlayerInfoVO(std::int64_t id = 0) : m_Id(id) {}

    /// The badge of the player's alliance.
    std::string getIconFilename() const;

    static void describe(Members<PlayerInfoVO>& m);
};

}  // namespace driftkin
