/*
 * Turns a request body already in memory into a status and a reply. Posted requests pass through
 * `answer`, which checks the project, runs an endpoint on the parsed form and maps what it throws
 * to a status. Endpoints enter the database through `with`, which takes the one mutex, builds a
 * fresh `Context` and opens a transaction, so that a throw undoes the work before it becomes a
 * reply. Parsing the form and decoding a batch stay outside that mutex.
 */
#include "server/core/Backend.h"

#include <malloc.h>

#include "platform/codec/DecodeError.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "server/core/Endpoints.h"
#include "wire/Protocol.h"

namespace driftkin::server {
namespace {

constexpr int kMillisPerSecond = 1000;
constexpr std::string_view kAssetFolder = "assets/";
constexpr char kHtmlType[] = "text/html; charset=utf-8";
/// Past this size of a request and its reply, what answering it took is handed back to the system. The allocator
/// would keep it for the thread that answered, and in time every thread would hold as much as the largest request
/// that it has answered.
constexpr std::size_t kReleaseMemoryAfterBytes = std::size_t{1} << 20;

// The reason goes to the log alone; the client gets a fixed text.
Backend::Reply failure(const std::exception& error) {
    Log::line(fmt::format("Server: a request failed: {}", error.what()));
    return {Backend::kServerError, "internal error"};
}

}  // namespace

// The folder's lock is taken before the database in it is opened, as members are made in the order
// in which the class declares them. The handlers cover the initialisers too, so a database that
// does not open also leaves as a `StartError`.
Backend::Backend(ServerOptions options, Registry registry) try
    : m_Options(std::move(options)),
      m_Registry(std::move(registry)),
      m_Lock(m_Options.dataDir),
      m_Db(m_Options.dataDir / kDatabaseFile),
      m_Data(m_Options.appDir),
      m_Shares({.sharePerSecond = m_Options.lockSharePerSecond,
                .allowance = m_Options.lockAllowance,
                .mostPerBatch = m_Options.batchLockLimit}) {
    with([&](Context& context) { m_Registry.start(context); });
} catch (const StartError&) {
    throw;
} catch (const std::exception& error) {
    throw StartError(fmt::format("The game server cannot start: {}", error.what()));
}

Backend::Reply Backend::playerInfo(std::string_view body) {
    return answer(body, [&](const PostedForm& form) {
        std::string reply;
        with([&](Context& context) { reply = answerPlayerInfo(m_Registry, context, form); });
        return reply;
    });
}

Backend::Reply Backend::transactions(std::string_view body, const std::string& batchNumber) {
    return answer(body, [&](const PostedForm& form) {
        // Decoding the calls and encoding the reply need no database, and take long for a large batch: the others'
        // requests go on meanwhile.
        const ReadBatch read(form);
        ValueList reply;
        // A batch that could not be decoded throws only in here, when `answerBatch` first asks
        // `read` about its calls. A session that does not match is answered before that.
        with([&](Context& context) { reply = answerBatch(m_Registry, context, read, form, batchNumber, m_Shares); });
        return framedReply(reply);
    });
}

Backend::Reply Backend::asset(const std::string& path) const {
    try {
        // Every address has the folder in front, whether or not the packed path does.
        std::optional<Bytes> bytes = m_Data.asset(path);
        // "assets/xml/levels/home.sno" is looked up as it stands, then as "xml/levels/home.sno".
        if (!bytes && path.starts_with(kAssetFolder)) bytes = m_Data.asset(path.substr(kAssetFolder.size()));
        return bytes ? Reply{kOk, {bytes->begin(), bytes->end()}} : Reply{kNotFound, "not found"};
    } catch (const std::exception& error) {
        return failure(error);
    }
}

Backend::Reply Backend::pageOrAsset(const std::string& path) {
    // Packed files need no database.
    if (!m_Registry.hasPages(path)) return asset(path);
    try {
        std::optional<std::string> page;
        with([&](Context& context) { page = m_Registry.page(context, path); });
        // Without a page the packed file is tried below, while an error ends the request at once.
        if (page) return {kOk, std::move(*page), kHtmlType};
    } catch (const std::exception& error) {
        return failure(error);
    }
    return asset(path);
}

void Backend::usePublicUrl(const std::string& url) {
    const std::lock_guard lock(m_Mutex);
    // Work run by `with` reads these options by reference, so changing them needs the mutex.
    if (m_Options.publicUrl.empty()) m_Options.publicUrl = url;
}

void Backend::with(const std::function<void(Context&)>& work) {
    const std::lock_guard lock(m_Mutex);
    // Read once the lock is held, so that a long wait for it does not make the time old.
    // 1700000000999 ms give 1700000000.
    const std::int64_t now = Clock::epochMillis() / kMillisPerSecond;
    Context context{m_Db, m_Data, Players(m_Db, now), SaveStore(m_Db), m_Options, now, &m_Registry};
    // What the work throws undoes the transaction and passes on to the caller. The mutex is not
    // recursive, so work must not call `with` again.
    m_Db.atomically([&] { work(context); });
}

void Backend::holdStill(const std::function<void()>& work) {
    const std::lock_guard lock(m_Mutex);
    // With the mutex held no request can commit, which leaves only the thread that copies the log
    // to be stopped.
    m_Db.holdStill(work);
}

Backend::Reply Backend::answer(std::string_view body, const Endpoint& endpoint) {
    Reply reply = answerOrRefuse(body, endpoint);
    // The form and what the endpoint decoded are freed by now, as the inner function has returned.
    // A body of 700,000 bytes with a reply of 400,000 comes to 1,100,000, more than 1,048,576, and
    // trims.
    if (body.size() + reply.body.size() > kReleaseMemoryAfterBytes) malloc_trim(0);
    return reply;
}

Backend::Reply Backend::answerOrRefuse(std::string_view body, const Endpoint& endpoint) {
    try {
        const PostedForm form(body);
        // Checked before the endpoint runs, so a request for another project does not wait for the
        // mutex.
        if (form[protocol::kFieldProjectId] != std::to_string(m_Options.projectId)) throw BadRequest("wrong project");
        return {kOk, endpoint(form)};
    } catch (const TooLarge& error) {
        return {kTooLarge, error.what()};
    } catch (const OverShare& error) {
        return {kTooManyRequests, error.what()};
    } catch (const BadRequest& error) {
        return {kBadRequest, error.what()};
    } catch (const DecodeError&) {
        return {kBadRequest, "undecodable data"};
    } catch (const ValueError&) {
        return {kBadRequest, "data of the wrong shape"};
    } catch (const StorageError& error) {
        Log::line(fmt::format("Server: a request could not be stored: {}", error.what()));
        return {protocol::kStatusStorageFailed, "storage failed"};
    } catch (const std::exception& error) {
        return failure(error);
    }
}

}  // namespace driftkin::server
