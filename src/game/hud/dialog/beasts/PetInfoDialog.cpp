// The beast card: how it opens, what it shows, paging and the talisman button.

#include "game/hud/dialog/beasts/PetInfoDialog.h"

#include "game/hud/dialog/beasts/crystals/PetCardSharing.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/beasts/UpgradeStar.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/CardParts.h"
#include "game/hud/dialog/beasts/PetCardRules.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/PreviousPetStatsVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

constexpr char kNoSkillKey[] = "no_pet_skill";
constexpr char kInfoSoundPrefix[] = "info_";
constexpr int kShareTutorial = 64;
constexpr const char* kElementsWithSound[] = {"aquatic", "flame", "flora", "lightning", "snow", "terra"};

// Any type other than kPetInfoTypeWithTraining falls back to the normal symbol. The strings are
// function statics, so the returned reference stays valid after the call.
const std::string& symbolFor(int type) {
    static const std::string normal = PetInfoDialog::kSymbolNormal;
    static const std::string withTraining = PetInfoDialog::kSymbolWithTraining;
    return type == PetInfoDialog::kPetInfoTypeWithTraining ? withTraining : normal;
}

}  // namespace

PetInfoDialog::PetInfoDialog(int type, Pet& pet)
    : Dialog(symbolFor(type), kFlags), m_PetInfo(&pet), m_DialogType(type) {}

// The names given here are the ones that text bindings use: kSkillOneText ends in the same
// skillOneInfo, so a getter and its binding have to be renamed together.
void PetInfoDialog::describe(Members<PetInfoDialog>& m) {
    m.field("m_TrainAnimationProgress", &PetInfoDialog::m_TrainAnimationProgress)
        .getter("skillOneTitle", &PetInfoDialog::skillOneTitle)
        .getter("skillOneInfo", &PetInfoDialog::skillOneInfo)
        .getter("skillTwoTitle", &PetInfoDialog::skillTwoTitle)
        .getter("skillTwoInfo", &PetInfoDialog::skillTwoInfo)
        .getter("petPicture", &PetInfoDialog::petPicture)
        .getter("rarityName", &PetInfoDialog::rarityName)
        .getter("trainingCost", &PetInfoDialog::trainingCost);
}

// Gathers the home, the paging list and the talisman permission before the base class starts the
// dialog. Without a player the list stays empty, the position stays -1 and the talisman button
// stays hidden.
void PetInfoDialog::start() {
    takeHome();
    if (Player::player) {
        m_AllHabitatPets = Player::player->getHabitatPets();
        const auto found = std::ranges::find(m_AllHabitatPets, m_PetInfo);
        // A beast that lives in no habitat is not in the list and gets -1; paging can still move
        // from there to a listed beast.
        m_CurrentPetPosition =
            found == m_AllHabitatPets.end() ? -1 : static_cast<int>(std::distance(m_AllHabitatPets.begin(), found));
        const Ref<Tile> forge = Player::player->getCosmicForge();
        // A forge that is still being built does not count, while one that is being upgraded does;
        // onClickTalisman deals with the upgrade.
        m_CanSeeTalismans =
            forge && !BuildingManager::isAppointmentScheduled(*forge, BuildingManager::kAppointmentTypeConstruction);
    }
    Dialog::start();
}

/// A beast that has no home yet still gets its card; it simply has no home tile.
void PetInfoDialog::takeHome() {
    // Paging calls this again for another beast, so the old home is cleared first. Otherwise a
    // homeless beast would inherit the habitat of the one shown before it.
    m_ParentHabitat = nullptr;
    m_HabitatSlot = 0;
    const Ref<BuildingAppointmentDataVO> home = BuildingManager::getPetHome(*m_PetInfo);
    if (!home) return;
    if (const Ref<Playfield> playfield = Playfield::getInstance()) {
        m_ParentHabitat = playfield->getTileByLuid(home->getTileLuid());
    }
    m_HabitatSlot = home->getSlot();
}

