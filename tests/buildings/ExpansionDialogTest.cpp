// Buying an island expansion through its dialog.

#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/DialogCodes.h"
#include "game/hud/dialog/DialogOptions.h"
#include "managers/store/StoreManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;

class Expansion : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Without a billing service the catalogue is complete once the store has given up waiting for one.
        wait(16s);
        ASSERT_TRUE(StoreManager::inited());
        player().adjustGameVar(Player::GAME_VAR_CURRENCY, 100000, "test");
    }
};

/// The habitat's store item, which the dialog treats like any expansion's.
constexpr int kStoreItemId = 24;
constexpr int kSavedExpansions = 16;

TEST_F(Expansion, TheDialogAnswersOnlyWhenThePlayerCanTakeTheExpansion) {
    std::vector<int> answers;
    const auto dialog = HudCreationManager::newExpansionPurchaseDialog(
        [&](DialogResult result) { answers.push_back(result); }, {.storeItemId = kStoreItemId});
    frames();
    tap(*dialog, "BuyDialogButtonMC");
    frames();
    EXPECT_EQ(answers, std::vector<int>{kReturnTypeTrue});
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(Expansion, ASeventeenthExpansionIsRefusedBeforeItIsBought) {
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, 100000, "test");
    for (int id = 1; id <= kSavedExpansions; ++id) player().setHomeworldExpansion(1000 + id);
    std::vector<int> answers;
    const auto dialog = HudCreationManager::newExpansionPurchaseDialog(
        [&](DialogResult result) { answers.push_back(result); }, {.storeItemId = kStoreItemId});
    frames();
    tap(*dialog, "BuyDialogButtonMC");
    frames();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(dialog->isClosed());
}

}  // namespace
}  // namespace driftkin
