#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// Says which widget class a symbol becomes. `registerWidgets` fills it on first use.
class WidgetRegistry {
public:
    using Factory = Ref<HudElement> (*)(display::DisplayObject&, const Ref<HudElement>& parent);

    WidgetRegistry() = delete;

    /// `WidgetRegistry::add<StoreItems>({"StoreItemsMC"})`.
    template <class Widget>
    static void add(std::initializer_list<const char*> symbols) {
        addFactory(symbols, [](display::DisplayObject& display, const Ref<HudElement>& parent) -> Ref<HudElement> {
            return make<Widget>(display, parent);
        });
    }
    /// Null for a symbol that is a plain group.
    static Factory find(const std::string& symbol);

private:
    static void addFactory(std::initializer_list<const char*> symbols, Factory factory);
};

}  // namespace driftkin
