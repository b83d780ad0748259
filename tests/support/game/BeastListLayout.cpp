/*
 * Measures beast lists on a screen and reports faults as readable strings, with an empty result
 * when none is found. beastListsIn gathers the lists for the two checks. beastListRestFaults
 * compares what the mask lets through of an entry with the list's column and the screen's texts,
 * while beastListLayoutFaults compares the whole entry with the mask and with elements given by
 * name. Both work in stage coordinates and forgive half a pixel.
 */
#include "support/game/BeastListLayout.h"

#include <fmt/format.h>

#include "engine/objects/Pet.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/common/ScrollCollection.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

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

// An object that is visible itself can still be hidden by a parent, so the walk goes up to the
// root.
bool shown(const display::DisplayObject& object) {
    for (const display::DisplayObject* at = &object; at; at = at->parent().get()) {
        if (!at->visible() || at->alpha() <= 0) return false;
    }
    return true;
}

// An object counts as inside itself.
bool inside(const display::DisplayObject& object, const display::DisplayObject& ancestor) {
    for (const display::DisplayObject* at = &object; at; at = at->parent().get()) {
        if (at == &ancestor) return true;
    }
    return false;
}

// Hidden and empty fields are visited too, so the visitor has to filter them.
void visitTexts(const display::DisplayObject& object, const std::function<void(const display::TextField&)>& visit) {
    if (const auto* field = dynamic_cast<const display::TextField*>(&object)) visit(*field);
    if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) visitTexts(*container->getChildAt(i), visit);
    }
}

void findLists(const HudElement& element, std::vector<Ref<PetListVerticalCenterSelect>>& found) {
    for (const Ref<HudElement>& child : element.childElements()) {
        // The search goes on inside a list that was found, so nested lists are gathered too, after
        // the outer one.
        if (const auto list = refCast<PetListVerticalCenterSelect>(child)) found.push_back(list);
        findLists(*child, found);
    }
}

}  // namespace

std::vector<Ref<PetListVerticalCenterSelect>> beastListsIn(const HudElement& screen) {
    std::vector<Ref<PetListVerticalCenterSelect>> found;
    findLists(screen, found);
    return found;
}

std::vector<std::string> beastListRestFaults(const PetListVerticalCenterSelect& list, const HudElement& screen) {
    std::vector<std::string> faults;
    const auto mask = list.getChildElementByDisplayType<HudElement>("MaskObjectMC");
    const auto column = list.getChildElementByDisplayType<HudElement>(ScrollCollection::kTouchAreaSymbol);
    if (!mask || !column) return {"the list has no mask or no touch area"};
    const Rect window = onStage(*mask->getDisplay());
    // The list takes its touch area off the display and keeps only its rectangle, so the area's bounds are the list's
    // own coordinates.
    const Rect area = column->getDisplay()->getBounds(nullptr);
    const display::DisplayObject& shownList = *list.getDisplay();
    // Both corners are mapped from the list's coordinates to the stage, where the entries are
    // measured.
    const Rect columnBox =
        Rect::fromEdges(shownList.localToGlobal(area.topLeft()).x, shownList.localToGlobal(area.topLeft()).y,
                        shownList.localToGlobal(area.bottomRight()).x, shownList.localToGlobal(area.bottomRight()).y);
    const Ref<HudElement> centred = list.getSelectedObject();
    for (const Ref<PetSelectorInfo>& entry : list.entries()) {
        const display::DisplayObject& display = *entry->getDisplay();
        if (!shown(display)) continue;
        // What the mask lets through of the entry.
        const Rect box = onStage(display).intersection(window);
        if (box.isEmpty()) continue;
        // The centred entry may reach past the column. With a column from 100 to 300, another
        // entry may span 99.6 to 300.4, but one that starts at 99.4 is a fault.
        if (entry != centred && (box.x < columnBox.x - kTolerance || box.right() > columnBox.right() + kTolerance)) {
            faults.push_back(fmt::format("{} spans x {:.0f} to {:.0f}, out of its column from {:.0f} to {:.0f}",
                                         describe(*entry), box.x, box.right(), columnBox.x, columnBox.right()));
        }
        visitTexts(*screen.getDisplay(), [&](const display::TextField& text) {
            // Texts of the list itself are left out, since an entry lies over its own labels.
            if (text.text().empty() || !shown(text) || inside(text, *list.getDisplay())) return;
            // The overlap loses half a pixel on each side: one 0.8 wide vanishes, while one 3 wide
            // keeps 2 and is reported if it is high enough too.
            if (box.intersection(onStage(text)).inflated(-kTolerance, -kTolerance).isEmpty()) return;
            faults.push_back(fmt::format("{} covers the text {} \"{}\"", describe(*entry), text.name(), text.text()));
        });
    }
    return faults;
}

std::vector<std::string> beastListLayoutFaults(const PetListVerticalCenterSelect& list, const HudElement& screen,
                                               const std::vector<std::string>& uncovered) {
    std::vector<std::string> faults;
    const auto mask = list.getChildElementByDisplayType<HudElement>("MaskObjectMC");
    if (!mask) return {"the list has no mask"};
    const Rect window = onStage(*mask->getDisplay());
    for (const Ref<PetSelectorInfo>& entry : list.entries()) {
        const display::DisplayObject& shown = *entry->getDisplay();
        // The local `shown` hides the helper of that name, so just the entry's own flag counts
        // here, not those of its parents.
        if (!shown.visible()) continue;
        const Rect box = onStage(shown);
        // Entries wholly above or below the mask are skipped. One cut by its edge is checked with
        // its full box.
        if (box.bottom() <= window.y || box.y >= window.bottom()) continue;
        if (box.x < window.x - kTolerance || box.right() > window.right() + kTolerance) {
            faults.push_back(fmt::format("{} spans x {:.0f} to {:.0f}, but the mask shows {:.0f} to {:.0f}",
                                         describe(*entry), box.x, box.right(), window.x, window.right()));
        }
        for (const std::string& name : uncovered) {
            const auto other = screen.findChild<HudElement>(name);
            // A name that isn't found gives no fault, so the names passed in must match those on
            // the screen.
            if (!other || !other->getDisplay()->visible()) continue;
            if (box.intersection(onStage(*other->getDisplay())).inflated(-kTolerance, -kTolerance).isEmpty()) continue;
            faults.push_back(fmt::format("{} covers {}", describe(*entry), name));
        }
    }
    return faults;
}

}  // namespace driftkin::test
