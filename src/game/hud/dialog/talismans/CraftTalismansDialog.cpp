/*
 * Lets the player centre a recipe in a scrolling list, choose a talisman for each material it asks
 * for, and start the craft. Texts, costs and asked rarities are read from the centred recipe, and
 * onNewRecipe() resets the material buttons when another one is centred. Choosing a material runs
 * from a stage event through onStartingSelection() to endSelection(), with the list disabled and
 * the screen dimmed meanwhile; the choices are then gathered afresh from the buttons.
 * runValidityCheck() marks the craft label, and onCraft() checks the materials again before it
 * asks for confirmation.
 */
#include "game/hud/dialog/talismans/CraftTalismansDialog.h"

#include "engine/events/CustomEvent.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/talismans/RecipeScrollCollection.h"
#include "game/hud/talismans/TalismanForge.h"
#include "game/hud/talismans/TalismanSelectButton.h"
#include "game/player/Player.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/DialogManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/Stage.h"
#include "wire/Rarities.h"

namespace driftkin {
namespace {

constexpr char kRecipeList[] = "selectorLeft";
constexpr char kCraftButton[] = "craftButton";
constexpr char kCraftLabel[] = "txt";
constexpr char kPicture[] = "talisman";
constexpr char kMaterialsBg[] = "materialsBg";
constexpr char kNoMaterialsText[] = "noMaterialsText";
constexpr char kFilterButton[] = "FilterTalismanReverseMC";
constexpr char kInfoButton[] = "InfoDialogButtonMC";
constexpr int kTimeUnits = 2;

// The buttons are numbered from "requirement0", in the order in which askedRarities() lists the
// materials.
std::string materialName(int index) {
    return "requirement" + std::to_string(index);
}

// The caption under a material button.
std::string materialRarityName(int index) {
    return "requirementRarity" + std::to_string(index);
}

// The talisman of a rarity as the store and the rewards name it: "Common Talisman". The key comes from the rarity's
// order, for a rarity's own name is its text in the player's language by now.
std::string talismanOfRarity(int rarityId) {
    const int order = MonsterRarityManager::getRarityOrder(rarityId);
    // A rarity whose order lies outside the table gives an empty text instead of an index past its
    // end.
    if (order < 0 || order >= static_cast<int>(rarities::kNamesInOrder.size())) return "";
    return LocalizationManager::msg(std::string("talisman_") + rarities::kNamesInOrder[order]);
}

}  // namespace

// The recipes are fetched once, when the dialog is made; a filter later narrows the list widget,
// not this collection.
CraftTalismansDialog::CraftTalismansDialog() : Dialog(kSymbol, kFlags), m_Recipes(TalismanManager::getOwnedRecipes()) {}

void CraftTalismansDialog::describe(Members<CraftTalismansDialog>& m) {
    m.getter("getRecipeName", &CraftTalismansDialog::getRecipeName)
        .getter("getRecipeSkillName", &CraftTalismansDialog::getRecipeSkillName)
        .getter("getRecipeSkillDescription", &CraftTalismansDialog::getRecipeSkillDescription)
        .getter("recipeDustCost", &CraftTalismansDialog::recipeDustCost)
        .getter("timeToCraft", &CraftTalismansDialog::timeToCraft);
}

void CraftTalismansDialog::start() {
    Dialog::start();
    // These two buttons are optional, so each is looked up before it is bound. The craft button
    // and the recipe list are taken without such a check.
    if (findChild<ButtonElement>(kFilterButton)) bindButton(kFilterButton, &CraftTalismansDialog::onFilter);
    if (findChild<ButtonElement>(kInfoButton)) bindButton(kInfoButton, &CraftTalismansDialog::onInfo);
}

void CraftTalismansDialog::initVariablesInternal() {
    m_RecipeList = &child<RecipeScrollCollection>(kRecipeList);
    m_CraftButton = &bindButton(kCraftButton, &CraftTalismansDialog::onCraft);
    m_CraftButton->surpressMouseEffect();
    addVariable(m_Recipes, kValueCenterSelectList, kRecipeList);
    addVariable(this, kValueInfo);
    // The picture, the material places and the list of chosen talismans start out empty.
    // onNewRecipe() binds values under the same names and scopes once a recipe is centred.
    addVariable(nullptr, kValueTalismanRarity, kPicture);
    for (int i = 0; i < kMaterialCount; ++i) addVariable(nullptr, kValueTalismanRarity, materialName(i));
    addVariable(ValueList{}, kValueTalismanList);
    m_RecipeList->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightLinear);
    m_RecipeList->setCenterPointPercentage(kListCenter);
    m_RecipeList->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                   &CraftTalismansDialog::onNewRecipe);
    // Selection events travel over the stage, so onStartingSelection() has to sort out the buttons
    // that belong to this dialog.
    Globals::nativeStage->addEventListener(TalismanSelectButton::kStartingSelection, this,
                                           &CraftTalismansDialog::onStartingSelection);
    Globals::nativeStage->addEventListener(TalismanSelectButton::kEndingSelection, this,
                                           &CraftTalismansDialog::onEndingSelection);
    Player::player->addEventListener(Player::kEventDustChange, this, &CraftTalismansDialog::onDustChange);
    // No recipe has been handled yet, so the material places stay hidden, captions included, until
    // onNewRecipe() shows those that are needed.
    for (int i = 0; i < kMaterialCount; ++i) {
        if (const auto button = materialButton(i)) button->setVisible(false);
    }
    showNoMaterialsText(false);
    showMaterialRarities({});
    Dialog::initVariablesInternal();
}

