// The global data file, as its loader reads it, and the managers that take their rules and definitions from it.

#include "FuzzInput.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/codec/Amf3.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"
#include "wire/PackedData.h"

using namespace driftkin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::loadPackedContent();
    RegisterClassAliases::registerClassAliases();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    Value table;
    try {
        const Bytes stored(input.rest.begin(), input.rest.end());
        table = amf3::decode(input.wrapped ? stored : unpackData(stored));
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (!table.isMap()) return 0;
    GlobalDataManager::setGlobalData(table.map());
    try {
        test::initRuleManagers();
    } catch (const std::exception&) {
    }
    return 0;
}
