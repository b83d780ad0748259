#pragma once

#include <gmock/gmock.h>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "platform/services/NativeAlert.h"

namespace driftkin::test {

/// Collects what the services report, and stands in for the user.
class ServiceTest : public testing::Test {
protected:
    /// A listener that notes the name.
    auto note(const std::string& name) {
        return [this, name] { m_Heard.push_back(name); };
    }

    /// Delivers what is waiting, and gives everything noted since the last call.
    std::vector<std::string> heard() {
        do {
            RunLoop::turn();
        } while (RunLoop::busy());
        return std::exchange(m_Heard, {});
    }

    static void wait(int millis) {
        constexpr int kStepMs = 100;
        for (int passed = 0; passed < millis; passed += kStepMs) {
            Clock::advance(kStepMs);
            RunLoop::turn();
        }
    }

    /// The frontmost object of that name, on either stage.
    static Ref<display::DisplayObject> find(const std::string& name) {
        const auto found = findIn(Application::current().modalStage(), name);
        return found ? found : findIn(Application::current().nativeStage(), name);
    }

    static void click(const std::string& name) {
        const Rect bounds = find(name)->getBounds(nullptr);
        const Point middle{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
        Application::current().pointerDown(middle);
        Application::current().pointerUp(middle);
    }

    std::vector<std::string> m_Heard;

private:
    static Ref<display::DisplayObject> findIn(display::DisplayObject& object, const std::string& name) {
        Ref<display::DisplayObject> found = object.name() == name ? &object : nullptr;
        if (const auto container = refCast<display::DisplayObjectContainer>(object)) {
            for (const auto& child : container->children()) {
                if (const auto inner = findIn(*child, name)) found = inner;
            }
        }
        return found;
    }
};

}  // namespace driftkin::test
