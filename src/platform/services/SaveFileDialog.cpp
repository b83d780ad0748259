/*
 * Holds the data while an alert asks, then writes it or leaves it, and reports the outcome as a
 * single event.
 */
#include "platform/services/SaveFileDialog.h"

#include "platform/io/Files.h"
#include "platform/io/IoEvents.h"
#include "platform/services/NativeAlert.h"

namespace driftkin {
namespace {

constexpr int kButtonSave = 0;

}  // namespace

void SaveFileDialog::save(Bytes data, const std::string& proposedName) {
    m_Data = std::move(data);
    const std::string path = Files::inStorage("exports") + '/' + Files::nameOf(proposedName);
    NativeAlert::show({.title = "Save file",
                       .message = fmt::format("{} this file?\n{}", Files::exists(path) ? "Replace" : "Save", path),
                       .buttons = {"Save", "Cancel"}},
                      completion(this, &SaveFileDialog::onAnswer, path));
}

void SaveFileDialog::onAnswer(int button, const std::string& path) {
    try {
        // Any answer but Save skips the write and ends as "cancel". A failed write returns from
        // the handler below, so "complete" never follows an error event.
        if (button == kButtonSave) Files::write(path, m_Data);
    } catch (const IoError& error) {
        dispatchEvent(IoErrorEvent(error.what()));
        return;
    }
    dispatchEventWith(button == kButtonSave ? kEventComplete : kEventCancel);
}

}  // namespace driftkin
