#pragma once

#include <optional>

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

namespace display {
class DisplayObject;
}

class Battle;
class HudText;
struct CampaignPlanetTag;
struct EndBattleItemsVO;
struct HudEvent;
struct RewardTag;

/// Closes every campaign battle and every raid: victory or defeat, the stars lit one after the other with their
/// rewards, the lunar and experience counted up, the medals of a raid, and what the battle left behind (an egg, a
/// crystal, an item). It answers the game screen once: continue, fight the same battle again, or exit.
class EndBattleDialog : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "EndOfBattleDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInBack | kDialogFlagNeverHide;
    /// Frames between two stars.
    static constexpr int kWaitForFrameSpecificStars = 11;
    /// Frames of the count-up.
    static constexpr int kFramesToShowTextIncrease = 18;
    /// Frames between two count-up sounds.
    static constexpr int kLunarPostBattleFrames = 4;
    static constexpr int kShowSpecificStars = 2;
    static constexpr int kShowValuesIncreasing = 3;
    static constexpr int kFinishedAnimations = 4;
    static constexpr int kStarCount = 3;

    EndBattleDialog(ConfirmationCallback callback, Battle& battle, EndBattleItemsVO& items,
                    const Ref<CampaignPlanetTag>& planetTag = nullptr,
                    const Ref<CampaignBattleTag>& battleTag = nullptr);
    void start() override;
    static void describe(Members<EndBattleDialog>& m);

    bool isEndBattleDialog() const override { return true; }
    /// A conditional tip that the player has not seen yet, else a combat tip; chosen once for the dialog.
    std::string getBattleTip() const;
    void onAndroidBackButton() override;

    int animationState() const { return m_CurrentAnimationState; }
    /// What the battle brought, as the game screen counted it.
    const EndBattleItemsVO& gainedItems() const { return *m_GainedItems; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void initButtons() override;
    void initClose() override;
    void onAcceptClick() override;
    void onDeclineClick() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = kFlags; }

private:
    bool isVictory() const;
    /// The victory's share of the defender's lunar, with what was taken and the bonus when a bonus was paid.
    std::string capturedText() const;
    void showLunarLost();
    void closeUpUnder(const display::DisplayObject& hidden);
    void onFrame();
    void bindNextReward(const Ref<RewardTag>& reward);
    void centreShownRewards();
    void setupMedalPanel();
    void layoutButtons();
    void onExitClick();
    void answerWith(DialogResult result);
    void showItemDialog(DialogResult resultWithoutExit);
    void onItemDialogClosed(HudEvent& event);
    /// True when the fuel purchase was opened.
    bool offerFuelIfShort();
    void refreshHeldEgg();
    std::string pickBattleTip() const;
    void incubateHeldEgg(DialogResult found, DialogResult refused, DialogResult notFound);

    void onDoneEggResult(DialogResult result);
    void onDoneCrystalResult(DialogResult result);
    void onRetryEggResult(DialogResult result);
    void onRetryCrystalResult(DialogResult result);
    void onRetryFuelResult(DialogResult result, double fuel);

    Ref<Battle> m_EndedBattle;
    Ref<EndBattleItemsVO> m_GainedItems;
    Ref<CampaignPlanetTag> m_PlanetTag;
    std::vector<Ref<display::MovieClip>> m_SpecificStars;
    int m_SpecificStarPosition = 0;
    int m_FrameCounter = 0;
    int m_CurrentAnimationState = -1;
    std::array<Ref<RewardTag>, kStarCount> m_StarRewards;
    int m_RewardIndex = 0;
    /// Where the layout puts each reward slot; the slots in use are moved to stand centred under the totals.
    std::vector<double> m_RewardSlotX;
    int m_EndLunarJacked = 0;
    int m_EndXpGained = 0;
    Ref<HudText> m_EndLunarText;
    Ref<HudText> m_ExpGainedText;
    Ref<ButtonElement> m_ExitButton;
    Ref<Dialog> m_WaitingForItemDialog;
    DialogResult m_ItemDialogResult = kReturnTypeTrue;
    bool m_FrameHandlerAttached = false;
    /// Asking for a conditional tip records it as seen, so the tip is picked at the first redraw and then kept.
    mutable std::optional<std::string> m_BattleTip;
};

}  // namespace driftkin
