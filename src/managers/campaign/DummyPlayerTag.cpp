#include "managers/campaign/DummyPlayerTag.h"

#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void DummyPlayerTag::registerClassAliases() {
    RegisterClassAliases::add<DummyPlayerTag>("engine.DummyPlayerTag");
}

}  // namespace driftkin