// ---- Texts ----

Ref<TalismanRecipeTag> CraftTalismansDialog::centredRecipe() const {
    // Null until the list has been found, so the getters that read the recipe must cope with
    // having none.
    return m_RecipeList ? m_RecipeList->centredRecipe() : nullptr;
}

std::string CraftTalismansDialog::getRecipeName() const {
    const auto recipe = centredRecipe();
    return recipe ? recipe->recipeName() : "";
}

std::string CraftTalismansDialog::getRecipeSkillName() const {
    const auto recipe = centredRecipe();
    // No centred recipe and a skill id that finds no skill both end in an empty text.
    const auto skill = recipe ? MonsterManager::getSkill(recipe->m_SkillId) : nullptr;
    return skill ? skill->name() : "";
}

std::string CraftTalismansDialog::getRecipeSkillDescription() const {
    const auto recipe = centredRecipe();
    const auto skill = recipe ? MonsterManager::getSkill(recipe->m_SkillId) : nullptr;
    return skill ? skill->description() : "";
}

std::string CraftTalismansDialog::recipeDustCost() const {
    const auto recipe = centredRecipe();
    if (!recipe || recipe->m_Costs.empty()) return "";
    // The first cost of the recipe is the one shown, with its digits grouped: 1500 becomes
    // "1,500".
    return Utils::numberWithCommas(recipe->m_Costs.front()->value);
}

std::string CraftTalismansDialog::timeToCraft() const {
    const auto recipe = centredRecipe();
    return recipe ? TimeManager::secsToString(recipe->getConstructionTimeInSeconds(), kTimeUnits) : "";
}

// ---- The centred recipe ----

Ref<TalismanSelectButton> CraftTalismansDialog::materialButton(int index) const {
    return findChild<TalismanSelectButton>(materialName(index));
}

// Gathers the rarities of the costs that ask for a talisman, in the order of the recipe. The
// position matters: entry i belongs to material button i. Costs with talisman rarities 0, 3 and 3
// give {3, 3}, so the first cost takes up no button.
std::vector<int> CraftTalismansDialog::askedRarities() const {
    std::vector<int> rarities;
    const auto recipe = centredRecipe();
    if (!recipe) return rarities;
    for (const auto& cost : recipe->m_Costs) {
        if (cost && cost->m_TalismanRarity > 0) rarities.push_back(cost->m_TalismanRarity);
    }
    // There are only so many buttons.
    if (rarities.size() > kMaterialCount) rarities.resize(kMaterialCount);
    return rarities;
}

