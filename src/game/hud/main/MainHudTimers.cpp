#include "engine/playfield/Playfield.h"
#include "game/hud/main/BuildTimer.h"
#include "game/hud/main/MainHud.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/scene/Stage.h"

namespace driftkin {

namespace {

/// The counters along the top of the screen, by their instance names in the HUD's symbol.
constexpr const char* kCounters[] = {"coinbar", "dustBar", "gembar", "fuelbar", "xpBar", "medals"};

/// Where the shown counters lie on the stage, which the classic display list shares with the GPU scene.
std::vector<Rect> shownCounters(const display::DisplayObjectContainer& hud) {
    std::vector<Rect> boxes;
    for (const char* name : kCounters) {
        const auto counter = hud.getChildByName(name);
        if (counter && counter->visible()) boxes.push_back(counter->getBounds(nullptr));
    }
    return boxes;
}

}  // namespace

void MainHud::onFrame() {
    hideBuildTimersUnderTheCounters();
}

// The homeworld scrolls under the HUD, and a building's timer goes with it. Under one of the counters along the top,
// its time would read as a line of that counter ("Full in 04m" over "50m 09s"), so it stays hidden there until the
// camera moves it clear. While the HUD itself is hidden, every timer shows.
void MainHud::hideBuildTimersUnderTheCounters() {
    const Ref<Playfield> playfield = Playfield::getInstance();
    const auto hud = getDisplayAsContainer();
    if (!playfield || !playfield->hudLayer || !hud) return;
    const std::vector<Rect> counters = hud->visible() ? shownCounters(*hud) : std::vector<Rect>{};
    for (const Ref<scene::DisplayObject>& overlay : playfield->hudLayer->children()) {
        const auto container = refCast<scene::Container>(overlay);
        if (!container) continue;
        for (const Ref<scene::DisplayObject>& child : container->children()) {
            const auto timer = refCast<BuildTimer>(child);
            const Ref<scene::Stage> stage = timer ? timer->stage() : nullptr;
            if (!stage) continue;
            const Rect box = timer->getBounds(stage.get());
            timer->setVisible(
                std::ranges::none_of(counters, [&box](const Rect& counter) { return box.intersects(counter); }));
        }
    }
}

}  // namespace driftkin
