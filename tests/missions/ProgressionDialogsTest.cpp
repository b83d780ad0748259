// The level-up dialog and the dialog in which the player chooses a public name.

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/screen/Game.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Opens the level-up dialog and the name dialog through HudCreationManager, works them by taps,
// typed text and the back key, and checks the texts, pictures and player name that result. Tests
// that need known unlocks call unlockAt, which changes store items in place and remembers them so
// that TearDown can undo it. Tests of the name go through openNameDialog and type, and a counter
// in the fixture shows whether the step after the dialog has run. Level-up dialogs depend on the
// game mode, so those tests force it and put the earlier mode back at their end.
class ProgressionDialogs : public test::RulesTest {
protected:
    void TearDown() override {
        // Takes off one condition for each entry, the counterpart of the push in unlockAt. It
        // removes the last condition of an item, so a test must not append another one to the same
        // item by itself.
        for (const auto& item : m_Changed) item->m_Conditions.pop_back();
        RulesTest::TearDown();
    }

    /// Makes store items of the content ask for that level, and gives the player their records.
    void unlockAt(int level, std::initializer_list<int> storeItemIds) {
        for (const int id : storeItemIds) {
            const auto item = StoreManager::getItemById(id);
            // A fatal assertion leaves only this helper, not the test that called it, and it can
            // stand here only because the helper returns void.
            ASSERT_TRUE(item) << id;
            auto condition = make<GameConditionVO>();
            condition->m_Type = EventManager::kConditionPlayerLevel;
            condition->m_Count = level;
            // The new condition goes behind those that the item already has; TearDown relies on it
            // being the last.
            item->m_Conditions.push_back(condition);
            m_Changed.push_back(item);
            // A record is added only if the player has none with this id, so a second call for the
            // same item makes no duplicate.
            if (!save().m_StoreItems.find([&](const auto& record) { return record.getStoreItemId() == id; })) {
                save().m_StoreItems.add()->setStoreItemId(id);
            }
        }
    }

    // One entry for each condition added. An item passed to unlockAt twice stands here twice and
    // so loses both conditions again.
    std::vector<Ref<StoreItemVO>> m_Changed;

    Ref<SetPlayerNameDialog> openNameDialog() {
        HudCreationManager::setPlayerNameDialog([this] { ++m_NextSteps; });
        frames();
        return queued<SetPlayerNameDialog>();
    }

    /// Taps the input, which takes the focus, and types.
    void type(SetPlayerNameDialog& dialog, const std::string& text) {
        // Tapping only when the focus is elsewhere lets a second call go on where the first
        // stopped: "Ab" and then "cd" gives "Abcd".
        if (stage->focus() != &dialog.input().textField()) tap(dialog, SetPlayerNameDialog::kInput);
        stage->textInput(text);
        frames();
    }

    // Counts the runs of the callback handed to the name dialog. It belongs to the fixture, so
    // each test starts at 0.
    int m_NextSteps = 0;
};

