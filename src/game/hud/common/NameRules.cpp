#include "game/hud/common/NameRules.h"

#include "game/hud/common/HudText.h"
#include "managers/data/LocalizationManager.h"
#include "platform/core/Unicode.h"

namespace driftkin::nameRules {

void show(HudText& line, const HudText& field, int maxLength, const char* rulesKey) {
    const bool full = unicode::length(field.getText()) >= static_cast<std::size_t>(maxLength);
    // Back to the line's own size and colour first, since a text that had to shrink to fit stays small.
    line.resetFormat();
    line.setText(LocalizationManager::msg(full ? kFullText : rulesKey));
    if (full) line.setColor(kFullColor);
}

}  // namespace driftkin::nameRules
