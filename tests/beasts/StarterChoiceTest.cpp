// The choice of the first beast, through its dialog.

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/dialog/beasts/SelectFirstPetButton.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "managers/DialogManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Drives the dialog by taps and compares what it shows with the species tag. `open` is for tests
// that need the choice active, `openBehindIntro` for those that need the introduction still in
// front.
class StarterChoice : public test::RulesTest {
protected:
    /// Opens the choice and, as a new player does, first closes the introduction that stands in front of it.
    Ref<SelectFirstPetDialog> open() {
        const auto dialog = openBehindIntro();
        const auto intro = refCast<TutorialDialog>(DialogManager::getActive());
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value. The tap below therefore has its own null check, and callers get the dialog even
        // after a failure here.
        EXPECT_TRUE(intro && intro->tag()->m_Id == TutorialManager::kDialogIntro) << "the introduction is in front";
        if (intro) tap(*intro, kIntroButton);
        frames();
        EXPECT_TRUE(dialog && DialogManager::isActive(*dialog));
        return dialog;
    }

    Ref<SelectFirstPetDialog> openBehindIntro() {
        const auto dialog = refCast<SelectFirstPetDialog>(HudCreationManager::selectFirstPetDialog());
        frames();
        return dialog;
    }

    static constexpr char kIntroButton[] = "DoneButtonMC";

    // Returns null when no icon is on. With several on it reports a failure and returns the last
    // of them.
    static Ref<SelectFirstPetButton> toggledOn(const SelectFirstPetDialog& dialog) {
        Ref<SelectFirstPetButton> found;
        for (const auto& button : dialog.petButtons()) {
            if (button->m_ToggledTo) {
                EXPECT_FALSE(found) << "only one icon is on";
                found = button;
            }
        }
        return found;
    }

    static int speciesOf(const SelectFirstPetButton& button) {
        return button.getObject<MonsterTag>(HudValueNames::kValueMonsterTag)->id;
    }

    /// What the dialog shows agrees with the species `id`.
    void expectShows(SelectFirstPetDialog& dialog, int id) {
        // An ASSERT here ends this helper but not the test that called it.
        const Ref<MonsterTag> species = MonsterManager::getTagById(id);
        ASSERT_TRUE(species);
        // The stored answer, the texts, the three pictures and the icon that is on must all name
        // the same species. Stage 0 is the beast as it is given, and 1 and 2 are its evolutions.
        EXPECT_EQ(dialog.storedAnswer(), species);
        EXPECT_EQ(textOf(dialog, "info$selectedPetName"), species->name);
        EXPECT_EQ(textOf(dialog, "info$selectedPetNameEvoOne"), species->m_Evos.at(1)->m_Name);
        EXPECT_EQ(textOf(dialog, "info$selectedPetDescription"), species->description);
        EXPECT_EQ(dialog.selectedPet(), species->getHudFilenameFullBody(0));
        EXPECT_EQ(dialog.selectedPetEvoOne(), species->getHudFilenameFullBody(1));
        EXPECT_EQ(dialog.selectedPetEvoTwo(), species->getHudFilenameFullBody(2));
        const auto on = toggledOn(dialog);
        ASSERT_TRUE(on);
        EXPECT_EQ(speciesOf(*on), id);
    }
};

TEST_F(StarterChoice, TheSixStartersStandInOrderAndEachOpeningStartsOnARandomOneThatItShows) {
    std::set<int> starts;
    for (int opening = 0; opening < 40; ++opening) {
        // The introduction is expected at each of the forty openings, not just the first, because
        // `open` checks for it.
        const auto dialog = open();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->petButtons().size(), MonsterTag::STARTER_PET_IDS.size());
        // Starts below zero so that an icon at x = 0 passes the first comparison. After that each
        // icon must stand strictly to the right of the one before.
        double lastX = -1;
        for (std::size_t i = 0; i < dialog->petButtons().size(); ++i) {
            const auto& button = *dialog->petButtons()[i];
            EXPECT_EQ(speciesOf(button), MonsterTag::STARTER_PET_IDS[i]);
            EXPECT_GT(button.getDisplay()->x(), lastX) << "left to right";
            lastX = button.getDisplay()->x();
        }
        EXPECT_EQ(dialog->findChild("firstIconSample"), nullptr) << "the samples are gone";
        expectShows(*dialog, dialog->storedAnswer()->id);
        starts.insert(dialog->storedAnswer()->id);
        dialog->close();
        frames();
    }
    // With an even draw among six, forty equal starts have a chance of (1/6)^39, so this doesn't
    // fail by bad luck.
    EXPECT_GT(starts.size(), 1U);
    EXPECT_TRUE(player().pets.empty()) << "closing it otherwise gives nothing";
}

