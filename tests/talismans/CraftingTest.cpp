// The cosmic forge's crafting screen: recipes, materials chosen in pickers, the check, and the start of a craft.

#include <fmt/format.h>

#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/talismans/ConfirmationDialogSetTalisman.h"
#include "game/hud/dialog/talismans/CraftTalismansDialog.h"
#include "game/hud/dialog/talismans/RecipeScrollCollection.h"
#include "game/hud/talismans/TalismanForge.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "game/hud/talismans/TalismanSelectButton.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/TextField.h"
#include "talismans/TalismanTest.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;

class Crafting : public test::TalismanTest {
protected:
    void SetUp() override {
        TalismanTest::SetUp();
        // Tutorial dialogs would stand in front of the screen.
        for (const int id : {TutorialManager::kDialogTalismanCraft}) TutorialManager::setTutorialDialogViewed(id);
    }

    Ref<CraftTalismansDialog> open() {
        const auto dialog = refCast<CraftTalismansDialog>(HudCreationManager::craftTalismansDialog());
        frames(2);
        return dialog;
    }

    TalismanSelectButton& material(CraftTalismansDialog& dialog, int index) {
        return dialog.child<TalismanSelectButton>("requirement" + std::to_string(index));
    }

    /// Opens the button's picker and confirms the talisman that it centres first.
    void chooseFirst(CraftTalismansDialog& dialog, int index) {
        tap(dialog, "requirement" + std::to_string(index));
        frames(2);
        auto& button = material(dialog, index);
        ASSERT_TRUE(button.isPicking());
        tap(button, "confirmButton");
        frames(2);
    }

    /// The talismans that the button's picker offers, which it closes again with its cancel button.
    std::vector<Ref<TalismanDataVO>> offered(CraftTalismansDialog& dialog, int index) {
        tap(dialog, "requirement" + std::to_string(index));
        frames(2);
        auto& button = material(dialog, index);
        std::vector<Ref<TalismanDataVO>> talismans;
        auto& list = button.child<TalismanSelectScrollCollection>(TalismanSelectScrollCollection::kSymbol);
        for (const auto& element : list.childElements()) {
            const auto row = refCast<TalismanScrollCollectionObject>(element);
            if (row && row->m_TargetTalisman) talismans.push_back(row->m_TargetTalisman);
        }
        tap(button, "cancelButton");
        frames(2);
        return talismans;
    }

    /// Drags the recipe list by one entry towards its end, and lets it settle.
    void nextRecipe(CraftTalismansDialog& dialog) {
        const Rect area = dialog.child("selectorLeft").getDisplay()->getBounds(nullptr);
        const Point start = area.center();
        drag({start, start + Point{0, -40}, start + Point{0, -80}, start + Point{0, -120}});
        frames();
        release();
        frames(60);
    }

    /// Whether the first recipe entry shows its badge.
    static bool badgeShown(CraftTalismansDialog& dialog) {
        const auto entry =
            dialog.child<RecipeScrollCollection>("selectorLeft").getChildElement<RecipeScrollCollectionObject>();
        return entry && namedPart(*entry, "newObject")->visible();
    }

    std::string craftLabelState(CraftTalismansDialog& dialog) { return dialog.isCraftValid() ? "valid" : "invalid"; }
};

TEST_F(Crafting, ARecipeWithoutMaterialsHidesTheButtonsAndNeedsOnlyDust) {
    TalismanManager::ownRecipe(kCommonRecipe);
    player().setDust(100);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->centredRecipe()->id, kCommonRecipe);
    for (int i = 0; i < CraftTalismansDialog::kMaterialCount; ++i)
        EXPECT_FALSE(material(*dialog, i).getDisplay()->visible()) << i;
    EXPECT_EQ(namedPart(*dialog, "materialsBg")->height(), CraftTalismansDialog::kMaterialsBgHeightEmpty);
    // The box says why it holds no button.
    EXPECT_TRUE(shown(*dialog, "noMaterialsText"));
    EXPECT_EQ(textOf(*dialog, "noMaterialsText"), LocalizationManager::msg("talisman_no_materials_needed"));
    EXPECT_EQ(textOf(*dialog, "info$recipeDustCost"), "200");
    EXPECT_EQ(craftLabelState(*dialog), "invalid");

    // Dust that arrives while the screen is open makes the craft valid at once.
    player().setDust(250);
    frames();
    EXPECT_EQ(craftLabelState(*dialog), "valid");
    savePicture("talisman-craft-common");
}

