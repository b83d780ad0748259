/*
 * Opens the news dialog from a title and a list of panels, passing both on without checking for
 * empty ones.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/missions/NewsInfoDialog.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::newsInfoDialog(const std::string& title,
                                               const std::vector<Ref<NewsPanelInfoVO>>& panels) {
    return openDialog<NewsInfoDialog>(title, panels);
}

}  // namespace driftkin
