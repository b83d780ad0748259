/*
 * Runs SQL on one SQLite connection and converts between its columns and `Value`. A statement
 * given to `query` is prepared once and kept; its rows are all read before they are returned as
 * maps by column name. Errors part on the way out: a fault of the statement leaves as SQLite's own
 * exception, the rest as `StorageError`, which ends a whole batch instead of one call.
 * `atomically` nests, so that a call can fail inside a request that goes on.
 */
#include "server/core/Database.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "platform/codec/Json.h"
#include "server/core/Checkpointer.h"

namespace driftkin::server {
namespace {

// How long a statement waits for another connection's lock. Past that SQLite reports it as busy,
// which becomes a `StorageError`.
constexpr int kBusyTimeoutMillis = 2000;

// True when the SQL or its values are to blame, such as a broken constraint. A full disk or a busy
// database is not in the list.
bool isFaultOfStatement(const SQLite::Exception& error) {
    // The wrapper's own complaints carry a negative code.
    constexpr std::array kCodes{SQLITE_ERROR, SQLITE_CONSTRAINT, SQLITE_MISMATCH, SQLITE_RANGE, SQLITE_TOOBIG};
    return error.getErrorCode() < 0 || std::ranges::count(kCodes, error.getErrorCode()) > 0;
}

template <class Work>
auto translatingErrors(Work work) {
    try {
        return work();
    } catch (const SQLite::Exception& error) {
        if (isFaultOfStatement(error)) throw;
        throw StorageError(error.what());
    }
}

void bindParameter(SQLite::Statement& statement, int position, const Value& value) {
    if (value.isNull()) {
        statement.bind(position);
    } else if (value.isText()) {
        statement.bind(position, value.asText());
    } else if (value.isBytes()) {
        // SQLite reads a null pointer as NULL, whatever the length.
        const void* data = value.bytes().empty() ? static_cast<const void*>("") : value.bytes().data();
        statement.bind(position, data, static_cast<int>(value.bytes().size()));
    } else if (!value.isNumber() && !value.isBool()) {
        statement.bind(position, json::stringify(value));
    } else if (static_cast<double>(value.asInt64()) == value.asNumber()) {
        statement.bind(position, value.asInt64());
    } else {
        statement.bind(position, value.asNumber());
    }
}

// Integers come back as doubles too, which hold them exactly up to 2^53.
Value valueOf(const SQLite::Column& column) {
    if (column.isNull()) return nullptr;
    if (column.isText()) return column.getString();
    if (!column.isBlob()) return column.getDouble();
    const auto* data = static_cast<const std::uint8_t*>(column.getBlob());
    return Bytes(data, data + column.getBytes());
}

ValueList execute(SQLite::Statement& statement, const ValueList& params) {
    // The last run may have ended in an error or before its last row. Clearing matters as well: a
    // parameter left out now would otherwise keep the value of the call before, and is NULL
    // instead.
    statement.tryReset();
    statement.clearBindings();
    // SQLite counts parameters from 1, hence the increment before use.
    int position = 0;
    for (const Value& param : params) bindParameter(statement, ++position, param);

    ValueList rows;
    while (statement.executeStep()) {
        ValueMap row;
        for (int column = 0; column < statement.getColumnCount(); ++column) {
            row.set(statement.getColumnName(column), valueOf(statement.getColumn(column)));
        }
        rows.emplace_back(std::move(row));
    }
    return rows;
}

}  // namespace

struct Database::Connection {
    explicit Connection(const std::filesystem::path& file)
        : database(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMillis) {}

    // Declared before the statements, so that they are finalised before the connection closes.
    SQLite::Database database;
    /// By the address of the statement's constant text.
    std::unordered_map<const char*, SQLite::Statement> statements;
};

Database::Database(const std::filesystem::path& file)
    : m_Connection(translatingErrors([&] { return std::make_unique<Connection>(file); })) {
    // A commit outlives the process at once. A power cut can take the last few, but never part of one.
    runScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
    // Comes after the journal mode is set, as the copier works on the write-ahead log.
    m_Checkpointer =
        translatingErrors([&] { return std::make_unique<Checkpointer>(file, m_Connection->database.getHandle()); });
}

Database::~Database() = default;

void Database::runScript(Sql script) {
    translatingErrors([&] { return m_Connection->database.exec(script.text); });
}

// The outermost savepoint is the transaction, and its release commits. An inner release only hands
// its changes to the one around it: when the third call of a batch throws, its own writes are
// undone, and the first two calls' still wait for the outer commit.
void Database::atomically(const std::function<void()>& work) {
    const auto isInTransaction = [&] { return sqlite3_get_autocommit(m_Connection->database.getHandle()) == 0; };
    // Asked before the savepoint is opened, as that itself begins a transaction when there is
    // none.
    const bool isOutermost = !isInTransaction();
    run("SAVEPOINT work");
    try {
        work();
        // Inside the `try`, so that a commit that fails is rolled back as well.
        run("RELEASE work");
    } catch (...) {
        // After some failures SQLite has already rolled everything back.
        if (isInTransaction()) runScript(isOutermost ? Sql("ROLLBACK") : Sql("ROLLBACK TO work; RELEASE work"));
        throw;
    }
}

void Database::holdStill(const std::function<void()>& work) {
    m_Checkpointer->holdStill(work);
}

ValueList Database::query(Sql sql, const ValueList& params) {
    return translatingErrors([&] {
        // Found by the address of the text, not its letters, so the text must outlive the
        // connection's use of it.
        const auto entry = m_Connection->statements.try_emplace(sql.text, m_Connection->database, sql.text).first;
        return execute(entry->second, params);
    });
}

// Counts for the last insert, update or delete; a select leaves it as it was. Read it before the
// next write.
int Database::changedRows() const {
    return m_Connection->database.getChanges();
}

std::int64_t Database::lastRowId() const {
    return m_Connection->database.getLastInsertRowid();
}

}  // namespace driftkin::server
