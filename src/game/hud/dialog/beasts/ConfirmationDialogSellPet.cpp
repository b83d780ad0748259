#include "game/hud/dialog/beasts/ConfirmationDialogSellPet.h"

#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/sound/SoundManager.h"

namespace driftkin {

ConfirmationDialogSellPet::ConfirmationDialogSellPet(ConfirmationCallback callback, const ConfirmationOptions& options)
    : ConfirmationDialogSellPet(kFlags, std::move(callback), options) {}

ConfirmationDialogSellPet::ConfirmationDialogSellPet(std::uint32_t flags, ConfirmationCallback callback,
                                                     const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, flags, std::move(callback), options), m_Flags(flags) {
    m_InfoTitle.clear();
    m_CallBackDialog = options.fromDialog;
    if (m_CallBackPet && m_CallBackPet->tag) {
        m_Rune = LootManager::getEvoRuneByElementAndRarity(m_CallBackPet->getElementId(), m_CallBackPet->tag->rarityId);
    }
}

void ConfirmationDialogSellPet::start() {
    ConfirmationDialog::start();
    centreTheRuneWithoutAWarning();
}

// The warning's lines stand under the rune's name, and the layout keeps room for them. A sale without a warning hides
// that room and brings the rune's two lines down into the middle of it, beside the rune's picture, so that no empty
// band stays under them.
void ConfirmationDialogSellPet::centreTheRuneWithoutAWarning() {
    if (!m_InfoText.empty()) return;
    const auto container = getDisplayAsContainer();
    const auto warning = displayChild(kWarning);
    const auto label = displayChild(kRuneLabel);
    const auto name = displayChild(kRuneName);
    if (!container || !warning || !label || !name) return;
    warning->setVisible(false);
    const double shift = (warning->getBounds(container).bottom() - name->getBounds(container).bottom()) / 2;
    for (const auto& line : {label, name}) line->setY(line->y() + shift);
}

void ConfirmationDialogSellPet::describe(Members<ConfirmationDialogSellPet>& m) {
    m.include<ConfirmationDialog>()
        .getter("infoTitle", &ConfirmationDialogSellPet::infoTitle)
        .getter("runePicture", &ConfirmationDialogSellPet::runePicture);
}

std::string ConfirmationDialogSellPet::infoTitle() const {
    const std::string name = m_CallBackPet ? m_CallBackPet->petName() : "";
    return LocalizationManager::msg(kSellTitle) + " " + name + "?";
}

std::string ConfirmationDialogSellPet::runePicture() const {
    return m_Rune ? m_Rune->getFilename() : "";
}

void ConfirmationDialogSellPet::initVariablesInternal() {
    addVariable(m_CallBackPet, kValuePet);
    addVariable(m_Rune, kValueLoot);
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogSellPet::initButtons() {
    m_AcceptButton = &bindButton(kSellButton, &ConfirmationDialogSellPet::onAcceptClick);
}

void ConfirmationDialogSellPet::initClose() {
    m_DeclineButton = &bindButton(kNoThanksButton, &ConfirmationDialogSellPet::onDeclineClick);
}

void ConfirmationDialogSellPet::setDialogFlags() {
    m_DialogFlag = m_Flags;
}

void ConfirmationDialogSellPet::cleanupInternal() {
    removeVariable(kValuePet);
    removeVariable(kValueLoot);
    // The base would withdraw tutorial targets that these buttons never took.
    m_AcceptButton = nullptr;
    m_DeclineButton = nullptr;
    ConfirmationDialog::cleanupInternal();
}

// ---- The beast that has just hatched ----

ConfirmationDialogSellPetFromIncubation::ConfirmationDialogSellPetFromIncubation(Callback<void()> callback,
                                                                                 const ConfirmationOptions& options)
    : ConfirmationDialogSellPet(kFlags, {}, options), m_OnAccepted(std::move(callback)) {}

void ConfirmationDialogSellPetFromIncubation::onAcceptClick() {
    // A second tap while it goes must not sell twice.
    if (isClosed()) return;
    const Ref<Pet> pet = m_CallBackPet;
    const Ref<Dialog> newPetDialog = m_CallBackDialog.lock();
    // Answers the new beast's dialog, which completes the incubation, before the beast is gone.
    ConfirmationDialog::onAcceptClick();
    if (pet && Player::player) Player::player->sellPet(*pet);
    if (newPetDialog) newPetDialog->close();
}

void ConfirmationDialogSellPetFromIncubation::sendCallBackInternal() {
    if (m_ReturnValue != kReturnTypeTrue) return;
    if (const auto callback = std::exchange(m_OnAccepted, nullptr)) callback();
}

void ConfirmationDialogSellPetFromIncubation::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
