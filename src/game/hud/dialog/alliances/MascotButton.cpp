/*
 * Opens the alliance dialog for whatever id getAllianceId gives, and the subclasses differ only in
 * where they look that id up.
 */
#include "game/hud/dialog/alliances/MascotButton.h"

#include "game/hud/HudCreationManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/social/PlayerInfoVO.h"

namespace driftkin {

void MascotButton::start() {
    ButtonElement::start();
    setScaleWithClick(false);
    addClickFunction(weakly(this, &MascotButton::onTap));
}

void MascotButton::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    setEnabled(getAllianceId() > 0);
}

void MascotButton::onTap() {
    // The id is asked for again, since the published object may have changed after the last
    // redraw.
    if (const int id = getAllianceId(); id > 0) HudCreationManager::allianceDialog(id);
}

void MascotButton::cleanupInternal() {
    removeClickFunction();
    ButtonElement::cleanupInternal();
}

int PlayerMascotButton::getAllianceId() const {
    const auto player = getObject<PlayerInfoVO>(kValueFriend);
    // The id alone is not enough: a player with alliance 12 but a rank that rankIsMember rejects
    // gives 0, which disables the button.
    if (!player || player->m_AllianceId <= 0 || !AllianceManager::rankIsMember(player->m_AllianceRank)) return 0;
    return player->m_AllianceId;
}

int AllianceMascotButton::getAllianceId() const {
    const auto alliance = getObject<AllianceVO>(kValueAlliance);
    return alliance ? alliance->id : 0;
}

}  // namespace driftkin
