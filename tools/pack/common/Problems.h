#pragma once

#include <mutex>

#include "platform/core/Core.h"

namespace driftkin::pack {

/// A place in a content source.
struct Location {
    std::string file;
    /// From 1; 0 for the file as a whole.
    int line = 0;

    std::string text() const { return line > 0 ? fmt::format("{}:{}", file, line) : file; }
};

/// Something wrong in a content source. The message reads "file:line: reason".
struct SourceError : std::runtime_error {
    SourceError(const Location& where, const std::string& reason) : std::runtime_error(where.text() + ": " + reason) {}

    /// The same error, with a remark in brackets after the reason.
    SourceError noting(const std::string& remark) const { return SourceError(fmt::format("{} ({})", what(), remark)); }

private:
    explicit SourceError(const std::string& message) : std::runtime_error(message) {}
};

/// Collects what is wrong, so that one run reports all of it. Safe on any thread.
class Problems {
public:
    void add(const Location& where, const std::string& reason) { add(SourceError(where, reason).what()); }
    /// Runs the step, and keeps the `SourceError` that ends it, if any.
    void attempt(const std::function<void()>& step);
    /// Each once, in the order found.
    std::vector<std::string> messages() const;

private:
    void add(const std::string& message);

    mutable std::mutex m_Lock;
    std::vector<std::string> m_Messages;
};

}  // namespace driftkin::pack
