#pragma once

#include <functional>
#include <string>

namespace driftkin {

/// The program's local log. Safe on any thread.
class Log {
public:
    /// Writes one line to the standard error stream, or to the sink when one is set.
    static void line(const std::string& text);
    /// An empty sink restores the default.
    static void setSink(std::function<void(const std::string&)> sink);

    /// The calls that led here, one a line. A call without an exported name shows as an offset for `addr2line`.
    static std::string stackText();
    static std::string demangle(const char* symbol);
};

}  // namespace driftkin
