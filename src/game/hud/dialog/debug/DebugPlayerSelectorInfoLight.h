#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

struct UuidPlayerIdPair;

/// One stored player of the developer's list: a tap makes it the session's player, its cancel button forgets it.
class DebugPlayerSelectorInfoLight : public ButtonElement {
public:
    static constexpr char kSymbol[] = "DebugPlayerSelectorInfoLightMC";

    using ButtonElement::ButtonElement;
    void start() override;

    static std::uint32_t flagsOf(const UuidPlayerIdPair& pair);

private:
    /// The stored pair that the entry shows, while it is still stored.
    const UuidPlayerIdPair* pair() const;
    void onSelect();
    void onDelete();
};

}  // namespace driftkin
