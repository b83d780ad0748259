// The notices of a new recipe and a new talisman, the talisman card, and the widgets that draw a talisman.

#include <fmt/format.h>

#include "engine/objects/Pet.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/talismans/TalismanDialog.h"
#include "game/hud/dialog/talismans/TalismanEquipDialog.h"
#include "game/hud/dialog/talismans/TalismanInfoDialog.h"
#include "game/hud/dialog/talismans/TalismanModifyDialog.h"
#include "game/hud/dialog/talismans/TalismanRecipeDialog.h"
#include "game/hud/talismans/TalismanForge.h"
#include "game/hud/talismans/TalismanPictureParts.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/SymbolLibrary.h"
#include "talismans/TalismanTest.h"

namespace driftkin {
namespace {

// The tests open a notice or card, let frames run, tap a button by its name and then look at two
// things: how the dialog closed and which dialog is open afterwards.
class TalismanNotices : public test::TalismanTest {
protected:
    void SetUp() override {
        TalismanTest::SetUp();
        // The equip and modify screens that the tests reach by tapping are looked up as open
        // dialogs, so both tutorials count as seen before any test starts.
        for (const int id : {TutorialManager::kDialogTalismanEquip, TutorialManager::kDialogTalismanModify})
            TutorialManager::setTutorialDialogViewed(id);
    }

