/*
 * Puts the held crystal's picture and its attack and defense into the question before the base
 * class sets up its own variables, and unbinds the picture on cleanup.
 */
#include "game/hud/dialog/talismans/ConfirmationDialogSetTalismanCrystal.h"

#include "engine/tags/LootTag.h"
#include "game/hud/common/HudText.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/loot/LootManager.h"

namespace driftkin {

ConfirmationDialogSetTalismanCrystal::ConfirmationDialogSetTalismanCrystal(ConfirmationCallback callback,
                                                                           const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront, std::move(callback),
                         options) {}

void ConfirmationDialogSetTalismanCrystal::initVariablesInternal() {
    const auto loot = m_CrystalHold ? LootManager::getCrystalForCrystalData(*m_CrystalHold) : nullptr;
    // Without a crystal, or without loot that matches it, an empty value is bound, so
    // cleanupInternal() has the same variable to remove in each case.
    addVariable(loot ? Value(loot->getFilename()) : Value(), kValueFilename, kCrystalPicture);
    if (m_CrystalHold) {
        // Either stat field may be absent from the display; without a crystal both keep the text
        // they have.
        if (const auto attack = findChild<HudText>("newCrystalStatAttack"))
            attack->setText(std::to_string(m_CrystalHold->getAttack()));
        if (const auto defense = findChild<HudText>("newCrystalStatDefense"))
            defense->setText(std::to_string(m_CrystalHold->getDefense()));
    }
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogSetTalismanCrystal::cleanupInternal() {
    removeVariable(kValueFilename, kCrystalPicture);
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