TEST_F(ProgressionDialogs, ANewLevelListsItsUnlockedItemsAndThePvpLineOnlyAtItsOwnLevel) {
    constexpr int level = 12;
    unlockAt(level, {24, 9, 101});
    // It waits for the homeworld.
    const GameMode before = Game::gameMode();
    Game::forceSetGameMode(GAME_MODE_PLAY);
    const auto items = player().getStoreItemsByLevel(level);
    // Must be exactly the three items above. If the content itself unlocked something at level 12,
    // the test would stop here, before the layout checks that count on three pictures.
    ASSERT_EQ(items.size(), 3U);
    std::string names;
    // The separator goes before each name but the first, giving "A, B, C". The dialog has to list
    // the items in the order in which getStoreItemsByLevel returns them.
    for (std::size_t i = 0; i < items.size(); ++i) names += (i ? ", " : "") + items[i]->getLocName();
    const std::string listed = LocalizationManager::msg("level_up_unlock") + " " + names + ".\n";

    // The player reaches level 12 in each round while PvP opens at 12, 11 and 13 in turn; only the
    // first round may add the PvP line.
    for (const int pvpLevel : {level, level - 1, level + 1}) {
        SCOPED_TRACE(pvpLevel);
        test::setTuning("pvpUnlockPlayerLevel", {{static_cast<double>(pvpLevel)}});
        player().setLevel(level);
        const auto dialog = refCast<LevelUpDialog>(HudCreationManager::levelUpDialog());
        ASSERT_TRUE(dialog);
        frames();
        EXPECT_EQ(textOf(*dialog, "info$newPlayerLevel"), std::to_string(level) + "!");
        const std::string pvp = pvpLevel == level ? LocalizationManager::msg("unlocked_pvp_at_level") : "";
        EXPECT_EQ(dialog->newStuff(), listed + pvp);
        EXPECT_EQ(dialog->unlockedItems().size(), items.size());
        const auto picture = dialog->findChild("unlock0");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getValue(HudValueNames::kValueFilename).asText(), items[0]->getFilename());
        // Three pictures in a row of four places: the fourth stays out and the three stand centred in the box.
        EXPECT_FALSE(dialog->child("unlock3").getDisplay()->visible());
        // The box and the pictures are all measured in the dialog's own coordinates, as otherwise
        // their positions could not be compared.
        const auto space = dialog->getDisplay();
        const auto box = Utils::getChildByName(space, LevelUpDialog::kUnlocks)->getBounds(space);
        // A picture that has not arrived has no size yet; its place has the size of its box.
        const double width = dialog->child("unlock0").child<HudImage>("filename").m_Width;
        const double first = dialog->child("unlock0").getDisplay()->getBounds(space).x;
        const double last = dialog->child("unlock2").getDisplay()->getBounds(space).x + width;
        // The middle of the row is halfway between the left edge of the first picture and the
        // right edge of the third. A row from 100 to 400 has its middle at 250, and the box must
        // have its centre there, within one unit.
        EXPECT_NEAR((first + last) / 2, box.x + box.width / 2, 1.0);
        if (pvpLevel == level) savePicture("level-up");
        EXPECT_TRUE(dialog->isActive());
        tap(*dialog, LevelUpDialog::kDoneButton);
        // The button has to leave the queue empty, or the next round would find the old dialog in
        // front of its own.
        EXPECT_FALSE(DialogManager::hasDialog());
    }
    Game::forceSetGameMode(before);
}

TEST_F(ProgressionDialogs, LevelsGainedTogetherAreToldInTheOrderReached) {
    // Two levels in one battle, as its victory and then a mission's reward bring them: both dialogs wait for the
    // homeworld, and the lower level comes first.
    unlockAt(6, {24});
    unlockAt(7, {9});
    const GameMode before = Game::gameMode();
    Game::forceSetGameMode(GAME_MODE_BATTLE);
    for (const int level : {6, 7}) {
        // The level is set before each dialog is made because the dialog keeps the level of that
        // moment: the first must still say "6!" when it is shown, though the player is at 7 by
        // then.
        player().setLevel(level);
        HudCreationManager::levelUpDialog();
    }
    Game::forceSetGameMode(GAME_MODE_PLAY);
    // The mode changes first and the flush follows, which lets go the dialogs that waited for the
    // homeworld.
    DialogManager::flushDialogs(kDialogFlagHomeworldOnly);
    frames();
    for (const int level : {6, 7}) {
        SCOPED_TRACE(level);
        const auto dialog = refCast<LevelUpDialog>(DialogManager::getActive());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->newPlayerLevel(), std::to_string(level) + "!");
        tap(*dialog, LevelUpDialog::kDoneButton);
        frames();
    }
    EXPECT_FALSE(DialogManager::hasDialog());

    // A third level while one is up still shows after it, and a dialog closed before its turn is skipped.
    player().setLevel(8);
    const auto first = HudCreationManager::levelUpDialog();
    player().setLevel(9);
    const auto skipped = HudCreationManager::levelUpDialog();
    player().setLevel(10);
    HudCreationManager::levelUpDialog();
    // Closed while it still waits behind the first dialog. It must neither appear nor hold up the
    // one for level 10.
    skipped->close();
    frames();
    EXPECT_EQ(DialogManager::getActive(), first);
    first->close();
    frames();
    const auto last = refCast<LevelUpDialog>(DialogManager::getActive());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->newPlayerLevel(), "10!");
    last->close();
    Game::forceSetGameMode(before);
}