    /// Keeps the payload `exit` of the dialog's close, for the end-of-battle dialog that decides by it.
    struct ExitLog : Object {
        // Empty until the close event arrives, then true or false. Comparing it with false
        // therefore also proves that the event came, since an empty optional equals neither value.
        std::optional<bool> exit;
        // The key is tested before it is read, so a close without the payload is recorded as false
        // and not left empty.
        void onClose(HudEvent& event) { exit = event.m_Data.has("exit") && event.m_Data["exit"].asBool(); }
    };
    // Call this before the tap that closes the dialog, because a close that has already happened
    // is not recorded. The caller reads the result from the returned log.
    static Ref<ExitLog> exitOf(Dialog& dialog) {
        const auto log = make<ExitLog>();
        dialog.addEventListener(Dialog::kEventTypeClose, &*log, &ExitLog::onClose);
        return log;
    }
};

TEST_F(TalismanNotices, ANewRecipeNamesItsRarityAndClosesWithoutExit) {
    const auto dialog = HudCreationManager::talismanRecipeDialog(*TalismanManager::getRecipeTag(kRareRecipe));
    frames(2);
    EXPECT_EQ(textOf(*dialog, "title"), LocalizationManager::msg("talisman_new_recipe_rare"));
    EXPECT_TRUE(dialog->doesDialogHaveFlag(kDialogFlagEndBattleItem));
    savePicture("talisman-new-recipe");
    const auto exit = exitOf(*dialog);
    tap(*dialog, "OkButtonMC");
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(exit->exit, false);
}

// A recipe's name is a joined text: each language places the skill in its own order, and the notice's rarity agrees
// with the word for a recipe where that language's words agree, as the adjective that it is there.
TEST_F(TalismanNotices, ARecipesNameAndRarityReadInTheOrderAndFormOfEachLanguage) {
    const auto recipe = TalismanManager::getRecipeTag(kRareRecipe);
    const struct {
        int language;
        std::string name, title;
    } cases[] = {
        {LocalizationManager::kLanguageEnglish, "{} Recipe", "New Rare Recipe!"},
        {LocalizationManager::kLanguageGerman, "Rezept: {}", "Neues seltenes Rezept!"},
        {LocalizationManager::kLanguagePortugese, "Receita de {}", "Nova receita rara!"},
    };
    // The language is global state that both recipeName() and the new dialog read, so it is set
    // first in each pass.
    for (const auto& each : cases) {
        LocalizationManager::setLanguage(each.language);
        // The pattern comes from the table at run time, which fmt accepts only through
        // fmt::runtime. The skill's name is read in the same language, so only its place in the
        // text is tested, as in "Rezept: " followed by the German skill name.
        EXPECT_EQ(recipe->recipeName(), fmt::format(fmt::runtime(each.name), recipe->skillName())) << each.language;
        const auto dialog = HudCreationManager::talismanRecipeDialog(*recipe);
        frames(2);
        EXPECT_EQ(textOf(*dialog, "title"), each.title) << each.language;
        // Each pass closes its dialog, so that the next title is read from a dialog built under
        // the next language.
        dialog->close();
        frames(1);
    }
    // Later tests expect English. The checks in the loop are EXPECT and not ASSERT, so a wrong
    // text does not skip this line.
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

TEST_F(TalismanNotices, ATalismanWithoutSlotsCannotBeModified) {
    // With 0, giveTalisman takes away every slot that the recipe rolled. That is why Modify is
    // disabled and even the first crystal place, crystal0, is hidden.
    const auto talisman = giveTalisman(kCommonRecipe, 0);
    const auto dialog = HudCreationManager::talismanDialog(*talisman);
    frames(2);
    EXPECT_FALSE(dialog->child<ButtonElement>("ModifyButtonMC").m_ButtonEnabled);
    EXPECT_FALSE(dialog->child("crystal0").getDisplay()->visible());
    const auto exit = exitOf(*dialog);
    tap(*dialog, "DoneButtonMC");
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(exit->exit, false);
}

TEST_F(TalismanNotices, EquipAndModifyLeaveTheNoticeForTheirScreens) {
    // The habitat and the pet must both exist before findHomesForWaywardPets runs, so that it has
    // a pet to house and a place for it.
    addBuilding(BM::kBuildingTypeHabitat);
    addPet();
    BM::findHomesForWaywardPets();
    const auto talisman = giveTalisman(kRareRecipe, 1);
    // The cast gives access to exits(), which the second half of the test reads in place of a
    // close log.
    auto dialog = refCast<TalismanDialog>(HudCreationManager::talismanDialog(*talisman));
    frames(2);
    savePicture("talisman-new-talisman");
    const auto exit = exitOf(*dialog);
    tap(*dialog, "EquipButtonMC");
    frames(2);
    // True here means that the notice was left for another screen, where the plain OK and Done
    // buttons of the tests above give false.
    EXPECT_EQ(exit->exit, true);
    const auto equip = DialogManager::getDialogByType<TalismanEquipDialog>();
    ASSERT_TRUE(equip);
    EXPECT_EQ(equip->centredTalisman(), talisman);
    // The equip screen goes away first, so that the second notice starts without it.
    equip->close();
    frames(2);

    // The tap on Equip closed the first notice, so Modify needs a new one for the same talisman.
    dialog = refCast<TalismanDialog>(HudCreationManager::talismanDialog(*talisman));
    frames(2);
    tap(*dialog, "ModifyButtonMC");
    frames(2);
    EXPECT_TRUE(dialog->exits());
    const auto modify = DialogManager::getDialogByType<TalismanModifyDialog>();
    ASSERT_TRUE(modify);
    EXPECT_EQ(modify->centredTalisman(), talisman);
}

TEST_F(TalismanNotices, WhileTheForgeUpgradesModifyStillClosesTheNoticeWithExit) {
    const auto talisman = giveTalisman(kRareRecipe, 1);
    // The costs are ignored so that the player needs no resources for the upgrade. It is an ASSERT
    // because the rest of the test means nothing unless the forge is busy.
    ASSERT_EQ(BM::scheduleAppointment(*forge, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                      {.flags = BM::kSchedulingFlagIgnoreCosts}),
              BM::kAppointmentErrorNone);
    const auto dialog = refCast<TalismanDialog>(HudCreationManager::talismanDialog(*talisman));
    frames(2);
    tap(*dialog, "ModifyButtonMC");
    frames(2);
    EXPECT_TRUE(dialog->isClosed());
    // The exit is reported although the modify screen does not open: the notice closes as usual,
    // and an information dialog with the upgrade error takes the place of the screen.
    EXPECT_TRUE(dialog->exits());
    EXPECT_FALSE(DialogManager::getDialogByType<TalismanModifyDialog>());
    const auto notice = refCast<InfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("cosmic_forge_upgrade_error"));
}

TEST_F(TalismanNotices, TheCardShowsTheWearerUnlessOpenedFromTheWearer) {
    addBuilding(BM::kBuildingTypeHabitat);
    const auto pet = addPet();
    BM::findHomesForWaywardPets();
    const auto talisman = giveTalisman(kEliteRecipe, 2);
    // Equipping gives the talisman a wearer, which is what the card's wearer panel shows.
    pet->equipTalisman(*talisman);

    // With the default arguments the card only informs: it names the wearer and hides both
    // buttons.
    auto card = HudCreationManager::talismanInfoDialog(*talisman);
    frames(2);
    EXPECT_TRUE(namedPart(*card, TalismanInfoDialog::kWearerPanel)->visible());
    EXPECT_FALSE(card->child<ButtonElement>("ModifyButtonMC").getDisplay()->visible());
    EXPECT_FALSE(card->child<ButtonElement>("EquipButtonMC").getDisplay()->visible());
    EXPECT_TRUE(card->child("divider1").getDisplay()->visible());
    EXPECT_FALSE(card->child("divider2").getDisplay()->visible());
    savePicture("talisman-card");
    // The card is closed by the back button here, so this also covers that way out.
    DialogManager::onAndroidBackButton();
    frames(2);
    EXPECT_TRUE(card->isClosed());

    // With both flags set the same talisman gives the opposite card: no wearer panel, and a
    // visible Modify button.
    card = HudCreationManager::talismanInfoDialog(*talisman, true, true);
    frames(2);
    EXPECT_FALSE(namedPart(*card, TalismanInfoDialog::kWearerPanel)->visible());
    EXPECT_TRUE(card->child<ButtonElement>("ModifyButtonMC").getDisplay()->visible());
    tap(*card, "ModifyButtonMC");
    frames(2);
    // Unlike the notice of a new talisman, the card stays open while the modify screen is shown.
    EXPECT_FALSE(card->isClosed());
    EXPECT_TRUE(DialogManager::getDialogByType<TalismanModifyDialog>());
}

// ---- The widgets that draw a talisman ----

class TalismanWidgets : public test::TalismanTest {
protected:
    /// A widget over a new instance of the symbol, as a child of a holder that publishes `value` as `name`.
    template <class Widget>
    Ref<Widget> show(const std::string& symbol, const Value& value, const std::string& name) {
        return show<Widget>(symbol, {{name, value}});
    }

