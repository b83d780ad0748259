/*
 * Presents a freshly hatched beast and turns the player's choice into a placement, a sale
 * confirmation or a look at its species. The callback that completes the incubation is the state
 * to watch. Placement copies it, closes the dialog and hands the copy on, while an accepted sale
 * moves it out of the member and runs it. Cleanup drops the beast and the callback, so a handler
 * that closes the dialog must first copy what it still needs.
 */
#include "game/hud/dialog/beasts/NewPetDialog.h"

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

constexpr char kFunnelStat[] = "funnel";
constexpr char kSourceStat[] = "source";
constexpr char kMonsterStat[] = "monster";
constexpr char kFunnelSell[] = "sell";

void sendNewPetEvent(const std::string& funnel, const std::string& source, int speciesId) {
    StatsManager::event(NewPetDialog::kNewPetEvent,
                        {{kFunnelStat, funnel}, {kSourceStat, source}, {kMonsterStat, speciesId}});
}

}  // namespace

NewPetDialog::NewPetDialog(Pet& pet, std::string source, Callback<void()> callback)
    : Dialog(kSymbol, kFlags), m_NewPet(&pet), m_Callback(std::move(callback)), m_Source(std::move(source)) {}

void NewPetDialog::describe(Members<NewPetDialog>& m) {
    m.getter("petPicture", &NewPetDialog::petPicture);
}

Ref<Pet> NewPetDialog::pet() const {
    return getObject<Pet>(kValuePet);
}

std::string NewPetDialog::petPicture() const {
    return m_NewPet ? m_NewPet->getHudFilenameFullBody() : "";
}

void NewPetDialog::initVariablesInternal() {
    addVariable(m_NewPet, kValuePet);
    addVariable(this, kValueInfo);
    // Asked by species id, not for this one beast. Without a player nothing counts as owned, so
    // the badge shows.
    const bool ownedBefore = Player::player && Player::player->hasOwnedMonsterById(m_NewPet->id());
    if (const auto newText = findChild(kNewText)) newText->setVisible(!ownedBefore);
    if (const auto rarity = findChild<HudText>(kRarityText)) rarity->setText(m_NewPet->rarityLabel());

    const bool canSell = Player::player && Player::player->canSellPet();
    m_SellButton = &bindButton(kSellButton, &NewPetDialog::sell);
    m_SellButton->setEnabled(canSell);
    m_PlaceButton = &bindButton(kPlaceButton, &NewPetDialog::place);
    TutorialManager::addTarget(TutorialManager::kTargetPlaceBeastButton, m_PlaceButton->getDisplay());
    m_MoreInfoButton = &bindButton(kMoreInfoButton, &NewPetDialog::moreInfo);
    Dialog::initVariablesInternal();
}

void NewPetDialog::place() {
    // These copies must come before close(), because cleanup clears the callback and removes the
    // variable that pet() reads.
    const Ref<Pet> newPet = pet();
    Callback<void()> callback = m_Callback;
    const std::string source = m_Source;
    close();
    if (!newPet || !callback) return;
    TileSelectOptions options;
    // A player who may not sell has no other choice for the beast, so the placement offers no
    // cancel button.
    if (!Player::player || !Player::player->canSellPet()) options.showCancelButton = false;
    BuildingManager::startNewPetPlacement(newPet->getIndex(), source, std::move(callback), options);
}

void NewPetDialog::sell() {
    const Ref<Pet> newPet = pet();
    // A tap that arrives once the dialog is closed must not open a confirmation.
    if (!newPet || isClosed()) return;
    ConfirmationOptions options;
    options.title = LocalizationManager::msg("confirmation_dialog_confirm");
    const int worth = newPet->calcSellValue();
    options.info = saleQuestionFor("sell_pet_for_lunar", worth);
    options.pet = newPet;
    // The confirmation closes this dialog through this reference after it has sold the beast.
    options.fromDialog = this;
    HudCreationManager::confirmationDialogSellPetFromIncubation(weakly(this, &NewPetDialog::onSaleAccepted), options);
}

void NewPetDialog::onSaleAccepted() {
    // The beast is still the player's at this point, so its species id can be reported before the
    // sale removes it.
    if (const Ref<Pet> soldPet = pet()) sendNewPetEvent(kFunnelSell, m_Source, soldPet->id());
    // The exchange empties the member before the call, so a second run finds no callback and
    // cannot complete the incubation twice.
    if (const auto callback = std::exchange(m_Callback, nullptr)) callback();
}

void NewPetDialog::moreInfo() {
    const Ref<Pet> shown = pet();
    if (shown && shown->tag) HudCreationManager::beastInfoDialog(*shown->tag, 0);
}

void NewPetDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void NewPetDialog::cleanupInternal() {
    removeVariable(kValuePet);
    if (m_SellButton) m_SellButton->removeClickFunction();
    if (m_PlaceButton) {
        m_PlaceButton->removeClickFunction();
        // The target is withdrawn with the same display that registered it, so the button must
        // still be held here.
        TutorialManager::removeTarget(TutorialManager::kTargetPlaceBeastButton, m_PlaceButton->getDisplay());
    }
    m_Callback = nullptr;
    m_NewPet = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
