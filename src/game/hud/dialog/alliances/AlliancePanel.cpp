/*
 * Shows or hides a panel and switches its scroll lists on or off to match, doing nothing when the
 * state is unchanged.
 */
#include "game/hud/dialog/alliances/AlliancePanel.h"

#include "game/Globals.h"
#include "game/hud/common/ScrollCollection.h"
#include "platform/display/Stage.h"

namespace driftkin {

bool AlliancePanel::visible() const {
    return m_Display->visible();
}

void AlliancePanel::setShown(bool shown) {
    if (shown == visible()) return;
    setVisible(shown);
    if (!shown && Globals::nativeStage) Globals::nativeStage->setFocus(nullptr);
    const auto touches = [shown](ScrollCollection& list) { shown ? list.enable() : list.disable(); };
    forEachChildElementByType<ScrollCollection>(touches);
    // Child lists were switched just above, so only the other children are searched for lists of
    // their own.
    for (const auto& child : childElements())
        if (!refCast<ScrollCollection>(child)) child->forEachChildElementByType<ScrollCollection>(touches);
}

}  // namespace driftkin
