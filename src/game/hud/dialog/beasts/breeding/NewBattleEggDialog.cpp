/*
 * Lets the player incubate, sell or keep an egg from the cargo. The egg is published as a HUD
 * value during setup, and the button handlers read it back through egg() and do nothing when it is
 * gone or the dialog is closed. m_Callback is moved out when it is used, so it runs at most once
 * from here, while keeping the egg leaves it uncalled. Closing has the main HUD check the cargo
 * again.
 */
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"

#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

NewBattleEggDialog::NewBattleEggDialog(EggDataVO& egg, std::string source, Callback<void()> callback)
    : Dialog(kSymbol, kFlags), m_NewEgg(&egg), m_Callback(std::move(callback)), m_Source(std::move(source)) {}

Ref<EggDataVO> NewBattleEggDialog::egg() const {
    return getObject<EggDataVO>(kValueEggData);
}

void NewBattleEggDialog::initVariablesInternal() {
    eggdialogs::publishEgg(*this, *m_NewEgg);
    Dialog::initVariablesInternal();
}

void NewBattleEggDialog::start() {
    Dialog::start();
    m_SellButton = &bindButton(kSellButton, &NewBattleEggDialog::sell);
    m_SellButton->setEnabled(Player::player && Player::player->canSellEgg());
    m_IncubateButton = &bindButton(eggdialogs::kIncubateButton, &NewBattleEggDialog::incubate);
    TutorialManager::addTarget(TutorialManager::kTargetIncubateButton, m_IncubateButton->getDisplay());
    m_SendToCargoButton = &bindButton(kSendToCargoButton, &NewBattleEggDialog::keepInCargo);
    TutorialManager::addTarget(TutorialManager::kTargetKeepInCargoButton, m_SendToCargoButton->getDisplay());
    // Both buttons must be bound by now, since this call hides one of them.
    const bool canIncubate =
        eggdialogs::chooseIncubatorButton(*m_NewEgg, m_IncubateButton.get(), m_SendToCargoButton.get());
    // Without the incubate button the player would not know what ever lets the egg out of the cargo.
    if (!canIncubate) setChildText(kInfoText, eggdialogs::whyTheEggWaits());
}

void NewBattleEggDialog::keepInCargo() {
    if (isClosed()) return;
    // The egg simply stays in the cargo.
    const auto afterKeeping = std::exchange(m_AfterKeeping, nullptr);
    close();
    if (afterKeeping) afterKeeping();
}

void NewBattleEggDialog::incubate() {
    const auto held = egg();
    if (!held || isClosed()) return;
    // The callback is handed over to the placement and the member is left empty, so this dialog
    // can no longer call it.
    BuildingManager::startEggPlacement(*held, m_Source, std::exchange(m_Callback, nullptr));
    close();
}

void NewBattleEggDialog::sell() {
    const auto held = egg();
    if (!held || isClosed()) return;
    eggdialogs::askToSell(*this, *held, weakly(this, &NewBattleEggDialog::onSaleAnswer));
}

void NewBattleEggDialog::onSaleAnswer(DialogResult result) {
    const auto held = egg();
    // The question was open in the meantime, so the egg and the dialog are tested again. Any
    // result but a yes leaves the dialog as it was.
    if (result != kReturnTypeTrue || !held || isClosed()) return;
    eggdialogs::sendNewEggEvent(eggdialogs::kFunnelSell, m_Source, held->getMonsterId());
    // Taking the egg out of the cargo empties it, so the species is taken first.
    const auto species = eggdialogs::speciesOf(*held);
    if (const auto callback = std::exchange(m_Callback, nullptr)) callback();
    // The sale goes by species because the callback has already emptied the egg.
    if (Player::player) Player::player->sellEggByMonsterTag(species);
    close();
}

void NewBattleEggDialog::closeInternal() {
    if (const auto game = Game::getInstance(); game && game->m_MainHud) game->m_MainHud->checkCargo();
    Dialog::closeInternal();
}

void NewBattleEggDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void NewBattleEggDialog::cleanupInternal() {
    // The targets are withdrawn through the buttons' displays; the tests cover a cleanup that
    // comes before start() has bound them.
    if (m_IncubateButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetIncubateButton, m_IncubateButton->getDisplay());
    }
    if (m_SendToCargoButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetKeepInCargoButton, m_SendToCargoButton->getDisplay());
    }
    m_Callback = nullptr;
    m_AfterKeeping = nullptr;
    m_NewEgg = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
