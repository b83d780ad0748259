// The tutorial dialogs: their definitions, what one shows, and the starter choice's introduction.

#include "engine/tags/LootTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using TM = TutorialManager;

// Every dialog that some feature opens.
constexpr int kOpenedDialogs[] = {TM::kDialogFuseFeederNotMax,
                                  TM::kDialogTournamentSignup,
                                  TM::kDialogEditTeam,
                                  TM::kDialogRecommendCrystallizer,
                                  TM::kDialogIntro,
                                  TM::kDialogTournamentStart,
                                  TM::kDialogAllianceChallenge,
                                  TM::kDialogPrecisionModeUnlocked,
                                  TM::kDialogTalismanEquip,
                                  TM::kDialogDailyBonus,
                                  TM::kDialogEndTwo,
                                  TM::kDialogEndOne,
                                  TM::kDialogLowCrystal,
                                  TM::kDialogFusion,
                                  TM::kDialogPvpUnlocked,
                                  TM::kDialogLab,
                                  TM::kDialogTalismanModify,
                                  TM::kDialogCrystallizer,
                                  TM::kDialogBreedingBattle,
                                  TM::kDialogCrystalizeLowBeast,
                                  TM::kDialogEnteredPvp,
                                  TM::kDialogUncommonEgg,
                                  TM::kDialogFirstCosmicDust,
                                  TM::kDialogShieldUp,
                                  TM::kDialogTalismanCraft,
                                  TM::kDialogShipUpgradeNeeded,
                                  TM::kDialogFirstRune,
                                  TM::kDialogMission,
                                  TM::kDialogEvolution,
                                  TM::kDialogSpaceship,
                                  TM::kDialogEggIncubatorFull};

// Checks the packed tutorial dialog definitions and the dialogs made from them. Tests open a
// dialog by its id through TutorialManager, let frames() run, and then find it among
// DialogManager's queued dialogs. Whether it opens again depends on a viewed bit in the save:
// closing does not set the bit, setTutorialDialogViewed() does, and a definition with a negative
// save index has none. The definitions are shared, so a test that changes one must put it back.
class TutorialDialogs : public test::RulesTest {
protected:
    static std::vector<Ref<TutorialDialog>> openTutorialDialogs() {
        std::vector<Ref<TutorialDialog>> found;
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            // A closed dialog does not count, even if it is still queued.
            if (const auto tutorial = refCast<TutorialDialog>(dialog); tutorial && !tutorial->isClosed()) {
                found.push_back(tutorial);
            }
        }
        return found;
    }

    static bool visible(HudElement& screen, const std::string& name) {
        const auto child = screen.getDisplayAsContainer()->getChildByName(name);
        // A missing child counts as hidden; the cases that expect a picture are what show that the
        // names exist.
        return child && child->visible();
    }
};

TEST_F(TutorialDialogs, EveryOpenedDialogIsDefinedAndAllButTheAnnouncementsAreRememberedApart) {
    // Ties the number to the list, so adding or dropping an id stops the build until both agree.
    static_assert(std::size(kOpenedDialogs) == 31);
    // The bits taken so far. A repeated insert gives false in second, which would mean that
    // viewing one dialog also marks another.
    std::set<int> saveIndices;
    for (const int id : kOpenedDialogs) {
        SCOPED_TRACE(id);
        const Ref<TutorialDialogTag> tag = TM::getTutorialDialog(id);
        ASSERT_TRUE(tag);
        EXPECT_TRUE(LocalizationManager::hasMsg(tag->m_TitleTag));
        EXPECT_TRUE(LocalizationManager::hasMsg(tag->m_MessageTag));
        // The pack stops on a picture that nothing makes, so a named one exists; an unnamed one leaves the dialog's
        // picture frame empty.
        ASSERT_TRUE(tag->m_Filename) << "has no picture";
        EXPECT_FALSE(tag->m_Filename->getFilename().empty());
        // The two tournament announcements have no bit, so they are not remembered. The other 29
        // go into one 32-bit mask and need distinct bits from 0 to 31, which leaves 3 free.
        const bool announcement = id == TM::kDialogTournamentSignup || id == TM::kDialogTournamentStart;
        if (announcement) {
            EXPECT_LT(tag->m_SaveIndex, 0);
        } else {
            EXPECT_GE(tag->m_SaveIndex, 0);
            EXPECT_LT(tag->m_SaveIndex, 32);
            EXPECT_TRUE(saveIndices.insert(tag->m_SaveIndex).second) << "shares its bit";
        }
    }
}

// The first rune may be of any element, so its dialog shows a rune of none: never the picture of one element's rune.
TEST_F(TutorialDialogs, TheFirstRuneIsPicturedAsNoOneElementsRune) {
    const Ref<TutorialDialogTag> tag = TM::getTutorialDialog(TM::kDialogFirstRune);
    ASSERT_TRUE(tag && tag->m_Filename);
    const std::string picture = tag->m_Filename->getFilename();
    // Counted so that an empty or shortened loot list cannot let the loop pass without comparing
    // anything.
    int runes = 0;
    for (const Ref<LootTag>& loot : LootManager::lootTags) {
        if (loot->invenType != LootManager::INVEN_TYPE_RUNE) continue;
        ++runes;
        EXPECT_NE(loot->getFilename(), picture) << loot->id;
    }
    EXPECT_EQ(runes, 36) << "six elements in six rarities";
}

