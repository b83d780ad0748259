#include "engine/saves/VEZObject.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "fileIoAne/FileIoAne.h"
#include "game/Globals.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/desktop/Application.h"

#include <bit>

namespace driftkin {

bool Utils::opCompare(double valueOne, std::uint32_t compare, double valueTwo) {
    switch (compare) {
        case kComparisonGreaterThan: return valueOne > valueTwo;
        case kComparisonEqualTo: return valueOne == valueTwo;
        case kComparisonLessThan: return valueOne < valueTwo;
        case kComparisonGreaterThanEqual: return valueOne >= valueTwo;
        case kComparisonLessThanEqual: return valueOne <= valueTwo;
        default: return false;
    }
}

Point Utils::clampDimensions(double width, double height, double maxWidth, double maxHeight) {
    const double excess = std::max({1.0, width / maxWidth, height / maxHeight});
    return {width / excess, height / excess};
}

int Utils::numBytesToEncode(std::uint32_t x) {
    return std::max(1, (static_cast<int>(std::bit_width(x)) + 7) / 8);
}

std::string Utils::getApplicationVersionString() {
    return Application::current().capabilities().versionNumber;
}

std::uint32_t Utils::getApplicationVersion() {
    return packVersion(getApplicationVersionString());
}

std::uint32_t Utils::packVersion(const std::string& version) {
    std::uint32_t packed = 0;
    for (const std::string& part : split(version, '.')) packed = packed << 8 | (toUint(parseNumber(part)) & 0xFF);
    return packed;
}

std::int64_t Utils::getOwnerPlayerIdForVEZObject(const Ref<VEZObject>& vezObject) {
    const std::string rootName = vezObject ? VEZObject::getRootName(*vezObject) : kEmptyString;
    return isNumeric(rootName) ? toInt64(parseNumber(rootName)) : -1;
}

std::string Utils::createUid() {
    const bool hasDeviceUid = Globals::s_DeviceType == Globals::kDeviceTypeiOS && Globals::s_FileIoAne;
    return hasDeviceUid ? Globals::s_FileIoAne->getUid() : Random::uniqueId();
}

void Utils::getStackTraceEventHandler(Event& event) {
    Log::line(event.type() + '\n' + Log::stackText());
}

void Utils::throwErrorEvent(Event& /*event*/) {
    throw std::runtime_error("Error!");
}

std::size_t Utils::randomIndex(std::size_t count) {
    return MathUtils::randInRangeInt(0, static_cast<int>(count) - 1);
}

}  // namespace driftkin