void PetInfoDialog::playElementSound(const std::string& elementName) {
    // An element outside the list is skipped here, so no sound is requested under a name that is
    // not listed.
    if (std::ranges::find(kElementsWithSound, elementName) == std::end(kElementsWithSound)) return;
    SoundManager::play(kInfoSoundPrefix + elementName);
}

// ---- Opening ----

void PetInfoDialog::initVariablesInternal() {
    initButtons();
    publishPet();
    for (int i = 0; i < kFloatingTextCount; ++i) m_FloatingText.push_back(make<display::TextField>());
    m_ExperienceFillBar = findChild<BasicFillBar>(kExperienceBar);
    resetTrainingProgress();
    m_TalismanButton = findChild<ButtonElement>(kTalismanButton);
    if (m_TalismanButton) m_TalismanButton->addClickFunction(weakly(this, &PetInfoDialog::onClickTalisman));
    Dialog::initVariablesInternal();
}

// Looks up a button by symbol and attaches the handler. The result is null when the layout has no
// such button, so callers test it before use. A null handler is allowed and gives a button that is
// found but does nothing when clicked.
Ref<ButtonElement> PetInfoDialog::wire(const std::string& symbol, void (PetInfoDialog::*handler)()) {
    const Ref<ButtonElement> button = findChild<ButtonElement>(symbol);
    if (button && handler) button->addClickFunction(weakly(this, handler));
    return button;
}

void PetInfoDialog::initButtons() {
    m_SellButton = wire(kSellButton, &PetInfoDialog::onSellClick);
    m_PlaceButton = wire(kPlaceButton, &PetInfoDialog::onPlaceClick);
    m_CrystalizeButton = wire(kCrystalizeButton, &PetInfoDialog::onCrystalizeClick);
    if (m_CrystalizeButton) m_CrystalizeButton->surpressMouseEffect();
    // A card opened before the tutorial allows training keeps a train button that does nothing.
    const bool canTrain = TutorialManager::canTrain();
    m_TrainButton = wire(kTrainButton, canTrain ? &PetInfoDialog::onTrainClick : nullptr);
    if (m_TrainButton && canTrain) {
        TutorialManager::addTarget(TutorialManager::kTargetTrainBeastButton, m_TrainButton->getDisplay());
    }
    m_EvolveButton = wire(kEvolveButton, &PetInfoDialog::onEvolveClick);
    // Starts disabled; updateDisplayInternal enables and shows it once the beast must evolve.
    if (m_EvolveButton) m_EvolveButton->disable();
    m_LeftArrow = wire(kLeftArrow, &PetInfoDialog::onNextPetLeft);
    m_RightArrow = wire(kRightArrow, &PetInfoDialog::onNextPetRight);
    m_RenameButton = wire(kRenameButton, &PetInfoDialog::onRenameClick);
    m_MoreInfoButton = wire(kBeastInfoButton, &PetInfoDialog::onMoreInfoClick);
    // Uses the same null handler as the train button. drawTraining also disables this button while
    // the tutorial forbids it.
    m_LevelToMaxButton =
        wire(kLevelToMaxButton, TutorialManager::canLevelToMax() ? &PetInfoDialog::preLevelToMax : nullptr);
    m_ShareButton = findChild<ButtonElement>(kShareButton);
    if (m_ShareButton) {
        // Until that tutorial step is complete the button is hidden and gets no click function.
        if (TutorialManager::tutorialComplete(kShareTutorial)) {
            m_ShareButton->addClickFunction(weakly(this, &PetInfoDialog::shareThisPet));
        } else {
            m_ShareButton->setVisible(false);
        }
    }
    m_UpgradeStar = findChild<UpgradeStar>(kUpgradeStar);
    m_PetAttack = findChild<HudText>("pet$attack");
    m_PetDefense = findChild<HudText>("pet$defense");
    m_PetSpeed = findChild<HudText>("pet$speed");
    m_PetHealth = findChild<HudText>("pet$maxHealth");
    m_PetDps = findChild<HudText>("pet$dps");
    m_PetLevel = findChild<HudText>("pet$level");
    m_PetLunarGain = findChild<HudText>("pet$lunarProductionPerHour");
    if (m_PetDps) m_PetDps->setAbbrieviatedText();
    playElementSound(ElementManager::idToName(m_PetInfo->getElementId()));
}

