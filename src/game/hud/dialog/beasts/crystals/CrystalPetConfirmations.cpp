/*
 * Asks for confirmation before a beast is crystallized, either with a preview of the resulting
 * crystal or as a plain warning. The preview crystal is filled in the constructor, since both the
 * image variable and the attack and defense texts are read from it later.
 */
#include "game/hud/dialog/beasts/crystals/CrystalPetConfirmations.h"

#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "game/hud/common/HudText.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/loot/LootManager.h"

namespace driftkin {
namespace {

// Works on its own copy, so the caller's options keep their sound.
ConfirmationOptions withoutSound(ConfirmationOptions options) {
    options.sound = ButtonElement::kNoSound;
    return options;
}

}  // namespace

ConfirmationDialogCrystalPet::ConfirmationDialogCrystalPet(ConfirmationCallback callback,
                                                           const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), options), m_tempCrystal(make<CrystalDataVO>()) {
    m_CallBackDialog = options.fromDialog;
    // Without a beast the preview stays as it was created. The beast writes into this temporary
    // crystal only, and no storage slot is involved.
    if (m_CallBackPet) m_CallBackPet->populateCrystal(*m_tempCrystal);
}

void ConfirmationDialogCrystalPet::initVariablesInternal() {
    const auto item = LootManager::getCrystalForCrystalData(*m_tempCrystal);
    // The image name is stored under the image's own child name, and is empty when no loot item
    // matches the preview.
    addVariable(item ? item->getFilename() : std::string(), kValueFilename, kCrystalImage);
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogCrystalPet::start() {
    ConfirmationDialog::start();
    // Both texts are optional parts of the symbol; a missing one is skipped.
    if (const auto attack = findChild<HudText>(kAttackText))
        attack->setText(std::to_string(m_tempCrystal->getAttack()));
    if (const auto defense = findChild<HudText>(kDefenseText)) {
        defense->setText(std::to_string(m_tempCrystal->getDefense()));
    }
}

void ConfirmationDialogCrystalPet::cleanupInternal() {
    removeVariable(kValueFilename, kCrystalImage);
    ConfirmationDialog::cleanupInternal();
}

void ConfirmationDialogCrystalPet::setDialogFlags() {
    m_DialogFlag = kFlags;
}

ConfirmationDialogCrystalPetTheBest::ConfirmationDialogCrystalPetTheBest(ConfirmationCallback callback,
                                                                         const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), withoutSound(options)) {
    m_CallBackDialog = options.fromDialog;
}

void ConfirmationDialogCrystalPetTheBest::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
