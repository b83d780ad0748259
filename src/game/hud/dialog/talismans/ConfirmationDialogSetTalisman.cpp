/*
 * Fills the numbered places of the question with the talismans given at construction and hides the
 * places left over. The scopes "talisman0", "talisman1" and so on tie each talisman to its place,
 * both when binding and when cleanupInternal() unbinds them.
 */
#include "game/hud/dialog/talismans/ConfirmationDialogSetTalisman.h"

#include "engine/tags/TalismanRecipeTag.h"
#include "engine/vo/CostVO.h"
#include "game/tracked/TalismanDataVO.h"

namespace driftkin {
namespace {

std::string materialScope(std::size_t index) {
    return "talisman" + std::to_string(index);
}

}  // namespace

ConfirmationDialogSetTalisman::ConfirmationDialogSetTalisman(ConfirmationCallback callback,
                                                             const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kDialogFlagHaveBlackBackground, std::move(callback), options),
      m_Talismans(options.talismans) {
    m_CallBackDialog = options.fromDialog;
}

void ConfirmationDialogSetTalisman::describe(Members<ConfirmationDialogSetTalisman>& m) {
    m.include<ConfirmationDialog>().getter("talismanDustCost", &ConfirmationDialogSetTalisman::talismanDustCost);
}

std::string ConfirmationDialogSetTalisman::talismanDustCost() const {
    // Without a held recipe, or with one that has no costs, the text is empty; otherwise it is the
    // value of the first cost.
    if (!m_RecipeHold || m_RecipeHold->m_Costs.empty()) return "";
    return std::to_string(toInt(m_RecipeHold->m_Costs.front()->value));
}

void ConfirmationDialogSetTalisman::initVariablesInternal() {
    for (std::size_t i = 0; i < m_Talismans.size(); ++i) addVariable(m_Talismans[i], kValueTalisman, materialScope(i));
    // The places of materials that the recipe does not ask for stay empty.
    for (std::size_t i = m_Talismans.size(); findChild(materialScope(i)); ++i) {
        // With two talismans and four places, this runs for 2 and 3 and ends at 4, where no child
        // is found.
        addVariable(nullptr, kValueTalisman, materialScope(i));
        child(materialScope(i)).setVisible(false);
    }
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogSetTalisman::cleanupInternal() {
    // Goes by the places present, not by the talismans, so the empty bindings are removed as well.
    for (std::size_t i = 0; findChild(materialScope(i)); ++i) removeVariable(kValueTalisman, materialScope(i));
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
