#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class XmlNode;

/// A length of time in four components, which need not be normalised.
struct TimeLengthVO : Object {
    double m_Days = 0;
    double m_Hours = 0;
    double m_Minutes = 0;
    double m_Seconds = 0;

    explicit TimeLengthVO(double seconds = 0, double minutes = 0, double hours = 0, double days = 0)
        : m_Days(days), m_Hours(hours), m_Minutes(minutes), m_Seconds(seconds) {}

    double getTotalSeconds() const;
    /// A fraction of a second is cut off.
    void setTotalSeconds(double total);
    TimeLengthVO& normalize();
    /// " 1d 2:07:05", with the leading space.
    std::string toString() const;

    /// Reads the authoring form; null unless exactly one child bears the name.
    static Ref<TimeLengthVO> parseXmlTimeLength(const XmlNode& element, const std::string& fieldName = "time_length");
    /// The same over a plain object; throws unless it holds exactly one.
    static Ref<TimeLengthVO> parseTimeLength(const Value& node, const std::string& fieldName = "time_length");

    static void registerClassAliases();
    static void describe(Members<TimeLengthVO>& m);
};

}  // namespace driftkin
