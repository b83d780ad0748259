/*
 * Maps symbol names to the functions that build their widgets, and fills that map at the first
 * lookup.
 */
#include "game/hud/WidgetRegistry.h"

#include "game/hud/RegisterWidgets.h"

namespace driftkin {
namespace {

std::unordered_map<std::string, WidgetRegistry::Factory> s_Factories;
bool s_Registered = false;

}  // namespace

WidgetRegistry::Factory WidgetRegistry::find(const std::string& symbol) {
    // The flag is set before the registration runs, so a lookup made meanwhile does not start it a
    // second time.
    if (!std::exchange(s_Registered, true)) registerWidgets();
    const auto found = s_Factories.find(symbol);
    return found != s_Factories.end() ? found->second : nullptr;
}

void WidgetRegistry::addFactory(std::initializer_list<const char*> symbols, Factory factory) {
    for (const char* symbol : symbols) {
        if (!s_Factories.emplace(symbol, factory).second) {
            throw std::logic_error(fmt::format("the symbol \"{}\" has two widget classes", symbol));
        }
    }
}

}  // namespace driftkin
