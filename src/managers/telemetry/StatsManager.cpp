/*
 * Turns a named event and its loosely typed values into a record for the server and queues it. The
 * schema of events and option groups is loaded once into lists shared by the whole file, and every
 * lookup reads those. For each declared stat, `eventEx` finds the given value, converts it to its
 * stored form, then sorts the values by size and checks them against the row limits. A mistake in
 * a single stat is logged and the record still goes out, while an unknown event or a failed row
 * check drops it.
 */
#include "managers/telemetry/StatsManager.h"

#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/telemetry/StatEventVO.h"

namespace driftkin {

namespace {

constexpr char kEventsKey[] = "StatsManager.events";
constexpr char kOptionGroupsKey[] = "StatsManager.optionGroups";
constexpr char kStatEventService[] = "statEvent";
constexpr char kIpAddressTypeSent[] = "ip address val";
constexpr int kRecordVersion = 1;
constexpr int kExchangeSortMax = 6;
constexpr double kSecondsPerHour = 3600;
constexpr int kDateYearMin = 1900;
constexpr int kDateYearMax = 2100;
constexpr int kDateMonthMax = 12;
constexpr int kDateDayMax = 31;
constexpr int kDateYearShift = 65536;
constexpr int kDateMonthShift = 256;
/// Whole numbers below this are written out in digits; 2 to the 63rd.
constexpr double kWholeNumberLimit = 9223372036854775808.0;

/// One row of the receiving table: values of this size, and how many of them it holds.
struct RowLimit {
    int size;
    int slots;
};
// Must stay ordered from the largest size to the smallest, because `fitsRow` adds up counts and
// slots while walking down the list.
constexpr std::array<RowLimit, 4> STATS_DB_SIZE_LIMITS = {{{8, 2}, {3, 4}, {2, 6}, {1, 6}}};

bool s_Inited = false;
std::vector<Ref<StatEventVO>> s_Events;
std::vector<Ref<StatOptionGroupVO>> s_OptionGroups;

/// A whole number without a decimal point, other numbers in decimal, booleans as words.
std::string textOf(const Value& value) {
    if (value.isBool()) return value.asBool() ? "true" : "false";
    if (!value.isNumber()) return value.asText();
    const double number = value.asNumber();
    // NaN and the infinities are spelled out here because fmt would write them as "nan" and "inf".
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    // 3.0 is written as 3, while 2.5 takes the last line. The limit keeps the cast defined: a
    // whole number such as 1e20 does not fit 64 bits and is formatted as a double instead.
    if (number == std::trunc(number) && std::abs(number) < kWholeNumberLimit)
        return fmt::format("{}", static_cast<std::int64_t>(number));
    return fmt::format("{}", number);
}

// Numeric text is compared with ids only and other text with names only, so a record whose name is
// a number cannot be found by that name. The first match wins, and null means that there is none.
template <class Record>
Ref<Record> findByNameOrId(const std::vector<Ref<Record>>& records, const std::string& nameOrID) {
    const bool byId = Utils::isNumeric(Value(nameOrID));
    const double id = byId ? Value(nameOrID).asNumber() : 0;
    for (const Ref<Record>& record : records) {
        if (byId ? record->id == id : record->name == nameOrID) return record;
    }
    return nullptr;
}

// Puts the largest sizes first. Neither branch is stable, and they can order equal sizes
// differently: for sizes 1, 2, 2, 3 the first branch swaps the two 2s, while the second would keep
// their order. Changing the threshold can therefore change the order in which values are sent.
void sortBySize(std::vector<DbStatVO>& values) {
    const auto size = [](const DbStatVO& stat) { return StatsManager::statSizeByType(stat.type); };
    if (values.size() <= kExchangeSortMax) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (std::size_t j = i + 1; j < values.size(); ++j) {
                if (size(values[j]) > size(values[i])) std::swap(values[i], values[j]);
            }
        }
        return;
    }
    // Each position takes the first of the largest values behind it, and only if that one is
    // strictly larger, so equal sizes cause no swap.
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::size_t best = i;
        int bestSize = 0;
        for (std::size_t j = i + 1; j < values.size(); ++j) {
            if (size(values[j]) > bestSize) {
                best = j;
                bestSize = size(values[j]);
            }
        }
        if (bestSize > size(values[i])) std::swap(values[i], values[best]);
    }
}

