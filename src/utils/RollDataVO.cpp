/*
 * Registers every field of the roll settings under its own member name, in one chain of calls.
 */
#include "utils/RollDataVO.h"

namespace driftkin {

void RollDataVO::describe(Members<RollDataVO>& m) {
    m.field("rollType", &RollDataVO::rollType)
        .field("min", &RollDataVO::min)
        .field("max", &RollDataVO::max)
        .field("taperFactor", &RollDataVO::taperFactor)
        .field("explicitChances", &RollDataVO::explicitChances);
}

}  // namespace driftkin