TEST_F(TutorialDialogs, ADialogShowsItsTextsAndFramesItsPictureOnlyWhenItHasOne) {
    struct Case {
        int id;
        bool picture;
        // Names the saved picture; the two first-rune cases have the same id and are told apart by
        // this.
        const char* name;
    };
    // Every packed dialog has a picture: the plain case is the first rune's with its picture taken away.
    for (const Case c : {Case{TM::kDialogFusion, true, "tutorial-dialog-picture"},
                         Case{TM::kDialogFirstRune, true, "tutorial-dialog-first-rune"},
                         Case{TM::kDialogFirstRune, false, "tutorial-dialog-plain"}}) {
        SCOPED_TRACE(c.id);
        const Ref<TutorialDialogTag> tag = TM::getTutorialDialog(c.id);
        ASSERT_TRUE(tag);
        // Held before the tag is changed, because the tag is the shared definition that the dialog
        // and later lookups read.
        const Ref<FilenameTagVO> packedPicture = tag->m_Filename;
        if (!c.picture) tag->m_Filename = nullptr;
        // Puts the picture back whenever the loop body is left, also when an ASSERT returns early.
        // In the cases that took nothing away it writes the same picture again.
        struct Restore {
            TutorialDialogTag& tag;
            Ref<FilenameTagVO> picture;
            ~Restore() { tag.m_Filename = picture; }
        } restore{*tag, packedPicture};
        // Guards the setup: a packed definition without a picture would turn a picture case into a
        // plain one.
        ASSERT_EQ(tag->m_Filename != nullptr, c.picture);
        TM::showTutorialDialog(c.id);
        frames();
        // Exactly one also means that the case before has closed its own dialog.
        const auto open = openTutorialDialogs();
        ASSERT_EQ(open.size(), 1U);
        TutorialDialog& dialog = *open.front();
        savePicture(c.name);
        EXPECT_TRUE(dialog.doesDialogHaveFlag(kDialogFlagHaveBlackBackground));
        EXPECT_TRUE(dialog.doesDialogHaveFlag(kDialogFlagAlwaysInFront));
        EXPECT_TRUE(dialog.doesDialogHaveFlag(kDialogFlagNeverHide));
        EXPECT_EQ(textOf(dialog, TutorialDialog::kTitle), LocalizationManager::msg(tag->m_TitleTag));
        EXPECT_EQ(textOf(dialog, TutorialDialog::kDescription), LocalizationManager::msg(tag->m_MessageTag));
        EXPECT_EQ(visible(dialog, TutorialDialog::kBorder), c.picture);
        EXPECT_EQ(visible(dialog, TutorialDialog::kBackdrop), c.picture);
        // The description has a different place with and without a picture, so its y is compared
        // with the constant for the case at hand.
        EXPECT_EQ(dialog.getDisplayAsContainer()->getChildByName(TutorialDialog::kDescription)->y(),
                  c.picture ? TutorialDialog::kDescriptionYWithPicture : TutorialDialog::kDescriptionYWithoutPicture);
        if (c.picture) EXPECT_EQ(dialog.getValue(TutorialDialog::kFilename).asText(), tag->m_Filename->getFilename());

        tap(dialog, "DoneButtonMC");
        frames();
        EXPECT_TRUE(dialog.isClosed());
        // The case list relies on this too: had closing the first rune's dialog marked it in the
        // second case, the third could not open it.
        EXPECT_FALSE(TM::isTutorialDialogViewed(c.id)) << "closing it does not mark it";
    }
}

TEST_F(TutorialDialogs, AMarkedDialogOpensNoMoreAndAnAnnouncementOpensEveryTime) {
    TM::showTutorialDialog(TM::kDialogMission);
    // The first call does not mark the dialog, so it does not hold this one back.
    TM::showTutorialDialog(TM::kDialogMission);
    frames();
    EXPECT_EQ(openTutorialDialogs().size(), 2U) << "unmarked, it opens on each call";
    // The helper returns its own list, so closing a dialog does not disturb the loop.
    for (const auto& dialog : openTutorialDialogs()) dialog->close();
    TM::setTutorialDialogViewed(TM::kDialogMission);
    // The bit is set now, so this call must add nothing; the two earlier dialogs are closed and
    // drop out of the count.
    TM::showTutorialDialog(TM::kDialogMission);
    frames();
    EXPECT_TRUE(openTutorialDialogs().empty());

    // Its save index is negative, so marking has no bit to set and the next call opens the dialog
    // all the same.
    TM::setTutorialDialogViewed(TM::kDialogTournamentStart);
    TM::showTutorialDialog(TM::kDialogTournamentStart);
    frames();
    EXPECT_EQ(openTutorialDialogs().size(), 1U);
}

// One call brings up two dialogs, the introduction in front and the choice behind it. The viewed
// mark comes from confirming a starter, so dismissing the introduction without choosing leaves it
// to be shown again.
TEST_F(TutorialDialogs, TheStarterChoiceIsIntroducedUntilTheStarterIsPicked) {
    HudCreationManager::selectFirstPetDialog();
    frames();
    const auto open = openTutorialDialogs();
    ASSERT_EQ(open.size(), 1U);
    EXPECT_EQ(open.front()->tag()->m_Id, TM::kDialogIntro);
    EXPECT_TRUE(DialogManager::isActive(*open.front())) << "in front of the choice";
    tap(*open.front(), "DoneButtonMC");
    frames();
    // With the introduction closed, the choice must be at the head of the queue; the cast gives
    // null if another kind of dialog is there.
    const auto starter = refCast<SelectFirstPetDialog>(DialogManager::queuedDialogs().front());
    ASSERT_TRUE(starter);
    EXPECT_TRUE(DialogManager::isActive(*starter));
    EXPECT_FALSE(TM::isTutorialDialogViewed(TM::kDialogIntro));
    tap(*starter, SelectFirstPetDialog::kConfirmButton);
    frames();
    EXPECT_TRUE(TM::isTutorialDialogViewed(TM::kDialogIntro));
}

}  // namespace
}  // namespace driftkin