/// False, with an error, when the values do not fit one row of the receiving table.
bool fitsRow(const std::string& eventName, const std::vector<DbStatVO>& values) {
    int count = 0;
    int room = 0;
    for (const RowLimit& row : STATS_DB_SIZE_LIMITS) {
        // Count and room both run on from the larger sizes, so a slot that a larger value leaves
        // free can take a smaller one. With one value of size 8 and five of size 3, the second
        // step compares 6 values with 2 + 4 = 6 slots and passes; a sixth value of size 3 would
        // fail.
        count += static_cast<int>(std::ranges::count_if(
            values, [&row](const DbStatVO& stat) { return StatsManager::statSizeByType(stat.type) == row.size; }));
        room += row.slots;
        if (count > room) {
            Debug::error(
                fmt::format("StatsManager: unable to save stat '{}' because there were {} stat values of size "
                            "{} or bigger and only {} will fit in the database table row.",
                            eventName, count, row.size, room));
            return false;
        }
    }
    return true;
}

// Null means that the name was not given at all, which differs from a given null value; callers
// test for both. The pointer leads into the caller's list and holds only while that list is
// unchanged. Of duplicate names the first counts.
const Value* findStat(const StatsManager::Stats& stats, const std::string& name) {
    const auto found = std::ranges::find_if(stats, [&name](const auto& entry) { return entry.first == name; });
    return found == stats.end() ? nullptr : &found->second;
}

// Only logs: the event is sent either way. An item id of 0 counts as missing, just like an absent
// or null one.
void checkStorePurchase(const std::string& eventName, const StatsManager::Stats& stats) {
    if (eventName != "cash_spend") return;
    const Value* source = findStat(stats, "cash_spend_source");
    if (!source || source->asText() != "store purchase") return;
    const Value* item = findStat(stats, "item_id");
    if (!item || item->isNull() || item->asNumber() == 0) {
        Debug::log("Stats error: store purchase stat event fired with no item ID.");
    }
}

void eventCallback(const Value&) {}

}  // namespace

Value DbStatVO::toObject() const {
    return ValueMap{{"type", type}, {"val", textOf(val)}};
}

void StatsManager::registerClassAliases() {
    RegisterClassAliases::add<StatEventVO>("managers.vo.StatEventVO");
    RegisterClassAliases::add<StatOptionGroupVO>("managers.vo.StatOptionGroupVO");
    RegisterClassAliases::add<StatOptionVO>("managers.vo.StatOptionVO");
    RegisterClassAliases::add<StatVO>("managers.vo.StatVO");
}

// A second call returns early and keeps the lists already loaded. The flag is set last, and
// `eventEx` sends nothing until then.
void StatsManager::init() {
    if (s_Inited) return;
    s_Events = GlobalDataManager::getList<StatEventVO>(kEventsKey);
    s_OptionGroups = GlobalDataManager::getList<StatOptionGroupVO>(kOptionGroupsKey);
    s_Inited = true;
}

bool StatsManager::inited() {
    return true;
}

// Asks for Mixpanel by default; `eventEx` still clears that flag outside the store profile.
void StatsManager::event(const std::string& eventName, const Stats& stats) {
    eventEx(eventName, kEventFlagsEnableMixpanel, stats);
}

