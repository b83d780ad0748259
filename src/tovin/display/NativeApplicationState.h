#pragma once

#include "platform/desktop/Application.h"

namespace driftkin::tovin {

/// Tells whether textures may be uploaded now.
class NativeApplicationState {
public:
    NativeApplicationState() = delete;

    /// Already true when the activation event is sent.
    static bool isActive() { return Application::current().isActive(); }
};

}  // namespace driftkin::tovin
