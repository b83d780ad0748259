#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/GameLoader.h"
#include "game/hud/dialog/beasts/SelectFirstPetButton.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "platform/desktop/Application.h"
#include "support/game/Journey.h"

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

TEST_F(Journey, ANewPlayerTapsAStarterConfirmsItAndStillOwnsItAfterTheSaveIsLoadedAgain) {
    runUntil(&Journey::playing);
    runUntil([] { return starterDialog() != nullptr; });
    const Ref<SelectFirstPetDialog> dialog = starterDialog();
    // Notices that came first stand in front of it; the player sends them away with the back key.
    for (int notice = 0; notice < 5 && !DialogManager::isActive(*dialog); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(300);
    }
    ASSERT_TRUE(DialogManager::isActive(*dialog));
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

}  // namespace
}  // namespace driftkin::test
