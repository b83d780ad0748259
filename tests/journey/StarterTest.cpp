#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/dialog/beasts/SelectFirstPetButton.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "support/game/Journey.h"
#include "support/game/TextChecks.h"

namespace driftkin::test {
namespace {

Ref<SelectFirstPetDialog> starterDialog() {
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        if (const auto starter = refCast<SelectFirstPetDialog>(dialog); starter && !starter->isClosed()) return starter;
    }
    return nullptr;
}

int speciesOf(const Ref<Pet>& pet) {
    return pet && pet->tag ? pet->tag->id : -1;
}

/// Waits for a new player's choice of a first beast and brings it to the front: notices that came first stand in front
/// of it, and the player sends them away with the back key.
Ref<SelectFirstPetDialog> theStarterChoiceInFront() {
    Journey::runUntil(&Journey::playing);
    Journey::runUntil([] { return starterDialog() != nullptr; });
    const Ref<SelectFirstPetDialog> dialog = starterDialog();
    for (int notice = 0; notice < 5 && !DialogManager::isActive(*dialog); ++notice) {
        DialogManager::onAndroidBackButton();
        Journey::runFor(300);
    }
    return DialogManager::isActive(*dialog) ? dialog : nullptr;
}

TEST_F(Journey, ANewPlayerTapsAStarterConfirmsItAndStillOwnsItAfterTheSaveIsLoadedAgain) {
    const Ref<SelectFirstPetDialog> dialog = theStarterChoiceInFront();
    ASSERT_TRUE(dialog);
    runFor(500);
    savePicture("journey-starter-choice");
    ASSERT_EQ(dialog->petButtons().size(), MonsterTag::STARTER_PET_IDS.size());
    EXPECT_TRUE(Player::player->pets.empty());

    // Tap an icon that is not the one chosen at random, so that the tap is what decides.
    Ref<SelectFirstPetButton> other;
    for (const auto& button : dialog->petButtons()) {
        if (!button->m_ToggledTo) other = button;
    }
    ASSERT_TRUE(other);
    const int wanted = other->getObject<MonsterTag>(HudValueNames::kValueMonsterTag)->id;
    Journey::tap(*other);
    EXPECT_EQ(dialog->storedAnswer()->id, wanted);
    EXPECT_TRUE(other->m_ToggledTo);
    EXPECT_EQ(std::ranges::count_if(dialog->petButtons(), [](const auto& button) { return button->m_ToggledTo; }), 1);

    Journey::tap(dialog->child("ConfirmButtonMC"));
    EXPECT_TRUE(dialog->isClosed());
    ASSERT_EQ(Player::player->pets.size(), 1U);
    const Ref<Pet> starter = Player::player->pets.front();
    EXPECT_EQ(speciesOf(starter), wanted);
    EXPECT_EQ(starter->level(), MonsterTag::kStartPetLevel);
    EXPECT_EQ(Player::player->getPartyIds()[SelectFirstPetDialog::kStarterPartySlot], starter->getIndex());
    runFor(1000);
    savePicture("journey-starter-homeworld");

    const Player* before = &*Player::player;
    reloadFromTheServer();
    EXPECT_NE(&*Player::player, before) << "a player loaded afresh";
    ASSERT_EQ(Player::player->pets.size(), 1U);
    EXPECT_EQ(speciesOf(Player::player->pets.front()), wanted);
    EXPECT_EQ(starterDialog(), nullptr) << "a player with a beast is not asked again";
}

/// The game in the device's language of the parameter.
class StarterInLanguage : public Journey, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        m_Language = GetParam();
        Journey::SetUp();
    }
};

// The choice shows the description of each starter as it is tapped, in as many lines as it has room for: a longer
// one would be drawn too small to read.
TEST_P(StarterInLanguage, EachStartersDescriptionIsDrawnWholeAndLargeEnoughToRead) {
    const Ref<SelectFirstPetDialog> dialog = theStarterChoiceInFront();
    ASSERT_TRUE(dialog);
    for (const auto& button : dialog->petButtons()) {
        const auto species = button->getObject<MonsterTag>(HudValueNames::kValueMonsterTag);
        ASSERT_TRUE(species);
        SCOPED_TRACE(species->debugName);
        Journey::tap(*button);
        runFor(300);
        EXPECT_FALSE(dialog->selectedPetDescription().empty());
        std::vector<std::string> faults = textFaults(*Globals::nativeStage);
        for (std::string& fault : smallTexts(*Globals::nativeStage)) faults.push_back(std::move(fault));
        EXPECT_THAT(faults, testing::IsEmpty());
        savePicture(fmt::format("journey-starter-{}-{}", species->debugName, GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, StarterInLanguage, testing::Values("en", "fr", "it", "de", "es", "ru", "pt"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace driftkin::test
