#include <charconv>

#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Unicode.h"
#include "server/core/Digest.h"
#include "server/core/Endpoints.h"
#include "server/core/PlayerLog.h"
#include "server/core/Sessions.h"

namespace driftkin::server {
namespace {

using namespace protocol;

constexpr int kMaxLoggedNameLength = 64;
/// The most calls that one batch may hold. The game's hold the calls queued while the batch before was on its way,
/// a few hundred at the very most.
constexpr std::size_t kMostCallsPerBatch = 1000;

// An answer pairs the digest of a call with the items that it brought: its own, then any server messages.
constexpr std::size_t kAnswerDigest = 0;
constexpr std::size_t kAnswerItems = 1;

ValueList errorReply(ErrorCode code, const char* reason) {
    return listOf(false, fmt::format("{:08x} {}", std::uint32_t{code}, reason));
}

ValueList successReply(const Context& context, const ValueList& answers) {
    ValueList items;
    for (const Value& answer : answers) {
        for (const Value& item : answer[kAnswerItems].list()) items.push_back(item);
    }
    return listOf(ValueMap{{kReplyTime, context.now}}, std::move(items));
}

Value decodeBatch(const PostedForm& form) {
    const Value batch = amf3::decode(base64::decode(form[kFieldBatch]), {.typedAsMaps = true});
    const auto isCall = [](const Value& call) { return call.isList() && call[0].isText() && call[1].isList(); };
    if (!batch.isList() || !std::ranges::all_of(batch.list(), isCall)) throw BadRequest("not a list of calls");
    if (batch.size() > kMostCallsPerBatch) throw TooLarge("too many calls in one batch");
    return batch;
}

std::optional<std::int64_t> parseBatchNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number == 0) throw BadRequest("bad batch number");
    return number;
}

bool hasRightCheckValue(const PostedForm& form, const Value& batch) {
    const Bytes covered = amf3::encode(listOf(form[kFieldSessionId], form[kFieldTimestamp], batch));
    return form[kFieldCheckValue] == std::to_string(Crc::crcFromByteArray(covered));
}

Value digestOfCall(const Value& call) {
    return digestOf(amf3::encode(call));
}

/// The calls of a batch that failed, for one line in the log however many there were.
class Failures {
public:
    void note(const std::string& name, const std::exception& error) {
        if (m_Count++ > 0) return;
        const std::string shownName = json::stringify(unicode::substr(name, 0, kMaxLoggedNameLength));
        m_First = fmt::format("{}: {}", shownName, error.what());
    }

    void log(const Session& session, std::size_t calls) const {
        if (m_Count == 0) return;
        PlayerLog::line(session.playerId, "failed calls",
                        fmt::format("Server: {} of the {} calls of a batch of player {} failed; the first, {}", m_Count,
                                    calls, session.playerId, m_First));
    }

private:
    int m_Count = 0;
    std::string m_First;
};

ValueList failedItem(ValueMap header, const std::exception& error) {
    const bool isCallersFault = dynamic_cast<const Refusal*>(&error) || dynamic_cast<const ValueError*>(&error);
    return listOf(listOf(header.set(kItemError, isCallersFault ? error.what() : "internal error")));
}

/// What a refused call must still keep runs in a step of its own. It gives what the first run gave, the state being the
/// same once that run is undone; should it fail even so, the call stays refused and the batch goes on.
void keepWhatTheRefusalSettled(const Context& context, const Call& call, Failures& failures) {
    if (!call.keptOnRefusal) return;
    try {
        context.db.atomically(call.keptOnRefusal);
    } catch (const StorageError&) {
        throw;
    } catch (const std::exception& error) {
        failures.note("what a refusal keeps", error);
    }
}

/// A failure of the storage ends the whole batch instead, so that the client keeps it and sends it again.
ValueList runCall(const Registry& registry, const Context& context, const Session& session, const Value& request,
                  Failures& failures) {
    const std::string name = request[0].asText();
    const ValueMap header{{kItemServiceName, name}};
    Call call(context, session.playerId, session.deviceId, request[1].list());
    try {
        ValueList item;
        context.db.atomically([&] { item = registry.run(name, call); });
        item.emplace(item.begin(), header);
        item.form = ValueList::kArray;
        ValueList items = call.messages();
        items.emplace(items.begin(), std::move(item));
        return items;
    } catch (const StorageError&) {
        throw;
    } catch (const std::exception& error) {
        failures.note(name, error);
        keepWhatTheRefusalSettled(context, call, failures);
        return failedItem(header, error);
    }
}

