/*
 * Puts a picker panel into a button and takes it out again, keeping the display tree and the
 * widget tree in step.
 */
#include "game/hud/talismans/TalismanPickerParts.h"

#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {

Ref<HudElement> TalismanPickerParts::attach(HudElement& button, const Ref<display::DisplayObject>& panel) {
    button.getDisplayAsContainer()->addChild(panel);
    HudManager::checkDisplay(panel, &button);
    return button.getChildElementByDisplay(*panel);
}

void TalismanPickerParts::detach(HudElement& button, HudElement& panel) {
    // Cleanup runs first, while the panel still belongs to both trees.
    panel.cleanup();
    button.removeChildElement(panel);
    panel.getDisplay()->removeFromParent();
}

}  // namespace driftkin
