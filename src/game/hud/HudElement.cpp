/*
 * Ties a display object to a node in a tree of HUD elements and gives that node its lifecycle,
 * child lookup, named values and event relays. The root's `start` drives three passes over the
 * tree: variables, update registration, completion; `cleanup` later takes the tree down. Values
 * are published in `HudVariableManager` under dotted names built from the display names along the
 * tree, and a lookup climbs from the element's own scope to the bare name. Listeners are tracked
 * by event type, so that the display carries a relay only while some remain.
 */
#include "game/hud/HudElement.h"

#include "game/Debug.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"

namespace driftkin {
namespace {

// An object without a parent passes on its own visibility alone, so this does not tell whether it
// is on the stage.
bool isShown(const display::DisplayObject& object) {
    return object.visible() && (!object.parent() || isShown(*object.parent()));
}

// Tries the same scopes as `getValue` does for a non-empty name, but asks whether the key is
// provided, which a null value alone cannot tell.
bool isProvided(const HudElement& element, const std::string& name) {
    for (Ref<const HudElement> scope = element; scope; scope = scope->m_Parent) {
        if (HudVariableManager::isProvided(scope->getRootName() + "." + name)) return true;
    }
    return HudVariableManager::isProvided(name);
}

// The test gets each element's display object, not the element; the first match in child order
// wins.
template <class Test>
Ref<HudElement> firstOf(const std::vector<Ref<HudElement>>& elements, Test matches) {
    const auto found = std::ranges::find_if(elements, [&](const auto& each) { return matches(*each->getDisplay()); });
    return found != elements.end() ? *found : nullptr;
}

}  // namespace

// The filter list starts from those already on the display, so that the first `addFilter` keeps
// them.
HudElement::HudElement(display::DisplayObject& display, const Ref<HudElement>& parent)
    : m_Parent(parent), m_Display(display), m_DisplayFilters(display.filters()) {}

// Only the root goes on to the passes, which reach the children by recursion. A child with a
// parent stops after the search, or it would be initialized a second time.
void HudElement::start() {
    HudManager::searchChildren(getDisplayAsContainer(), this);
    if (m_Parent) return;
    initVariables();
    updateDisplay();
    initCompleted();
}

// ---- Lifecycle. The walks go by index, because a step may attach further children. ----

void HudElement::initVariables() {
    // The base `initVariablesInternal` sets this flag, so it stays false when an override forgets
    // to call the base. `cleanup` uses the same check.
    m_SuperInitVaraiblesInternalCalled = false;
    initVariablesInternal();
    if (!m_SuperInitVaraiblesInternalCalled) {
        Debug::error(
            "A subclass of HudElement did not have super.initVariablesInternal in its overridden "
            "initVariablesInternal");
    }
    for (std::size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->initVariables();
}

void HudElement::updateDisplay() {
    HudManager::addToUpdateList(*this);
    for (const auto& element : m_Children) element->updateDisplay();
}

void HudElement::initCompleted() {
    initCompletedInternal();
    for (std::size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->initCompleted();
}

void HudElement::cleanup() {
    HudVariableManager::removeListeners(*this);
    m_SuperCleanupInternalCalled = false;
    cleanupInternal();
    if (!m_SuperCleanupInternalCalled) {
        Debug::error("A subclass of[object " + className() +
                     "]did not have super.cleanupInternal in its overridden cleanupInternal");
    }
    // Comes after `cleanupInternal`, which is the subclass's chance to remove its listeners; what
    // is left by now is reported.
    reportLeftoverListeners();
    cleanupChildren();
    // The table holds its values strongly, and a dialog publishes itself.
    for (const std::string& key : std::exchange(m_PublishedKeys, {})) HudVariableManager::withdraw(key, *this);
}

void HudElement::initVariablesInternal() {
    m_SuperInitVaraiblesInternalCalled = true;
}

void HudElement::cleanupInternal() {
    m_SuperCleanupInternalCalled = true;
    m_DisplayFilters.clear();
}

// Goes from the last child to the first. Each is popped before its cleanup, so a child that
// removes itself from this list does no harm, and the local reference keeps it alive meanwhile.
void HudElement::cleanupChildren() {
    while (!m_Children.empty()) {
        const Ref<HudElement> last = m_Children.back();
        m_Children.pop_back();
        last->cleanup();
    }
}

// ---- The display object ----

Ref<display::DisplayObjectContainer> HudElement::getDisplayAsContainer() const {
    return refCast<display::DisplayObjectContainer>(m_Display);
}

Ref<display::DisplayObject> HudElement::displayChild(const std::string& name) const {
    const auto container = getDisplayAsContainer();
    return container ? container->getChildByName(name) : nullptr;
}

// A missing child is passed over silently, as in `setChildText`.
void HudElement::showDisplayChild(const std::string& name, bool visible) const {
    if (const auto child = displayChild(name)) child->setVisible(visible);
}

void HudElement::setChildText(const std::string& name, const std::string& text) const {
    if (const auto field = findChild<HudText>(name)) field->setText(text);
}

// Only for elements whose display is a `MovieClip`, since the cast's result is dereferenced at
// once.
display::MovieClip& HudElement::clip() const {
    return *refCast<display::MovieClip>(m_Display);
}

// Hands the display the element's whole list, so a filter set directly on the display after
// construction is lost at the next change here. An equal filter is not added twice.
void HudElement::addFilter(const display::Filter& filter) {
    if (std::ranges::find(m_DisplayFilters, filter) != m_DisplayFilters.end()) return;
    m_DisplayFilters.push_back(filter);
    m_Display->setFilters(m_DisplayFilters);
}

void HudElement::removeFilter(const display::Filter& filter) {
    if (std::erase(m_DisplayFilters, filter) > 0) m_Display->setFilters(m_DisplayFilters);
}

// Leaves out the element's own scale: with a parent at 0.5 inside one at 0.8 the result is 0.4,
// whatever the display's own is.
double HudElement::getCumulativeScaleX() const {
    double scale = 1;
    for (auto above = m_Display->parent(); above; above = above->parent()) scale *= above->scaleX();
    return scale;
}

double HudElement::getCumulativeScaleY() const {
    double scale = 1;
    for (auto above = m_Display->parent(); above; above = above->parent()) scale *= above->scaleY();
    return scale;
}

// ---- The tree ----

void HudElement::addChildElement(HudElement& element) {
    // A child listed twice would go through each lifecycle pass twice.
    if (std::ranges::find(m_Children, Ref(&element)) == m_Children.end()) m_Children.emplace_back(element);
}

void HudElement::addChildrenElements(const std::vector<Ref<HudElement>>& elements) {
    for (const auto& element : elements) addChildElement(*element);
}

void HudElement::removeChildElement(HudElement& element) {
    std::erase(m_Children, Ref(&element));
}

Ref<HudElement> HudElement::childOver(const display::DisplayObject& display) const {
    return firstOf(m_Children, [&](const auto& object) { return &object == &display; });
}

Ref<HudElement> HudElement::childOfSymbol(const std::string& symbol) const {
    return firstOf(m_Children, [&](const auto& object) { return object.linkageName() == symbol; });
}

Ref<HudElement> HudElement::childNamed(const std::string& name) const {
    return firstOf(m_Children, [&](const auto& object) { return object.name() == name; });
}

// Searches breadth first, so a match among the children beats one among the grandchildren. An
// element that `accepts` turns down still has its own children searched.
Ref<HudElement> HudElement::findDescendant(const std::string& nameOrSymbol, bool (*accepts)(const HudElement&)) const {
    std::deque<Ref<HudElement>> pending(m_Children.begin(), m_Children.end());
    for (; !pending.empty(); pending.pop_front()) {
        HudElement& element = *pending.front();
        const bool named =
            element.m_Display->name() == nameOrSymbol || element.m_Display->linkageName() == nameOrSymbol;
        if (named && accepts(element)) return element;
        pending.insert(pending.end(), element.m_Children.begin(), element.m_Children.end());
    }
    return nullptr;
}

void HudElement::throwMissingChild(const std::string& nameOrSymbol, const std::type_info& type) const {
    throw std::invalid_argument(fmt::format("{} over \"{}\" has no {} \"{}\"", className(), m_Display->linkageName(),
                                            ClassInfo::nameOf(type), nameOrSymbol));
}

ButtonElement& HudElement::bindButton(const std::string& nameOrSymbol, ClickFunction function) {
    auto& button = child<ButtonElement>(nameOrSymbol);
    button.addClickFunction(std::move(function));
    return button;
}

// ---- Bindings ----

const std::string& HudElement::getRootName() const {
    // Worked out once and kept, so published keys stay the same if a display is renamed later. An
    // unnamed root adds no leading dot: "panel" in it stays "panel", while in "shop" it becomes
    // "shop.panel".
    if (!m_RootName) {
        const std::string above = m_Parent ? m_Parent->getRootName() : "";
        m_RootName = above.empty() ? m_Display->name() : above + "." + m_Display->name();
    }
    return *m_RootName;
}

// A name beginning with `$` is attached without a dot. Under root name "shop" with child "bar",
// "price" gives "shop.bar.price", "$price" gives "shop.bar$price", and an empty name gives
// "shop.bar".
std::string HudElement::getHudElementName(const std::string& name, const std::string& childName) const {
    std::string key = getRootName();
    if (!childName.empty()) key += "." + childName;
    if (!name.empty() && !name.starts_with('$')) key += ".";
    return key + name;
}

void HudElement::addVariable(const Value& value, const std::string& name, const std::string& childName) {
    const std::string key = getHudElementName(name, childName);
    // Remembered so that `cleanup` can withdraw it.
    m_PublishedKeys.insert(key);
    HudVariableManager::addToHash(key, value, this);
}

void HudElement::removeVariable(const std::string& name, const std::string& childName) {
    const std::string key = getHudElementName(name, childName);
    m_PublishedKeys.erase(key);
    HudVariableManager::removeHashValue(key);
}

// The nearest scope with a non-null value wins: for "gold", element "a.b" tries "a.b.gold", then
// "a.gold", then "gold".
Value HudElement::getValue(const std::string& name) const {
    const std::string key = name.empty() ? getRootName() : getRootName() + "." + name;
    if (Value value = HudVariableManager::getValue(key); !value.isNull()) return value;
    // An empty name asks for the element's own value, and the climb goes on with its last part:
    // "a.b" goes on as "b". Without a dot, `rfind` gives `npos`, which plus one wraps to 0 and
    // keeps the whole key.
    const std::string wanted = name.empty() ? key.substr(key.rfind('.') + 1) : name;
    return m_Parent ? m_Parent->getValue(wanted) : HudVariableManager::getValue(wanted);
}

Value HudElement::getShownValue(const std::string& name) const {
    Value value = getValue(name);
    const auto& unresolved = HudVariableManager::unresolvedBindings();
    // Reports a binding only if someone listens, the element is visible and no scope provides the
    // name; a provided value that is null is not reported. The listener count is tested before the
    // two walks up the tree.
    if (value.isNull() && unresolved.numListeners() > 0 && isShown(*m_Display) && !isProvided(*this, name)) {
        unresolved.dispatch(getRootName(), name);
    }
    return value;
}

// ---- The event relay ----

void HudElement::noteListener(std::string_view type, const detail::ListenerKey& key, ListenerOptions options) {
    const auto [entry, isFirst] = m_ListenerCount.try_emplace(std::string(type));
    entry->second.add(key, {});
    // Later listeners of the type share this relay, which has the options of the first.
    if (isFirst) m_Display->addEventListener(type, this, &HudElement::relayEvent, options);
}

void HudElement::forgetListener(std::string_view type, const detail::ListenerKey& key) {
    if (const auto entry = m_ListenerCount.find(type); entry != m_ListenerCount.end()) entry->second.remove(key);
    dropUnusedRelays();
}

void HudElement::removeEventListeners(std::string_view type) {
    EventDispatcher::removeEventListeners(type);
    for (auto& [listened, listeners] : m_ListenerCount) {
        // An empty type clears the listeners of every type.
        if (type.empty() || listened == type) listeners.clear();
    }
    dropUnusedRelays();
}

void HudElement::removeEventListenersOf(const Object& receiver) {
    EventDispatcher::removeEventListenersOf(receiver);
    for (auto& [type, listeners] : m_ListenerCount) listeners.removeReceiver(receiver);
    dropUnusedRelays();
}

void HudElement::dropUnusedRelays() {
    std::erase_if(m_ListenerCount, [this](const auto& entry) {
        if (entry.second.size() > 0) return false;
        // The entry does not record which phase the relay was registered for, so both are removed.
        for (const bool capture : {false, true}) {
            m_Display->removeEventListener(entry.first, this, &HudElement::relayEvent, capture);
        }
        return true;
    });
}

// Logs one error per listener, so two left on one type give two lines. It removes nothing.
void HudElement::reportLeftoverListeners() const {
    for (const auto& [type, listeners] : m_ListenerCount) {
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            Debug::error(fmt::format("Hudelement: [object {}] named: {}did not clean up a listener of type: {}",
                                     className(), m_Display->name(), type));
        }
    }
}

}  // namespace driftkin
