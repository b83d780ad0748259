/*
 * Lets the player pick a base and a feeder beast from two scrolling lists, previews what the
 * fusion gains, and carries it out. The feeder list depends on the chosen base, so
 * checkNewSelections() rebuilds it whenever the base changes. Pressing the fuse button runs
 * fuse(), which turns away unsuitable pairs, then asks once or twice through confirmation dialogs
 * before startDance(). The dance lifts the feeder's portrait frame by frame, and its last step
 * requests the fusion. While m_Animating is set, selections, the back button and further
 * acceptances are ignored.
 */
#include "game/hud/dialog/beasts/fusion/FusePetsTogetherDialog.h"

#include "engine/objects/MonsterDescription.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/UIManager.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

// Fractions for the lists' centre points, a quarter for the base and three quarters for the
// feeder; the two lists also bulge in opposite directions.
constexpr double kBaseCentre = 0.25;
constexpr double kFeederCentre = 0.75;
// In fuse(), a feeder below this level brings up the tutorial, but only until that tutorial has
// been viewed.
constexpr int kFeederLevelForTutorial = 25;

// Sorts by Pet::sortPetsByDps, leaving beasts that compare equal in the order they came. No list
// at all becomes an empty one, so callers need only check for empty.
std::vector<Ref<Pet>> byPower(std::optional<std::vector<Ref<Pet>>> pets) {
    std::vector<Ref<Pet>> sorted = pets.value_or(std::vector<Ref<Pet>>{});
    std::ranges::stable_sort(sorted, [](const auto& a, const auto& b) { return Pet::sortPetsByDps(*a, *b) < 0; });
    return sorted;
}

void notice(const char* title, const char* info) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(info));
}

}  // namespace

FusePetsTogetherDialog::FusePetsTogetherDialog(Tile& tile) : Dialog(kSymbol, kFlags), m_ParentFusionCore(&tile) {}

void FusePetsTogetherDialog::describe(Members<FusePetsTogetherDialog>& m) {
    m.getter("basePet", &FusePetsTogetherDialog::basePet).getter("feederPet", &FusePetsTogetherDialog::feederPet);
}

void FusePetsTogetherDialog::initVariablesInternal() {
    m_BasePetCollection = &child<PetListVerticalCenterLight>(kBaseList);
    m_FeederPetCollection = &child<PetListVerticalCenterLight>(kFeederList);
    addVariable(0, kValuePetStatusOverrider, kBaseList);
    addVariable(0, kValuePetStatusOverrider, kFeederList);
    m_BasePetCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightLinear);
    m_BasePetCollection->setCenterPointPercentage(kBaseCentre);
    m_FeederPetCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
    m_FeederPetCollection->setCenterPointPercentage(kFeederCentre);

    m_BasePetPortrait = findChild(kBasePortrait);
    m_FeederPetPortrait = findChild(kFeederPortrait);
    m_FuseTimer = findChild<HudText>(kFuseTimer);
    // Kept so that danceStep() can put the portrait back if the fusion is refused.
    if (m_FeederPetPortrait) m_FeederStartY = m_FeederPetPortrait->getDisplay()->y();

    // The order matters: the first base in the sorted list becomes the selection, and only then
    // can the feeders that suit it be looked up. With no base there are no feeders either.
    const auto bases = byPower(TargetTileHud::findFuseBasePets(m_ParentFusionCore));
    m_LeftPet = bases.empty() ? nullptr : bases.front();
    addVariable(bases, kValuePetList, kBaseList);
    const auto feeders = m_LeftPet ? byPower(TargetTileHud::findFuseFeederPetsFromPet(m_ParentFusionCore, *m_LeftPet))
                                   : std::vector<Ref<Pet>>{};
    m_RightPet = feeders.empty() ? nullptr : feeders.front();
    addVariable(feeders, kValuePetList, kFeederList);

    bindPortrait(kBasePortrait, m_LeftPet);
    bindPortrait(kFeederPortrait, m_RightPet);
    addVariable(this, kValueInfo);
    showStats();
    m_FilterButtonLeft = findChild<ButtonElement>(kFilterButton);
    Dialog::initVariablesInternal();
}

