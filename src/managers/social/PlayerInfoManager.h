#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct PlayerInfoVO;

/// Caches other players' public information, and gathers the lookups of one batch into one request.
class PlayerInfoManager {
public:
    using PlayerInfos = std::vector<Ref<PlayerInfoVO>>;
    /// The record is null for a player whom the server does not know.
    using InfoCallback = Callback<void(const Ref<PlayerInfoVO>&)>;

    /// Seconds for which a record is fresh.
    static constexpr int kTimeUntilRefresh = 180;

    /// Calls back at once with a fresh record; otherwise asks the server and returns null.
    static Ref<PlayerInfoVO> getCachedPlayerInfo(std::int64_t id, InfoCallback callback = {});
    static void getPlayerInfo(std::int64_t id, InfoCallback callback);
    /// The list ends before the first id that has no record.
    static void getPlayerInfos(const std::vector<std::int64_t>& ids, Callback<void(const PlayerInfos&)> callback);

    /// A renamed player's cached record takes the new name at once, for every holder of it; nothing when the cache
    /// holds no record of that player.
    static void setCachedName(std::int64_t id, const std::string& name);

    // Both fill the cache from rows of a reply, and skip a row without a player id.
    static PlayerInfos playerInfosFromArray(const Value& objects);
    static Ref<PlayerInfoVO> playerInfoFromObject(const Value& object);

    // -1 when `x` has more.
    static int playerInfoSortByMedals(const PlayerInfoVO& x, const PlayerInfoVO& y);
    static int playerInfoSortByLunarJacked(const PlayerInfoVO& x, const PlayerInfoVO& y);
};

}  // namespace driftkin
