#pragma once

#include "game/hud/HudValueNames.h"
#include "platform/display/MovieClip.h"

namespace driftkin {

class ButtonElement;
class ButtonMouseEvent;

using ClickFunction = Callback<void(ButtonMouseEvent&)>;

/// The base of every widget: the behaviour of one display object, in a tree that mirrors the display list.
///
/// `start` makes the child widgets. The root of a tree then runs `initVariables`, `updateDisplay` and `initCompleted`
/// over all of it, and its owner ends it with `cleanup`. Subclasses override the steps whose names end in `Internal`.
class HudElement : public EventDispatcher, public HudValueNames {
public:
    explicit HudElement(display::DisplayObject& display, const Ref<HudElement>& parent = nullptr);
    void start() override;

    // Lifecycle. Each step runs on this widget and then on its descendants.

    void initVariables();
    /// Only asks for a redraw, which happens once, at the next `HudManager::update`.
    void updateDisplay();
    void initCompleted();
    /// Also withdraws the values that the widget published. The display object stays where it is.
    void cleanup();

    /// Redraws this widget alone, at once.
    void frameUpdateDisplay() { updateDisplayInternal(); }
    bool isInitialised() const { return m_SuperInitVaraiblesInternalCalled; }
    bool isCleanedUp() const { return m_SuperCleanupInternalCalled; }

    // The display object

    Ref<display::DisplayObject> getDisplay() const { return m_Display; }
    Ref<display::DisplayObjectContainer> getDisplayAsContainer() const;
    /// Throws for a widget that is not over a symbol.
    display::MovieClip& clip() const;
    void setVisible(bool visible) { m_Display->setVisible(visible); }
    /// The child of the display object with that instance name, or null; its own children only, not theirs.
    Ref<display::DisplayObject> displayChild(const std::string& name) const;
    /// Shows or hides that child, where there is one.
    void showDisplayChild(const std::string& name, bool visible) const;

    // Finding descendants, by instance name or by symbol name. The least deep one wins.

    /// Throws when there is none: `child<HudText>("title").setText(text)`.
    template <class T = HudElement>
    T& child(const std::string& nameOrSymbol) const {
        const Ref<T> found = findChild<T>(nameOrSymbol);
        if (!found) throwMissingChild(nameOrSymbol, typeid(T));
        return *found;
    }
    template <class T = HudElement>
    Ref<T> findChild(const std::string& nameOrSymbol) const {
        return refCast<T>(findDescendant(nameOrSymbol, &isA<T>));
    }
    /// Sets the text of the descendant text widget of that name, where there is one; the text is shown as it stands.
    void setChildText(const std::string& name, const std::string& text) const;

    /// Makes a button call a method of this widget: `bindButton("OkButtonMC", &Shop::buy, itemId)`. The method takes
    /// the bound arguments, optionally after a `ButtonMouseEvent&`. Throws when there is no such button.
    template <class Owner, class Method, class... Bound>
    ButtonElement& bindButton(const std::string& nameOrSymbol, Method Owner::* method, Bound... bound) {
        return bindButton(nameOrSymbol, ClickFunction(weakly(static_cast<Owner*>(this), method, std::move(bound)...)));
    }
    ButtonElement& bindButton(const std::string& nameOrSymbol, ClickFunction function);

    // Direct children and ancestors. A search gives the first match, or null.

    /// Copy it before a loop that may add or remove children.
    const std::vector<Ref<HudElement>>& childElements() const { return m_Children; }
    void addChildElement(HudElement& element);
    void addChildrenElements(const std::vector<Ref<HudElement>>& elements);
    /// Does not clean the child up.
    void removeChildElement(HudElement& element);

    template <class T>
    Ref<T> getChildElement() const {
        for (const auto& element : m_Children) {
            if (auto match = refCast<T>(element)) return match;
        }
        return nullptr;
    }
    template <class T>
    Ref<T> getChildElementByType() const {
        return getChildElement<T>();
    }
    template <class T = HudElement>
    Ref<T> getChildElementByDisplay(const display::DisplayObject& display) const {
        return refCast<T>(childOver(display));
    }
    template <class T = HudElement>
    Ref<T> getChildElementByDisplayType(const std::string& symbol) const {
        return refCast<T>(childOfSymbol(symbol));
    }
    template <class T = HudElement>
    Ref<T> getChildElementByName(const std::string& name) const {
        return refCast<T>(childNamed(name));
    }
    template <class Function>
    void forEachChildElement(Function function) const {
        forEachChildElementByType<HudElement>(function);
    }
    /// Calls `function(T&)`.
    template <class T, class Function>
    void forEachChildElementByType(Function function) const {
        for (const auto& element : std::vector(m_Children)) {
            if (const auto match = refCast<T>(element)) std::invoke(function, *match);
        }
    }
    template <class T>
    Ref<T> getParentByType() const {
        for (Ref<HudElement> ancestor = m_Parent; ancestor; ancestor = ancestor->m_Parent) {
            if (auto match = refCast<T>(ancestor)) return match;
        }
        return nullptr;
    }

