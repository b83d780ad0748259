#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"
#include "server/Features.h"

namespace driftkin::server {
namespace {

/// Of each kind only the newest reports are kept, and of each report only its beginning.
constexpr int kMaxReports = 2000;
constexpr int kMaxReportLength = 8192;

void keep(Call& call, const char* kind) {
    const std::int64_t number = call.db.value("SELECT MAX(number) FROM reports WHERE kind = ?", kind).asInt64() + 1;
    call.db.run("INSERT INTO reports (kind, number, player_id, time, content) VALUES (?, ?, ?, ?, ?)", kind, number,
                call.playerId, call.now, unicode::substr(json::stringify(call.params()), 0, kMaxReportLength));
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