void CraftTalismansDialog::onNewRecipe() {
    // Only the fields that depend on the recipe are redrawn, each by itself, and a field that the
    // display lacks is skipped.
    for (const char* text :
         {"info$getRecipeSkillName", "info$getRecipeSkillDescription", "info$recipeDustCost", "info$timeToCraft"}) {
        if (const auto field = findChild(text)) field->updateDisplay();
    }
    // All the buttons are hidden and cleared before the needed ones return. Otherwise, going from
    // a recipe with two materials to one with a single material would leave the second button
    // standing.
    for (int i = 0; i < kMaterialCount; ++i) {
        if (const auto button = materialButton(i)) {
            button->setVisible(false);
            // Every choice goes, so that no talisman stays held by a button that no longer asks for it.
            button->clearButton();
        }
    }
    const auto recipe = centredRecipe();
    addVariable(recipe ? Value(recipe->m_Rarity) : Value(), kValueTalismanRarity, kPicture);
    const auto rarities = askedRarities();
    for (int i = 0; i < static_cast<int>(rarities.size()); ++i) {
        addVariable(rarities[i], kValueTalismanRarity, materialName(i));
        if (const auto button = materialButton(i)) {
            button->setVisible(true);
            button->updateDisplay();
        }
    }
    // The buttons were cleared above, so the gathered materials and the bound list must be emptied
    // with them; otherwise the check below would judge the talismans of the former recipe.
    m_Materials.clear();
    addVariable(ValueList{}, kValueTalismanList);
    if (const auto background = namedPart(*this, kMaterialsBg))
        background->setHeight(rarities.empty() ? kMaterialsBgHeightEmpty : kMaterialsBgHeight);
    // The note needs a recipe that asks for nothing. With no recipe centred, the rarities are
    // empty too, but the note stays hidden.
    showNoMaterialsText(recipe && rarities.empty());
    showMaterialRarities(rarities);
    runValidityCheck();
    if (const auto picture = findChild(kPicture)) picture->updateDisplay();
}

// The materials box of a recipe that asks for none would otherwise stand empty under its heading.
void CraftTalismansDialog::showNoMaterialsText(bool shown) {
    if (const auto text = findChild(kNoMaterialsText)) text->setVisible(shown);
}

// The faded talisman of a button shows its rarity only by colour; the caption names the talisman that it takes.
void CraftTalismansDialog::showMaterialRarities(const std::vector<int>& rarities) {
    // Runs over all the captions, not just the asked ones, so those left from a longer recipe are
    // hidden and emptied. An empty list clears them all, as on opening.
    for (int i = 0; i < kMaterialCount; ++i) {
        const auto caption = findChild<HudText>(materialRarityName(i));
        if (!caption) continue;
        const bool asked = i < static_cast<int>(rarities.size());
        caption->setVisible(asked);
        caption->setText(asked ? talismanOfRarity(rarities[i]) : "");
    }
}

// ---- Choosing materials ----

void CraftTalismansDialog::onStartingSelection(CustomEvent& event) {
    const auto button = refCast<TalismanSelectButton>(event.button);
    // A start raised by something other than a talisman button, or by a button under another
    // parent, is not this dialog's concern.
    if (!button || button->getParentByType<CraftTalismansDialog>() != this) return;
    // While a material is being chosen the recipe must not scroll away, since a new centre would
    // clear the buttons. endSelection() enables the list again.
    m_RecipeList->disable();
    m_SelectingButton = button;
    showDimming(*button);
}

void CraftTalismansDialog::onEndingSelection() {
    // The ending event arrives over the stage too, so it counts only while a selection of this
    // dialog is open.
    if (m_SelectingButton) endSelection(false);
}

void CraftTalismansDialog::onDimmingPress() {
    if (m_SelectingButton) endSelection(true);
}

void CraftTalismansDialog::onAndroidBackButton() {
    // The first press of the back button only ends an open selection; the dialog itself reacts
    // when none is open.
    if (m_SelectingButton) return endSelection(false);
    Dialog::onAndroidBackButton();
}

void CraftTalismansDialog::endSelection(bool pressedOutside) {
    m_RecipeList->enable();
    m_RecipeList->updateSelectedElement();
    hideDimming();
    // The member is emptied before the button is told to stop. Should stopping raise the ending
    // event, onEndingSelection() finds nothing open and does not come back here.
    const auto button = std::exchange(m_SelectingButton, nullptr);
    button->stopTalismanSelection();
    // Only a press on the dimming resets the button; an ending event or the back button skips this
    // step.
    if (pressedOutside) button->resetButton();
    // The materials must be gathered after the button has stopped or been reset, and before the
    // check that reads them.
    rebuildMaterials();
    runValidityCheck();
}

