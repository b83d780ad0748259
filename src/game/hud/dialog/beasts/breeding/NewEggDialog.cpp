/*
 * Lets the player decide about an egg that came from breeding. Incubating and selling both record
 * the child's element as seen, then pass on or run the callback, and close. Going to the incubator
 * does neither, so the breeding stays uncompleted. The handlers take the egg from the published
 * HUD value rather than from m_NewEgg.
 */
#include "game/hud/dialog/beasts/breeding/NewEggDialog.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "game/player/Player.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

using BM = BuildingManager;

NewEggDialog::NewEggDialog(EggDataVO& egg, std::string source, Callback<void()> callback, const Ref<Tile>& breeder)
    : Dialog(kSymbol, kFlags),
      m_NewEgg(&egg),
      m_FromBreeder(breeder),
      m_Callback(std::move(callback)),
      m_Source(std::move(source)) {}

Ref<EggDataVO> NewEggDialog::egg() const {
    return getObject<EggDataVO>(kValueEggData);
}

void NewEggDialog::initVariablesInternal() {
    eggdialogs::publishEgg(*this, *m_NewEgg);
    Dialog::initVariablesInternal();
}

void NewEggDialog::start() {
    Dialog::start();
    m_SellButton = &bindButton(kSellButton, &NewEggDialog::sell);
    m_SellButton->setEnabled(Player::player && Player::player->canSellEgg());
    m_IncubateButton = &bindButton(eggdialogs::kIncubateButton, &NewEggDialog::incubate);
    TutorialManager::addTarget(TutorialManager::kTargetIncubateButton, m_IncubateButton->getDisplay());
    m_IncubatorFullButton = &bindButton(kIncubatorFullButton, &NewEggDialog::goToIncubator);
    // Leaves one of the two buttons visible: incubate when the egg can be taken now, otherwise the
    // one that leads to the incubator.
    eggdialogs::chooseIncubatorButton(*m_NewEgg, m_IncubateButton.get(), m_IncubatorFullButton.get());
}

void NewEggDialog::incubate() {
    const auto held = egg();
    if (!held || isClosed()) return;
    // Has to come before the callback is handed on: the parents are read from the breeder's
    // appointment, which the callback completes.
    markElementAsSeen();
    BM::startEggPlacement(*held, m_Source, std::exchange(m_Callback, nullptr));
    close();
}

void NewEggDialog::sell() {
    const auto held = egg();
    if (!held || isClosed()) return;
    eggdialogs::askToSell(*this, *held, weakly(this, &NewEggDialog::onSaleAnswer));
}

void NewEggDialog::onSaleAnswer(DialogResult result) {
    const auto held = egg();
    if (result != kReturnTypeTrue || !held || isClosed()) return;
    // As in incubate(), the parents must be read while the breeding still exists.
    markElementAsSeen();
    const auto species = eggdialogs::speciesOf(*held);
    eggdialogs::sendNewEggEvent(eggdialogs::kFunnelSell, m_Source, held->getMonsterId());
    // Completing the breeding empties the egg, so the species is taken first.
    if (const auto callback = std::exchange(m_Callback, nullptr)) callback();
    if (Player::player) Player::player->sellEggByMonsterTag(species);
    close();
}

void NewEggDialog::goToIncubator() {
    // The reference is taken before close(), which may drop the published value. The dialog closes
    // even when there is no egg or no incubator to go to.
    const auto held = egg();
    close();
    if (!held) return;
    const auto best = BM::getBestIncubator({.eggData = held});
    if (!best) return;
    if (const auto playfield = Playfield::getInstance()) playfield->panToIsoPos(best->pos);
    BM::handleBuildingClick(*best);
}

void NewEggDialog::markElementAsSeen() {
    const auto held = egg();
    const auto player = Player::player;
    // An egg that came without a breeder has no parents to look up, so nothing is recorded.
    if (!held || !player || !m_FromBreeder) return;
    const auto breeding = BM::getAppointmentData(*m_FromBreeder, BM::kAppointmentTypeBreed);
    if (!breeding) return;
    const auto parentOne = player->getPetByPetIndex(breeding->getParentOnePetIndex());
    const auto parentTwo = player->getPetByPetIndex(breeding->getParentTwoPetIndex());
    const auto species = eggdialogs::speciesOf(*held);
    // The record needs the child and both parents; if one cannot be found it is skipped, and the
    // sale or incubation goes on.
    if (!parentOne || !parentTwo || !species) return;
    // The parents go in with parent one first. startBreeding books the right beast as parent one,
    // and showElements asks with the right beast first.
    player->markElementAsSeenInBreeding(species->elementId, parentOne->getElementId(), parentTwo->getElementId());
}

void NewEggDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void NewEggDialog::cleanupInternal() {
    if (m_IncubateButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetIncubateButton, m_IncubateButton->getDisplay());
    }
    m_Callback = nullptr;
    m_NewEgg = nullptr;
    m_FromBreeder = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
