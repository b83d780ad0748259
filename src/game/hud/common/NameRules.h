#pragma once

#include <cstdint>

namespace driftkin {

class HudText;

/// The line under a field where the player types a name. The field drops every letter past the longest name it
/// takes, so the line says when that length is reached rather than let the letters go without a word.
namespace nameRules {

/// Said in place of the rules once the name is as long as it can be.
inline constexpr char kFullText[] = "name_field_full";
/// The theme's accent, which stands out from the dim rules.
inline constexpr std::uint32_t kFullColor = 0xFFE06A;

/// Shows the text of `rulesKey` on `line`, or the full name's text in the accent colour while `field` holds
/// `maxLength` letters.
void show(HudText& line, const HudText& field, int maxLength, const char* rulesKey);

}  // namespace nameRules
}  // namespace driftkin