TEST_F(ProgressionDialogs, ALevelThatUnlocksNothingOpensNoDialog) {
    int bare = -1;
    // Looks for the lowest level from 2 to 99 at which the content unlocks nothing; -1 means that
    // none was found. Starting at 2 keeps the level before it at 1 or more.
    for (int level = 2; level < 100 && bare < 0; ++level) {
        if (player().getStoreItemsByLevel(level).empty()) bare = level;
    }
    ASSERT_GT(bare, 0);
    player().setLevel(bare - 1);
    // incLevel is the path that decides whether there is anything to tell. The direct call of
    // levelUpDialog further down opens the dialog without that decision.
    player().incLevel();
    frames();
    EXPECT_FALSE(queued<LevelUpDialog>());

    // Opened all the same, it shows no empty box and no "New in the store:" with nothing after it.
    test::setTuning("pvpUnlockPlayerLevel", {{static_cast<double>(bare + 10)}});
    const GameMode before = Game::gameMode();
    Game::forceSetGameMode(GAME_MODE_PLAY);
    const auto dialog = refCast<LevelUpDialog>(HudCreationManager::levelUpDialog());
    ASSERT_TRUE(dialog);
    frames();
    EXPECT_EQ(dialog->newStuff(), "");
    EXPECT_FALSE(Utils::getChildByName(dialog->getDisplay(), LevelUpDialog::kUnlocks)->visible());
    dialog->close();
    Game::forceSetGameMode(before);
}

TEST_F(ProgressionDialogs, TheFirstLevelsUnlockBuildingsNowAndThenAndTheyAreForSaleOnlyFromTheirLevel) {
    StoreManager::updateStoreItems(player());
    std::vector<int> announced;
    for (int level = 2; level <= 10; ++level) {
        if (!player().getStoreItemsByLevel(level).empty()) announced.push_back(level);
    }
    EXPECT_GE(announced.size(), 3U) << "the level-up window has something to tell now and then";
    ASSERT_FALSE(announced.empty());
    // Takes the first item of the lowest level that announces anything, then checks it one level
    // too early and at the level itself.
    const Ref<StoreItemVO> first = player().getStoreItemsByLevel(announced.front()).front();
    player().setLevel(announced.front() - 1);
    // The status is brought up to date after each change of level and before it is read.
    StoreManager::updateStoreItemStatus(first->id);
    EXPECT_FALSE(StoreManager::isUnlocked(first->id)) << first->getLocName();
    player().setLevel(announced.front());
    StoreManager::updateStoreItemStatus(first->id);
    // An item counts as unlocked whether or not the player has already seen it, so either state
    // will do.
    EXPECT_TRUE(StoreManager::isUnlocked(first->id) || StoreManager::isUnlockedAndUnseen(first->id))
        << first->getLocName();
}

TEST_F(ProgressionDialogs, TheNameTakesOnlyAllowedCharactersAndAtMostSixteen) {
    const auto dialog = openNameDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->fauxInput().getDisplay()->visible()) << "hidden at opening";
    // The apostrophe and the at sign are dropped and the letters around them stay, which leaves
    // four characters.
    type(*dialog, "Ab'c@d");
    EXPECT_EQ(dialog->input().getText(), "Abcd");
    // Seventeen more letters are typed after the four. Twelve of them fit, e to p, which makes
    // sixteen.
    type(*dialog, "efghijklmnopqrstu");
    EXPECT_EQ(dialog->input().getText(), "Abcdefghijklmnop") << "a 17th character is refused";
    EXPECT_EQ(dialog->input().getText().size(), 16U);
    // One letter of two bytes in UTF-8, typed into a full field. The size counts bytes, so even
    // half of it would show.
    type(*dialog, std::string("\xC3\xAB"));
    EXPECT_EQ(dialog->input().getText().size(), 16U);
}

