#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A read or a transfer has failed.
struct IoErrorEvent : Event {
    static constexpr char kIoError[] = "ioError";

    explicit IoErrorEvent(std::string reason) : Event(kIoError), text(std::move(reason)) {}

    std::string text;
};

/// The status of a response, or 0 when none came. It precedes the completion or the error.
struct HttpStatusEvent : Event {
    static constexpr char kHttpStatus[] = "httpStatus";

    explicit HttpStatusEvent(int code) : Event(kHttpStatus), status(code) {}

    int status;
};

struct ProgressEvent : Event {
    static constexpr char kProgress[] = "progress";

    ProgressEvent(std::int64_t loaded, std::int64_t total) : Event(kProgress), bytesLoaded(loaded), bytesTotal(total) {}

    std::int64_t bytesLoaded;
    /// 0 while unknown.
    std::int64_t bytesTotal;
};

}  // namespace driftkin
