#pragma once

#include <string>
#include <vector>

namespace driftkin {
class HudElement;
class PetListVerticalCenterSelect;
}  // namespace driftkin

namespace driftkin::test {

/// What is wrong with how a beast list shows its entries as they stand now: an entry in the list's window that its mask
/// cuts at a side, and an entry that covers one of `uncovered`, descendants of `screen` found by name.
std::vector<std::string> beastListLayoutFaults(const PetListVerticalCenterSelect& list, const HudElement& screen,
                                               const std::vector<std::string>& uncovered = {});

}  // namespace driftkin::test
