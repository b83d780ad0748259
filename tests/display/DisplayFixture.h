/*
 * Holds what display tests share: two colours, a helper that builds a filled sprite, and a 200 by
 * 200 stage with a log of events. Tests build a tree under the stage, then read rendered pixels or
 * the recorded event names.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/display/Display.h"

namespace driftkin::display {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

/// A named sprite filled with one colour, placed at the rectangle's corner.
inline Ref<Sprite> addBox(DisplayObjectContainer& parent, const std::string& name, Rect rect,
                          std::uint32_t argb = kRed) {
    // The graphics take colour and alpha apart: 0xFFFF0000 becomes colour 0xFF0000 with alpha 1.
    const auto box = make<Sprite>();
    box->setName(name);
    box->graphics().beginFill(argb & 0xFFFFFF, (argb >> 24) / 255.0);
    box->graphics().drawRect(0, 0, rect.width, rect.height);
    box->setPosition(rect.x, rect.y);
    parent.addChild(box);
    return box;
}

/// A small stage, and a log of "type:target" for chosen events.
struct DisplayTest : testing::Test {
    void record(EventDispatcher& source, std::initializer_list<const char*> types) {
        for (const char* type : types) {
            // The listener holds its own share of the log, and its event's target must be a
            // display object.
            source.addEventListener(type, [log = log](Event& event) {
                log->push_back(event.type() + ":" + refCast<DisplayObject>(event.target())->name());
            });
        }
    }

    // Empties the log in place, so recording listeners keep writing to the same vector.
    std::vector<std::string> takeLog() { return std::exchange(*log, {}); }

    std::uint32_t pixel(int x, int y) {
        stage->render();
        return stage->image().at(x, y);
    }

    void tap(Point point) {
        stage->pointerDown(point);
        stage->pointerUp(point);
    }

    void SetUp() override { stage->setName("stage"); }

    Ref<Stage> stage = make<Stage>(200, 200);
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

}  // namespace driftkin::display
