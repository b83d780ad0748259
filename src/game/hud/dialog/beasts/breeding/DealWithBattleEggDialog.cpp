/*
 * Offers a battle egg for sale or incubation and reports the choice as a return code. Selling
 * takes two steps: the sell button opens a second question, and only a yes there sells the egg and
 * answers. Incubating is the decline answer, so nothing is placed here. The code starts as
 * kReturnTypeExit and goes to the callback through sendCallBackInternal.
 */
#include "game/hud/dialog/beasts/breeding/DealWithBattleEggDialog.h"

#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "game/player/Player.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

DealWithBattleEggDialog::DealWithBattleEggDialog(EggDataVO& egg, const std::string& source,
                                                 ConfirmationCallback callback)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), {.info = source, .eggData = Ref<EggDataVO>(egg)}) {
    // However else it closes, it made no choice.
    m_ReturnValue = kReturnTypeExit;
}

void DealWithBattleEggDialog::initVariablesInternal() {
    if (m_EggHold) eggdialogs::publishEgg(*this, *m_EggHold);
    ConfirmationDialog::initVariablesInternal();
}

void DealWithBattleEggDialog::initButtons() {
    m_AcceptButton = &bindButton(kSellButton, &DealWithBattleEggDialog::onAcceptClick);
    m_AcceptButton->setEnabled(Player::player && Player::player->canSellEgg());
    // NewBattleEggDialog uses the same symbol and binds this button; here it has no handler, so it
    // is hidden.
    if (const auto cargo = findChild(kSendToCargoButton)) cargo->setVisible(false);
    // The choice to incubate stays, and leads to the busy incubator; the words say why the egg waits in the cargo
    // rather than telling the player to put it in an incubator, and the button names where it leads.
    if (m_EggHold && !eggdialogs::chooseIncubatorButton(*m_EggHold, nullptr, nullptr)) {
        setChildText(kInfoText, eggdialogs::whyTheEggWaits());
        // Without any incubator the button keeps its usual words, since there is no full one to
        // lead to.
        if (Player::player && !Player::player->getBuildingTiles(BuildingManager::kBuildingTypeIncubation).empty())
            setChildText(eggdialogs::kIncubateLabel, LocalizationManager::msg("button_incubator_full"));
    }
}

void DealWithBattleEggDialog::initClose() {
    m_DeclineButton = &bindButton(eggdialogs::kIncubateButton, &DealWithBattleEggDialog::onDeclineClick);
    // The target is tied to this button's display, so cleanupInternal has to withdraw it while
    // m_DeclineButton is still set.
    TutorialManager::addTarget(TutorialManager::kTargetIncubateButton, m_DeclineButton->getDisplay());
    if (findChild<ButtonElement>(kCloseButton)) {
        m_CloseButton = &bindButton(kCloseButton, &DealWithBattleEggDialog::answer, kReturnTypeExit);
    }
}

void DealWithBattleEggDialog::onAndroidBackButton() {
    answer(kReturnTypeExit);
}

void DealWithBattleEggDialog::onAcceptClick() {
    if (!m_EggHold || isClosed()) return;
    // Does not answer yet: the dialog stays open behind the question, so a no leaves the player
    // with the same choice.
    eggdialogs::askToSell(*this, *m_EggHold, weakly(this, &DealWithBattleEggDialog::onSaleAnswer));
}

void DealWithBattleEggDialog::onSaleAnswer(DialogResult result) {
    // The egg and the closed state are tested again because either may have changed while the
    // question was open.
    if (result != kReturnTypeTrue || !m_EggHold || isClosed()) return;
    // The constructor passed the source as the info option, which is why m_InfoText is reported as
    // the source.
    eggdialogs::sendNewEggEvent(eggdialogs::kFunnelSell, m_InfoText, m_EggHold->getMonsterId());
    if (const auto player = Player::player) {
        player->sellEgg(*m_EggHold);
        player->removeEggFromBattleEggQueue(*m_EggHold);
    }
    answer(kReturnTypeTrue);
}

void DealWithBattleEggDialog::sendCallBackInternal() {
    if (m_CallbackFunction) m_CallbackFunction(m_ReturnValue);
}

void DealWithBattleEggDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void DealWithBattleEggDialog::cleanupInternal() {
    if (m_DeclineButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetIncubateButton, m_DeclineButton->getDisplay());
    }
    // The base would withdraw tutorial targets that these buttons never took.
    m_AcceptButton = nullptr;
    m_DeclineButton = nullptr;
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
