// What the server's own players say in the chats, so that a player alone on the server finds the global chat and an
// alliance's board alive. Nothing runs on a timer: a reader's fetch brings the talk up to the present.

#include "server/alliances/Alliances.h"
#include "server/residents/Residents.h"
#include "wire/Crc.h"
#include "wire/SeededDraw.h"

namespace driftkin::server {
namespace {

constexpr char kResidentsFile[] = "residents";
constexpr char kDefaultLanguage[] = "en";
constexpr std::size_t kLanguageCodeLength = 2;
/// A resident speaks in a place when nobody of them has spoken there for this long.
constexpr std::int64_t kBetweenLines = 10 * 60;
constexpr int kMessageTypeChat = 1;

/// The lines of that list ("chat" or "allianceChat") in the language, or in English when it has none.
ValueList linesIn(Context& context, const char* list, const std::string& language) {
    const Value lines = context.data.file(kResidentsFile)[list];
    const ValueList& own = lines[language].list();
    return own.empty() ? lines[kDefaultLanguage].list() : own;
}

/// Which line and which speaker come next.
struct Turn {
    std::string line;
    std::int64_t speaker = 0;
};

/// The place's lines come in an order of its own, drawn once from the place's seed, and round again in that order, so
/// that the same words come round only after all the others, and two places do not echo each other. The speakers are
/// taken in turn.
std::optional<Turn> nextTurn(const ValueList& lines, const std::vector<std::int64_t>& speakers, std::uint32_t place,
                             std::int64_t spoken) {
    if (lines.empty() || speakers.empty()) return std::nullopt;
    const std::uint32_t seed = place % seeded::kModulus == 0 ? 1 : place % seeded::kModulus;
    const std::vector<std::size_t> order = seeded::shuffledPlaces(seed, seeded::kSpinSteps, lines.size());
    const auto count = static_cast<std::size_t>(spoken);
    return Turn{lines[order[count % order.size()]].asText(), speakers[count % speakers.size()]};
}

/// A member who joined this recently, and whom none of them has spoken to since, is welcomed.
constexpr std::int64_t kNewcomerSeconds = kBetweenLines;

/// The welcome in the language, or in English when it has none.
std::string welcomeIn(Context& context, const std::string& language) {
    const Value welcome = context.data.file(kResidentsFile)["allianceWelcome"];
    const std::string own = welcome[language].asText();
    return own.empty() ? welcome[kDefaultLanguage].asText() : own;
}

/// A player who has just joined one of their alliances is welcomed on the board at their first look at it, once: the
/// welcome is said to a newcomer, never as one of the lines that come round. Whether it was said.
bool welcomeNewcomer(Context& context, std::int64_t allianceId, std::int64_t readerId, std::int64_t speaker,
                     const std::string& language) {
    if (isResident(context, readerId)) return false;
    const Value since = context.db.value(
        "SELECT since FROM alliance_members WHERE player_id = ? AND alliance_id = ? AND rank <= ? AND since > ?",
        readerId, allianceId, int{kAllianceRankCadet}, context.now - kNewcomerSeconds);
    if (since.isNull()) return false;
    const bool spokenSince = !context.db
                                  .value(
                                      "SELECT 1 FROM alliance_messages WHERE alliance_id = ? AND type = ? "
                                      "AND created_at >= ? AND player_id IN (SELECT player_id FROM residents)",
                                      allianceId, int{kAllianceMessageChat}, since)
                                  .isNull();
    const std::string welcome = welcomeIn(context, language);
    if (spokenSince || welcome.empty()) return false;
    postAllianceMessage(context, allianceId, speaker, {.type = kAllianceMessageChat, .content = welcome});
    return true;
}

}  // namespace

void residentsSpeakInRoom(Context& context, const std::string& room) {
    if (!context.options.livelyResidents) return;
    const std::vector<std::int64_t> residents = residentIds(context);
    if (residents.empty()) return;
    const Value last = context.db.row(
        "SELECT COUNT(*) AS spoken, MAX(created_at) AS newest FROM global_chat_messages "
        "WHERE room = ? AND author_id IN (SELECT player_id FROM residents)",
        room);
    if (last["spoken"].asInt() > 0 && last["newest"].asInt64() > context.now - kBetweenLines) return;
    const std::string language = room.substr(0, std::min(room.size(), kLanguageCodeLength));
    const auto turn = nextTurn(linesIn(context, "chat", language), residents, Crc::crc(room), last["spoken"].asInt64());
    if (!turn) return;
    context.db.run(
        "INSERT INTO global_chat_messages (room, type, author_id, content, created_at) VALUES (?, ?, ?, ?, ?)", room,
        kMessageTypeChat, turn->speaker, turn->line, context.now);
}

void residentsSpeakInAlliance(Context& context, std::int64_t allianceId, std::int64_t readerId,
                              const std::string& language) {
    if (!context.options.livelyResidents || !residentsKept(context)) return;
    std::vector<std::int64_t> speakers;
    for (const std::int64_t member : allianceMemberIds(context, allianceId))
        if (isResident(context, member)) speakers.push_back(member);
    if (speakers.empty()) return;
    if (welcomeNewcomer(context, allianceId, readerId, speakers.front(), language)) return;
    const Value last = context.db.row(
        "SELECT COUNT(*) AS spoken, MAX(created_at) AS newest FROM alliance_messages "
        "WHERE alliance_id = ? AND type = ? AND player_id IN (SELECT player_id FROM residents)",
        allianceId, int{kAllianceMessageChat});
    if (last["spoken"].asInt() > 0 && last["newest"].asInt64() > context.now - kBetweenLines) return;
    const auto turn = nextTurn(linesIn(context, "allianceChat", language), speakers,
                               static_cast<std::uint32_t>(allianceId), last["spoken"].asInt64());
    if (!turn) return;
    postAllianceMessage(context, allianceId, turn->speaker, {.type = kAllianceMessageChat, .content = turn->line});
}

}  // namespace driftkin::server