void CraftTalismansDialog::rebuildMaterials() {
    m_Materials.clear();
    ValueList chosen;
    for (int i = 0; i < kMaterialCount; ++i) {
        const auto button = materialButton(i);
        const auto talisman = button ? button->chosenTalisman() : nullptr;
        // Empty buttons are left out, so the list closes up. If three materials are asked for and
        // only the first and third are chosen, it holds two entries, and materialsMatch() fails on
        // the count.
        if (!talisman) continue;
        m_Materials.push_back(talisman);
        chosen.push_back(talisman);
    }
    // A fresh list each time: the pickers must offer again whatever no button holds any more.
    addVariable(std::move(chosen), kValueTalismanList);
}

void CraftTalismansDialog::showDimming(HudElement& raised) {
    // The sprite is made at the first selection and used again later. Its size is the stage's,
    // divided by the global scale: a stage 1600 wide at scale 2 gives 800 units.
    if (!m_Dimming) {
        m_Dimming = make<display::Sprite>();
        const double scale = Globals::s_GlobalScale;
        m_Dimming->graphics().beginFill(0x000000, kDimmingAlpha);
        m_Dimming->graphics().drawRect(0, 0, Globals::nativeStage->stageWidth() / scale,
                                       Globals::nativeStage->stageHeight() / scale);
    }
    const auto container = getDisplayAsContainer();
    // The sprite lies inside the dialog, so the dialog's own offset is taken back to start at the
    // stage's corner. At x 100 and scale 2 it is placed at -50.
    m_Dimming->setPosition(-m_Display->x() / Globals::s_GlobalScale, -m_Display->y() / Globals::s_GlobalScale);
    container->addChild(m_Dimming);
    m_Dimming->addEventListener(display::MouseEvent::kMouseDown, this, &CraftTalismansDialog::onDimmingPress);
    const auto display = raised.getDisplay();
    // Adding the button again after the dimming lifts it above, so that it stays bright and can be
    // pressed. A button inside some other container is left where it is.
    if (display->parent().get() == container.get()) container->addChild(display);
}

void CraftTalismansDialog::hideDimming() {
    // Cleanup calls this too, when there may never have been a selection. The sprite itself is
    // kept for the next one; only its listener and its place on the display go.
    if (!m_Dimming) return;
    m_Dimming->removeEventListener(display::MouseEvent::kMouseDown, this, &CraftTalismansDialog::onDimmingPress);
    m_Dimming->removeFromParent();
}

// ---- The check ----

bool CraftTalismansDialog::materialsMatch() const {
    const auto rarities = askedRarities();
    if (rarities.empty()) return true;
    // Besides refusing an incomplete choice, the equal sizes keep the index below within both
    // lists.
    if (m_Materials.size() != rarities.size()) return false;
    for (std::size_t k = 0; k < rarities.size(); ++k) {
        const auto recipe = m_Materials[k]->getRecipe();
        // Talismans are compared place by place: rarities {1, 2} are not met by talismans of
        // rarity 2 and 1. A talisman without a recipe has no rarity to compare and fails.
        if (!recipe || recipe->m_Rarity != rarities[k]) return false;
    }
    return true;
}

// A refusal that only spoke of "the right rarity" left the player to guess which talisman, and where it goes.
std::string CraftTalismansDialog::missingMaterialsText() const {
    const auto rarities = askedRarities();
    std::string missing;
    for (int i = 0; i < static_cast<int>(rarities.size()); ++i) {
        // Asks the buttons instead of the gathered materials, because that list closes up and no
        // longer tells which place is empty. With two asked and only the first rightly filled,
        // just the second is named.
        const auto button = materialButton(i);
        const auto chosen = button ? button->chosenTalisman() : nullptr;
        const auto recipe = chosen ? chosen->getRecipe() : nullptr;
        if (recipe && recipe->m_Rarity == rarities[i]) continue;
        if (!missing.empty()) missing += ", ";
        missing += talismanOfRarity(rarities[i]);
    }
    return LocalizationManager::msg("talisman_craft_fail_info", {missing});
}

bool CraftTalismansDialog::isCraftValid() const {
    const auto recipe = centredRecipe();
    int dust = 0;
    if (recipe) {
        for (const auto& cost : recipe->m_Costs) {
            if (cost && cost->m_Type == CostVO::kCostTypeDust) dust = toInt(cost->value);
        }
    }
    // A cost of 0 stands for a recipe that takes no dust, and the player's dust is then not
    // consulted. Exactly enough passes: 500 against 500 is valid, 500 against 499 is not.
    return materialsMatch() && (dust == 0 || dust <= Player::player->getDust());
}

