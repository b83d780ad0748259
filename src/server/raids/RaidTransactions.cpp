#include "server/Features.h"

namespace driftkin::server {
namespace {

// Until raids are played against stored homeworlds, nobody views or attacks another player's homeworld.

constexpr int kNeverViewed = 0;

ValueList getLastViewTime(Call& /*call*/) {
    return listOf(kNeverViewed);
}

/// The battles fought against the caller's homeworld, newest first.
ValueList getBattleLog(Call& /*call*/) {
    return listOf(ValueList());
}

}  // namespace

void registerRaids(Registry& registry) {
    registry.add("getLastViewTime", &getLastViewTime);
    registry.add("getBattleLog", &getBattleLog);
}

}  // namespace driftkin::server
