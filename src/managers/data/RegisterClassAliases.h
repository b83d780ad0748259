#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Makes every record class known to the decoder under the name that the data files store.
class RegisterClassAliases {
public:
    /// May be called more than once.
    static void registerClassAliases();

    /// Registers the regular alias: `add<CostVO>("engine.vo.CostVO")`.
    template <class T>
    static void add(const std::string& packageAndName) {
        registerClassAlias<T>(kAliasPrefix + packageAndName);
    }

    static constexpr char kAliasPrefix[] = "com.vivevurizarav.";
};

}  // namespace driftkin