void CraftTalismansDialog::runValidityCheck() {
    if (!m_CraftButton) return;
    if (const auto label = m_CraftButton->findChild<HudText>(kCraftLabel)) {
        // This only changes how the label looks. The button can still be pressed, which lets
        // onCraft() say which materials are missing.
        label->setValidFormat(isCraftValid());
        label->updateDisplay();
    }
}

// Dust alters neither the materials nor the recipe, so redrawing the cost and judging the label
// again is enough.
void CraftTalismansDialog::onDustChange() {
    if (const auto cost = findChild("info$recipeDustCost")) cost->updateDisplay();
    runValidityCheck();
}

// ---- Crafting ----

void CraftTalismansDialog::onCraft() {
    const auto recipe = centredRecipe();
    if (!recipe) return;
    // Only the materials are checked here; the dust check serves the label alone.
    if (!materialsMatch()) {
        HudCreationManager::infoDialog(LocalizationManager::msg("talisman_craft_fail_title"), missingMaterialsText());
        return;
    }
    const bool common = MonsterRarityManager::getRarityOrder(recipe->m_Rarity) == 0;
    // Over a recipe without materials, the question would speak of materials shown where it shows none.
    const char* info = askedRarities().empty() ? "talisman_craft_no_materials_info" : "talisman_craft_confirm_info";
    // The callback gets its own copy of the list, so the answer applies to the talismans chosen at
    // this press even if the screen's choices change meanwhile. The recipe is held along with it,
    // and the screen is closed through a weak binding.
    const auto materials = m_Materials;
    const Callback<void()> closeScreen = weakly(this, &CraftTalismansDialog::close);
    HudCreationManager::confirmationDialogSetTalisman(
        [materials, recipe, closeScreen](DialogResult result) {
            BuildingManager::craftRecipeConfirmation(materials, *recipe, closeScreen, result);
        },
        {.title = LocalizationManager::msg(common ? "talisman_craft_common_title" : "talisman_craft_confirm_title"),
         .info = LocalizationManager::msg(info),
         .talismans = materials,
         .recipe = recipe,
         .fromDialog = Weak<Dialog>(this),
         .sound = m_CraftButton->getButtonSoundId()});
}

void CraftTalismansDialog::onFilter() {
    // The filter in force is handed over as well, so the choice can start from it.
    HudCreationManager::filterPetListDialog(weakly(this, &CraftTalismansDialog::onFilterChosen), 0, m_RarityFilter,
                                            false);
}

void CraftTalismansDialog::onFilterChosen(std::uint32_t, std::uint32_t rarity) {
    m_RarityFilter = rarity;
    m_RecipeList->setFilters(rarity);
    m_RecipeList->resetList();
    // Resetting the list may leave another recipe at the centre, so everything that depends on it
    // is brought up to date directly, without waiting for the list's event. Choices made so far
    // are cleared by this.
    onNewRecipe();
}

void CraftTalismansDialog::onInfo() {
    if (const auto tag = TutorialManager::getTutorialDialog(TutorialManager::kDialogTalismanCraft))
        HudCreationManager::tutorialDialog(*tag);
}

void CraftTalismansDialog::cleanupInternal() {
    // Takes the dimming and its press listener away first, in case the dialog goes while a
    // selection is open.
    hideDimming();
    removeVariable(kValueCenterSelectList, kRecipeList);
    removeVariable(kValueInfo);
    removeVariable(kValueTalismanRarity, kPicture);
    for (int i = 0; i < kMaterialCount; ++i) removeVariable(kValueTalismanRarity, materialName(i));
    removeVariable(kValueTalismanList);
    if (m_RecipeList)
        m_RecipeList->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                          &CraftTalismansDialog::onNewRecipe);
    // The stage and the player are not owned by this dialog, so listeners left on them would point
    // to a dialog that is gone.
    Globals::nativeStage->removeEventListener(TalismanSelectButton::kStartingSelection, this,
                                              &CraftTalismansDialog::onStartingSelection);
    Globals::nativeStage->removeEventListener(TalismanSelectButton::kEndingSelection, this,
                                              &CraftTalismansDialog::onEndingSelection);
    // The player may already be gone at cleanup, and its listeners with it.
    if (Player::player)
        Player::player->removeEventListener(Player::kEventDustChange, this, &CraftTalismansDialog::onDustChange);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