TEST_F(StarterChoice, TappingAnIconChoosesItsSpeciesAndTappingItAgainChangesNothing) {
    const auto dialog = openBehindIntro();
    const auto first = dialog->petButtons().front();
    const auto last = dialog->petButtons().back();
    // While the introduction is in front, its backdrop takes the taps.
    const int start = dialog->storedAnswer()->id;
    // Picks an icon that is not the current choice. If the first icon is the start, the last is
    // tapped, so a tap that got through the backdrop would change the answer and be noticed.
    const auto other = speciesOf(*first) == start ? last : first;
    tap(other->getDisplay()->getBounds(nullptr).center());
    expectShows(*dialog, start);
    tap(*refCast<TutorialDialog>(DialogManager::getActive()), kIntroButton);
    frames();
    // Whichever the random start, one of these two taps changes the choice.
    for (const auto& button : {first, last, last}) {
        // The order first, last, last makes the third tap hit the icon that is already on. It must
        // stay on, not toggle off and leave the dialog without a choice.
        tap(button->getDisplay()->getBounds(nullptr).center());
        expectShows(*dialog, speciesOf(*button));
    }
    // Tapping icons only selects. The dialog stays open and no beast is given until the choice is
    // confirmed.
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_TRUE(player().pets.empty());
}

TEST_F(StarterChoice, ConfirmingGivesALevelOneBeastOfTheChoiceInSlotFourAndHousesItWhereItCan) {
    struct Case {
        bool withHabitat;
        bool byBackKey;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "habitat " << c.withHabitat << ", back key " << c.byBackKey);
        // Each case needs a fresh player, as the one before it already owns a beast and the count
        // of 1 below would fail.
        loadPlayer();
        const Ref<Tile> habitat = c.withHabitat ? addBuilding("habitat") : nullptr;
        const auto dialog = open();
        // A fixed icon makes the expected species known in advance, whatever the random start was.
        // If the start happens to be this one, the tap changes nothing.
        const auto button = dialog->petButtons()[2];
        tap(button->getDisplay()->getBounds(nullptr).center());
        // The back key confirms the choice here instead of dismissing it, so both branches must
        // end with the same beast in the same slot.
        c.byBackKey ? dialog->onAndroidBackButton() : tap(*dialog, SelectFirstPetDialog::kConfirmButton);
        frames();
        EXPECT_TRUE(dialog->isClosed());
        ASSERT_EQ(player().pets.size(), 1U);
        const Ref<Pet> pet = player().pets.front();
        EXPECT_EQ(pet->tag->id, MonsterTag::STARTER_PET_IDS[2]);
        EXPECT_EQ(pet->level(), MonsterTag::kStartPetLevel);
        // The party holds the pet's own index, not its species id.
        EXPECT_EQ(player().getPartyIds()[SelectFirstPetDialog::kStarterPartySlot], pet->getIndex());
        // Without a habitat the beast is still given and still joins the party. It just isn't
        // housed.
        EXPECT_EQ(player().getHabitatPets().size(), c.withHabitat ? 1U : 0U);
        // A second confirmation while it goes gives nothing more.
        dialog->onAndroidBackButton();
        EXPECT_EQ(player().pets.size(), 1U);
    }
}

TEST_F(StarterChoice, OnlyAPlayerWithoutBeastsIsAsked) {
    Player::checkForNoPets();
    frames();
    const auto isStarter = [](const Ref<Dialog>& dialog) { return refCast<SelectFirstPetDialog>(dialog) != nullptr; };
    EXPECT_EQ(std::ranges::count_if(DialogManager::queuedDialogs(), isStarter), 1);
    // The queued choice has to be gone before the second half, or the count of 0 there would find
    // this leftover instead of testing the check.
    DialogManager::queuedDialogs().front()->close();
    frames();

    addPet();
    Player::checkForNoPets();
    frames();
    EXPECT_EQ(std::ranges::count_if(DialogManager::queuedDialogs(), isStarter), 0);
}

}  // namespace
}  // namespace driftkin
