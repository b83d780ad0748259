/*
 * Listens to the variable named like its own display and, on each redraw, writes the count into a
 * child text and sets the badge's visibility.
 */
#include "game/hud/common/NotificationAmountElement.h"

#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"

namespace driftkin {

void NotificationAmountElement::initVariablesInternal() {
    HudVariableManager::addListener(*this, m_Display->name());
    HudElement::initVariablesInternal();
}

void NotificationAmountElement::updateDisplayInternal() {
    const Value count = getShownValue(m_Display->name());
    if (const auto text = getChildElementByName<HudText>("notificationAmount")) text->setText(count.asText());
    // At a zero count a true `kValueOverride` leaves the visibility as it was.
    if (count.asBool() || !getValue(kValueOverride).asBool()) setVisible(count.asBool());
}

}  // namespace driftkin