void FusePetsTogetherDialog::start() {
    Dialog::start();
    // A selection is read when a list stops scrolling, not while it moves.
    addEventListener(ScrollCollection::kEventFinishScroll, this, &FusePetsTogetherDialog::checkNewSelections);
    m_FuseTogetherButton = findChild<ButtonElement>(kFuseButton);
    if (m_FuseTogetherButton) {
        // The fuse button sounds when the fusion is accepted, not when it is pressed.
        m_FuseSound = m_FuseTogetherButton->getButtonSoundId();
        m_FuseTogetherButton->setMouseUpSound(ButtonElement::kNoSound);
    }
    m_InfoButton = findChild<ButtonElement>(kInfoButtonSymbol);
    wireControls();
}

// Called from start(), and again by danceStep() after a refused fusion, since startDance() takes
// the click functions off. A button that the display lacks is skipped.
void FusePetsTogetherDialog::wireControls() {
    if (m_FuseTogetherButton) bindButton(kFuseButton, &FusePetsTogetherDialog::fuse);
    if (m_InfoButton) bindButton(kInfoButtonSymbol, &FusePetsTogetherDialog::openInfo);
    if (m_CloseButton) bindButton(kCloseButtonSymbol, &FusePetsTogetherDialog::close);
    if (m_FilterButtonLeft) bindButton(kFilterButton, &FusePetsTogetherDialog::openFilter);
}

void FusePetsTogetherDialog::unwireControls() {
    for (const auto& button : {m_FuseTogetherButton, m_InfoButton, m_CloseButton, m_FilterButtonLeft}) {
        if (button) button->removeClickFunction();
    }
}

// The pet may be null, which leaves the portrait bound to nothing; the portrait is then told to
// redraw, if there is one.
void FusePetsTogetherDialog::bindPortrait(const char* name, const Ref<Pet>& pet) {
    addVariable(pet, kValuePet, name);
    if (const auto portrait = findChild(name)) portrait->updateDisplay();
}

// Brings the dialog into line with what the lists now have selected. The base comes first, because
// a new base replaces the feeder list, and the feeder read afterwards must come from the new list.
void FusePetsTogetherDialog::checkNewSelections() {
    // The pair must stay as accepted until the dance has handed it to the fusion.
    if (m_Animating) return;
    const auto base = m_BasePetCollection ? m_BasePetCollection->selectedPet() : nullptr;
    // While the base list is still flicking, its selection is not taken over yet; the feeder is
    // checked all the same.
    if (base != m_LeftPet && m_BasePetCollection && !m_BasePetCollection->m_IsInFlickingState) {
        const auto feeders = base ? byPower(TargetTileHud::findFuseFeederPetsFromPet(m_ParentFusionCore, *base))
                                  : std::vector<Ref<Pet>>{};
        addVariable(feeders, kValuePetList, kFeederList);
        m_FeederPetCollection->updatePetList();
        m_LeftPet = base;
        bindPortrait(kBasePortrait, m_LeftPet);
    }
    const auto feeder = m_FeederPetCollection ? m_FeederPetCollection->selectedPet() : nullptr;
    // Stands outside the block above, so it catches both a feeder the player scrolled to and one
    // that changed because the list was rebuilt.
    if (feeder != m_RightPet) {
        m_RightPet = feeder;
        bindPortrait(kFeederPortrait, m_RightPet);
    }
    showStats();
}

// Shows the base's present values and what the fusion would add to them. It needs both beasts, and
// the gains appear only if describeFusion() yields a boost.
void FusePetsTogetherDialog::showStats() {
    if (!m_LeftPet || !m_RightPet) return;
    const auto setText = [this](const char* name, const std::string& text) {
        if (const auto field = findChild<HudText>(name)) field->setText(text);
    };
    setText("baseAtk", std::to_string(m_LeftPet->attacki()));
    setText("baseDef", std::to_string(m_LeftPet->defensei()));
    setText("baseHlth", std::to_string(m_LeftPet->maxHealthi()));
    const auto fusion = Monster::describeFusion(*m_LeftPet, *m_RightPet);
    if (!fusion || !fusion->totalBoost) return;
    // Gains are rounded down, so 12.9 is shown as "+12".
    const auto gain = [](double value) { return "+" + std::to_string(toInt(std::floor(value))); };
    setText("atkIncrease", gain(fusion->totalBoost->attack));
    setText("defIncrease", gain(fusion->totalBoost->defense));
    setText("hlthIncrease", gain(fusion->totalBoost->maxHealth));
    if (m_FuseTimer && fusion->costs) m_FuseTimer->setText(TimeManager::secsToString(fusion->costs->seconds));
}

