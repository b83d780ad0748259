// The cells that a beast's attacks strike around their target, on each card that shows them: words say what they
// are, readable in every language, and the card shows neither without a shape to show.

#include "beastcard/BeastCardTest.h"
#include "engine/objects/Monster.h"
#include "game/hud/HudCreationManager.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "support/game/TextChecks.h"

namespace driftkin::test {
namespace {

// Opens the three kinds of pet card for a beast whose skills give its attack a shape and for one
// without, and looks up the area and its label by name. The first beast is checked in every
// language, the second only in the default one. After each card, closeAll and further frames clear
// the dialogs away.
constexpr int kThundrax = 1065;
constexpr char kArea[] = "attackShape";
constexpr char kAreaWords[] = "attackShapeLabel";

using AttackArea = BeastCardTest;

TEST_F(AttackArea, IsNamedOnEveryCardThatShowsItAndHiddenWithItsName) {
    // The language is global, and a failed ASSERT leaves the test early. The destructor resets it
    // on that path too.
    struct Restore {
        ~Restore() { LocalizationManager::setLanguage(); }
    } restore;
    const Ref<Pet> striker = housedPet(1);
    const Ref<Pet> shaped = addPet(1, kThundrax);
    // Stages count from 0, so stage 1 is the second, and the option is chosen for that same stage.
    shaped->setEvolutionStage(1);
    shaped->setEvolutionSkillOption(1, Monster::kEvolutionSkillOptionA);
    ASSERT_TRUE(shaped->getAttackShapeFromSkills()) << "the second stage's first option strikes in a shape";
    ASSERT_FALSE(striker->getAttackShapeFromSkills());

    const auto cards = [](Pet& pet) {
        return std::vector<Ref<Dialog>>{HudCreationManager::petInfoDialog(kPetInfoFull, pet),
                                        HudCreationManager::petInfoDialog(kPetInfoLightWithTraining, pet),
                                        HudCreationManager::petInfoLightDialog(pet)};
    };
    for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax; ++language) {
        // Set before the cards are made, so that they are built with this language's words.
        LocalizationManager::setLanguage(language);
        SCOPED_TRACE(fmt::format("language {}", language));
        // All three cards are made before the first pass, and the list keeps them referenced until
        // the loop ends.
        for (const Ref<Dialog>& card : cards(*shaped)) {
            frames();
            ASSERT_TRUE(card);
            const auto area =
                refCast<display::DisplayObjectContainer>(Utils::getChildByName(card->getDisplay(), kArea));
            ASSERT_TRUE(area && test::shown(*area));
            const auto words = area->getChildByName<display::TextField>(kAreaWords);
            ASSERT_TRUE(words && test::shown(*words)) << "the shape's cells come with their name";
            EXPECT_EQ(words->text(), LocalizationManager::msg("beast_card_attack_shape"));
            EXPECT_THAT(textFaults(*area), testing::IsEmpty());
            EXPECT_THAT(smallTexts(*area), testing::IsEmpty());
            DialogManager::closeAll();
            frames();
        }
    }
    LocalizationManager::setLanguage();
    for (const Ref<Dialog>& card : cards(*striker)) {
        frames();
        EXPECT_FALSE(shown(*card, kArea));
        const auto words = Utils::getChildByName(card->getDisplay(), kAreaWords);
        // A label that is absent passes just like one that is hidden.
        EXPECT_FALSE(words && test::shown(*words)) << "no name without a shape";
        DialogManager::closeAll();
        frames();
    }
}

}  // namespace
}  // namespace driftkin::test