TEST_F(Crafting, AMaterialIsChosenInItsPickerAndCancellingRestoresTheEarlierOne) {
    TalismanManager::ownRecipe(kUncommonRecipe);
    player().setDust(1000);
    const auto first = giveTalisman(kCommonRecipe);
    const auto second = giveTalisman(kCommonRecipe);
    giveTalisman(kRareRecipe);  // of another rarity: never offered
    const auto dialog = open();
    ASSERT_EQ(dialog->centredRecipe()->id, kUncommonRecipe);
    EXPECT_TRUE(material(*dialog, 0).getDisplay()->visible());
    EXPECT_FALSE(material(*dialog, 1).getDisplay()->visible());
    EXPECT_EQ(namedPart(*dialog, "materialsBg")->height(), CraftTalismansDialog::kMaterialsBgHeight);
    EXPECT_FALSE(shown(*dialog, "noMaterialsText"));
    EXPECT_EQ(craftLabelState(*dialog), "invalid");

    EXPECT_THAT(offered(*dialog, 0), testing::UnorderedElementsAre(first, second));
    chooseFirst(*dialog, 0);
    ASSERT_EQ(dialog->chosenMaterials().size(), 1U);
    const auto chosen = dialog->chosenMaterials().front();
    EXPECT_EQ(craftLabelState(*dialog), "valid");
    savePicture("talisman-craft-material");

    // The picker leaves out what is chosen already; a cancel gives the button its talisman back.
    const auto other = chosen == first ? second : first;
    EXPECT_THAT(offered(*dialog, 0), testing::ElementsAre(other));
    EXPECT_EQ(material(*dialog, 0).chosenTalisman(), chosen);
    EXPECT_EQ(dialog->chosenMaterials().size(), 1U);

    // Choosing the other one takes the first off the button, and the picker offers it again.
    chooseFirst(*dialog, 0);
    EXPECT_THAT(dialog->chosenMaterials(), testing::ElementsAre(other));
    EXPECT_THAT(offered(*dialog, 0), testing::ElementsAre(chosen));
}

TEST_F(Crafting, MaterialsCountInButtonOrderAndAGapMakesTheCraftInvalid) {
    TalismanManager::ownRecipe(kEliteRecipe);
    player().setDust(1000);
    giveTalisman(kRareRecipe);
    const auto uncommon = giveTalisman(kUncommonRecipe);
    const auto dialog = open();
    ASSERT_EQ(dialog->centredRecipe()->id, kEliteRecipe);
    chooseFirst(*dialog, 1);
    EXPECT_THAT(dialog->chosenMaterials(), testing::ElementsAre(uncommon));
    EXPECT_FALSE(dialog->materialsMatch());
    chooseFirst(*dialog, 0);
    EXPECT_EQ(dialog->chosenMaterials().size(), 2U);
    EXPECT_TRUE(dialog->materialsMatch());
}

TEST_F(Crafting, APressOutsideThePickerRestoresTheButtonAndTheBackKeyKeepsThePreview) {
    TalismanManager::ownRecipe(kUncommonRecipe);
    giveTalisman(kCommonRecipe);
    const auto dialog = open();

    tap(*dialog, "requirement0");
    frames(2);
    ASSERT_TRUE(dialog->isSelecting());
    EXPECT_TRUE(material(*dialog, 0).chosenTalisman());  // the preview
    savePicture("talisman-craft-picker");
    tap(Point{10, 10});
    frames(2);
    EXPECT_FALSE(dialog->isSelecting());
    EXPECT_FALSE(material(*dialog, 0).chosenTalisman());
    EXPECT_TRUE(dialog->chosenMaterials().empty());

    tap(*dialog, "requirement0");
    frames(2);
    DialogManager::onAndroidBackButton();
    frames(2);
    EXPECT_FALSE(dialog->isSelecting());
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(dialog->chosenMaterials().size(), 1U);

    DialogManager::onAndroidBackButton();
    frames(2);
    EXPECT_TRUE(dialog->isClosed());
}

