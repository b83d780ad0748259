/*
 * Holds what is known of one person as plain public fields, with a few computed values on top. The
 * long constructor takes the usual arguments directly and the rest through `FriendsInfoOptions`,
 * so a caller names only the ones it has. Fields that neither covers, such as the alliance ones,
 * are filled in afterwards.
 */
#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class DisplayObjectContainer;
}

/// The rarely given arguments of a new `FriendsInfoVO`.
struct FriendsInfoOptions {
    // Becomes `battleRanking` in the record; the rank within an alliance is a separate field.
    int rank = 0;
    int glowBugColorIndex = 0;
    int remainingEnergy = 0;
    int totalPetValue = 0;
    int medals = 0;
    bool isNeighbor = false;
    std::string platformID = {};
};

/// A friend or an alliance member, as lists show one.
struct FriendsInfoVO : Object {
    static constexpr char TYPE_PLAYER[] = "player";
    // The one type that `iconPath` tests for.
    static constexpr char TYPE_NPC[] = "npc";
    static constexpr char STATE_NEIGHBOR[] = "neighbor";
    static constexpr char STATE_PLAYING[] = "playing";
    static constexpr char STATE_NOT_PLAYING[] = "not playing";

    std::string type;
    std::string name;
    int level = 0;
    std::int64_t friendID = 0;
    std::string platformID;
    std::vector<std::string> likes;
    int glowBugColorIndex = 0;
    int remainingEnergy = 0;
    bool isNeighbor = false;
    int challengeID = -1;
    int challengeProgress = 0;
    int highestSectorUnlocked = 0;
    int curDungeonID = 0;
    // NAN means not known yet. Test it with `std::isnan`, since NAN equals nothing, itself
    // included.
    double lastActive = NAN;
    int m_PlayerTitle = -1;
    int m_Medals = 0;
    int battleRanking = 0;
    int totalPetValue = 0;
    int pvpWins = 0;
    int livePvpWins = 0;
    int skillPoints = 0;
    int allianceId = 0;
    std::string allianceName;
    // Turned into words by `allianceRankName` at each call.
    int allianceRank = 0;
    std::string m_AllianceRankName;
    int alliancePoints = 0;
    int allianceChallengeBattlePoints = 0;
    int allianceShowdownPosition = -1;

    FriendsInfoVO() = default;
    FriendsInfoVO(std::string friendType, std::string friendName, int friendLevel, std::string path,
                  std::int64_t playerID, const FriendsInfoOptions& options = {});

    /// -1 when `a` has fewer.
    static int compareByMedals(const FriendsInfoVO& a, const FriendsInfoVO& b);

    int medalCount() const { return m_Medals; }
    std::string allianceRankName() const;
    double secondsAgo() const;
    /// Only an NPC has a picture of its own.
    std::string iconPath() const;
    // Stores the path for any type, though `iconPath` returns it only for an NPC.
    void setIconPath(const std::string& path);

    /// Always null, and never calls back.
    Ref<display::DisplayObjectContainer> loadIcon(int width = -1, int height = -1,
                                                  const Callback<void()>& callback = {});
    void unloadIcon(display::DisplayObjectContainer& icon);
    void unloadAllIcons();
    void destroy();

    static void describe(Members<FriendsInfoVO>& m);

private:
    std::string m_IconPath;
    // Each entry holds its icon until `unloadIcon` erases it.
    std::vector<Ref<display::DisplayObjectContainer>> m_Icons;
};

}  // namespace driftkin
