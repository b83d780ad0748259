#pragma once

#include <gmock/gmock.h>

#include "engine/vo/FilenameTagVO.h"
#include "game/Debug.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin::test {

/// A record with these fields, set as the decoder would set them.
template <class T>
Ref<T> record(ValueMap fields) {
    return Value(std::move(fields)).as<Ref<T>>();
}

template <class T>
void storeTable(const std::string& key, const std::vector<ValueMap>& rows) {
    std::vector<Ref<T>> records;
    for (const ValueMap& row : rows) records.push_back(record<T>(row));
    GlobalDataManager::setList(key, records);
}

inline ValueMap file(const std::string& path, const std::string& anim = "", int rotation = 0) {
    return {{"_filename", path}, {"animName", anim}, {"rot", rotation}};
}

/// Starts the localization with English texts under clean keys.
inline void loadTexts(const std::map<std::string, std::string>& texts) {
    ValueMap messages;
    for (const auto& [key, text] : texts) messages.set(key, listOf(text));
    GlobalDataManager::setData(LocalizationManager::kMessagesKey, messages);
    LocalizationManager::init();
}

/// The errors reported since the first call.
inline std::vector<std::string>& reportedErrors() {
    static std::vector<std::string> errors;
    Debug::setErrorObserver([](const std::string& text) { errors.push_back(text); });
    return errors;
}

}  // namespace driftkin::test