// A material that a recipe change took off its button must be offered again, and so be usable in a later craft.
TEST_F(Crafting, AMaterialTakenOffTheButtonsByARecipeChangeIsOfferedAgain) {
    TalismanManager::ownRecipe(kUncommonRecipe);
    TalismanManager::ownRecipe(kCommonRecipe);
    const auto only = giveTalisman(kCommonRecipe);
    const auto dialog = open();
    ASSERT_EQ(dialog->centredRecipe()->id, kUncommonRecipe);
    chooseFirst(*dialog, 0);
    ASSERT_EQ(dialog->chosenMaterials().size(), 1U);

    nextRecipe(*dialog);
    ASSERT_EQ(dialog->centredRecipe()->id, kCommonRecipe);
    EXPECT_TRUE(dialog->chosenMaterials().empty());
    EXPECT_FALSE(material(*dialog, 0).chosenTalisman());

    // Back on the first recipe, nothing is chosen and the talisman can be chosen again.
    const Rect area = dialog->child("selectorLeft").getDisplay()->getBounds(nullptr);
    drag({area.center(), area.center() + Point{0, 60}, area.center() + Point{0, 120}});
    frames();
    release();
    frames(60);
    ASSERT_EQ(dialog->centredRecipe()->id, kUncommonRecipe);
    EXPECT_FALSE(material(*dialog, 0).chosenTalisman());
    EXPECT_THAT(offered(*dialog, 0), testing::ElementsAre(only));
    chooseFirst(*dialog, 0);
    EXPECT_THAT(dialog->chosenMaterials(), testing::ElementsAre(only));
}

// A button that a recipe change hides holds nothing, not even the talisman it showed before its last choice: a
// later selection on another button must not pick that talisman up as a material, and no craft may use it up.
TEST_F(Crafting, AHiddenButtonGivesNoMaterialToALaterCraft) {
    TalismanManager::ownRecipe(kEliteRecipe);  // asks for a rare and an uncommon talisman
    TalismanManager::ownRecipe(kRareRecipe);   // asks for an uncommon one
    player().setDust(10000);
    const auto first = giveTalisman(kUncommonRecipe);
    const auto second = giveTalisman(kUncommonRecipe);
    const auto dialog = open();
    ASSERT_EQ(dialog->centredRecipe()->id, kEliteRecipe);
    chooseFirst(*dialog, 1);
    chooseFirst(*dialog, 1);  // the other one; the button remembers the one it showed before
    ASSERT_EQ(dialog->chosenMaterials().size(), 1U);

    nextRecipe(*dialog);
    ASSERT_EQ(dialog->centredRecipe()->id, kRareRecipe);
    EXPECT_FALSE(material(*dialog, 1).getDisplay()->visible());
    EXPECT_FALSE(material(*dialog, 1).chosenTalisman());
    // A selection that ends without a choice rebuilds the materials from every button.
    EXPECT_THAT(offered(*dialog, 0), testing::UnorderedElementsAre(first, second));
    EXPECT_TRUE(dialog->chosenMaterials().empty());

    tap(*dialog, "craftButton");
    frames(2);
    EXPECT_FALSE(DialogManager::getDialogByType<ConfirmationDialogSetTalisman>());
    EXPECT_THAT(player().getTalismansList(), testing::UnorderedElementsAre(first, second));
}

TEST_F(Crafting, MissingMaterialsGiveANoticeAndNoQuestion) {
    TalismanManager::ownRecipe(kUncommonRecipe);
    player().setDust(1000);
    const auto dialog = open();
    tap(*dialog, "craftButton");
    frames(2);
    const auto notice = refCast<InfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->infoTitle(), LocalizationManager::msg("talisman_craft_fail_title"));
    EXPECT_FALSE(DialogManager::getDialogByType<ConfirmationDialogSetTalisman>());
}