void StatsManager::eventEx(const std::string& eventName, std::uint32_t flags, const Stats& stats) {
    if (!s_Inited) return;
    const Ref<StatEventVO> statEvent = getEvent(eventName);
    if (!statEvent) return Debug::error(fmt::format("StatsManager: unrecognized event - '{}'", eventName));
    Debug::log("Stats Manager: event: " + eventName);
    checkStorePurchase(eventName, stats);
    // A stat the schema does not declare is only logged here. It never reaches the record, since
    // the loop below walks the declared stats and not the given ones.
    for (const auto& [key, value] : stats) {
        if (!getEventStat(*statEvent, key)) {
            Debug::error(fmt::format("StatsManager: event '{}' called with unrecognized stat '{}'.", eventName, key));
        }
    }
    std::vector<DbStatVO> values;
    // Every declared stat yields exactly one value, given or not, so an event has the same number
    // of values on each call.
    for (const Ref<StatVO>& stat : statEvent->stats) {
        const Value* given = findStat(stats, stat->name);
        // A missing or null value becomes 0. For an "options" stat that 0 is then looked up as the
        // option name "0", which logs a second error and gives id 0 unless the group has such an
        // option.
        Value value = given && !given->isNull() ? *given : Value(0);
        if (!given || given->isNull()) {
            Debug::error(fmt::format("StatsManager: event '{}' call was missing stat '{}'.", eventName, stat->name));
        }
        // The name has to become its id before the value is stored, because the record carries
        // option ids and not names.
        if (stat->type == STAT_TYPE_OPTIONS) value = getOptionId(stat->optionGroupID, textOf(value));
        DbStatVO dbStat{.type = stat->type, .val = value};
        formatDbStat(dbStat);
        values.push_back(std::move(dbStat));
    }
    sortBySize(values);
    // The check counts by type and does not depend on the sorting above; the sorting only sets the
    // order in the record. On failure the whole event is dropped, not just the surplus values.
    if (!fitsRow(eventName, values)) return;

    ValueList statObjects;
    for (DbStatVO& dbStat : values) {
        // Renamed only after sorting and checking: `statSizeByType` knows the schema's spelling,
        // with size 4, and would give the sent spelling its fallback of 1.
        if (dbStat.type == STAT_TYPE_IP_ADDRESS) dbStat.type = kIpAddressTypeSent;
        // Each entry holds just a type and a text, without the stat's name, so the order of the
        // list is part of what is sent.
        statObjects.push_back(dbStat.toObject());
    }
    // Clears this one bit whatever the caller asked for; other bits pass through unchanged.
    if (Globals::s_ProfileId != Globals::kProfileStore) flags &= ~kEventFlagsEnableMixpanel;
    ValueMap record{
        {"eventID", statEvent->id},
        {"time", textOf(std::floor(TimeManager::getServerTime()))},
        {"stats", std::move(statObjects)},
        {"abTestID", Globals::m_AbTestId},
        {"abTestGroupID", Globals::m_AbTestGroupId},
        // Before the main player exists there is no level to report.
        {"playerLevel", Player::player ? Player::player->level() : 0},
        {"flags", flags},
        {"device", Globals::s_Manufacturer},
        {"version", kRecordVersion},
    };
    TransactionManager::queue(kStatEventService, &eventCallback, Value(std::move(record)));
}

Ref<StatEventVO> StatsManager::getEvent(const std::string& nameOrID) {
    return findByNameOrId(s_Events, nameOrID);
}

Ref<StatVO> StatsManager::getEventStat(const StatEventVO& event, const std::string& name) {
    const auto found =
        std::ranges::find_if(event.stats, [&name](const Ref<StatVO>& stat) { return stat->name == name; });
    return found == event.stats.end() ? nullptr : *found;
}

Ref<StatOptionGroupVO> StatsManager::getOptionGroup(const std::string& nameOrID) {
    return findByNameOrId(s_OptionGroups, nameOrID);
}

// Finds the group by id, then the first option whose name or alias equals the sanitized input:
// "Store Purchase" and "store_purchase" both become "storepurchase". Only the input is sanitized
// here, so an alias has to be stored in that form to match.
int StatsManager::getOptionId(int optionGroupId, const std::string& optionName) {
    const auto group = std::ranges::find_if(
        s_OptionGroups, [optionGroupId](const Ref<StatOptionGroupVO>& g) { return g->id == optionGroupId; });
    if (group == s_OptionGroups.end()) {
        Debug::error(fmt::format("StatsManager: bad option group id of: {}", optionGroupId));
        return 0;
    }
    const std::string wanted = sanitizeString(optionName);
    for (const Ref<StatOptionVO>& option : (*group)->options) {
        if (option->name == wanted || std::ranges::find(option->aliases, wanted) != option->aliases.end()) {
            return option->id;
        }
    }
    Debug::error(
        fmt::format("StatsManager: bad option name of {} passed to option group '{}'.", wanted, (*group)->name));
    return 0;
}

std::string StatsManager::sanitizeString(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c == ' ' || c == '_') continue;
        // The cast is needed because `std::tolower` is undefined for negative values, which a
        // plain char can hold for bytes outside ASCII.
        result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return result;
}

