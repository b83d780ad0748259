#pragma once

#include "game/hud/HudValueNames.h"
#include "platform/core/Core.h"

namespace driftkin {

class HudElement;

/// The table of published values, and the subscriptions that redraw a widget when its value changes.
///
/// An expression is a key followed by members, "tile$getUpgradeCost$value". It reaches only the entries of a map, the
/// length of a list and what a class lists in its `describe`, and it only reads.
class HudVariableManager : public HudValueNames {
public:
    HudVariableManager() = delete;

    /// Publishes the global names "game", "player" and "tipmanager".
    static void init();

    static Value getHashValue(const std::string& key);
    static void addToHash(const std::string& key, const Value& value, const HudElement* publisher = nullptr);
    static Value removeHashValue(const std::string& key);
    /// Removes the entry unless another widget has taken the key over.
    static void withdraw(const std::string& key, const HudElement& publisher);
    static Value getValue(const std::string& name);
    /// Whether the key is published, even as null, and no object on the way lacks the member that is asked of it.
    static bool isProvided(const std::string& name);

    /// Does nothing for an expression whose changes nobody announces.
    static void addListener(HudElement& element, const std::string& expression);
    static void removeListeners(HudElement& element);
    static bool hasEventListener(const EventDispatcher& source, const std::string& event,
                                 const Ref<HudElement>& element = nullptr);
    /// Moves every binding and subscription to an object that takes another's place.
    static void migrateObject(EventDispatcher& oldObject, EventDispatcher& newObject);

    /// Tells of each visible widget that is redrawn with a name that nothing provides: its path, then the name.
    static Signal<const std::string&, const std::string&>& unresolvedBindings();
};

}  // namespace driftkin