/// Names the rarities in `language`, as a game started in it does, and names them in English again afterwards.
class RarityNamesIn {
public:
    explicit RarityNamesIn(int language) {
        for (const int id : MonsterRarityManager::getAllIds()) {
            const auto rarity = MonsterRarityManager::getRarity(id);
            m_Names.emplace_back(rarity, rarity->m_Name);
        }
        LocalizationManager::setLanguage(language);
        MonsterRarityManager::init();
    }
    ~RarityNamesIn() {
        for (const auto& [rarity, name] : m_Names) rarity->m_Name = name;
        LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
        MonsterRarityManager::init();
    }
    RarityNamesIn(const RarityNamesIn&) = delete;
    RarityNamesIn& operator=(const RarityNamesIn&) = delete;

private:
    std::vector<std::pair<Ref<MonsterRarityTagVO>, std::string>> m_Names;
};

// The faded talisman of a slot shows its rarity only by colour: each slot names the talisman it takes, and the refusal
// names those still missing, in the player's language.
TEST_F(Crafting, EachMaterialSlotNamesItsTalismanAndTheRefusalNamesThoseStillMissing) {
    TalismanManager::ownRecipe(kEliteRecipe);  // a rare and an uncommon talisman
    player().setDust(1000);
    giveTalisman(kUncommonRecipe);
    useStage(1280, 720);
    for (const auto& [language, code, rare, uncommon, refusalBefore, refusalAfter] :
         std::vector<std::tuple<int, std::string, std::string, std::string, std::string, std::string>>{
             {LocalizationManager::kLanguageEnglish, "en", "Rare Talisman", "Uncommon Talisman",
              "Still missing: Rare Talisman, Uncommon Talisman.", "Still missing: Rare Talisman."},
             {LocalizationManager::kLanguageGerman, "de", "Seltener Talisman", "Ungewöhnlicher Talisman",
              "Es fehlt noch: Seltener Talisman, Ungewöhnlicher Talisman.", "Es fehlt noch: Seltener Talisman."},
         }) {
        SCOPED_TRACE(code);
        const RarityNamesIn names(language);
        const auto dialog = open();
        EXPECT_EQ(textOf(*dialog, "requirementRarity0"), rare);
        EXPECT_EQ(textOf(*dialog, "requirementRarity1"), uncommon);
        EXPECT_FALSE(shown(*dialog, "requirementRarity2"));
        EXPECT_FALSE(shown(*dialog, "requirementRarity3"));
        savePicture("talisman-craft-material-names-" + code);

        const auto refusal = [&] {
            tap(*dialog, "craftButton");
            frames(2);
            const auto notice = refCast<InfoDialog>(DialogManager::getActive());
            if (!notice) return std::string("no notice");
            std::string text = notice->infoText();
            savePicture("talisman-craft-refusal-" + code);
            notice->close();
            frames(2);
            return text;
        };
        EXPECT_THAT(refusal(), testing::StartsWith(refusalBefore));
        // With the uncommon one chosen, only the rare one is missing.
        chooseFirst(*dialog, 1);
        EXPECT_THAT(refusal(), testing::StartsWith(refusalAfter));
        dialog->close();
        frames(2);
    }
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

// The names under the material slots stand in a row; two neighbours' names must read as two, not run into one another
// ("Seltener Talisman Seltener Talisman"), in every language and with as many slots as a recipe fills.
TEST_F(Crafting, TheNamesOfNeighbouringMaterialSlotsStandApart) {
    // More than the width of a space between two words of one name.
    constexpr double kLeastGap = 8;
    // Each recipe owned is the rarest so far, which the list centres first.
    for (const int recipe : {kEliteRecipe, kEliteRecipe + 1, kEliteRecipe + 2}) {
        TalismanManager::ownRecipe(recipe);
        for (const auto& [width, height] : {std::pair(1024, 768), std::pair(1280, 720)}) {
            useStage(width, height);
            for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax;
                 ++language) {
                SCOPED_TRACE(fmt::format("{}x{}, language {}, recipe {}", width, height, language, recipe));
                const RarityNamesIn names(language);
                const auto dialog = open();
                ASSERT_EQ(dialog->centredRecipe()->id, recipe);
                // Each line of a name is centred under its slot; the widest line reaches furthest towards the
                // neighbours.
                std::vector<std::pair<double, double>> inked;
                for (int i = 0; i < CraftTalismansDialog::kMaterialCount; ++i) {
                    const auto& caption = dialog->child<HudText>("requirementRarity" + std::to_string(i));
                    if (!caption.getDisplay()->visible()) continue;
                    const display::TextField& field = caption.textField();
                    const Rect box = field.getBounds(nullptr);
                    const double half = field.textWidth() * box.width / field.width() / 2;
                    inked.emplace_back(box.center().x - half, box.center().x + half);
                }
                ASSERT_GE(inked.size(), 2u);
                for (std::size_t i = 1; i < inked.size(); ++i)
                    EXPECT_GE(inked[i].first - inked[i - 1].second, kLeastGap)
                        << "between names " << i - 1 << " and " << i;
                savePicture(fmt::format("talisman-craft-material-names-{}-{}x{}-{}", recipe, width, height, language));
                dialog->close();
                frames(2);
            }
        }
    }
}