int StatsManager::statSizeByType(const std::string& type) {
    static const std::map<std::string, int, std::less<>> sizes = {
        {STAT_TYPE_INT_BIG, 8},    {STAT_TYPE_INT, 4},        {STAT_TYPE_STRING, 4},       {STAT_TYPE_URL, 4},
        {STAT_TYPE_USER_AGENT, 4}, {STAT_TYPE_IP_ADDRESS, 4}, {STAT_TYPE_INT_MED, 3},      {STAT_TYPE_DATE, 3},
        {STAT_TYPE_SMALL_TIME, 3}, {STAT_TYPE_INT_SMALL, 2},  {STAT_TYPE_COUNTRY_CODE, 2}, {STAT_TYPE_ID, 2},
        {STAT_TYPE_INT_TINY, 1},   {STAT_TYPE_BOOLEAN, 1},    {STAT_TYPE_OPTIONS, 1},
    };
    // A type that is not in the table counts as size 1. The match is case-sensitive.
    const auto found = sizes.find(type);
    return found == sizes.end() ? 1 : found->second;
}

namespace {

/// A whole number, or 0 for a part that is none.
int datePart(const std::string& part) {
    const Value value(part);
    return Utils::isNumeric(value) ? toInt(value.asNumber()) : 0;
}

}  // namespace

// Converts the value in place, and is meant to run once per value: a "time small" passed through
// twice would have the start time subtracted twice.
void StatsManager::formatDbStat(DbStatVO& dbStat) {
    if (dbStat.type == STAT_TYPE_SMALL_TIME) {
        // Hours since the start time: 946710000 is 3600 seconds after it and becomes 1.
        dbStat.val = (dbStat.val.asNumber() - SMALL_TIME_START) / kSecondsPerHour;
        return;
    }
    // A date that is already a number is taken as packed and left alone, which also covers the 0
    // put in for a missing stat.
    if (dbStat.type != STAT_TYPE_DATE || !dbStat.val.isText()) return;
    const std::string text = dbStat.val.asText();
    const std::vector<std::string> parts = Utils::split(text, '.');
    if (parts.size() == 3) {
        const int year = datePart(parts[0]);
        const int month = datePart(parts[1]);
        const int day = datePart(parts[2]);
        // Month and day may be 0, which is also what `datePart` gives for a part that is no
        // number. As a year, 0 lies below 1900 and is rejected.
        if (year >= kDateYearMin && year <= kDateYearMax && month >= 0 && month <= kDateMonthMax && day >= 0 &&
            day <= kDateDayMax) {
            // Packs the day into the lowest byte, the month into the next and the years since 1900
            // above them: "2024.3.15" gives 124 × 65536 + 3 × 256 + 15 = 8127247. Later dates give
            // larger numbers, and the year limit of 2100 keeps the result within the 3 bytes of a
            // "date".
            dbStat.val = (year - kDateYearMin) * kDateYearShift + month * kDateMonthShift + day;
            return;
        }
    }
    // Reached for a wrong number of parts or a part out of range; the value then stays the text it
    // was.
    Debug::error("StatsManager: Bad date format in stat: " + text);
}

// `optionGroupID` matters only to a stat of type "options"; `eventEx` reads it for no other type.
void StatVO::describe(Members<StatVO>& m) {
    m.field("name", &StatVO::name).field("type", &StatVO::type).field("optionGroupID", &StatVO::optionGroupID);
}

void StatEventVO::describe(Members<StatEventVO>& m) {
    m.field("id", &StatEventVO::id).field("name", &StatEventVO::name).field("stats", &StatEventVO::stats);
}

void StatOptionVO::describe(Members<StatOptionVO>& m) {
    m.field("name", &StatOptionVO::name).field("id", &StatOptionVO::id).field("aliases", &StatOptionVO::aliases);
}

void StatOptionGroupVO::describe(Members<StatOptionGroupVO>& m) {
    m.field("name", &StatOptionGroupVO::name)
        .field("id", &StatOptionGroupVO::id)
        .field("aliases", &StatOptionGroupVO::aliases)
        .field("options", &StatOptionGroupVO::options);
}

}  // namespace driftkin
