// In the whole game: a beast evolved from its card and then levelled to the top is found so after the next start.

#include <sstream>

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/desktop/Application.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

constexpr int kRich = 5'000'000;
constexpr int kBigShip = 9;

template <class T>
Ref<T> openDialog() {
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        if (const auto typed = refCast<T>(dialog); typed && !typed->isClosed()) return typed;
    }
    return nullptr;
}

void tapOn(const HudElement& widget) {
    const Point middle = widget.getDisplay()->getBounds(nullptr).center();
    Application::current().pointerDown(middle);
    Journey::frame();
    Application::current().pointerUp(middle);
    Journey::runFor(ButtonElement::kClickSpamTime + 300);
}

/// Sends away the notices that stand in front of `keep`, or all of them without it.
void dismissNotices(const Ref<Dialog>& keep = nullptr) {
    for (int notice = 0; notice < 8 && DialogManager::hasDialog(); ++notice) {
        const Ref<Dialog> active = DialogManager::getActive();
        if (!active || active == keep) return;
        DialogManager::onAndroidBackButton();
        Journey::runFor(300);
    }
}

Ref<Pet> takeStarter() {
    Journey::runUntil(&Journey::playing);
    Journey::runUntil([] { return openDialog<SelectFirstPetDialog>() != nullptr; });
    const auto starter = openDialog<SelectFirstPetDialog>();
    dismissNotices(starter);
    tapOn(starter->child("ConfirmButtonMC"));
    Journey::runFor(2000);
    dismissNotices();
    if (Player::player->pets.size() != 1) throw std::runtime_error("no starter");
    // The first-time tutorial holds back every button but the one that it points at.
    TutorialManager::debugCompleteTutorial();
    Journey::runFor(2000);
    dismissNotices();
    return Player::player->pets.front();
}

void closeTheWindow() {
    Application& application = Application::current();
    application.requestExit();
    Journey::runUntil([&application] { return !application.executeInBackground(); });
}

/// Taps the confirm button of each dialog that stands in front of `card` until none is left, at most four.
void confirmAll(const Ref<PetInfoDialog>& card) {
    for (int dialog = 0; dialog < 4; ++dialog) {
        const Ref<Dialog> active = DialogManager::getActive();
        if (!active || active == card) return;
        Ref<ButtonElement> confirm = active->findChild<ButtonElement>("ConfirmButtonMC");
        if (!confirm) confirm = active->findChild<ButtonElement>("PurchaseRemainingRunesButtonMC");
        if (!confirm) return;
        tapOn(*confirm);
    }
}

TEST_F(Journey, ABeastEvolvedAndLevelledToTheTopFromItsCardIsSoAfterTheNextStart) {
    const std::string left = playEarlierStart([] {
        const Ref<Pet> pet = takeStarter();
        // A run from the first stage costs more lunar than a new ship holds; an upgraded ship holds it.
        for (const auto& ship : Player::player->getBuildingTiles(BuildingManager::kBuildingTypeSpaceShip)) {
            if (ship->buildingData()) ship->buildingData()->setUpgrade(kBigShip);
        }
        Player::player->setCurrency(kRich);
        Player::player->setCurrency2(kRich);
        for (int stage = 0; stage < pet->getMaxEvolutionStage(); ++stage) {
            for (const int rune : pet->getEvolution(stage)->m_RequiredLootIds) Player::player->incEvoItemCount(rune, 4);
        }
        HudCreationManager::petInfoDialog(kPetInfoFull, *pet);
        Journey::runFor(1000);
        const Ref<PetInfoDialog> card = openDialog<PetInfoDialog>();
        if (!card) throw std::runtime_error("no card");
        dismissNotices(card);
        pet->setLevel(pet->getMaxLevelForEvolutionStage());
        pet->setTrainingXp(Pet::kTrainingXpPerLevel);

        card->updateDisplay();
        Journey::runFor(500);
        dismissNotices(card);
        tapOn(card->child(PetInfoDialog::kEvolveButton));
        const Ref<Dialog> question = DialogManager::getActive();
        if (question && question != card) tapOn(question->child("OkButtonMC"));
        if (pet->getEvolutionStage() != 1) throw std::runtime_error("the beast did not evolve");
        const Ref<PetSkillsDialog> skills = openDialog<PetSkillsDialog>();
        if (skills) {
            if (const auto b = skills->findChild<ButtonElement>("b$1"); b && b->getDisplay()->visible()) tapOn(*b);
            tapOn(skills->child("ConfirmButtonMC"));
        }
        Journey::runFor(1000);
        dismissNotices(card);
        const std::string option = pet->getEvolutionSkillOption(1);

        Journey::savePicture("journey-beast-evolved");
        tapOn(card->child(PetInfoDialog::kLevelToMaxButton));
        Journey::savePicture("journey-beast-level-to-max");
        confirmAll(card);
        const Ref<Dialog> front = DialogManager::getActive();
        Dialog* frontDialog = front.get();
        if (pet->level() != Monster::MAX_LEVEL)
            throw std::runtime_error(fmt::format("the run did not reach the top: level {}, in front {}", pet->level(),
                                                 front ? typeid(*frontDialog).name() : "none"));
        // The last stage asks for its skill choice; the back key leaves it for later.
        Journey::runFor(5000);
        closeTheWindow();
        return fmt::format("{} {} {}", pet->getEvolutionStage(), pet->level(), option.empty() ? "-" : option);
    });
    std::istringstream fields(left);
    int stage = 0;
    int level = 0;
    std::string option;
    fields >> stage >> level >> option;
    ASSERT_GT(stage, 1) << left;
    ASSERT_EQ(level, Monster::MAX_LEVEL) << left;

    runUntil(&Journey::playing);
    runFor(2000);
    ASSERT_EQ(Player::player->pets.size(), 1U);
    const Ref<Pet> pet = Player::player->pets.front();
    EXPECT_EQ(pet->getEvolutionStage(), stage);
    EXPECT_EQ(pet->level(), Monster::MAX_LEVEL);
    if (option != "-") EXPECT_EQ(pet->getEvolutionSkillOption(1), option);
    savePicture("journey-beast-levelled");
}

}  // namespace
}  // namespace driftkin::test
