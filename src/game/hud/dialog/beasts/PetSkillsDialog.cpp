/*
 * Lets the player pick one of two skills per evolution stage and writes the picks to the beast on
 * confirmation. Drawing sorts each stage into not reached, decided, open or without a choice, and
 * only open stages react to taps. Until confirmation a pick lives as a reference to its button,
 * one per stage. The button's display name, such as "a$1", later tells which option and stage to
 * store. Confirming also records the forms as owned and then closes the dialog.
 */
#include "game/hud/dialog/beasts/PetSkillsDialog.h"

#include "engine/events/ButtonMouseEvent.h"
#include "engine/objects/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/beasts/CardParts.h"
#include "game/hud/dialog/beasts/PetSkillsInfo.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

// Takes out the blue part, so a white arrow turns yellow and marks a stage that is still open.
constexpr display::ColorTransform kOpenChoiceArrowTint{.redMultiplier = 1, .greenMultiplier = 1, .blueMultiplier = 0};

// Stage 2 gives "$2", which completes child names such as "b$2" and "arrowb$2".
std::string suffix(int stage) {
    return "$" + std::to_string(stage);
}

// Fades the button and stops it from shrinking or growing under a tap. drawStage() gives decided
// buttons no click function either.
void setDecided(ButtonElement& button) {
    button.getDisplay()->setAlpha(PetSkillsDialog::kDecidedAlpha);
    button.setScaleWithClick(false);
}

}  // namespace

PetSkillsDialog::PetSkillsDialog(Pet& pet) : Dialog(kSymbol, kFlags), m_Pet(&pet) {}

bool PetSkillsDialog::hasChoiceToMake(const Pet& pet) {
    // Stages the beast has not reached are left out: at stage 0 the loop does not run and the
    // answer is false.
    for (int stage = kFirstStage; stage <= std::min(kLastStage, pet.getEvolutionStage()); ++stage) {
        if (pet.hasUndeterminedEvolutionSkillOption(stage)) return true;
    }
    return false;
}

void PetSkillsDialog::initVariablesInternal() {
    addVariable(m_Pet, kValuePet);
    Dialog::initVariablesInternal();
}

// The confirm button takes the place of the close button, so leaving through it goes by way of
// confirmEvoSkillOption() and its check for open choices.
void PetSkillsDialog::initClose() {
    m_CloseButton = &bindButton(kConfirmButton, &PetSkillsDialog::confirmEvoSkillOption);
}

// Returns a reference so that callers can replace the pick. Every stage but the first maps to the
// second slot, so the stage must be checked beforehand.
Ref<ButtonElement>& PetSkillsDialog::choiceOf(int stage) {
    return stage == kFirstStage ? m_SelectedOptionOne : m_SelectedOptionTwo;
}

void PetSkillsDialog::updateDisplayInternal() {
    if (!m_Pet) return;
    for (int stage = kFirstStage; stage <= kLastStage; ++stage) drawStage(stage);
    Dialog::updateDisplayInternal();
}

void PetSkillsDialog::drawStage(int stage) {
    const Ref<ButtonElement> optionA = findChild<ButtonElement>(Monster::kEvolutionSkillOptionA + suffix(stage));
    const Ref<ButtonElement> optionB = findChild<ButtonElement>(Monster::kEvolutionSkillOptionB + suffix(stage));
    if (!optionA || !optionB) return;
    const Ref<display::DisplayObject> arrowA = cardPart(*this, "arrowa" + suffix(stage));
    const Ref<display::DisplayObject> arrowB = cardPart(*this, "arrowb" + suffix(stage));
    const auto hide = [](const Ref<display::DisplayObject>& arrow) {
        if (arrow) arrow->setVisible(false);
    };

    const std::string chosen = m_Pet->getEvolutionSkillOption(stage);
    // Each button carries its stage number under its own name; onButtonClicked() reads it back to
    // find the slot.
    addVariable(stage, kValueInfo, optionA->getDisplay()->name());
    addVariable(stage, kValueInfo, optionB->getDisplay()->name());
    // Both options start as not chosen, and the branches below call deselect() on the one that is
    // to appear chosen.
    optionA->select();
    optionB->select();
    Ref<ButtonElement>& current = choiceOf(stage);

    if (stage > m_Pet->getEvolutionStage()) {
        hide(arrowA);
        hide(arrowB);
    } else if (chosen == Monster::kEvolutionSkillOptionA || chosen == Monster::kEvolutionSkillOptionB) {
        // Only the arrow of the chosen option stays. Both buttons are faded, and the chosen one is
        // told apart by its frame.
        const bool isA = chosen == Monster::kEvolutionSkillOptionA;
        hide(isA ? arrowB : arrowA);
        setDecided(*optionA);
        setDecided(*optionB);
        (isA ? optionA : optionB)->deselect();
    } else if (m_Pet->hasUndeterminedEvolutionSkillOption(stage)) {
        // Option A is chosen until the player taps B; a later redraw keeps the player's pick.
        if (!current) current = optionA;
        current->deselect();
        optionA->addClickFunction(weakly(this, &PetSkillsDialog::onButtonClicked));
        optionB->addClickFunction(weakly(this, &PetSkillsDialog::onButtonClicked));
        for (const auto& arrow : {arrowA, arrowB}) {
            if (arrow) arrow->setColorTransform(kOpenChoiceArrowTint);
        }
    } else {
        hide(arrowA);
        hide(arrowB);
    }
}

