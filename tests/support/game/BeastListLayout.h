#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace driftkin {
class HudElement;
class PetListVerticalCenterSelect;
}  // namespace driftkin

namespace driftkin::test {

/// What is wrong with how a beast list shows its entries as they stand now: an entry in the list's window that its mask
/// cuts at a side, and an entry that covers one of `uncovered`, descendants of `screen` found by name.
std::vector<std::string> beastListLayoutFaults(const PetListVerticalCenterSelect& list, const HudElement& screen,
                                               const std::vector<std::string>& uncovered = {});

/// What is wrong with a beast list at rest: an entry other than the centred one that reaches out of the list's column
/// (its touch area, which the panel behind the list draws), and an entry that covers a text of `screen` that is not the
/// list's own.
std::vector<std::string> beastListRestFaults(const PetListVerticalCenterSelect& list, const HudElement& screen);

/// The beast lists among `screen`'s descendants.
std::vector<Ref<PetListVerticalCenterSelect>> beastListsIn(const HudElement& screen);

}  // namespace driftkin::test
