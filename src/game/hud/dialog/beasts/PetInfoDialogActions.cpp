// The beast card's evolve, crystallize, sell and place buttons.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/hud/dialog/beasts/PetCardRules.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/UIManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"

namespace driftkin {
namespace {

constexpr char kEvolveSound[] = "monster_evolve";
constexpr char kSourceRunes[] = "bought remaining runes with star gems";
constexpr char kSourceRuneLoot[] = "bought remaining runes";
constexpr char kSourceLunar[] = "finish lunar purchase with star gems";
constexpr char kCrystallizerType[] = "crystallizer";
// Serves both the ranking test and the number named in the question, so the two cannot drift
// apart.
constexpr int kTopBeasts = 10;

// The info text is a localized pattern that is filled with the refusal's values; the title takes
// none.
void showRefusal(const PetCardRules::Refusal& refusal) {
    HudCreationManager::infoDialog(LocalizationManager::msg(refusal.title),
                                   LocalizationManager::msg(refusal.info, refusal.values));
}

// Returns the first crystallizer in the player's list, or null when there is none. A player has to
// exist, as the pointer is used without a test.
Ref<Tile> firstCrystallizer() {
    const std::vector<Ref<Tile>> tiles = Player::player->getBuildingTiles(kCrystallizerType);
    return tiles.empty() ? nullptr : tiles.front();
}

}  // namespace

// ---- Evolve ----

void PetInfoDialog::onEvolveClick() {
    if (!m_PetInfo || !m_PetInfo->canEvolveWithoutRunes() || m_WaitForEvolveResponse) return;
    // Locks the button against a second click. The early refusal below unlocks it at once; the
    // other two ways out leave that to the callback of the dialog they open.
    m_WaitForEvolveResponse = true;
    // Nothing is missing, so a plain yes or no is enough. Otherwise the missing runes and lunar
    // are offered for star gems.
    if (m_PetInfo->canEvolve()) {
        ConfirmationOptions options;
        options.title = LocalizationManager::msg("evo_pet_title");
        options.info = LocalizationManager::msg("evo_pet_info");
        HudCreationManager::confirmationDialogSimple(weakly(this, &PetInfoDialog::evolveBeastCallback), options);
        return;
    }
    // A cost above the player's currency maximum is refused before any price is quoted. With a
    // maximum of 4000 and a cost of 5000 the purchase is not offered, however many star gems the
    // player has.
    if (m_PetInfo->calcEvolutionCost() > Player::player->getMaxCurrency()) {
        m_WaitForEvolveResponse = false;
        showRefusal({"infodialog_13_title", "infodialog_61_info"});
        return;
    }
    const PetCardRules::EvolutionPurchase purchase = PetCardRules::evolutionPurchase(*m_PetInfo);
    // The offer is copied into fields because the answer comes in a later call, which has to
    // charge and hand out just what the dialog listed.
    m_RunesNeededToEvolve = purchase.runes;
    m_LunarNeeded = purchase.lunarShortfall;
    m_TotalStargemCost = purchase.stargems;
    HudCreationManager::purchaseTrainToMaxDialog(
        PetCardRules::toMissingRuneList(purchase.runes), purchase.lunarShortfall, purchase.stargems,
        weakly(this, &PetInfoDialog::onPetRunesDialogClose), LocalizationManager::msg("infodialog_15_title"),
        LocalizationManager::msg("infodialog_18_info"));
}

void PetInfoDialog::onPetRunesDialogClose(DialogResult result) {
    if (result == kReturnTypeTrue && m_PetInfo) {
        const std::vector<Ref<CostVO>> cost = {make<CostVO>(CostVO::kCostTypeCurrency2, m_TotalStargemCost)};
        // The funds are tested before anything is paid or given, so a player who is short loses
        // nothing and gets the insufficient funds dialog.
        if (!StoreManager::hasCosts(cost)) {
            HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_48_info"));
        } else {
            StoreManager::payCosts(cost, kSourceRunes);
            // The bought runes and lunar are handed over before the evolution, so the stock is
            // complete when doEvolution runs. A rune id without a loot tag is passed over.
            for (const auto& [rune, count] : m_RunesNeededToEvolve) {
                if (const Ref<LootTag> tag = LootManager::getTagById(rune)) {
                    LootManager::giveLoot(*tag, count, kSourceRuneLoot);
                }
            }
            if (m_LunarNeeded > 0) Player::player->adjustGameVar("currency", m_LunarNeeded, kSourceLunar);
            evolveAndChooseSkills();
        }
    }
    // Reached after a purchase, a refusal and a lack of star gems alike, so the evolve button can
    // be used again in each case.
    m_WaitForEvolveResponse = false;
}

void PetInfoDialog::evolveBeastCallback(DialogResult result) {
    if (result == kReturnTypeTrue && m_PetInfo) evolveAndChooseSkills();
    m_WaitForEvolveResponse = false;
}

// Both callers have checked that there is a beast. The evolution comes first because the skills
// dialog and the redraw should see the new stage. The card is redrawn at once for that stage, and
// once more when the skills dialog closes.
void PetInfoDialog::evolveAndChooseSkills() {
    m_PetInfo->doEvolution();
    SoundManager::play(kEvolveSound);
    celebrate();
    redrawWhenClosed(HudCreationManager::createPetSkillsDialog(*m_PetInfo));
    updateDisplay();
}

// ---- Crystallize ----

void PetInfoDialog::onCrystalizeClick() {
    // Played before the checks, so a click that ends in a refusal is heard too.
    SoundManager::playById(UIManager::getDefaultButtonSound());
    if (!m_PetInfo) return;
    // Each check below ends the click with its own message, and the next runs only if it passed:
    // the rules for giving up a beast, owning a crystallizer, and whether that crystallizer can
    // take this beast now.
    if (const auto refusal = PetCardRules::giveUpRefusal(
            *m_PetInfo, {"infodialog_11_title", "infodialog_12_info", {Player::kPetsKeptAtWork}})) {
        showRefusal(*refusal);
        return;
    }
    const Ref<Tile> crystallizer = firstCrystallizer();
    if (!crystallizer) {
        showRefusal({"infodialog_11_title", "infodialog_38_info"});
        return;
    }
    const int answer = BuildingManager::canScheduleAppointment(*crystallizer, BuildingManager::kAppointmentTypeDefault,
                                                               BuildingManager::kAppointmentSlotIdle,
                                                               {.petIndex = m_PetInfo->getIndex()});
    if (const auto refusal = PetCardRules::crystallizerRefusal(answer)) {
        showRefusal(*refusal);
        return;
    }
    // The lesson comes before the questions, so that pressing again after it asks each of them once.
    if (BuildingManager::showYoungBeastCrystalLesson(*m_PetInfo)) return;
    // One of the player's ten top beasts needs an extra yes before the usual question; other
    // beasts go straight to it.
    if (Player::player->isTopBeast(*m_PetInfo, kTopBeasts)) {
        ConfirmationOptions options;
        options.title = LocalizationManager::msg("tutorial_dialog_496_title");
        options.info = LocalizationManager::msg("tutorial_dialog_119_desc", {kTopBeasts});
        HudCreationManager::confirmationDialogSimple(weakly(this, &PetInfoDialog::doubleCheckPlayerCrystalize),
                                                     options);
        return;
    }
    askToCrystalize(*crystallizer);
}

void PetInfoDialog::doubleCheckPlayerCrystalize(DialogResult result) {
    if (result != kReturnTypeTrue || !m_PetInfo) return;
    // The crystallizer is looked up again, because time has passed since the click. If none is
    // left, nothing is asked.
    if (const Ref<Tile> crystallizer = firstCrystallizer()) askToCrystalize(*crystallizer);
}

// Both routes meet here, the direct one and the one through the extra question. The text names how
// long the crystallizing takes and has its own wording for a beast that is defending a challenge
// planet.
void PetInfoDialog::askToCrystalize(Tile& crystallizer) {
    const std::string duration = TimeManager::secsToString(m_PetInfo->calcCrystallizationTime());
    const bool defends = AllianceManager::getPetIsDefendingChallengePlanet(*m_PetInfo);
    ConfirmationOptions options;
    options.title = LocalizationManager::msg("infodialog_12_title");
    options.info = LocalizationManager::msg(defends ? "infodialog_66_info" : "infodialog_13_info", ValueList{duration});
    options.pet = m_PetInfo;
    options.fromDialog = this;
    options.tile = &crystallizer;
    options.sound = m_CrystalizeButton ? m_CrystalizeButton->getButtonSoundId() : ButtonElement::kNoSound;
    // The tile is bound into the callback, so the answer applies to the crystallizer the question
    // was about.
    HudCreationManager::confirmationDialogCrystalPet(
        weakly(this, &PetInfoDialog::onCrystalizeAnswered, Ref<Tile>(&crystallizer)), options);
}

void PetInfoDialog::onCrystalizeAnswered(DialogResult result, Ref<Tile> crystallizer) {
    if (!m_PetInfo || !crystallizer) return;
    // The answer is passed on as it is, a refusal included, and closeCard goes along as the
    // callback.
    BuildingManager::crystalizePetConfirmation(result, *m_PetInfo, weakly(this, &PetInfoDialog::closeCard),
                                               *crystallizer);
}

// ---- Sell ----

void PetInfoDialog::onSellClick() {
    if (!m_PetInfo) return;
    // The same rules as for crystallizing, with the words for a sale.
    if (const auto refusal = PetCardRules::giveUpRefusal(*m_PetInfo, {"infodialog_10_title", "infodialog_11_info"})) {
        showRefusal(*refusal);
        return;
    }
    ConfirmationOptions options;
    // Has to come before withLostBeyondTheCaps, which receives this text. A beast that defends no
    // planet passes an empty one.
    if (AllianceManager::getPetIsDefendingChallengePlanet(*m_PetInfo)) {
        options.info = LocalizationManager::msg("infodialog_67_info");
    }
    // The question shows no price; it says what the lunar storage would lose of it, where it would lose any.
    options.info = withLostBeyondTheCaps(options.info, m_PetInfo->calcSellValue());
    options.pet = m_PetInfo;
    options.fromDialog = this;
    HudCreationManager::confirmationDialogSellPet(weakly(this, &PetInfoDialog::onSellAnswered), options);
}

void PetInfoDialog::onSellAnswered(DialogResult result) {
    if (m_PetInfo) BuildingManager::sellPetConfirmation(result, *m_PetInfo, weakly(this, &PetInfoDialog::closeCard));
}

// ---- Place ----

void PetInfoDialog::onPlaceClick() {
    if (!m_PetInfo) return;
    if (const auto refusal = PetCardRules::moveRefusal(*m_PetInfo)) {
        showRefusal(*refusal);
        return;
    }
    const Ref<Playfield> playfield = Playfield::getInstance();
    // The appointment is read again by habitat and slot instead of being kept from takeHome, so it
    // is current at the click. Without one the beast is treated as homeless.
    const Ref<BuildingAppointmentDataVO> home =
        m_ParentHabitat ? BuildingManager::getAppointmentData(*m_ParentHabitat, BuildingManager::kAppointmentTypeFarm,
                                                              m_HabitatSlot)
                        : nullptr;
    if (playfield && home) {
        const int petIndex = home->getPetIndex();
        const Ref<Tile> from = m_ParentHabitat;
        // The card closes right after this while the player is still choosing a tile, and cleanup
        // clears m_PetInfo. The callbacks therefore capture their own index, habitat, appointment
        // and beast instead of reading them through the card.
        playfield->startTileSelect(
            [petIndex](Tile& tile) { return BuildingManager::validPetPlacementLocation(petIndex, tile); },
            [from, home](Tile& tile) { BuildingManager::finalizePlacePet(*from, *home, tile); }, {},
            [pet = m_PetInfo](Tile& tile) { BuildingManager::invalidPetLocation(tile, *pet); });
    } else {
        // A beast without a home is housed as a new one would be.
        BuildingManager::startPetPlacement(m_PetInfo->getIndex(), {});
    }
    // Both ways go on outside the card, so it closes in either case; a refusal above leaves it
    // open.
    closeCard();
}

// Gives close() the form of a member callback, which the sale and the crystallizing receive
// through weakly.
void PetInfoDialog::closeCard() {
    close();
}

}  // namespace driftkin
