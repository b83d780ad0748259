// A battle record, as replays of other players' battles arrive: base64 text of a zlib stream of an AMF3 record.

#include "FuzzInput.h"
#include "game/battle/BattleRecordData.h"
#include "platform/codec/Deflate.h"
#include "support/game/ScreenTest.h"
#include "wire/FastBase64.h"

using namespace driftkin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::loadPackedContent();
    BattleRecordData::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    const std::string text =
        input.wrapped ? FastBase64::encode(deflateZlib(input.rest)) : std::string(input.rest.begin(), input.rest.end());
    if (const Ref<BattleRecordData> record = BattleRecordData::toRecord(text)) {
        // What was accepted is written back when the replay is kept.
        BattleRecordData::toString(*record);
    }
    return 0;
}
