/*
 * Announces a learnt recipe by publishing it to the bound elements and wording the title from its
 * rarity, and leaves an exit flag as close data when it is dismissed.
 */
#include "game/hud/dialog/talismans/TalismanRecipeDialog.h"

#include "engine/tags/TalismanRecipeTag.h"
#include "game/hud/common/HudText.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {

TalismanRecipeDialog::TalismanRecipeDialog(TalismanRecipeTag& recipe) : Dialog(kSymbol, kFlags), m_Recipe(&recipe) {}

void TalismanRecipeDialog::start() {
    Dialog::start();
    // Both nested clips are optional; without them the rays stay as the art has them.
    if (const auto rays = clip().getChildByName<display::MovieClip>("rays")) {
        if (const auto more = rays->getChildByName<display::MovieClip>("moreRays")) more->gotoAndStop(kRaysFrame);
    }
    bindButton("OkButtonMC", &TalismanRecipeDialog::close);
}

void TalismanRecipeDialog::initVariablesInternal() {
    addVariable(m_Recipe, kValueRecipe);
    // An unknown rarity leaves the name empty instead of failing.
    const auto rarity = MonsterRarityManager::getRarity(m_Recipe->m_Rarity);
    child<HudText>("title").setText(MonsterRarityManager::sentenceNaming(
        "talisman_new_recipe", rarity ? rarity->m_Name : "", MonsterRarityManager::kRecipeNoun));
    Dialog::initVariablesInternal();
}

void TalismanRecipeDialog::closeInternal() {
    // Filled before the base class closes, so that the data is in place while its close handling
    // runs.
    m_CloseData = ValueMap{{"exit", m_Exit}};
    Dialog::closeInternal();
}

void TalismanRecipeDialog::cleanupInternal() {
    removeVariable(kValueRecipe);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
