/*
 * Reads a length of time from XML or a plain object, converts it to and from seconds, and prints
 * it. Both parsers hand a text lookup to `fromComponents`, which builds the record. The components
 * stay as read until `normalize` or `setTotalSeconds` spreads them anew.
 */
#include "engine/vo/TimeLengthVO.h"

#include "engine/util/Utils.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/codec/XmlNode.h"

namespace driftkin {

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr int kSecondsPerHour = kSecondsPerMinute * kMinutesPerHour;
constexpr int kSecondsPerDay = kSecondsPerHour * kHoursPerDay;

// Pads to two places: 7 becomes "07", 10 stays "10".
std::string twoDigits(double number) {
    return (number < 10 ? "0" : "") + numberToText(number);
}

// The constructor takes the smallest unit first, the reverse of the order of the members. The
// lookup is finished before this returns, so callers may capture their locals by reference.
Ref<TimeLengthVO> fromComponents(const Callback<std::string(const char*)>& textOf) {
    const auto read = [&textOf](const char* component) { return parseNumber(textOf(component)); };
    return make<TimeLengthVO>(read("seconds"), read("minutes"), read("hours"), read("days"));
}

}  // namespace

// The sum is taken in doubles, so fractions survive: 1 day, 2 hours, 7 minutes and 5 seconds give
// 94025.
double TimeLengthVO::getTotalSeconds() const {
    return m_Days * kSecondsPerDay + m_Hours * kSecondsPerHour + m_Minutes * kSecondsPerMinute + m_Seconds;
}

// Each quotient is the whole length in that unit, and the remainder is what the next larger unit
// leaves over. 94025 gives 1567 minutes, 26 hours and 1 day, hence 5 seconds, 7 minutes and 2
// hours. Days have no larger unit and take no remainder.
void TimeLengthVO::setTotalSeconds(double total) {
    const int seconds = toInt(total);
    const int minutes = seconds / kSecondsPerMinute;
    const int hours = minutes / kMinutesPerHour;
    const int days = hours / kHoursPerDay;
    m_Seconds = seconds % kSecondsPerMinute;
    m_Minutes = minutes % kMinutesPerHour;
    m_Hours = hours % kHoursPerDay;
    m_Days = days;
}

// Changes the record itself: 90 minutes become 1 hour and 30 minutes.
TimeLengthVO& TimeLengthVO::normalize() {
    setTotalSeconds(getTotalSeconds());
    return *this;
}

// Prints the components without carrying over, so 90 minutes alone read " 0:90:00"; call
// `normalize` first for clock-like text. The day part appears only above 0.
std::string TimeLengthVO::toString() const {
    const std::string days = m_Days > 0 ? numberToText(m_Days) + "d " : "";
    return fmt::format(" {}{}:{}:{}", days, numberToText(m_Hours), twoDigits(m_Minutes), twoDigits(m_Seconds));
}

// No child and several children both give null, so the caller must test the result.
Ref<TimeLengthVO> TimeLengthVO::parseXmlTimeLength(const XmlNode& element, const std::string& fieldName) {
    const std::vector<XmlNode> nodes = element.childrenNamed(fieldName);
    if (nodes.size() != 1) return nullptr;
    return fromComponents([&nodes](const char* component) { return Utils::parseXmlNode(nodes.front(), component); });
}

Ref<TimeLengthVO> TimeLengthVO::parseTimeLength(const Value& node, const std::string& fieldName) {
    const ValueList nodes = Utils::coerceToArray(node[fieldName]);
    if (nodes.size() != 1) throw std::invalid_argument("error!");
    return fromComponents([&nodes](const char* component) { return Utils::parseNode(nodes.front(), component); });
}

// The alias is a fixed string that does not follow the C++ name.
void TimeLengthVO::registerClassAliases() {
    RegisterClassAliases::add<TimeLengthVO>("engine.vo.TimeLengthVO");
}

void TimeLengthVO::describe(Members<TimeLengthVO>& m) {
    m.field("m_Days", &TimeLengthVO::m_Days)
        .field("m_Hours", &TimeLengthVO::m_Hours)
        .field("m_Minutes", &TimeLengthVO::m_Minutes)
        .field("m_Seconds", &TimeLengthVO::m_Seconds)
        .getter("getTotalSeconds", &TimeLengthVO::getTotalSeconds)
        .getter("toString", &TimeLengthVO::toString);
}

}  // namespace driftkin
