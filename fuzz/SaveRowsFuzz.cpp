// The rows of a player's save as a load brings them from the server, rebuilt into the player's tree of records.

#include "generated/io2/PlayerSaveData.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/saves/SaveTreeLoader.h"
#include "managers/saves/SaveUpgrades.h"
#include "platform/codec/Amf3.h"

using namespace driftkin;

namespace {

/// The player whose paths the kept inputs use.
constexpr char kPlayerId[] = "7";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SaveDataManager::init();
    registerSaveUpgrades();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Value rows;
    try {
        rows = amf3::decode(std::span(data, size), {.typedAsMaps = true});
    } catch (const DecodeError&) {
        return 0;
    }
    if (!rows.isList()) return 0;
    {
        const auto save = make<PlayerSaveData>(kPlayerId);
        SaveTreeLoader::load(std::stoll(kPlayerId), rows.list());
        // Whatever was loaded is written back with the next save.
        SaveDataManager::writeChanges();
        SaveDataManager::onIo2SaveComplete({});
        save->unregister();
    }
    Object::collect();
    return 0;
}
