// A new player plays the first tutorial in each of the game's languages, and then opens the options; on the way the
// journey takes a picture of six screens: the starter choice, the homeworld, a beast card, the store, a battle's end
// and the options. tools/language-sheets.sh lays them out as one sheet for each language, to be looked over by eye.
// Without DRIFTKIN_PICTURES it still plays the whole tutorial in every language, and fails on a missing text or a
// logged error.

#include "engine/tags/MonsterTag.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/options/GameOptionsDialog.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "support/game/FirstTutorial.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

/// Time for a screen to open and for its pictures to arrive before it is taken.
constexpr std::int64_t kSettleMillis = 1500;

/// The screens of a sheet, each with the test of whether it is in front now.
struct Screen {
    const char* name;
    std::function<bool()> inFront;
};

template <class T>
bool dialogInFront() {
    return refCast<T>(DialogManager::getActive()) != nullptr;
}

const std::vector<Screen>& tutorialScreens() {
    static const std::vector<Screen> screens = {
        {"1-starter-choice", dialogInFront<SelectFirstPetDialog>},
        {"2-homeworld",
         [] {
             return !DialogManager::hasDialog() && Game::gameMode() == GAME_MODE_PLAY && !Player::player->pets.empty();
         }},
        {"3-beast-card", dialogInFront<PetInfoDialog>},
        {"4-store", dialogInFront<StoreDialog>},
        {"5-battle-end", dialogInFront<EndBattleDialog>},
    };
    return screens;
}

class ScreensInLanguage : public Journey, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        m_Language = GetParam();
        Journey::SetUp();
    }

    void take(const std::string& screen) { savePicture(fmt::format("{}-{}", GetParam(), screen)); }
};

TEST_P(ScreensInLanguage, TheTutorialAndTheOptionsShowEachScreenInTheLanguage) {
    std::set<std::string> taken;
    playTheFirstTutorial(MonsterTag::STARTER_PET_IDS.front(), false, [&] {
        for (const Screen& screen : tutorialScreens()) {
            if (taken.contains(screen.name) || !screen.inFront()) continue;
            runFor(kSettleMillis);
            if (!screen.inFront()) continue;
            take(screen.name);
            taken.insert(screen.name);
        }
    });
    ASSERT_TRUE(TutorialManager::finishedTutorial());
    for (const Screen& screen : tutorialScreens()) EXPECT_TRUE(taken.contains(screen.name)) << screen.name;

    runFor(2000);
    dismissDialogs();
    tap("OptionsButtonMC");
    runFor(kSettleMillis);
    ASSERT_TRUE(dialogInFront<GameOptionsDialog>());
    take("6-options");
    EXPECT_EQ(LocalizationManager::getLanguage(), LocalizationManager::languageForCode(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ScreensInLanguage, testing::Values("en", "fr", "it", "de", "es", "ru", "pt"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace driftkin::test
