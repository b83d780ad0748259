#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"
#include "server/Features.h"

namespace driftkin::server {
namespace {

/// Of each kind only the newest reports are kept, and of each report only its beginning.
constexpr int kMaxReports = 2000;
constexpr int kMaxReportLength = 8192;

// What a report keeps is the beginning of its parameters' JSON text. Only the part of them that shows there is written
// out, so that a parameter of millions of entries costs no more than a short one: a list, a map or a text is followed
// only as far as the least that its text takes still fits into `room`, and each takes off `room` what it needs at
// least.

Value beginningOf(const Value& value, std::size_t& room);

void take(std::size_t& room, std::size_t least) {
    room -= std::min(room, least);
}

ValueList beginningOfList(const ValueList& list, std::size_t& room) {
    ValueList shown;
    shown.form = list.form;
    take(room, 1);
    for (auto element = list.begin(); element != list.end() && room > 0; ++element) {
        if (element != list.begin()) take(room, 1);
        shown.push_back(beginningOf(*element, room));
    }
    return shown;
}

Value beginningOf(const Value& value, std::size_t& room) {
    if (value.isList()) return beginningOfList(value.list(), room);
    if (value.isMap()) {
        ValueMap shown;
        shown.form = value.map().form;
        take(room, 1);
        for (auto entry = value.map().begin(); entry != value.map().end() && room > 0; ++entry) {
            take(room, entry->first.size() + 3);
            shown.set(entry->first, beginningOf(entry->second, room));
        }
        return shown;
    }
    if (value.isText()) {
        std::string shown = unicode::substr(value.asText(), 0, room);
        const auto isFirstByte = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
        take(room, static_cast<std::size_t>(std::ranges::count_if(shown, isFirstByte)) + 2);
        return shown;
    }
    if (value.isBytes()) {
        // Written as a list of numbers.
        const Bytes& bytes = value.bytes();
        Bytes shown(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), room / 2 + 1)));
        take(room, 2 * shown.size());
        return shown;
    }
    take(room, 1);
    return value;
}

std::string reportOf(const ValueList& params) {
    std::size_t room = kMaxReportLength;
    return unicode::substr(json::stringify(beginningOfList(params, room)), 0, kMaxReportLength);
}

void keep(Call& call, const char* kind) {
    const std::int64_t number = call.db.value("SELECT MAX(number) FROM reports WHERE kind = ?", kind).asInt64() + 1;
    call.db.run("INSERT INTO reports (kind, number, player_id, time, content) VALUES (?, ?, ?, ?, ?)", kind, number,
                call.playerId, call.now, reportOf(call.params()));
    call.db.run("DELETE FROM reports WHERE kind = ? AND number <= ?", kind, number - kMaxReports);
}

void logIssue(Call& call) {
    keep(call, "issue");
}

void statEvent(Call& call) {
    keep(call, "event");
}

ValueList echo(Call& call) {
    return call.params();
}

}  // namespace

void registerReports(Registry& registry) {
    registry.schema("reports", {R"(
        CREATE TABLE reports (
            kind TEXT NOT NULL,
            number INTEGER NOT NULL,
            player_id INTEGER NOT NULL,
            time INTEGER NOT NULL,
            content TEXT NOT NULL,
            PRIMARY KEY (kind, number));
    )"});
    registry.add("logIssue", &logIssue);
    registry.add("statEvent", &statEvent);
    registry.add("reticulateSplines", &echo);
}

}  // namespace driftkin::server