/// Gives the batch up once it has held the lock past the deadline: what it ran is undone with the rest of the request.
ValueList runBatch(const Registry& registry, const Context& context, const Session& session, const ReadBatch& read,
                   LockShares::Clock::time_point deadline) {
    const ValueList& calls = read.calls().list();
    ValueList answers;
    Failures failures;
    std::map<std::string, int> calledSoFar;
    std::map<std::string, Value> firstItems;
    for (std::size_t index = 0; index < calls.size(); ++index) {
        if (LockShares::Clock::now() > deadline) {
            PlayerLog::line(session.playerId, "over share",
                            fmt::format("Server: a batch of player {} was given up after {} of its {} calls, as it "
                                        "held the server for longer than its share",
                                        session.playerId, index, calls.size()));
            throw OverShare("the batch held the server for too long");
        }
        const Value& call = calls[index];
        const std::string& name = call[0].asText();
        ValueList items;
        if (++calledSoFar[name] > registry.mostPerBatch(name)) {
            const Refusal tooMany("too many calls of this name in one batch");
            failures.note(name, tooMany);
            items = failedItem({{kItemServiceName, name}}, tooMany);
        } else if (const auto first = firstItems.find(name); first != firstItems.end()) {
            items = listOf(first->second);
        } else {
            items = runCall(registry, context, session, call, failures);
            if (registry.isAnsweredOncePerBatch(name)) firstItems.emplace(name, items[0]);
        }
        answers.emplace_back(listOf(read.digest(index), std::move(items)));
    }
    failures.log(session, calls.size());
    return answers;
}

/// A resend may lack calls that the client has cancelled meanwhile. Their answers are left out too.
ValueList repeatAnswers(const ValueList& earlier, const ReadBatch& read) {
    ValueList answers;
    auto next = earlier.begin();
    for (std::size_t index = 0; index < read.calls().size(); ++index) {
        const Value& digest = read.digest(index);
        next = std::find_if(next, earlier.end(), [&](const Value& answer) { return answer[kAnswerDigest] == digest; });
        if (next == earlier.end()) throw BadRequest("another batch had this number");
        answers.push_back(*next++);
    }
    return answers;
}

}  // namespace

ReadBatch::ReadBatch(const PostedForm& form) {
    try {
        m_Calls = decodeBatch(form);
        m_HasRightCheckValue = server::hasRightCheckValue(form, m_Calls);
        for (const Value& call : m_Calls.list()) m_Digests.push_back(digestOfCall(call));
    } catch (...) {
        m_Fault = std::current_exception();
    }
}

const Value& ReadBatch::calls() const {
    if (m_Fault) std::rethrow_exception(m_Fault);
    return m_Calls;
}

bool ReadBatch::hasRightCheckValue() const {
    calls();
    return m_HasRightCheckValue;
}

std::string framedReply(const ValueList& reply) {
    return kStartTag + base64::encode(amf3::encode(reply)) + kEndTag;
}

ValueList answerBatch(const Registry& registry, Context& context, const ReadBatch& read, const PostedForm& form,
                      const std::string& batchNumber, LockShares& shares) {
    const std::optional<std::int64_t> number = parseBatchNumber(batchNumber);
    Sessions sessions(context.db);
    const std::optional<Session> session = sessions.find(form[kFieldSessionId], form[kFieldSessionKey]);
    // A resend of the last batch gets the answers that it had, even when that batch itself made the session stale (it
    // moved the device to another player): its answer was lost on the way, and nothing of it runs again.
    const bool isResend = session && number && *number == session->lastBatch;
    if (!session || (session->keyState == Session::kStale && !isResend)) {
        return errorReply(kErrorSessionKeyMismatch, "session key mismatch");
    }
    if (session->keyState == Session::kSuperseded) return errorReply(kErrorResumeSession, "the key was replaced");

    if (!read.hasRightCheckValue()) return errorReply(kErrorHashMismatch, "check value mismatch");

    if (number && *number < session->lastBatch) throw BadRequest("a later batch has been run");
    if (isResend) {
        // Answers stored by a server of an earlier version may have been forgotten with a log-in elsewhere.
        const Value earlier = sessions.lastAnswers(*session);
        if (earlier.isNull()) return errorReply(kErrorSessionKeyMismatch, "session key mismatch");
        return successReply(context, repeatAnswers(earlier.list(), read));
    }

    // What the batch held the lock for counts against its player's share, whether it ran to its end or was given up.
    const auto start = LockShares::Clock::now();
    const LockShares::Millis mayHold = shares.mayHold(session->playerId, start);
    if (mayHold <= LockShares::Millis(0)) {
        PlayerLog::line(session->playerId, "over share",
                        fmt::format("Server: the batches of player {} took more than their share of the server, and "
                                    "are refused for a while",
                                    session->playerId));
        throw OverShare("the player's batches took more than their share");
    }
    struct Charge {
        LockShares& shares;
        std::int64_t playerId;
        LockShares::Clock::time_point start;
        ~Charge() {
            const auto end = LockShares::Clock::now();
            shares.charge(playerId, end - start, end);
        }
    } charge{shares, session->playerId, start};
    const ValueList answers = runBatch(registry, context, *session, read,
                                       start + std::chrono::duration_cast<LockShares::Clock::duration>(mayHold));
    if (number) sessions.rememberBatch(*session, *number, answers);
    context.players.markActive(session->playerId);
    return successReply(context, answers);
}

}  // namespace driftkin::server
