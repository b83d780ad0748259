#include "engine/objects/MonsterGameDataVO.h"

namespace driftkin {

void MonsterGameDataVO::describe(Members<MonsterGameDataVO>& /*m*/) {}

}  // namespace driftkin