    /// The same with several published values.
    template <class Widget>
    Ref<Widget> show(const std::string& symbol, const std::vector<std::pair<std::string, Value>>& values) {
        const auto holder = make<HudElement>(*make<display::Sprite>());
        holder->start();
        // The values are published before checkDisplay attaches elements to the clip, so that the
        // widget finds them from the start.
        for (const auto& [name, value] : values) holder->addVariable(value, name);
        const Ref<display::MovieClip> clip = display::createSymbol(symbol);
        holder->getDisplayAsContainer()->addChild(clip);
        HudManager::checkDisplay(clip, holder);
        // Only the widget is returned, so the fixture keeps the holder until TearDown cleans it
        // up.
        m_Holders.push_back(holder);
        frames();
        return holder->getChildElementByDisplay<Widget>(*clip);
    }

    void TearDown() override {
        // The holders are cleaned up before the base class takes down the game that they were made
        // in.
        for (const auto& holder : m_Holders) holder->cleanup();
        TalismanTest::TearDown();
    }

    std::vector<Ref<HudElement>> m_Holders;
};

TEST_F(TalismanWidgets, TheJewelIsTintedByRarityAndKeepsItsTintForAnUnknownOne) {
    struct Case {
        int recipe;
        std::optional<display::ColorMatrixFilter> filter;
    };
    // No filter is expected for the uncommon recipe: the jewel then shows the symbol's own
    // colours, and its filter list must be empty.
    for (const Case& each : {Case{kCommonRecipe, TalismanJewel::s_ColorCommon}, Case{kUncommonRecipe, std::nullopt},
                             Case{kRareRecipe, TalismanJewel::s_ColorRare}}) {
        const auto jewel =
            show<TalismanJewel>(TalismanJewel::kSymbol, TalismanManager::createTalismanDataFromRecipe(each.recipe),
                                HudValueNames::kValueCenterSelectItem);
        ASSERT_TRUE(jewel);
        const auto filters = jewel->getDisplay()->filters();
        if (each.filter) {
            EXPECT_THAT(filters, testing::ElementsAre(display::Filter(*each.filter))) << each.recipe;
        } else {
            EXPECT_TRUE(filters.empty()) << each.recipe;
        }
    }
    // These orders are checked on the function itself, without a widget: 4 gives the epic tint,
    // and -1, which is no rarity, gives none.
    EXPECT_EQ(TalismanJewel::filterForOrder(4), TalismanJewel::s_ColorEpic);
    EXPECT_EQ(TalismanJewel::filterForOrder(-1), std::nullopt);
}

TEST_F(TalismanWidgets, TheTypeSymbolAndTheSlotCountFollowTheTalisman) {
    const auto talisman = TalismanManager::createTalismanDataFromRecipe(kUncommonRecipe);
    const auto type = show<TalismanSymbols>(TalismanSymbols::kSymbol, talisman, HudValueNames::kValueCenterSelectItem);
    EXPECT_TRUE(type->getDisplay()->visible());
    EXPECT_EQ(type->clip().currentLabel(), TalismanManager::getRecipeTag(kUncommonRecipe)->m_TalismanType);

    // The new places are filled with the first slot, so the recipe must have rolled at least one.
    talisman->m_CrystalSlots.resize(3, talisman->m_CrystalSlots.front());
    const auto numbers =
        show<TalismanNumbers>(TalismanNumbers::kSymbol, talisman, HudValueNames::kValueCenterSelectItem);
    // The frame is the number of slots plus one, as frames count from 1: three slots show frame 4,
    // and none shows frame 1.
    EXPECT_EQ(numbers->clip().currentFrame(), 4);
    talisman->m_CrystalSlots.clear();
    // The slots were changed directly in the vector, so the widget is told to draw again.
    numbers->updateDisplay();
    frames();
    EXPECT_EQ(numbers->clip().currentFrame(), 1);
}

TEST_F(TalismanWidgets, ARarityPlaceholderIsFadedAndHasNoClaws) {
    // The published value is a bare rarity, 3, and not a talisman, which makes the widget draw its
    // placeholder.
    const auto picture = show<TalismanImage>(TalismanImage::kSymbol, 3, HudValueNames::kValueTalismanRarity);
    ASSERT_TRUE(picture);
    const auto image = picture->getChildElement<HudImage>();
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->getDisplay()->alpha(), TalismanImage::kPlaceholderAlpha);
    EXPECT_FALSE(picture->findChild(TalismanImage::kLeftClawSymbol));
}

TEST_F(TalismanWidgets, AListOfEveryTalismanIgnoresTheRarityFilterAndOneOfSlottedTalismansHonoursIt) {
    // giveTalisman only removes slots and never adds any, so a 1 here relies on the recipe rolling
    // at least one. The three talismans differ so that only this one is both rare and slotted.
    const auto rare = giveTalisman(kRareRecipe, 1);
    const auto bare = giveTalisman(kRareRecipe, 0);
    const auto common = giveTalisman(kCommonRecipe, 1);
    const auto listed = [&](int type) {
        const auto list = show<TalismanScrollCollection>(
            TalismanScrollCollection::kSymbol,
            {{HudValueNames::kValueCenterSelectList, toValue(TalismanManager::getTalismans())},
             {HudValueNames::kValueTalismanListType, type}});
        // The filter is set before resetList, so that the rows read below are built with it. Both
        // list types get the same filter.
        list->setFilters(PetListVerticalCenterSelect::kRarityFlagRare);
        list->resetList();
        std::vector<Ref<TalismanDataVO>> talismans;
        for (const auto& element : list->childElements()) {
            // The list has other children besides its rows, or may have, so those that are not
            // rows are passed over.
            if (const auto row = refCast<TalismanScrollCollectionObject>(element))
                talismans.push_back(row->m_TargetTalisman);
        }
        return talismans;
    };
    EXPECT_THAT(listed(TalismanScrollCollection::kTalismanListTypeNone),
                testing::UnorderedElementsAre(rare, bare, common));
    // The bare talisman drops out for its missing slots and the common one for its rarity, which
    // leaves one.
    EXPECT_THAT(listed(TalismanScrollCollection::kTalismanListTypeCrystals), testing::ElementsAre(rare));
}

// Every talisman type of the content has its frame, and no recipe asks for more materials than the forge has buttons.
TEST_F(TalismanWidgets, TheContentFitsTheScreens) {
    const auto symbols = display::createSymbol(TalismanSymbols::kSymbol);
    for (const auto& recipe : TalismanManager::getAllRecipes()) {
        // The elemental type is accepted without a frame label of its own; all other types need
        // one.
        EXPECT_TRUE(recipe->m_TalismanType == TalismanSymbols::kTypeElemental ||
                    symbols->hasLabel(recipe->m_TalismanType))
            << recipe->m_TalismanType;
        // Only costs that ask for a talisman rarity above 0 count as materials, so a recipe may
        // have more than four costs in all.
        const auto materials =
            std::ranges::count_if(recipe->m_Costs, [](const auto& cost) { return cost->m_TalismanRarity > 0; });
        EXPECT_LE(materials, 4) << recipe->id;
    }
}

}  // namespace
}  // namespace driftkin
