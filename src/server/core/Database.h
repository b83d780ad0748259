#pragma once

#include <filesystem>

#include "platform/core/Core.h"

namespace driftkin::server {

/// The text of a statement. Only a constant converts to it, so whatever varies has to be a parameter.
struct Sql {
    consteval Sql(const char* statement) : text(statement) {}

    const char* text;
};

/// The disk or the database file has failed, through no fault of the request.
struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Checkpointer;

/// The server's SQLite database, in terms of `Value`.
///
/// Parameters fill the "?" of a statement. A list or a map is bound as JSON text, so a list of ids is matched by
/// `id IN (SELECT value FROM json_each(?))`.
class Database {
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();

    /// Gives the number of rows that were changed.
    template <class... Params>
    int run(Sql sql, Params&&... params) {
        query(sql, listOf(std::forward<Params>(params)...));
        return changedRows();
    }

    /// Gives the id of the new row.
    template <class... Params>
    std::int64_t insert(Sql sql, Params&&... params) {
        query(sql, listOf(std::forward<Params>(params)...));
        return lastRowId();
    }

    /// Each row is a map by column name.
    template <class... Params>
    ValueList rows(Sql sql, Params&&... params) {
        return query(sql, listOf(std::forward<Params>(params)...));
    }

    /// The first row, or null.
    template <class... Params>
    Value row(Sql sql, Params&&... params) {
        return Value(rows(sql, std::forward<Params>(params)...))[0];
    }

    /// The first column of the first row, or null.
    template <class... Params>
    Value value(Sql sql, Params&&... params) {
        const Value first = row(sql, std::forward<Params>(params)...);
        return first.isNull() ? first : first.map().begin()->second;
    }

    /// Several statements, without parameters.
    void runScript(Sql script);

    /// Keeps what the work wrote only if it returns without throwing. May be nested; the outermost one commits.
    void atomically(const std::function<void()>& work);
    /// Runs the work while the pages of the log are not being copied on the copier's own thread, which waits until
    /// the work is done. The caller keeps the other threads away from this connection meanwhile.
    void holdStill(const std::function<void()>& work);

private:
    struct Connection;

    ValueList query(Sql sql, const ValueList& params);
    int changedRows() const;
    std::int64_t lastRowId() const;

    std::unique_ptr<Connection> m_Connection;
    /// Stops before the connection closes.
    std::unique_ptr<Checkpointer> m_Checkpointer;
};

}  // namespace driftkin::server
