/*
 * Fetches packed files through AssetManager and unpacks them before the caller sees them. Load
 * wraps the caller's completion in a step that unpacks the bytes, then either hands them over or
 * reports a damaged file. Transfer errors go straight to the caller's error callback.
 */
#include "managers/assets/SnoAssetManager.h"

#include "managers/assets/AssetManager.h"
#include "platform/codec/Deflate.h"
#include "wire/PackedData.h"

namespace driftkin {
namespace {

constexpr SnoVO s_SnoObject;
bool s_Inited = false;

void snoAssetStage0LoadComplete(Bytes bytes, const std::string& path, const LoadArgumentsVO& request) {
    try {
        bytes = unpackData(std::move(bytes));
    } catch (const DecodeError& damage) {
        const LoadError error = AssetManager::rejectDamagedFile(path, damage.what());
        if (request.m_OnError) request.m_OnError(error);
        return;
    }
    // Outside the try block, so that a DecodeError thrown by the caller's own completion is not
    // taken for a damaged file.
    if (request.m_OnComplete) request.m_OnComplete(bytes);
}

}  // namespace

void SnoAssetManager::init() {
    s_Inited = true;
}

bool SnoAssetManager::inited() {
    return s_Inited;
}

const SnoVO& SnoAssetManager::getSnoObject() {
    return s_SnoObject;
}

int SnoAssetManager::load(const std::string& relativeFilePath, LoadArgumentsVO request) {
    // Captures copies, because load returns before the transfer ends.
    const auto unpack = [=](const Bytes& bytes) { snoAssetStage0LoadComplete(bytes, relativeFilePath, request); };
    return AssetManager::loadAsset(relativeFilePath,
                                   {.m_OnComplete = unpack, .m_OnError = request.m_OnError, .m_Flags = kFlagSafe});
}

int SnoAssetManager::loadSimple(const std::string& relativeFilePath, Callback<void(const Bytes&)> onComplete) {
    return load(relativeFilePath, {.m_OnComplete = std::move(onComplete)});
}

void SnoAssetManager::decrypt(Bytes& bytes) {
    scramble(bytes, s_SnoObject);
}

}  // namespace driftkin
