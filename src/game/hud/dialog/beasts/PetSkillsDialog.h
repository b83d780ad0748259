#pragma once

#include <vector>

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Pet;

/// The choice between the two skill options that an evolution stage offers, for stages 1 and 2.
class PetSkillsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "PetSkillsDialogMC";
    static constexpr char kConfirmButton[] = "ConfirmButtonMC";
    static constexpr std::uint32_t kFlags = 0;
    static constexpr int kFirstStage = 1;
    static constexpr int kLastStage = 2;
    static constexpr double kDecidedAlpha = 0.3;

    explicit PetSkillsDialog(Pet& pet);

    /// Whether one of the stages that this dialog shows still waits for the owner's choice.
    static bool hasChoiceToMake(const Pet& pet);

protected:
    void updateDisplayInternal() override;
    void initVariablesInternal() override;
    void initClose() override;
    void cleanupInternal() override;

private:
    void drawStage(int stage);
    Ref<ButtonElement>& choiceOf(int stage);
    void onButtonClicked(ButtonMouseEvent& event);
    void confirmEvoSkillOption();
    void recordStagesOwned(const std::vector<int>& stages) const;

    Ref<Pet> m_Pet;
    Ref<ButtonElement> m_SelectedOptionOne;
    Ref<ButtonElement> m_SelectedOptionTwo;
};

}  // namespace driftkin
