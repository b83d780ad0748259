/*
 * Sells everything a pet's next evolution still lacks for one price in stargems, then evolves the
 * pet at once. The buy button opens a confirmation, its answer runs the purchase, and closing
 * reports the outcome to the caller's callback. Price, runes and lunar come from
 * PetCardRules::evolutionPurchase, which is asked again when needed rather than stored. m_Bought
 * links the purchase to the close: it blocks another purchase and decides the reported result.
 */
#include "game/hud/dialog/beasts/PurchaseRemainingRunesDialog.h"

#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/beasts/PetCardRules.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"

namespace driftkin {
namespace {

constexpr char kSourceRunes[] = "bought remaining runes with star gems";
constexpr char kSourceRuneLoot[] = "bought remaining runes";
constexpr char kSourceLunar[] = "finish lunar purchase with star gems";
constexpr char kEvolveSound[] = "monster_evolve";

}  // namespace

PurchaseRemainingRunesDialog::PurchaseRemainingRunesDialog(Pet& pet, ConfirmationCallback callback)
    : Dialog(kSymbol, kFlags), m_Pet(&pet), m_Callback(std::move(callback)) {}

void PurchaseRemainingRunesDialog::describe(Members<PurchaseRemainingRunesDialog>& m) {
    m.getter("stargemPrice", &PurchaseRemainingRunesDialog::stargemPrice)
        .getter("lunarShortfall", &PurchaseRemainingRunesDialog::lunarShortfall);
}

// Gives 0 once cleanupInternal has dropped the pet, so the getter can still be read then.
int PurchaseRemainingRunesDialog::stargemPrice() const {
    return m_Pet ? PetCardRules::evolutionPurchase(*m_Pet).stargems : 0;
}

int PurchaseRemainingRunesDialog::lunarShortfall() const {
    return m_Pet ? PetCardRules::evolutionPurchase(*m_Pet).lunarShortfall : 0;
}

void PurchaseRemainingRunesDialog::initVariablesInternal() {
    addVariable(Player::player, kValuePlayer);
    addVariable(m_Pet, kValuePet);
    addVariable(this, kValueInfo);
    // Each rune widget gets its own position under its own name, from "EvoItem0" upwards;
    // cleanupInternal rebuilds the same names to remove them.
    for (int i = 0; i < MonsterEvoVO::kMaxEvoItems; ++i) addVariable(i, kValueIndex, kRuneWidget + std::to_string(i));
    Dialog::initVariablesInternal();
    bindButton(kBuyButton, &PurchaseRemainingRunesDialog::onBuyClick);
}

void PurchaseRemainingRunesDialog::onBuyClick() {
    if (!m_Pet || m_Bought) return;
    HudCreationManager::confirmationDialogUseStarGems(weakly(this, &PurchaseRemainingRunesDialog::onSpendAnswered),
                                                      {.stargems = stargemPrice(), .info = kQuestionKey});
}

void PurchaseRemainingRunesDialog::onSpendAnswered(DialogResult result) {
    if (result != kReturnTypeTrue && result != kReturnTypeStarGems) return;
    if (!m_Pet || isClosed()) return;
    // Computed afresh, since the player's stock may have changed while the question was open, and
    // kept as one copy so that handing out runes below can't alter the amounts still to be given.
    const PetCardRules::EvolutionPurchase purchase = PetCardRules::evolutionPurchase(*m_Pet);
    const std::vector<Ref<CostVO>> cost = {make<CostVO>(CostVO::kCostTypeCurrency2, purchase.stargems)};
    if (!StoreManager::hasCosts(cost)) {
        HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_48_info"));
        return;
    }
    StoreManager::payCosts(cost, kSourceRunes);
    for (const auto& [rune, count] : purchase.runes) {
        if (const Ref<LootTag> tag = LootManager::getTagById(rune)) LootManager::giveLoot(*tag, count, kSourceRuneLoot);
    }
    if (purchase.lunarShortfall > 0) Player::player->adjustGameVar("currency", purchase.lunarShortfall, kSourceLunar);
    m_Pet->doEvolution();
    SoundManager::play(kEvolveSound);
    // Must be set before close(), because closeInternal turns it into the result for the callback.
    m_Bought = true;
    close();
}

void PurchaseRemainingRunesDialog::closeInternal() {
    // The exchange empties m_Callback before the call, so a second close, even one from inside the
    // callback, reports nothing.
    if (const auto callback = std::exchange(m_Callback, nullptr))
        callback(m_Bought ? kReturnTypeTrue : kReturnTypeFalse);
    Dialog::closeInternal();
}

void PurchaseRemainingRunesDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void PurchaseRemainingRunesDialog::cleanupInternal() {
    for (int i = 0; i < MonsterEvoVO::kMaxEvoItems; ++i) removeVariable(kValueIndex, kRuneWidget + std::to_string(i));
    removeVariable(kValuePlayer);
    removeVariable(kValuePet);
    removeVariable(kValueInfo);
    m_Pet = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