// A tap on a card is how a player chooses; a drag is not the only way to bring a recipe to the line.
TEST_F(Crafting, ATapOnAnotherRecipeBringsItToTheLineAndSelectsIt) {
    TalismanManager::ownRecipe(kCommonRecipe);
    TalismanManager::ownRecipe(kUncommonRecipe);
    giveTalisman(kCommonRecipe);
    const auto dialog = open();
    ASSERT_EQ(dialog->centredRecipe()->id, kUncommonRecipe) << "rarest first";
    chooseFirst(*dialog, 0);
    ASSERT_EQ(dialog->chosenMaterials().size(), 1u);

    auto& list = dialog->child<RecipeScrollCollection>("selectorLeft");
    const auto entryOf = [&](int recipeId) -> HudElement& {
        for (const auto& element : list.childElements()) {
            const auto entry = refCast<RecipeScrollCollectionObject>(element);
            if (entry && entry->getTalismanName() == TalismanManager::getRecipeTag(recipeId)->recipeName())
                return *entry;
        }
        ADD_FAILURE() << "no entry for " << recipeId;
        return list;
    };
    const auto middle = [](HudElement& entry) { return entry.getDisplay()->getBounds(nullptr).center(); };
    const Point line = middle(entryOf(kUncommonRecipe));

    tap(middle(entryOf(kCommonRecipe)));
    frames(30);
    EXPECT_EQ(dialog->centredRecipe()->id, kCommonRecipe);
    EXPECT_NEAR(middle(entryOf(kCommonRecipe)).y, line.y, 1) << "the tapped card stands on the line";
    EXPECT_EQ(list.getSelectedObject().get(), &entryOf(kCommonRecipe));
    EXPECT_TRUE(dialog->chosenMaterials().empty()) << "as after a drag, the other recipe's choice goes";
    EXPECT_TRUE(shown(*dialog, "noMaterialsText"));

    // A tap on the card on the line changes nothing; one on the other card brings that back.
    tap(middle(entryOf(kCommonRecipe)));
    frames(30);
    EXPECT_EQ(dialog->centredRecipe()->id, kCommonRecipe);
    tap(middle(entryOf(kUncommonRecipe)));
    frames(30);
    EXPECT_EQ(dialog->centredRecipe()->id, kUncommonRecipe);
    EXPECT_NEAR(middle(entryOf(kUncommonRecipe)).y, line.y, 1);
}

