// What a new player sees first on the homeworld.

#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/store/PromotionDialogs.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "managers/DialogManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

// Runs a new player's game until the first-pet dialog is queued, then checks that the tutorial's
// intro is the dialog in front and that no promotion is open. The lookup walks the whole queue, so
// it also finds a dialog waiting behind another.
template <class T>
Ref<T> queued() {
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        // A closed dialog counts as absent even while it is still listed.
        if (const auto match = refCast<T>(dialog); match && !match->isClosed()) return match;
    }
    return nullptr;
}

TEST_F(Journey, ANewPlayerIsWelcomedWithoutOffers) {
    runUntil(&Journey::playing);
    runUntil([] { return queued<SelectFirstPetDialog>() != nullptr; });
    // The last check is for an absence, so an offer queued after this half second would go
    // unnoticed.
    runFor(500);
    savePicture("journey-first-sight");
    const auto welcome = queued<TutorialDialog>();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->tag()->m_Id, TutorialManager::kDialogIntro);
    EXPECT_TRUE(DialogManager::isActive(*welcome)) << "the welcome stands in front";
    EXPECT_FALSE(queued<PromotionDialog>()) << "no offer comes before the tutorial is over";
}

}  // namespace
}  // namespace driftkin::test
