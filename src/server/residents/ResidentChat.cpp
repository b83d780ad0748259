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

/// How many of their newest messages in a place are read to find the lines said lately, for each line of the set: the
/// alliance welcome and lines that an edit of the file dropped stand among them.
constexpr std::size_t kLookBackPerLine = 4;

/// Which lines of the set were said lately in a place, newest first, as places in `lines`: the newest
/// `lines.size() - 1` of them, from the place's newest messages of theirs (rows with a `content`), newest first.
std::vector<std::size_t> saidLately(const ValueList& lines, const ValueList& newestFirst) {
    std::vector<std::size_t> said;
    for (const Value& row : newestFirst) {
        if (said.size() + 1 >= lines.size()) break;
        const std::string content = row["content"].asText();
        const auto at = std::ranges::find_if(lines, [&](const Value& line) { return line.asText() == content; });
        if (at != lines.end()) said.push_back(static_cast<std::size_t>(at - lines.begin()));
    }
    return said;
}

/// A place's next line is one not among the last lines of the set said there, so that none comes again before all the
/// others have been said: any run of as many lines as the set holds says each once. What was said is read from the
/// place itself, so this holds across speakers, across restarts, and after an edit of the list or a change of the
/// order. Of the lines free to be said, the next in the place's own order after the newest one said comes, the order
/// being drawn once from the place's seed, so that two places do not echo each other. The speakers are taken in turn.
std::optional<Turn> nextTurn(const ValueList& lines, const std::vector<std::int64_t>& speakers, std::uint32_t place,
                             std::int64_t spoken, const ValueList& newestFirst) {
    if (lines.empty() || speakers.empty()) return std::nullopt;
    const std::uint32_t seed = place % seeded::kModulus == 0 ? 1 : place % seeded::kModulus;
    const std::vector<std::size_t> order = seeded::shuffledPlaces(seed, seeded::kSpinSteps, lines.size());
    const std::vector<std::size_t> said = saidLately(lines, newestFirst);
    std::size_t from = 0;
    if (!said.empty()) from = static_cast<std::size_t>(std::ranges::find(order, said.front()) - order.begin()) + 1;
    for (std::size_t step = 0; step < order.size(); ++step) {
        const std::size_t line = order[(from + step) % order.size()];
        if (std::ranges::find(said, line) != said.end()) continue;
        const auto count = static_cast<std::size_t>(spoken);
        return Turn{lines[line].asText(), speakers[count % speakers.size()]};
    }
    return std::nullopt;  // not reached: fewer lines are said lately than the set holds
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
    const ValueList lines = linesIn(context, "chat", language);
    const ValueList newest = context.db.rows(
        "SELECT content FROM global_chat_messages WHERE room = ? AND author_id IN (SELECT player_id FROM residents) "
        "ORDER BY id DESC LIMIT ?",
        room, static_cast<std::int64_t>(lines.size() * kLookBackPerLine));
    const auto turn = nextTurn(lines, residents, Crc::crc(room), last["spoken"].asInt64(), newest);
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
    const ValueList lines = linesIn(context, "allianceChat", language);
    const ValueList newest = context.db.rows(
        "SELECT content FROM alliance_messages WHERE alliance_id = ? AND type = ? "
        "AND player_id IN (SELECT player_id FROM residents) ORDER BY id DESC LIMIT ?",
        allianceId, int{kAllianceMessageChat}, static_cast<std::int64_t>(lines.size() * kLookBackPerLine));
    const auto turn =
        nextTurn(lines, speakers, static_cast<std::uint32_t>(allianceId), last["spoken"].asInt64(), newest);
    if (!turn) return;
    postAllianceMessage(context, allianceId, turn->speaker, {.type = kAllianceMessageChat, .content = turn->line});
}

}  // namespace driftkin::server
