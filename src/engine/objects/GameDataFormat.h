#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// How a level editor shows and checks one field of an object's game data.
struct GameDataFormatEntry {
    enum Type : int { kInt, kNumber, kString };

    std::string field = {};
    Type type = kInt;
    int width = 0;
    /// When absent, "0" for a numeric field and the empty text for the others.
    std::optional<std::string> defaultVal = {};
    std::vector<std::string> options = {};
    /// "field=value": the entry is shown only while that holds.
    std::string visCon = {};
    /// "field=value": the entry applies only while that holds.
    std::string condition = {};
    /// The class whose definitions the field's id names, and its lookups.
    std::string nameToIdClass = {};
    std::string getTagFunc = {};
    std::string getAllNamesFunc = {};
    std::string optionsFunc = {};
};

using GameDataFormat = std::vector<GameDataFormatEntry>;

}  // namespace driftkin
