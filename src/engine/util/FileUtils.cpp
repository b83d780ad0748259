/*
 * Turns a value into bytes and hands them to a save dialog under a time-stamped name. The shorter
 * dump methods only choose the suffix, and the dialog's outcome then leads back to the caller's
 * callback through a shared holder.
 */
#include "engine/util/FileUtils.h"

#include "engine/util/CurryCallbackObject.h"
#include "game/Debug.h"
#include "platform/core/Clock.h"
#include "platform/io/Files.h"
#include "platform/io/IoEvents.h"
#include "platform/services/SaveFileDialog.h"

namespace driftkin {

namespace {

// The prefix "log" and the suffix ".txt" at 1700000000000 ms give "log-1700000000000.txt". Two
// calls within one millisecond give the same name.
std::string stampedName(const std::string& prefix, const std::string& suffix) {
    return fmt::format("{}-{}{}", prefix, Clock::epochMillis(), suffix);
}

}  // namespace

void FileUtils::dumpFileEx(const Value& data, const std::string& prefix, const std::string& suffix,
                           Callback<void()> callback) {
    const auto holder = make<CurryCallbackObject>();
    holder->onComplete = std::move(callback);
    const auto onDialogOver = [holder](Event& event) {
        event.target()->removeEventListeners();
        // The exchange empties the holder before the call, so the callback cannot run twice and
        // what it captured is released afterwards.
        if (const auto done = std::exchange(holder->onComplete, nullptr)) done();
    };

    const auto dialog = make<SaveFileDialog>();
    for (const char* outcome : {SaveFileDialog::kEventComplete, SaveFileDialog::kEventCancel, IoErrorEvent::kIoError}) {
        dialog->addEventListener(outcome, onDialogOver);
    }
    const std::string content = data.asText();
    dialog->save(Bytes(content.begin(), content.end()), stampedName(prefix, suffix));
}

void FileUtils::dumpFile(const Value& data, const std::string& prefix, Callback<void()> callback) {
    dumpFileEx(data, prefix, data.isText() ? ".txt" : ".bin", std::move(callback));
}

void FileUtils::dumpCsv(const Value& data, const std::string& prefix, Callback<void()> callback) {
    dumpFileEx(data, prefix, ".csv", std::move(callback));
}

std::string FileUtils::tempFilename(const std::string& prefix) {
    return stampedName(prefix, ".tmp");
}

void FileUtils::unlink(const std::string& filename) {
    Debug::log("Deleting " + filename);
    Files::remove(filename);
}

}  // namespace driftkin