void PetInfoDialog::publishPet() {
    // The rune widgets follow the player's stock, also where no main screen publishes the player.
    addVariable(Player::player, kValuePlayer);
    addVariable(m_PetInfo, kValuePet);
    addVariable(this, kValueInfo);
    addVariable(m_PetInfo->getEquipedTalisman(), kValueCenterSelectItem);
    // Gives each rune widget its own index under its own name: EvoItem0 gets 0, EvoItem1 gets 1
    // and so on. PetEvoItemRequirement reads that index to pick its rune from the evolution's
    // list.
    for (int i = 0; i < MonsterEvoVO::kMaxEvoItems; ++i) addVariable(i, kValueIndex, kRuneWidget + std::to_string(i));
}

// A beast at the highest level has nothing left to gain, so its progress is set to a whole level's
// worth. Other beasts start from 0.
void PetInfoDialog::resetTrainingProgress() {
    m_TrainAnimationProgress = m_PetInfo && m_PetInfo->level() >= Monster::MAX_LEVEL ? Pet::kTrainingXpPerLevel : 0;
}

void PetInfoDialog::onGainedActive() {
    if (m_CloseButton) TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, m_CloseButton->getDisplay());
    Dialog::onGainedActive();
    // The evolution tutorial in updateDisplayInternal appears only while the card is active, so a
    // redraw made before this moment may have passed over it.
    updateDisplay();
}

void PetInfoDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

// ---- What the card shows ----

std::string PetInfoDialog::skillOneTitle() const {
    // Index 0 is the first skill and 1 the second. Where there is no skill, the title shows a
    // localized placeholder and the matching info getter returns empty text.
    const auto skill = PetCardRules::skillAt(m_PetInfo.get(), 0);
    return skill ? skill->name() : LocalizationManager::msg(kNoSkillKey);
}

std::string PetInfoDialog::skillOneInfo() const {
    const auto skill = PetCardRules::skillAt(m_PetInfo.get(), 0);
    return skill ? skill->description() : "";
}

std::string PetInfoDialog::skillTwoTitle() const {
    const auto skill = PetCardRules::skillAt(m_PetInfo.get(), 1);
    return skill ? skill->name() : LocalizationManager::msg(kNoSkillKey);
}

std::string PetInfoDialog::skillTwoInfo() const {
    const auto skill = PetCardRules::skillAt(m_PetInfo.get(), 1);
    return skill ? skill->description() : "";
}

std::string PetInfoDialog::petPicture() const {
    return m_PetInfo ? m_PetInfo->getHudFilenameFullBody() : "";
}

std::string PetInfoDialog::rarityName() const {
    return m_PetInfo ? m_PetInfo->rarityLabel() : "";
}

int PetInfoDialog::trainingCost() const {
    return m_PetInfo ? m_PetInfo->calcTrainingCost() : 0;
}

