#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A developer's aid: saves text or bytes to a file that the user picks.
class FileUtils {
public:
    /// The callback runs when the dialog is over, whether or not the file was written.
    static void dumpFileEx(const Value& data, const std::string& prefix, const std::string& suffix,
                           Callback<void()> callback = {});
    /// As ".txt" for text, else as ".bin".
    static void dumpFile(const Value& data, const std::string& prefix, Callback<void()> callback = {});
    static void dumpCsv(const Value& data, const std::string& prefix, Callback<void()> callback = {});
    static std::string tempFilename(const std::string& prefix);
    /// Throws when the file cannot be deleted.
    static void unlink(const std::string& filename);
};

}  // namespace driftkin