TEST_F(Crafting, AnAcceptedCraftSchedulesTheJobPaysTheDustAndUsesUpTheMaterials) {
    TalismanManager::ownRecipe(kUncommonRecipe);
    player().setDust(1000);
    const int dust = player().getDust();
    ASSERT_GE(dust, 400);
    const auto material = giveTalisman(kCommonRecipe);
    const auto dialog = open();
    chooseFirst(*dialog, 0);

    // A decline keeps everything.
    tap(*dialog, "craftButton");
    frames(2);
    auto question = DialogManager::getDialogByType<ConfirmationDialogSetTalisman>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("talisman_craft_confirm_title"));
    EXPECT_EQ(question->infoText(), LocalizationManager::msg("talisman_craft_confirm_info"));
    EXPECT_THAT(question->talismans(), testing::ElementsAre(material));
    EXPECT_EQ(textOf(*question, "info$talismanDustCost"), "400");
    savePicture("talisman-craft-question");
    DialogManager::onAndroidBackButton();
    frames(2);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(player().getTalismansList().size(), 1U);
    EXPECT_EQ(player().getDust(), dust);

    tap(*dialog, "craftButton");
    frames(2);
    question = DialogManager::getDialogByType<ConfirmationDialogSetTalisman>();
    ASSERT_TRUE(question);
    tap(*question, "OkButtonMC");
    frames(2);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(player().getTalismansList().empty());
    EXPECT_EQ(player().getDust(), dust - 400);
    EXPECT_TRUE(BM::isAppointmentScheduled(*forge, BM::kAppointmentTypeCraftRecipe));
}

// It uses no material, so its question speaks of none and shows no empty places for them.
TEST_F(Crafting, ACommonRecipeAsksWithItsOwnTitleAndSaysThatItUsesNoMaterials) {
    TalismanManager::ownRecipe(kCommonRecipe);
    player().setDust(1000);
    const auto dialog = open();
    tap(*dialog, "craftButton");
    frames(2);
    const auto question = DialogManager::getDialogByType<ConfirmationDialogSetTalisman>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("talisman_craft_common_title"));
    EXPECT_EQ(question->infoText(), LocalizationManager::msg("talisman_craft_no_materials_info"));
    EXPECT_TRUE(question->talismans().empty());
    for (int i = 0; i < CraftTalismansDialog::kMaterialCount; ++i)
        EXPECT_FALSE(shown(*question, "talisman" + std::to_string(i))) << i;
    savePicture("talisman-craft-question-common");
}

TEST_F(Crafting, ARecipesRarityAgreesWithRecipe) {
    TalismanManager::ownRecipe(kCommonRecipe);
    LocalizationManager::setLanguage(LocalizationManager::kLanguageFrench);
    const auto dialog = open();
    const auto entry =
        dialog->child<RecipeScrollCollection>("selectorLeft").getChildElement<RecipeScrollCollectionObject>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->getTalismanRarity(), "Commune");
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

TEST_F(Crafting, ANewRecipeShowsItsBadgeOnlyTheFirstTimeItIsListed) {
    TalismanManager::ownRecipe(kCommonRecipe);
    auto dialog = open();
    EXPECT_TRUE(badgeShown(*dialog));
    EXPECT_EQ(TalismanManager::getRecipeTag(kCommonRecipe)->m_ProgressStatus, TalismanRecipeTag::kStatusOwned);
    dialog->close();
    frames(2);
    dialog = open();
    EXPECT_FALSE(badgeShown(*dialog));
}

TEST_F(Crafting, TheForgeRefusesWhileItIsUpgraded) {
    TalismanManager::ownRecipe(kCommonRecipe);
    player().setDust(100000);
    player().adjustGameVar("currency", 10000000, "test");
    ASSERT_EQ(BM::scheduleAppointment(*forge, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                      {.flags = BM::kSchedulingFlagIgnoreCosts}),
              BM::kAppointmentErrorNone);
    EXPECT_FALSE(HudCreationManager::craftTalismansDialog());
    EXPECT_FALSE(HudCreationManager::talismanModifyDialog());
    frames(2);
    const auto notice = refCast<InfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("cosmic_forge_upgrade_error"));
}

}  // namespace
}  // namespace driftkin
