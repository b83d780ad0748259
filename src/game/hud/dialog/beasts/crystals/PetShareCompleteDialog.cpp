/*
 * Offers the finished share pages: one button opens m_Url in the browser, the other posts
 * m_BeastUrl to Facebook. The post finishes later through a callback that holds the dialog only
 * weakly, and postCompleted chooses between updating the open dialog and showing the notice alone.
 */
#include "game/hud/dialog/beasts/crystals/PetShareCompleteDialog.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/creators/Creators.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FacebookManager.h"
#include "platform/desktop/ExternalAddress.h"

namespace driftkin {
namespace {

/// Runs after a post even when the dialog has closed meanwhile, so the player always hears of it.
void postCompleted(const Weak<PetShareCompleteDialog>& dialog) {
    if (const Ref<PetShareCompleteDialog> open = dialog.lock()) {
        open->noMoreFacebook();
    } else {
        openNotice("share_wall_post_complete_title", "share_wall_post_complete_info");
    }
}

}  // namespace

PetShareCompleteDialog::PetShareCompleteDialog(std::string url, std::string beastUrl)
    : Dialog(kSymbol, kFlags), m_Url(std::move(url)), m_BeastUrl(std::move(beastUrl)) {}

bool PetShareCompleteDialog::isWebAddress(const std::string& url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    return web && ExternalAddress::isAllowed(url);
}

void PetShareCompleteDialog::start() {
    Dialog::start();
    bindButton(kOpenButton, &PetShareCompleteDialog::onOpenClick).setEnabled(isWebAddress(m_Url));
    m_PostButton = &bindButton(kPostButton, &PetShareCompleteDialog::onPostClick);
    m_PostButton->setEnabled(FacebookManager::s_LoggedIn);
    child<HudText>(kTitle).setText(LocalizationManager::msg("share_pet_ready_title"));
    child<HudText>(kInfo).setText(LocalizationManager::msg("share_pet_ready_text"));
}

void PetShareCompleteDialog::onOpenClick() {
    // Repeats the test that set the button's state in start, so the address is opened only if it
    // passes at the moment of the click.
    if (isWebAddress(m_Url)) ExternalAddress::open(m_Url);
}

void PetShareCompleteDialog::onPostClick() {
    if (!FacebookManager::s_LoggedIn) return;
    // A strong reference in the callback would keep a closed dialog alive until the post ends.
    const Weak<PetShareCompleteDialog> self(this);
    FacebookManager::postAboutPet(m_BeastUrl, [self] { postCompleted(self); });
}

void PetShareCompleteDialog::noMoreFacebook() {
    // Disabling the button after a completed post keeps the same beast from being posted again
    // from this dialog.
    if (m_PostButton) m_PostButton->setEnabled(false);
    openNotice("share_wall_post_complete_title", "share_wall_post_complete_info");
}

void PetShareCompleteDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
