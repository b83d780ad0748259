#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class TournamentEvent;

/// A participant of a pool, a row of a tournament leaderboard, or the player's own tournament profile.
class TournamentPlayer : public Object {
public:
    static constexpr std::array<const char*, 6> kRarityMedals = {"commonMedals", "uncommonMedals", "rareMedals",
                                                                 "eliteMedals",  "epicMedals",     "legendaryMedals"};

    std::int64_t m_PlayerId = 0;
    int m_PlayerLevel = 0;
    std::string m_PlayerName;
    std::string m_AllianceName;
    int m_AllianceId = -1;
    int m_IconId = -1;
    int m_IconEvoId = -1;
    int m_IconSkinId = -1;
    int m_PlayerTitle = -1;
    int m_Tokens = 0;
    /// How many are left.
    int m_Attacks = 0;
    int m_Wins = 0;
    int m_Losses = 0;
    bool m_Collected = true;
    int m_PoolId = 0;
    /// By rarity index, which starts at 1.
    std::vector<int> m_TournamentMedals;

    explicit TournamentPlayer(const Value& row = {});

    /// True when a count changed.
    bool parseMedals(const Value& row);
    bool equals(const TournamentPlayer& other) const;

    int getMedalsForRarity(int rarityId) const;
    int getMedalsForEvent(const TournamentEvent& event) const;
    /// For the rarity of the player's pool; 0 without one.
    int getMedals() const;
    /// -1 without a pool.
    int getPlace() const;
    int getUnseenReplaysCount() const;
    std::string getIconFilename() const;

    int getTokens() const { return m_Tokens; }
    int getAttacks() const { return m_Attacks; }
    int getWins() const { return m_Wins; }
    int getLosses() const { return m_Losses; }
    std::string getName() const { return m_PlayerName; }
    int getLevel() const { return m_PlayerLevel; }
    bool getCollected() const { return m_Collected; }
    void setCollected(bool collected) { m_Collected = collected; }
    void setPoolId(int id) { m_PoolId = id; }

    static void describe(Members<TournamentPlayer>& m);
};

}  // namespace driftkin
