/*
 * Shows a new crystal and settles where it goes once the player answers. The crystal's place in
 * the player's queue drives everything: updateDisplayInternal uses isPlaceable to choose between
 * two pairs of buttons, and a sale passes through a second question before it pays. Closing runs
 * placeQueuedCrystal without looking at the answer given, so that step tests the crystal, the
 * queue and the free slot afresh.
 */
#include "game/hud/dialog/beasts/crystals/NewCrystalDialog.h"

#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

/// The sale question keeps the title of its first use.
ConfirmationOptions& saleOptions() {
    // Built on the first call, then shared by later sale questions; onSellClick overwrites only
    // `info` before each use.
    static ConfirmationOptions options{.title = LocalizationManager::msg("confirmation_dialog_confirm")};
    return options;
}

}  // namespace

NewCrystalDialog::NewCrystalDialog(CrystalDataVO& crystal, ConfirmationCallback callback)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), {.crystal = &crystal}),
      m_LootTag(LootManager::getCrystalForCrystalData(crystal)) {}

bool NewCrystalDialog::isPlaceable(const Player& player, const CrystalDataVO& crystal) {
    // A crystal outside the queue needs no slot, so it passes at once. A queued one passes with a
    // free slot and fails without one.
    return !player.isCrystalInQueue(crystal) || player.getFreeCrystalizerAppointment() != nullptr;
}

void NewCrystalDialog::initVariablesInternal() {
    addVariable(m_LootTag, kValueLoot);
    addVariable(m_CrystalHold, kValueCrystal);
    ConfirmationDialog::initVariablesInternal();
}

void NewCrystalDialog::initClose() {
    // Done takes the place of the close button and gives the same answer as onCloseClick, so both
    // ways out report alike.
    m_CloseButton = &bindButton(kDoneButton, &NewCrystalDialog::answer, kReturnTypeDone);
}

void NewCrystalDialog::start() {
    ConfirmationDialog::start();
    m_ToCrystalizerButton = &bindButton(kToCrystalizerButton, &NewCrystalDialog::onToCrystalizerClick);
    m_SellButton = &bindButton(kSellButton, &NewCrystalDialog::onSellClick);
    m_CargoButton = &bindButton(kCargoButton, &NewCrystalDialog::answer, kReturnTypeCargo);
}

void NewCrystalDialog::updateDisplayInternal() {
    ConfirmationDialog::updateDisplayInternal();
    // The pairs exclude each other: Done and the crystallizer button when the crystal can be
    // placed, sell and cargo when it can't. Without a player it counts as placeable, which hides
    // the sale.
    const bool placeable = !Player::player || isPlaceable(*Player::player, *m_CrystalHold);
    if (m_CloseButton) m_CloseButton->setVisible(placeable);
    if (m_ToCrystalizerButton) m_ToCrystalizerButton->setVisible(placeable);
    if (m_SellButton) m_SellButton->setVisible(!placeable);
    if (m_CargoButton) m_CargoButton->setVisible(!placeable);
}

void NewCrystalDialog::onCloseClick() {
    answer(kReturnTypeDone);
}

void NewCrystalDialog::onToCrystalizerClick() {
    if (!Player::player) return;
    const auto crystallizers = Player::player->getBuildingTiles(BM::kBuildingTypeCrystallizer);
    if (crystallizers.empty()) return;
    Ref<Tile> target;
    // Takes the first crystallizer with no upgrade in its working slot. If the first of two is
    // upgrading, the second is chosen; if both are, `target` stays null and the dialog answers
    // without opening the crystallizer's screen.
    for (const auto& tile : crystallizers) {
        if (!BM::hasAppointment(*tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotWorking)) {
            target = tile;
            break;
        }
    }
    answer(kReturnTypeCrystalizer);
    if (target && !BM::isAppointmentScheduled(*target, BM::kAppointmentTypeUpgrade) &&
        !BM::isAppointmentScheduled(*target, BM::kAppointmentTypeCrystallize)) {
        HudCreationManager::crystalizePetDialog(*target);
    }
}

void NewCrystalDialog::onSellClick() {
    ConfirmationOptions& options = saleOptions();
    const int worth = m_CrystalHold->getSellValue();
    options.info = saleQuestionFor("sell_crystal_for_lunar", worth);
    HudCreationManager::confirmationDialogSimple(weakly(this, &NewCrystalDialog::onSellAnswered), options);
}

void NewCrystalDialog::onSellAnswered(DialogResult result) {
    // The question can outlive this dialog, so an answer that arrives after closing must not sell
    // a crystal that closing may already have stored.
    if (result != kReturnTypeTrue || isClosed()) return;
    // The value is read before the crystal leaves the queue, and paid only while it is still
    // queued, so a crystal already stored brings no currency.
    const int value = m_CrystalHold->getSellValue();
    if (Player::player && Player::player->isCrystalInQueue(*m_CrystalHold)) {
        Player::player->grantGameVar("currency", value, kSellSource);
        Player::player->removeCrystalFromBattleEggQueue(*m_CrystalHold);
    }
    answer(kReturnTypeSell);
}

void NewCrystalDialog::placeQueuedCrystal() {
    Player* const player = Player::player.get();
    // A sold crystal is reset but keeps its place in the queue, free for the next one.
    if (!player || !m_CrystalHold->isValid() || !player->isCrystalInQueue(*m_CrystalHold)) return;
    const auto slot = player->getFreeCrystalizerAppointment();
    const auto tile = slot ? player->getTileFromBuildTable(slot->getTileLuid()) : nullptr;
    if (!tile) return;
    // The slot's own type and number are reused, so the crystal fills exactly the free appointment
    // found. It leaves the queue only after that; each early return above leaves the queue as it
    // was.
    BM::scheduleAppointment(*tile, slot->getType(), slot->getSlot(), {.crystalData = m_CrystalHold});
    player->removeCrystalFromBattleEggQueue(*m_CrystalHold);
}

void NewCrystalDialog::closeInternal() {
    // Placement comes before checkCargo, so the main HUD looks at the cargo after the crystal has
    // moved out.
    placeQueuedCrystal();
    if (const auto game = Game::getInstance(); game && game->m_MainHud) game->m_MainHud->checkCargo();
    ConfirmationDialog::closeInternal();
}

void NewCrystalDialog::cleanupInternal() {
    removeVariable(kValueLoot);
    removeVariable(kValueCrystal);
    ConfirmationDialog::cleanupInternal();
}

void NewCrystalDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
