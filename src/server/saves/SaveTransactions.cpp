#include "server/Features.h"
#include "wire/SaveFormat.h"

namespace driftkin::server {
namespace {

using namespace saveFormat;

constexpr std::size_t kMaxPathLength = 1024;

void save(Call& call, std::uint32_t appVersion, int version, const ValueList& entries) {
    for (const Value& entry : entries) {
        const std::string path = entry[kEntryPath].asText();
        if (!SaveStore::belongsTo(call.playerId, path)) throw Refusal("a path lies outside the player's save");
        if (path.size() > kMaxPathLength) throw Refusal("a path is too long");

        const Value data = entry[kEntryData];
        const Value classHash = entry[kEntryClassNameHash];
        if (entry[kEntryType] == kTypeDelete) {
            call.saves.remove(call.playerId, path);
        } else if (entry[kEntryType] == kTypeUpdate && (data.isMap() || data.isList())) {
            call.saves.store(call.playerId, {.path = path,
                                             .pathHash = std::to_string(entry[kEntryPathHash].asUint()),
                                             .classNameHash = classHash.isNull() ? Value() : Value(classHash.asUint()),
                                             .data = data,
                                             .version = version,
                                             .appVersion = appVersion});
        } else {
            throw Refusal("an entry is neither an update nor a delete");
        }
    }
}

ValueList loadPlayer(Call& call, std::int64_t playerId, const std::vector<int>& versions) {
    return listOf(call.saves.rows(playerId, versions), playerId);
}

ValueList loadMain(Call& call, const std::vector<int>& versions) {
    return loadPlayer(call, call.playerId, versions);
}

/// The rows stay: what one client cannot attach may be sound, and it is the only copy.
void acknowledgeBadBlobs(Call&) {}

}  // namespace

void registerSaves(Registry& registry) {
    SaveStore::registerTables(registry);
    registry.add(kSave, &save);
    registry.add(kLoadMain, &loadMain);
    registry.add(kLoadPvp, &loadPlayer);
    registry.add(kLoadLeaderboard, &loadPlayer);
    registry.add(kBadBlobs, &acknowledgeBadBlobs);
}

}  // namespace driftkin::server