// Runs the checks in order and stops at the first that fails, so the player gets one message at a
// time. The feeder is checked first for a running tournament and then for whether the player can
// give it up; a missing beast ends the attempt silently.
void FusePetsTogetherDialog::fuse() {
    SoundManager::playById(UIManager::getDefaultButtonSound());
    const auto player = Player::player;
    if (m_RightPet && MPTournamentManager::getPetIsInMPTournament(*m_RightPet)) {
        return notice("infodialog_8_title", "tournament_pet_error");
    }
    if (m_RightPet && player && !player->canRemovePet(m_RightPet)) {
        return notice("fusion_not_enough_pets_title", "fusion_not_enough_pets_text");
    }
    if (!m_LeftPet || !m_RightPet) return;
    // Both lists can have the same beast selected, and it cannot be fused with itself.
    if (m_LeftPet == m_RightPet) return notice("infodialog_5_title", "infodialog_41_info");
    // This stops the attempt once: a feeder of level 24 shows the tutorial and marks it viewed, so
    // the next press goes on. A feeder of level 25 passes at once and leaves the tutorial
    // unviewed.
    if (!TutorialManager::isTutorialDialogViewed(TutorialManager::kDialogFuseFeederNotMax) &&
        m_RightPet->level() < kFeederLevelForTutorial) {
        TutorialManager::showTutorialDialog(TutorialManager::kDialogFuseFeederNotMax);
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogFuseFeederNotMax);
        return;
    }
    // A base whose crystal enhancement is not at its maximum needs an extra yes.
    // onFirstConfirmation() then goes on to askToFuse(), so the player confirms twice.
    if (m_LeftPet->getCrystalEnhancement() != m_LeftPet->getCrystalEnhancementMax()) {
        HudCreationManager::confirmationDialogFusePets(weakly(this, &FusePetsTogetherDialog::onFirstConfirmation),
                                                       {.title = LocalizationManager::msg("tutorial_dialog_496_title"),
                                                        .info = LocalizationManager::msg("tutorial_dialog_496_desc"),
                                                        .pet = m_LeftPet,
                                                        .secondPet = m_RightPet,
                                                        .tile = m_ParentFusionCore,
                                                        .fromDialog = Weak<Dialog>(this)});
        return;
    }
    askToFuse();
}

void FusePetsTogetherDialog::onFirstConfirmation(DialogResult result) {
    if (result == kReturnTypeTrue) askToFuse();
}

// Last question before the dance. A feeder that is defending a challenge planet gets a different
// text, and the sound taken from the fuse button in start() is passed along here.
void FusePetsTogetherDialog::askToFuse() {
    const bool defending = m_RightPet && AllianceManager::getPetIsDefendingChallengePlanet(*m_RightPet);
    HudCreationManager::confirmationDialogFusePets(
        weakly(this, &FusePetsTogetherDialog::onFuseAccepted),
        {.title = LocalizationManager::msg("infodialog_24_title"),
         .info = LocalizationManager::msg(defending ? "infodialog_69_info" : "infodialog_40_info"),
         .pet = m_LeftPet,
         .secondPet = m_RightPet,
         .tile = m_ParentFusionCore,
         .fromDialog = Weak<Dialog>(this),
         .sound = m_FuseSound});
}

void FusePetsTogetherDialog::onFuseAccepted(DialogResult result) {
    // The answer comes later, when this dialog may have closed or a dance may already be running;
    // a second start would reset the step count halfway.
    if (result == kReturnTypeTrue && !isClosed() && !m_Animating) startDance();
}

void FusePetsTogetherDialog::openInfo() {
    // Without a tutorial entry for fusion, the button does nothing.
    if (const auto tag = TutorialManager::getTutorialDialog(TutorialManager::kDialogFusion)) {
        HudCreationManager::tutorialDialog(*tag);
    }
}

void FusePetsTogetherDialog::openFilter() {
    // The lists stay disabled while the filter dialog is open; onFiltered() enables them again.
    setListsEnabled(false);
    HudCreationManager::filterPetListDialog(weakly(this, &FusePetsTogetherDialog::onFiltered), m_ElementFilterLeft,
                                            m_RarityFilterLeft);
}