// The beast's status is read once into m_EvolveMode, and the parts below follow it. The experience
// bar and the rune group are opposites, so one of them shows at a time. After cleanup there is no
// beast and nothing is drawn.
void PetInfoDialog::updateDisplayInternal() {
    if (!m_PetInfo) return;
    drawCrystal();
    // Has to come before drawTraining, which hides the train button according to this value.
    m_EvolveMode = m_PetInfo->canTrain() == Pet::kPetStatusMustEvolve;
    setCardPartVisible(*this, kXpBarGroup, !m_EvolveMode);
    drawTraining();
    setCardPartVisible(*this, kAttackShape, m_PetInfo->getAttackShapeFromSkills() != nullptr);
    setCardPartVisible(*this, kRuneGroup, m_EvolveMode);
    fillStatBars(*this, *m_PetInfo);
    if (m_EvolveButton) {
        m_EvolveButton->setEnabled(m_EvolveMode);
        m_EvolveButton->setVisible(m_EvolveMode);
    }
    // The tutorial is marked as viewed in the same step that shows it. An inactive card does
    // neither, so the lesson is not used up behind another dialog.
    if (isActive() && m_EvolveMode) {
        TutorialManager::showTutorialDialog(TutorialManager::kDialogEvolution);
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEvolution);
    }
    drawTalisman();
    Dialog::updateDisplayInternal();
}

// Zero percent hides the crystal and also empties its text, so that paging from a crystallized
// beast leaves no old number behind.
void PetInfoDialog::drawCrystal() {
    const int percent = PetCardRules::crystalPercent(*m_PetInfo);
    setCardPartVisible(*this, kCrystalClip, percent != 0);
    if (const auto text = findChild<HudText>(kCrystalLevel))
        text->setText(percent != 0 ? LocalizationManager::percentText(percent) : "");
}

// The status is asked for only when the layout has a train button. Without one it stays
// kPetStatusOk, and the level-to-max button then depends on the level alone.
void PetInfoDialog::drawTraining() {
    int status = Pet::kPetStatusOk;
    if (m_TrainButton) {
        // While the training animation runs both training buttons stay visible but disabled, so a
        // second training cannot be started from them in the middle of it.
        m_TrainButton->setEnabled(TutorialManager::canTrain() && !m_TrainAnimationRunning);
        status = m_PetInfo->canTrain();
        m_TrainButton->setVisible(!m_EvolveMode && status == Pet::kPetStatusOk);
        if (const auto warning = findChild<HudText>(kWarningText)) {
            // An empty key means that this status has no warning; the text is then cleared so that
            // it does not keep the last beast's message.
            const std::string key = PetCardRules::trainingWarningKey(status);
            warning->setText(key.empty() ? "" : LocalizationManager::msg(key));
        }
    }
    if (m_LevelToMaxButton) {
        m_LevelToMaxButton->setEnabled(TutorialManager::canLevelToMax() && !m_TrainAnimationRunning);
        m_LevelToMaxButton->setVisible(m_PetInfo->level() != Monster::MAX_LEVEL && status == Pet::kPetStatusOk);
    }
}

void PetInfoDialog::drawTalisman() {
    if (!m_TalismanButton) return;
    // Both values are removed first, because just one of them should describe the button: the worn
    // talisman, or the rarity that gives the empty frame its look. Paging from a beast with a
    // talisman to one without would otherwise leave the old one published.
    removeVariable(kValueTalisman, kTalismanButton);
    removeVariable(kValueTalismanRarity, kTalismanButton);
    if (const Ref<TalismanDataVO> talisman = m_PetInfo->getEquipedTalisman()) {
        m_TalismanButton->addClickFunction(weakly(this, &PetInfoDialog::onClickTalisman));
        addVariable(talisman, kValueTalisman, kTalismanButton);
        m_TalismanButton->setVisible(true);
    } else {
        const std::vector<int> rarities = MonsterRarityManager::getAllIds();
        // Position 4 exists only when there are at least five rarities; with fewer the frame gets
        // no rarity.
        if (std::ssize(rarities) > kEmptyTalismanRarityPosition) {
            addVariable(rarities[kEmptyTalismanRarityPosition], kValueTalismanRarity, kTalismanButton);
        }
    }
    // Comes last so that it overrules the setVisible(true) above: without a finished forge even a
    // worn talisman is not shown.
    if (!m_CanSeeTalismans) m_TalismanButton->setVisible(false);
}

// ---- Paging ----

void PetInfoDialog::onNextPetLeft() {
    updatePetInfo(-1);
}

