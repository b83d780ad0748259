#include "support/game/BeastListLayout.h"

#include <fmt/format.h>

#include "engine/objects/Pet.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "platform/display/DisplayObject.h"

namespace driftkin::test {
namespace {

/// Less than a pixel is rounding.
constexpr double kTolerance = 0.5;

Rect onStage(const display::DisplayObject& object) {
    return object.getBounds(nullptr);
}

std::string describe(const PetSelectorInfo& entry) {
    const Ref<Pet> pet = entry.getTargetPet();
    return fmt::format("entry of beast {}", pet ? pet->getIndex() : -1);
}

}  // namespace

std::vector<std::string> beastListLayoutFaults(const PetListVerticalCenterSelect& list, const HudElement& screen,
                                               const std::vector<std::string>& uncovered) {
    std::vector<std::string> faults;
    const auto mask = list.getChildElementByDisplayType<HudElement>("MaskObjectMC");
    if (!mask) return {"the list has no mask"};
    const Rect window = onStage(*mask->getDisplay());
    for (const Ref<PetSelectorInfo>& entry : list.entries()) {
        const display::DisplayObject& shown = *entry->getDisplay();
        if (!shown.visible()) continue;
        const Rect box = onStage(shown);
        if (box.bottom() <= window.y || box.y >= window.bottom()) continue;
        if (box.x < window.x - kTolerance || box.right() > window.right() + kTolerance) {
            faults.push_back(fmt::format("{} spans x {:.0f} to {:.0f}, but the mask shows {:.0f} to {:.0f}",
                                         describe(*entry), box.x, box.right(), window.x, window.right()));
        }
        for (const std::string& name : uncovered) {
            const auto other = screen.findChild<HudElement>(name);
            if (!other || !other->getDisplay()->visible()) continue;
            if (box.intersection(onStage(*other->getDisplay())).inflated(-kTolerance, -kTolerance).isEmpty()) continue;
            faults.push_back(fmt::format("{} covers {}", describe(*entry), name));
        }
    }
    return faults;
}

}  // namespace driftkin::test