// Stores the filters so that the next filter dialog opens with them. Only the base list is
// filtered; the feeders follow through checkNewSelections() if the selected base has changed.
void FusePetsTogetherDialog::onFiltered(std::uint32_t elements, std::uint32_t rarity) {
    m_ElementFilterLeft = elements;
    m_RarityFilterLeft = rarity;
    setListsEnabled(true);
    m_BasePetCollection->setFilters(elements, rarity);
    m_BasePetCollection->resetPetList();
    checkNewSelections();
}

void FusePetsTogetherDialog::setListsEnabled(bool enabled) {
    for (const auto& list : {m_BasePetCollection, m_FeederPetCollection}) {
        if (list) enabled ? list->enable() : list->disable();
    }
}

// ---- The fusion dance ----

void FusePetsTogetherDialog::startDance() {
    // Set before anything else, since it is what holds off the other handlers until the dance
    // ends.
    m_Animating = true;
    setListsEnabled(false);
    unwireControls();
    m_FusionDanceSteps = 0;
    // The listener sits on the stage, not on this dialog, so stopDance() has to remove it.
    Globals::nativeStage->addEventListener(Event::ENTER_FRAME, this, &FusePetsTogetherDialog::danceStep);
}

// Also called from cleanupInternal(), when no dance may have run or the stage may be gone.
void FusePetsTogetherDialog::stopDance() {
    if (Globals::nativeStage) {
        Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, this, &FusePetsTogetherDialog::danceStep);
    }
}

// Runs once a frame. For the first kFusionDanceRest frames the portrait stands still; then it
// rises, because y gets smaller, by a step that starts at kFusionDanceSpeed and is multiplied by
// kFusionDanceFriction each frame. With a speed of 20 and a friction of 0.9, for instance, the
// steps would be 20, 18, 16.2 and so on.
void FusePetsTogetherDialog::danceStep() {
    const auto portrait = m_FeederPetPortrait ? m_FeederPetPortrait->getDisplay() : nullptr;
    if (portrait && m_FusionDanceSteps >= kFusionDanceRest) {
        // The lower bound of 1 keeps the portrait moving however small the power gets, so the
        // dance always reaches its end. std::clamp needs its bounds in order, so kFusionDanceSpeed
        // must not be below 1.
        const double step =
            std::clamp(kFusionDanceSpeed * std::pow(kFusionDanceFriction, m_FusionDanceSteps - kFusionDanceRest), 1.0,
                       kFusionDanceSpeed);
        portrait->setY(portrait->y() - step);
    }
    ++m_FusionDanceSteps;
    // With no portrait there is nothing to wait for, and the fusion follows on the first frame.
    if (portrait && portrait->y() > kFusionDanceDistance) return;
    // The listener goes before the fusion is requested, so that no later frame can request it
    // again.
    stopDance();
    if (!m_LeftPet || !m_RightPet || !m_ParentFusionCore) return;
    // The player has already accepted, so the answer is passed as a fixed yes. The fusion gets
    // close() as its callback, and a dialog still open after the call is taken as a refusal.
    BuildingManager::fuseTwoPetsConfirmation(kReturnTypeTrue, *m_LeftPet, *m_RightPet,
                                             weakly(static_cast<Dialog*>(this), &Dialog::close), *m_ParentFusionCore);
    if (isClosed()) return;
    // Refused: the player is told, and the choice is open again.
    m_Animating = false;
    // The portrait goes back to the height noted in initVariablesInternal(), and the buttons and
    // lists that startDance() switched off come back.
    if (portrait) portrait->setY(m_FeederStartY);
    wireControls();
    setListsEnabled(true);
}

void FusePetsTogetherDialog::onAndroidBackButton() {
    // Closing in the middle of the dance would drop a fusion that the player has already accepted.
    if (!m_Animating) Dialog::onAndroidBackButton();
}

void FusePetsTogetherDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void FusePetsTogetherDialog::cleanupInternal() {
    // Must come first: the stage outlives this dialog and would otherwise go on calling
    // danceStep() after the beasts and lists below are released.
    stopDance();
    removeEventListener(ScrollCollection::kEventFinishScroll, this, &FusePetsTogetherDialog::checkNewSelections);
    unwireControls();
    m_BasePetCollection = nullptr;
    m_FeederPetCollection = nullptr;
    m_LeftPet = nullptr;
    m_RightPet = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