void PetInfoDialog::onNextPetRight() {
    updatePetInfo(1);
}

// Steps through the list gathered by start(), with -1 for left and 1 for right, and repeats for
// the new beast the steps that opening the card took: home, published values, progress, sound and
// redraw.
void PetInfoDialog::updatePetInfo(int step) {
    // With no other beast to show, the arrows have nothing to do.
    const bool onlyThisOne =
        std::ranges::all_of(m_AllHabitatPets, [&](const Ref<Pet>& pet) { return pet == m_PetInfo; });
    // The test is also true for an empty list, so the indexing below is not reached without an
    // entry. If the shown beast is not in a list that has others, paging goes ahead.
    if (onlyThisOne) return;
    // The running animation belongs to the beast being left, so it is stopped while m_PetInfo
    // still points to that beast.
    stopTrainAnimation();
    // These texts differ from beast to beast, so their formatting is reset before the new beast is
    // published to them.
    for (const char* name : {kDescriptionText, kSkillOneText, kSkillTwoText}) {
        if (const auto text = findChild<HudText>(name)) text->resetFormat();
    }
    m_CurrentPetPosition = PetCardRules::pagedPosition(m_CurrentPetPosition, step, std::ssize(m_AllHabitatPets));
    m_PetInfo = m_AllHabitatPets[m_CurrentPetPosition];
    // Looks up the home of m_PetInfo, so it has to follow the assignment above. onPlaceClick later
    // relies on the habitat and slot found here.
    takeHome();
    addVariable(m_PetInfo, kValuePet);
    addVariable(m_PetInfo->getEquipedTalisman(), kValueCenterSelectItem);
    for (int i = 0; i < MonsterEvoVO::kMaxEvoItems; ++i) addVariable(i, kValueIndex, kRuneWidget + std::to_string(i));
    resetTrainingProgress();
    if (m_ExperienceFillBar) m_ExperienceFillBar->reformatBar();
    playElementSound(ElementManager::idToName(m_PetInfo->getElementId()));
    updateDisplay();
    // Comes after the redraw, so the card already shows the new beast when the skill choice opens
    // over it.
    if (PetSkillsDialog::hasChoiceToMake(*m_PetInfo)) HudCreationManager::createPetSkillsDialog(*m_PetInfo);
}

// ---- Smaller buttons ----

void PetInfoDialog::onRenameClick() {
    ConfirmationOptions options;
    options.pet = m_PetInfo;
    HudCreationManager::confirmationDialogSetPetNameDialog(weakly(this, &PetInfoDialog::renamePetCallback), options);
}

void PetInfoDialog::renamePetCallback(DialogResult result, const std::string& name) {
    // The card may have been cleaned up while the question was open, in which case m_PetInfo is
    // null and the answer is dropped.
    if (result != kReturnTypeTrue || !m_PetInfo) return;
    // Listens before setting the name, so that a change event raised during setPetName still
    // reaches updateName.
    m_PetInfo->addEventListener(Pet::PET_NAME_CHANGED, this, &PetInfoDialog::updateName);
    m_PetInfo->setPetName(name);
}

// Serves one rename: it takes the listener off again and then redraws, unless the card is already
// cleaned up.
void PetInfoDialog::updateName() {
    // The player may have paged on between the rename and its event, so the renamed beast need not
    // be the one shown. Removing the listener from the whole list covers that, and the extra
    // removal below covers a shown beast that is in no habitat.
    for (const Ref<Pet>& pet : m_AllHabitatPets)
        pet->removeEventListener(Pet::PET_NAME_CHANGED, this, &PetInfoDialog::updateName);
    if (m_PetInfo) m_PetInfo->removeEventListener(Pet::PET_NAME_CHANGED, this, &PetInfoDialog::updateName);
    if (!isCleanedUp()) updateDisplay();
}

