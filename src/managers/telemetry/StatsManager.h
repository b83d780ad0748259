#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct StatEventVO;
struct StatOptionGroupVO;
struct StatVO;

/// One typed value on its way into a telemetry record.
struct DbStatVO {
    std::string type;
    Value val = 0;

    /// The type and the value, both as text.
    Value toObject() const;
};

/// Checks telemetry events against the schema and sends them to the server.
class StatsManager {
public:
    /// Values by stat name: `{{"funnel", "keep"}, {"monster", id}}`. An "options" stat takes the option's name.
    using Stats = std::vector<std::pair<std::string, Value>>;

    static constexpr std::uint32_t kEventFlagsNone = 0;
    static constexpr std::uint32_t kEventFlagsEnableMixpanel = 1;
    /// The server time from which "time small" values count hours.
    static constexpr int SMALL_TIME_START = 946706400;

    static constexpr char STAT_TYPE_INT_BIG[] = "int big";
    static constexpr char STAT_TYPE_INT[] = "int";
    static constexpr char STAT_TYPE_STRING[] = "string";
    static constexpr char STAT_TYPE_URL[] = "url string";
    static constexpr char STAT_TYPE_USER_AGENT[] = "user agent";
    static constexpr char STAT_TYPE_IP_ADDRESS[] = "IP address val";
    static constexpr char STAT_TYPE_INT_MED[] = "int med";
    static constexpr char STAT_TYPE_DATE[] = "date";
    static constexpr char STAT_TYPE_SMALL_TIME[] = "time small";
    static constexpr char STAT_TYPE_INT_SMALL[] = "int small";
    static constexpr char STAT_TYPE_COUNTRY_CODE[] = "country code";
    static constexpr char STAT_TYPE_ID[] = "ID";
    static constexpr char STAT_TYPE_INT_TINY[] = "int tiny";
    static constexpr char STAT_TYPE_BOOLEAN[] = "boolean";
    static constexpr char STAT_TYPE_OPTIONS[] = "options";

    static void registerClassAliases();
    static void init();
    static bool inited();

    static void event(const std::string& eventName, const Stats& stats = {});
    /// Mistakes are logged, never thrown. Does nothing before `init`.
    static void eventEx(const std::string& eventName, std::uint32_t flags, const Stats& stats = {});

    static Ref<StatEventVO> getEvent(const std::string& nameOrID);
    static Ref<StatVO> getEventStat(const StatEventVO& event, const std::string& name);
    static Ref<StatOptionGroupVO> getOptionGroup(const std::string& nameOrID);
    /// 0, with an error, for an unknown group or name.
    static int getOptionId(int optionGroupId, const std::string& optionName);
    /// Lower case, without spaces and underscores.
    static std::string sanitizeString(const std::string& text);
    /// In bytes.
    static int statSizeByType(const std::string& type);
    static void formatDbStat(DbStatVO& dbStat);
};

}  // namespace driftkin