void PetSkillsDialog::onButtonClicked(ButtonMouseEvent& event) {
    const Ref<ButtonElement> clicked = event.targetButton();
    if (!clicked) return;
    const int stage = clicked->getValue(kValueInfo).asInt();
    // Without this check a value of 0 or 3 would land in the second stage's slot.
    if (stage < kFirstStage || stage > kLastStage) return;
    Ref<ButtonElement>& current = choiceOf(stage);
    // The old pick is reset before the new one is marked. In this order a tap on the option
    // already chosen leaves it chosen.
    if (current) current->select();
    current = clicked;
    current->deselect();
}

void PetSkillsDialog::confirmEvoSkillOption() {
    if (!m_Pet) return;
    // Both slots are empty when no stage was drawn as open, since drawStage() fills a slot for
    // each open stage with option A.
    if (!m_SelectedOptionOne && !m_SelectedOptionTwo) {
        // With nothing left to choose the dialog only shows the skills, and confirming must let the player go on.
        if (hasChoiceToMake(*m_Pet)) {
            HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_33_title"),
                                           LocalizationManager::msg("infodialog_63_info"));
            return;
        }
        close();
        return;
    }
    std::vector<int> stagesChosen;
    for (const auto& choice : {m_SelectedOptionOne, m_SelectedOptionTwo}) {
        if (!choice) continue;
        // The name is read by position: "a$2" gives option "a" from the first character and stage
        // 2 from the third. This relies on one-letter options and one-digit stages.
        const std::string name = choice->getDisplay()->name();
        if (name.size() < 3) continue;
        const int stage = name[2] - '0';
        m_Pet->setEvolutionSkillOption(stage, name.substr(0, 1));
        stagesChosen.push_back(stage);
    }
    // The present form is recorded as well, even if its stage offered no choice. Repeats such as
    // 1, 2, 2 do no harm, because recordStagesOwned() skips a form already owned.
    stagesChosen.push_back(m_Pet->getEvolutionStage());
    // Done before close(), because cleanupInternal() clears m_Pet, which the recording needs.
    recordStagesOwned(stagesChosen);
    close();
}

/// The journal counts a form as owned once the player had a beast in it. Levelling to the top passes through a middle
/// form without a choice of its own, so its skills are chosen here with the last form's, and it is recorded with them.
void PetSkillsDialog::recordStagesOwned(const std::vector<int>& stages) const {
    if (!Player::player) return;
    for (const int stage : stages) {
        // A stage above the beast's present one is a form the player has not had yet, so it is not
        // recorded.
        if (stage < 0 || stage > m_Pet->getEvolutionStage()) continue;
        if (!Player::player->hasOwnedMonsterByIdAndEvolution(m_Pet->id(), stage))
            Player::player->setMonsterEncounterDataOwned(m_Pet->id(), stage);
    }
}

void PetSkillsDialog::cleanupInternal() {
    // Goes over all four buttons whether or not they were given a click function, so the state of
    // each stage does not matter here.
    for (int stage = kFirstStage; stage <= kLastStage; ++stage) {
        for (const char* option : {Monster::kEvolutionSkillOptionA, Monster::kEvolutionSkillOptionB}) {
            if (const auto button = findChild<ButtonElement>(option + suffix(stage))) button->removeClickFunction();
        }
    }
    m_SelectedOptionOne = nullptr;
    m_SelectedOptionTwo = nullptr;
    m_Pet = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