void PetInfoDialog::shareThisPet(ButtonMouseEvent&) {
    if (m_PetInfo) PetCardSharing::shareThisPet(*m_PetInfo);
}

void PetInfoDialog::onMoreInfoClick() {
    if (m_PetInfo && m_PetInfo->tag)
        HudCreationManager::beastInfoDialog(*m_PetInfo->tag, m_PetInfo->getEvolutionStage());
}

// A worn talisman opens its own dialog at once, even while the forge is being upgraded. Without
// one, a running upgrade is explained first; after that the equip dialog opens if there is a
// talisman to equip, and a message explains the matter if there is none.
void PetInfoDialog::onClickTalisman() {
    if (const Ref<TalismanDataVO> talisman = m_PetInfo->getEquipedTalisman()) {
        redrawWhenClosed(HudCreationManager::talismanInfoDialog(*talisman, true, true));
        return;
    }
    const Ref<Tile> forge = Player::player ? Player::player->getCosmicForge() : nullptr;
    if (forge && BuildingManager::isAppointmentScheduled(*forge, BuildingManager::kAppointmentTypeUpgrade)) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_8_title"),
                                       LocalizationManager::msg("cosmic_forge_upgrade_error"));
    } else if (!TalismanManager::getEquipableTalismans().empty()) {
        redrawWhenClosed(HudCreationManager::talismanEquipDialog(m_PetInfo));
    } else {
        HudCreationManager::infoDialog(LocalizationManager::msg("talisman_cant_dialog_title"),
                                       LocalizationManager::msg("talisman_cant_equip_info"));
    }
}

void PetInfoDialog::redrawWhenClosed(const Ref<Dialog>& dialog) {
    // A dialog that is missing or already closed has no closing left to report, so no listener is
    // added.
    if (dialog && !dialog->isClosed())
        dialog->addEventListener(kEventTypeClose, this, &PetInfoDialog::onChildDialogClosed);
}

void PetInfoDialog::celebrate() {
    if (m_UpgradeStar) m_UpgradeStar->showStarAnimation(0);
}

void PetInfoDialog::onChildDialogClosed() {
    // The child dialog can close after the card itself has closed, and then there is nothing to
    // redraw.
    if (!isClosed()) updateDisplay();
}

// ---- Closing ----

void PetInfoDialog::cleanupInternal() {
    cleanupFloatingText();
    stopTrainAnimation();
    for (const auto& button : {m_SellButton, m_PlaceButton, m_CrystalizeButton, m_EvolveButton, m_TrainButton,
                               m_LeftArrow, m_RightArrow, m_RenameButton}) {
        if (button) button->removeClickFunction();
    }
    if (m_TrainButton)
        TutorialManager::removeTarget(TutorialManager::kTargetTrainBeastButton, m_TrainButton->getDisplay());
    if (m_CloseButton) TutorialManager::removeTarget(TutorialManager::kTargetCloseDialog, m_CloseButton->getDisplay());
    if (m_UpgradeStar) m_UpgradeStar->cleanup();
    m_UpgradeStar = nullptr;
    if (m_TalismanButton) {
        removeVariable(kValueTalisman, kTalismanButton);
        removeVariable(kValueTalismanRarity, kTalismanButton);
    }
    // Mirrors publishPet: the index was published once per rune widget name, so it is removed
    // under each of those names too.
    for (int i = 0; i < MonsterEvoVO::kMaxEvoItems; ++i) removeVariable(kValueIndex, kRuneWidget + std::to_string(i));
    removeVariable(kValuePlayer);
    removeVariable(kValuePet);
    removeVariable(kValueInfo);
    removeVariable(kValueCenterSelectItem);
    // Needs the beast, so it comes before m_PetInfo is cleared. Once that is null, answers that
    // arrive late from confirmation dialogs find no beast and do nothing to one.
    if (m_PetInfo) m_PetInfo->removeEventListener(Pet::PET_NAME_CHANGED, this, &PetInfoDialog::updateName);
    m_PetInfo = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