TEST_F(ProgressionDialogs, TheCopyShowsTheTrimmedNameInRedUntilItHasTwoLetters) {
    const auto dialog = openNameDialog();
    type(*dialog, "  A");
    EXPECT_EQ(dialog->fauxInput().getText(), "A");
    // A format without a colour reads as 0 here.
    EXPECT_EQ(dialog->fauxInput().textField().getTextFormat().color.value_or(0), SetPlayerNameDialog::kInvalidColor);
    EXPECT_EQ(dialog->input().getDisplay()->alpha(), 1) << "opaque while it has the focus";
    // The input now holds "  Ab  ". Only the trimmed text counts, so the two letters are enough
    // and the spaces are not.
    type(*dialog, "b  ");
    EXPECT_EQ(dialog->fauxInput().getText(), "Ab");
    EXPECT_EQ(dialog->fauxInput().textField().getTextFormat().color.value_or(0), SetPlayerNameDialog::kValidColor);

    // Without the focus the two change places: the real input turns fully transparent and the copy
    // is what the player sees.
    stage->setFocus(nullptr);
    frames();
    EXPECT_TRUE(dialog->fauxInput().getDisplay()->visible());
    EXPECT_EQ(dialog->input().getDisplay()->alpha(), 0);
    savePicture("player-name");
}

TEST_F(ProgressionDialogs, ConfirmSendsTheTrimmedNameAndClosesWhileTheNextStepWaitsForTheServer) {
    Globals::playerName = "";
    const auto dialog = openNameDialog();
    type(*dialog, "  Ab  ");
    tap(*dialog, SetPlayerNameDialog::kConfirmButton);
    EXPECT_FALSE(queued<SetPlayerNameDialog>());
    EXPECT_EQ(Globals::playerName, LocalizationManager::msg("You")) << "shown while the server decides";
    EXPECT_EQ(m_NextSteps, 0) << "the server's answer runs it";
}

TEST_F(ProgressionDialogs, TooShortANameOrThePromptConfirmsNothing) {
    Globals::playerName = "";
    const auto dialog = openNameDialog();
    ASSERT_TRUE(dialog->input().textIsStartText());
    // Its length alone would let the prompt pass, so the refusal has to come from the check for
    // the start text.
    EXPECT_GE(dialog->input().getTrimmedText().size(), 2U) << "the prompt is long enough, and still refused";
    tap(*dialog, SetPlayerNameDialog::kConfirmButton);
    EXPECT_EQ(queued<SetPlayerNameDialog>(), dialog);

    // Three characters, but one after trimming, so the same dialog must stay open.
    type(*dialog, " A ");
    tap(*dialog, SetPlayerNameDialog::kConfirmButton);
    EXPECT_EQ(queued<SetPlayerNameDialog>(), dialog);
    EXPECT_EQ(Globals::playerName, "");
}

TEST_F(ProgressionDialogs, TheBackKeyClosesWithoutANameAndTheNextStepNeverRuns) {
    Globals::playerName = "";
    const auto dialog = openNameDialog();
    // A name that is long enough to be confirmed, so the empty player name at the end shows that
    // the back key drops it.
    type(*dialog, "Annie");
    dialog->onAndroidBackButton();
    frames();
    EXPECT_FALSE(DialogManager::hasDialog());
    EXPECT_EQ(Globals::playerName, "");
    EXPECT_EQ(m_NextSteps, 0);
}

}  // namespace
}  // namespace driftkin
