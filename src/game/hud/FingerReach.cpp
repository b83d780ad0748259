/*
 * Works out which widgets a finger could press or type into at this moment. The searches start
 * from the screens in front, walk the tree of HUD elements, and test the display objects: visible
 * up through all parents, on the stage, and hit at their centre. An open dialog hides the main HUD
 * from all of them. Nothing is cached, so each call reflects the current screen.
 */
#include "game/hud/FingerReach.h"

#include <deque>

#include "game/Globals.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace driftkin::reach {
namespace {

// The order matters: an element off the stage or hidden is ruled out before its centre is worked
// out and tested for a hit.
bool isReachable(const HudElement& element) {
    return shown(*element.getDisplay()) && isUnder(*element.getDisplay(), centreOf(*element.getDisplay()));
}

bool takesPresses(const ButtonElement& button) {
    return button.m_ButtonEnabled && isReachable(button);
}

bool takesText(const HudText& text) {
    return text.textField().type() == display::TextField::kInput && isReachable(text);
}

template <class Widget>
void collect(const HudElement& element, bool (*wanted)(const Widget&), std::vector<Ref<Widget>>& found) {
    // Walks a copy of the child list, depth first. A match does not end the descent, so a wanted
    // widget inside another is found as well.
    for (const Ref<HudElement>& child : std::vector(element.childElements())) {
        if (const auto widget = refCast<Widget>(child); widget && wanted(*widget)) found.push_back(widget);
        collect(*child, wanted, found);
    }
}

/// What the screens in front hold that takes presses: every dialog on the screen while one is active, or else the
/// action bar and the main HUD.
template <class Widget>
std::vector<Ref<Widget>> reachable(bool (*wanted)(const Widget&)) {
    std::vector<Ref<Widget>> found;
    if (DialogManager::getActive()) {
        // Looks at all queued dialogs that are open and shown, whereas frontScreens() gives just
        // the active one.
        for (const Ref<Dialog>& dialog : std::vector(DialogManager::queuedDialogs())) {
            if (!dialog->isClosed() && shown(*dialog->getDisplay())) collect(*dialog, wanted, found);
        }
        return found;
    }
    for (const Ref<HudElement>& screen : frontScreens()) collect(*screen, wanted, found);
    return found;
}

}  // namespace

bool shown(const display::DisplayObject& display) {
    if (!display.stage() || !display.visible()) return false;
    // A visible object inside a hidden parent is not seen, so the whole chain of parents has to be
    // visible.
    for (Ref<display::DisplayObjectContainer> parent = display.parent(); parent; parent = parent->parent()) {
        if (!parent->visible()) return false;
    }
    return true;
}

bool isUnder(const display::DisplayObject& display, Point point) {
    // The hit may land on a child of the display, such as its label, so the walk goes up from the
    // target. A point that hits nothing gives false.
    for (Ref<display::DisplayObject> at = Globals::nativeStage->targetAt(point); at; at = at->parent()) {
        if (at.get() == &display) return true;
    }
    return false;
}

Point centreOf(const display::DisplayObject& display) {
    return display.getBounds(nullptr).center();
}

std::vector<Ref<HudElement>> frontScreens() {
    if (const auto dialog = DialogManager::getActive()) return {dialog};
    std::vector<Ref<HudElement>> screens;
    const auto game = Game::getInstance();
    if (const Ref<MainHud> hud = game ? game->m_MainHud : nullptr) {
        // The action bar comes before the main HUD, so searches that stop at the first match
        // prefer it.
        if (hud->targetTileHud()) screens.push_back(hud->targetTileHud());
        screens.push_back(hud);
    }
    return screens;
}

std::vector<Ref<ButtonElement>> pressableButtons() {
    return reachable(&takesPresses);
}

std::vector<Ref<HudText>> typeableFields() {
    return reachable(&takesText);
}

Ref<HudElement> widgetInFront(const std::string& nameOrSymbol, const std::function<bool(const HudElement&)>& kind) {
    // A shown match wins at once, even on a later screen. The first hidden one is kept as the
    // answer if no shown one turns up, so callers must still check visibility.
    Ref<HudElement> hidden;
    for (const auto& screen : frontScreens()) {
        // Goes level by level, so the match nearest the screen's root comes first. The screen
        // itself is not compared.
        std::deque<Ref<HudElement>> pending(screen->childElements().begin(), screen->childElements().end());
        for (; !pending.empty(); pending.pop_front()) {
            const Ref<HudElement> element = pending.front();
            const display::DisplayObject& display = *element->getDisplay();
            if ((display.name() == nameOrSymbol || display.linkageName() == nameOrSymbol) &&
                (!kind || kind(*element))) {
                if (shown(display)) return element;
                if (!hidden) hidden = element;
            }
            pending.insert(pending.end(), element->childElements().begin(), element->childElements().end());
        }
    }
    return hidden;
}

// Tries the names in the order given and returns the first whose widget can be tapped now. Widgets
// that are not buttons skip the enabled test; null means that none qualified.
Ref<HudElement> firstTappable(std::initializer_list<std::string_view> namesOrSymbols) {
    for (const std::string_view name : namesOrSymbols) {
        const Ref<HudElement> widget = widgetInFront(std::string(name));
        if (!widget || !shown(*widget->getDisplay())) continue;
        if (const auto button = refCast<ButtonElement>(widget); button && !button->m_ButtonEnabled) continue;
        if (isUnder(*widget->getDisplay(), centreOf(*widget->getDisplay()))) return widget;
    }
    return nullptr;
}

}  // namespace driftkin::reach
