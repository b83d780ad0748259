/*
 * Turns display objects into widgets and runs the queue that redraws them. Conversion walks down a
 * display tree and stops at an object that becomes a widget; plain containers are passed through,
 * so widgets inside them attach to the same parent. A redraw request puts a mark in `s_UpdateHash`
 * and an entry in `s_Updates`. `update` drains the entries from the front, and the mark, not the
 * entry, decides whether a widget is still drawn.
 */
#include "game/hud/HudManager.h"

#include "game/battle/view/BattleElementWheel.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "managers/data/UIManager.h"

namespace driftkin {
namespace {

using Widgets = std::vector<Ref<HudElement>>;

/// Neither this symbol nor anything in it becomes a widget.
constexpr char kOpaqueSymbol[] = "ClanButtonMC";

/// May also hold widgets that have already been redrawn for a descendant's sake; `s_UpdateHash` says which wait.
std::deque<Ref<HudElement>> s_Updates;
std::unordered_set<const HudElement*> s_UpdateHash;
bool s_IsUpdating = false;

/// Runs a step at the end of a scope, also when a redraw throws.
template <class Step>
struct AtExit {
    explicit AtExit(Step step) : m_Step(step) {}
    ~AtExit() { m_Step(); }
    Step m_Step;
};

void updateElement(HudElement& element) {
    // With a child queued before its parent, the child's entry draws the parent and then the
    // child; the parent's own entry later finds no mark and is skipped.
    if (element.m_Parent) updateElement(*element.m_Parent);
    if (!s_UpdateHash.contains(&element)) return;
    // It stays marked while it draws, which absorbs a request of its own.
    const AtExit dequeue([&] { s_UpdateHash.erase(&element); });
    if (!element.isCleanedUp()) element.frameUpdateDisplay();
}

Ref<HudElement> createWidget(display::DisplayObject& object, const Ref<HudElement>& parent) {
    if (const auto field = refCast<display::TextField>(object)) return make<HudText>(*field, parent);
    const WidgetRegistry::Factory factory = WidgetRegistry::find(object.linkageName());
    if (!factory) return nullptr;

    Ref<HudElement> widget = factory(object, parent);
    if (const auto button = refCast<ButtonElement>(widget)) {
        const int sound = UIManager::getButtonSound(object.linkageName());
        button->setMouseUpSound(sound > 0 ? sound : UIManager::getDefaultButtonSound());
    }
    return widget;
}

void convertChildren(const display::DisplayObjectContainer& container, const Ref<HudElement>& parent, Widgets& found);

void convertDisplay(display::DisplayObject& object, const Ref<HudElement>& parent, Widgets& found) {
    if (object.linkageName() == kOpaqueSymbol) return;
    if (const Ref<HudElement> widget = createWidget(object, parent)) {
        found.push_back(widget);
    } else if (const auto group = refCast<display::DisplayObjectContainer>(object)) {
        convertChildren(*group, parent, found);
    }
}

void convertChildren(const display::DisplayObjectContainer& container, const Ref<HudElement>& parent, Widgets& found) {
    // Walks a copy of the list, since a factory that adds or removes display objects would
    // otherwise disturb the loop.
    for (const auto& object : std::vector(container.children())) convertDisplay(*object, parent, found);
    // Nested groups share `found`. For a container with one widget and a group holding another,
    // the group's call hands over both, and the outer call hands over the same two again.
    if (parent) parent->addChildrenElements(found);
}

}  // namespace

void HudManager::init() {
    HudCreationManager::init();
    BattleElementWheel::init();
}

void HudManager::addToUpdateList(HudElement& element) {
    // A widget that is already marked gets no second entry. The entry's `Ref` also keeps the
    // widget alive while the hash holds only its raw pointer.
    if (s_UpdateHash.insert(&element).second) s_Updates.emplace_back(element);
}

void HudManager::update() {
    // A nested call returns at once. Requests made during a redraw are still served in this pass,
    // because the loop tests the deque again after each entry.
    if (std::exchange(s_IsUpdating, true)) return;
    const AtExit finish([] { s_IsUpdating = false; });
    for (; !s_Updates.empty(); s_Updates.pop_front()) {
        HudElement& element = *s_Updates.front();
        if (s_UpdateHash.contains(&element)) updateElement(element);
    }
}

void HudManager::searchChildren(const Ref<display::DisplayObjectContainer>& display, const Ref<HudElement>& parent) {
    Widgets found;
    if (display) convertChildren(*display, parent, found);
}

void HudManager::checkDisplay(const Ref<display::DisplayObject>& display, const Ref<HudElement>& parent, bool init) {
    if (!display) return;
    Widgets found;
    convertDisplay(*display, parent, found);
    if (parent) parent->addChildrenElements(found);
    if (!init) return;
    for (const auto& widget : found) {
        widget->initVariables();
        // This only queues the redraw, so `initCompleted` runs before it.
        widget->updateDisplay();
        widget->initCompleted();
    }
}

}  // namespace driftkin