    // Bindings

    /// Publishes a value for this widget and its descendants or, with `childName`, for the child of that instance name.
    void addVariable(const Value& value, const std::string& name, const std::string& childName = "");
    template <class T>
    void addVariable(const std::vector<T>& list, const std::string& name, const std::string& childName = "") {
        addVariable(toValue(list), name, childName);
    }
    void removeVariable(const std::string& name, const std::string& childName = "");
    /// Looks for "root$member$member" here, in each ancestor and among the global names. The default is the widget's
    /// own instance name.
    Value getValue(const std::string& name = "") const;
    /// The published object, or null when there is none of that class: `getObject<Pet>(kValuePet)`.
    template <class T>
    Ref<T> getObject(const std::string& name = "") const {
        return getValue(name).template object<T>();
    }
    /// The instance names from the root widget down to this one, joined by dots. It never changes once asked for.
    const std::string& getRootName() const;

    // Listeners on a widget also hear the events that reach its display object. One left at `cleanup` is reported.

    template <class Receiver, class Method>
        requires std::is_class_v<Receiver>
    void addEventListener(std::string_view type, Receiver* receiver, Method method, ListenerOptions options = {}) {
        noteListener(type, detail::ListenerKey::of(detail::objectOf(receiver), method), options);
        EventDispatcher::addEventListener(type, receiver, std::move(method), options);
    }
    template <class Function>
    void addEventListener(std::string_view type, Function function, ListenerOptions options = {}) {
        static_assert(!std::is_member_function_pointer_v<Function>, "a method needs its receiver");
        addEventListener(type, static_cast<Object*>(nullptr), std::move(function), options);
    }
    template <class Receiver, class Method>
        requires std::is_class_v<Receiver>
    void removeEventListener(std::string_view type, Receiver* receiver, Method method, bool useCapture = false) {
        EventDispatcher::removeEventListener(type, receiver, method, useCapture);
        forgetListener(type, detail::ListenerKey::of(detail::objectOf(receiver), method));
    }
    template <class Function>
        requires std::is_function_v<Function>
    void removeEventListener(std::string_view type, Function* function, bool useCapture = false) {
        removeEventListener(type, static_cast<Object*>(nullptr), function, useCapture);
    }
    void removeEventListeners(std::string_view type = {});
    void removeEventListenersOf(const Object& receiver);

    /// Null for the root of a tree.
    const Weak<HudElement> m_Parent;

protected:
    /// Draws from the bindings.
    virtual void updateDisplayInternal() {}
    /// Publishes values, finds children and subscribes. An override must call its base.
    virtual void initVariablesInternal();
    /// For work that needs the whole tree initialised.
    virtual void initCompletedInternal() {}
    /// An override must call its base.
    virtual void cleanupInternal();
    /// Last child first.
    virtual void cleanupChildren();

    std::string getHudElementName(const std::string& name, const std::string& childName = "") const;
    /// Like `getValue`, for a value that a redraw shows: a name that nothing provides is reported as unresolved.
    Value getShownValue(const std::string& name) const;

    // The symbol's own filters stay in place under the added ones.
    void addFilter(const display::Filter& filter);
    void removeFilter(const display::Filter& filter);
    // The product of the scales of the containers above the display object.
    double getCumulativeScaleX() const;
    double getCumulativeScaleY() const;

    const Ref<display::DisplayObject> m_Display;

private:
    template <class T>
    static bool isA(const HudElement& element) {
        if constexpr (std::is_base_of_v<T, HudElement>) {
            return true;  // every element is one; g++ warns on the cast that cannot fail
        } else {
            return dynamic_cast<const T*>(&element) != nullptr;
        }
    }

    Ref<HudElement> findDescendant(const std::string& nameOrSymbol, bool (*accepts)(const HudElement&)) const;
    [[noreturn]] void throwMissingChild(const std::string& nameOrSymbol, const std::type_info& type) const;
    Ref<HudElement> childOver(const display::DisplayObject& display) const;
    Ref<HudElement> childOfSymbol(const std::string& symbol) const;
    Ref<HudElement> childNamed(const std::string& name) const;

    void noteListener(std::string_view type, const detail::ListenerKey& key, ListenerOptions options);
    void forgetListener(std::string_view type, const detail::ListenerKey& key);
    void dropUnusedRelays();
    void relayEvent(Event& event) { dispatchEvent(event); }
    void reportLeftoverListeners() const;

    display::FilterList m_DisplayFilters;
    std::vector<Ref<HudElement>> m_Children;
    bool m_SuperCleanupInternalCalled = false;
    bool m_SuperInitVaraiblesInternalCalled = false;
    /// By event type. A type is relayed while it has an entry.
    std::map<std::string, detail::ListenerList, std::less<>> m_ListenerCount;
    std::set<std::string> m_PublishedKeys;
    mutable std::optional<std::string> m_RootName;
};

}  // namespace driftkin
