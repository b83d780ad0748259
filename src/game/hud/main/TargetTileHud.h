#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/dialog/DialogCodes.h"
#include "managers/buildings/BuildingConstants.h"

namespace driftkin {

class BuildingAppointmentDataVO;
class HudText;
class MainHud;
class Pet;
class Player;
class Tile;

/// The row of buttons that rises from the lower edge of the screen for the selected tile, with the tile's name above
/// it. Its contents are a snapshot taken when it is built, save the colour of its prices, which follows the balance;
/// a redraw builds it anew.
class TargetTileHud : public HudElement {
public:
    static constexpr char kFinishedTileSlideOut[] = "FinishedTileSlideOut";
    static constexpr char kDisplayName[] = "targetTileHud";
    static constexpr double kNoButtonDefaultHeight = 120;
    static constexpr double kTileHudSpacingY = 25;
    static constexpr double kButtonSpacingX = 10;
    static constexpr double kButtonSpacingY = 55;
    static constexpr double kTargetEndPostionY = 0;
    static constexpr int kButtonSlideDurationIn = 10;
    static constexpr int kButtonSlideDurationOut = 8;
    static constexpr double kButtonAlphaChangeAmount = 0.125;
    static constexpr std::uint32_t kInsufficientFundsTextFormat = 0xFF0000;

    enum AnimationState : int { kAnimationStateNone = 0, kAnimationStateIn = 1, kAnimationStateOut = 2 };
    enum FusionFailure : int {
        kFusionFailureNoMatch = -1,
        kFusionFailureWrongLevel = -2,
        kFusionFailureWrongEchelon = -3,
        kFusionFailureInCryo = -4,
    };

    // Tutorial targets
    static constexpr char kTargetBeastSlot[] = "habitat beast slot 1";
    static constexpr char kTargetEggSlot[] = "incubator egg slot 1";
    static constexpr char kTargetBreed[] = "breed button";
    static constexpr char kTargetFinishConstruction[] = "finish construction";
    static constexpr char kTargetSpeedUpBreeding[] = "speed up breeding";
    static constexpr char kTargetCreateParty[] = "create party button";

    explicit TargetTileHud(const Ref<MainHud>& parent);

    void setTile(Tile& tile);
    Ref<Tile> getTile() const;
    /// The main HUD runs `cleanup` first; the buttons then slide down and the bar empties itself.
    void activateSlideDownAnimation();
    /// Removes the bar at once.
    void cleanupHard();
    double getUnbiasedWidth() const { return m_UnbiasedWidth; }
    double getUnbiasedHeight() const { return m_UnbiasedHeight; }
    int animationState() const { return m_AnimationState; }
    /// The row's buttons in their order.
    const std::vector<Ref<display::DisplayObject>>& buttons() const { return m_AllButtons; }
    Ref<display::DisplayObject> nameLabel() const { return m_NameLabel; }
    /// The text of the name label, as the build wrote it.
    static std::string labelText(const Tile& tile);

    // Fusion queries, shared with the fusion dialog
    static bool petCanFuseAsBase(const Ref<Tile>& tile, const Pet& pet);
    static bool petCanFuseAsFeeder(const Ref<Tile>& tile, const Pet& feeder, const Pet& base);
    /// None when no beast qualifies.
    static std::optional<std::vector<Ref<Pet>>> findFuseBasePets(const Ref<Tile>& tile);
    static std::optional<std::vector<Ref<Pet>>> findFuseFeederPetsFromPet(const Ref<Tile>& tile, const Pet& pet);
    /// Why no base was found: one of the fusion failures.
    static int doesFusionPairExist(const Ref<Tile>& tile);
    /// Higher species ids first.
    static int sortPetsById(const Pet& x, const Pet& y);

    // Taps: speed-up, upgrade, cancel, sale and boost
    void onFinishConstructionClick(ButtonMouseEvent& event);
    void onFinishUpgradeClick(ButtonMouseEvent& event);
    void onFinishFusingClick(ButtonMouseEvent& event);
    void onFinishCrystallizingClick(ButtonMouseEvent& event);
    void onFinishBreedingClick(ButtonMouseEvent& event);
    void onFinishRecipeClick(ButtonMouseEvent& event);
    void onEggClick(ButtonMouseEvent& event);
    void onUpgradeClick(ButtonMouseEvent& event);
    void onCancelUpgradeClick(ButtonMouseEvent& event);
    void onCancelBreedClick(ButtonMouseEvent& event);
    void onSellClick(ButtonMouseEvent& event);
    void onSuperChargeClick(ButtonMouseEvent& event);

    void completeFinishConstruction(const Ref<Tile>& tile, DialogResult result);
    void completeFinishUpgrade(const Ref<Tile>& tile, DialogResult result);
    void completeFinishFusing(const Ref<Tile>& tile, DialogResult result);
    void completeFinishCrystallizing(const Ref<Tile>& tile, DialogResult result);
    void completeFinishBreeding(const Ref<Tile>& tile, DialogResult result);
    void completeFinishRecipe(const Ref<Tile>& tile, DialogResult result);
    void completeFinishIncubation(const Ref<Tile>& tile, DialogResult result);
    void onCancelUpgradeCallback(DialogResult result, const Ref<Tile>& tile);
    void onCancelBreedCallback(DialogResult result, const Ref<Tile>& tile);
    void completeSellDecoration(DialogResult result, const Ref<Tile>& tile);
    void onSuperChargeCallback(DialogResult result, const Ref<Tile>& tile);

    // Taps: beasts, eggs and harvest
    void onPetButtonClick(ButtonMouseEvent& event);
    void onCollectLunarClick(ButtonMouseEvent& event);
    void onBreedClick(ButtonMouseEvent& event);
    void onManagePetsClick(ButtonMouseEvent& event);
    void onCrystalizePetClick(ButtonMouseEvent& event);
    void onFuseTogetherClick(ButtonMouseEvent& event);

    // Taps: features
    void onInfoClick(ButtonMouseEvent& event);
    void onCraftItemsClick(ButtonMouseEvent& event);
    void onCreatePartyClick(ButtonMouseEvent& event);
    void onRuneClick(ButtonMouseEvent& event);
    void onAllianceClick(ButtonMouseEvent& event);
    void onChallengeShopClick(ButtonMouseEvent& event);
    void onAllianceChallengeRegisterClick(ButtonMouseEvent& event);
    void onAllianceChallengeDeregisterClick(ButtonMouseEvent& event);
    void onAllianceChallengePlayClick(ButtonMouseEvent& event);
    void onAllianceChallengeResultsClick(ButtonMouseEvent& event);
    void onArenaClick(ButtonMouseEvent& event);
    void onCraftTalismansClick(ButtonMouseEvent& event);
    void onEquipTalismansClick(ButtonMouseEvent& event);
    void onModifyTalismansClick(ButtonMouseEvent& event);

    /// The lunar on the collect-lunar button, and whether it takes a tap.
    void refreshCollectLunar();

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    using AppointmentType = BuildingConstants::AppointmentType;
    using CompleteFinish = void (TargetTileHud::*)(const Ref<Tile>&, DialogResult);

    /// Where a job that the bar prices stands, so that the bar can tell when it has moved on. A job waits when its
    /// start lies ahead on the server's clock, as behind another job or when a reply sets the clock back a second.
    enum JobState : int { kJobGone, kJobWaiting, kJobRunning, kJobEnded };
    struct WatchedJob {
        AppointmentType type;
        int slot;
        JobState state;
        /// The button that shows the job's price.
        Ref<display::DisplayObject> button;
    };

    Ref<display::DisplayObject> addButton(const std::string& symbol);
    void removeButtonBindings();
    void createButtons(Tile& tile);
    void createUpgradeGroup(Tile& tile);
    void createAllianceChallengeGroup();
    void createBeastSlots(Tile& tile);
    void createEggButton(Tile& tile);
    void bindSpeedUpCost(const Ref<display::DisplayObject>& button, Tile& tile, AppointmentType type, int slot);
    void markUnaffordable(const Ref<display::DisplayObject>& button);
    void setUpUpgradeButton(Tile& tile);

    // Prices that follow the balance: a lunar, stargem or dust change while the bar is up (a purchase that arrives,
    // a collection, a payment) turns a price red or back at once.
    void showPrice(HudText& text, Callback<bool()> affordable);
    void recolourPrices();
    void stopFollowingBalance();
    void layOut();
    void createNameLabel(Tile& tile);
    void wireButtons();
    void startSlideIn();
    void place();
    void onFrame();
    void startFrames();
    void stopFrames();
    void empty();
    void removeSlideTargets();
    void rebuild() { updateDisplay(); }
    Ref<MainHud> mainHud() const;
    Ref<Tile> tileOf(ButtonMouseEvent& event) const;
    void finishNow(AppointmentType costType, CompleteFinish complete);
    static void setChildVisible(const Ref<display::DisplayObject>& button, const char* name, bool visible);

    // Jobs that end while the bar shows their price
    static JobState jobState(const Tile& tile, AppointmentType type, int slot);
    /// Notes the job of a priced button; an ended one loses its price. Answers whether it has ended.
    bool watchJob(const Ref<display::DisplayObject>& button, Tile& tile, AppointmentType type, int slot);
    void startWatchingJobs();
    void stopWatchingJobs();
    /// Builds the bar again once a noted job has ended or been handed over; otherwise brings the prices of the running
    /// jobs up to date.
    void checkWatchedJobs();
    /// The price of ending a running job falls as it runs: each priced button shows what a tap would now ask.
    void refreshSpeedUpPrices(Tile& tile);
    /// A tap on the button of a job that has ended takes its result without asking for stargems.
    bool handOverEndedJob(AppointmentType type, int slot, CompleteFinish complete);

    Ref<display::DisplayObjectContainer> m_Container;
    std::vector<Ref<display::DisplayObject>> m_AllButtons;
    std::vector<Ref<display::DisplayObject>> m_EggButtons;
    std::vector<Ref<display::DisplayObject>> m_PetButtons;
    /// Buttons whose speed-up cost is bound, to be checked for affordability.
    std::vector<Ref<display::DisplayObject>> m_CostButtons;
    Ref<display::DisplayObject> m_FinishBreedingButton;
    Ref<display::DisplayObject> m_CreatePartyButton;
    Ref<display::DisplayObject> m_CollectLunarButton;
    std::vector<double> m_StartX;
    std::vector<double> m_StartY;
    Ref<display::DisplayObjectContainer> m_NameLabel;
    std::string m_LabelText;
    int m_FrameCounter = 0;
    int m_AnimationState = kAnimationStateNone;
    bool m_CleaningUp = false;
    bool m_Framing = false;
    bool m_ListeningToSeconds = false;
    std::vector<WatchedJob> m_WatchedJobs;
    /// A price on the bar, red while the player cannot pay it and in its symbol's own colour otherwise.
    struct ShownPrice {
        Ref<HudText> text;
        std::uint32_t ownColour;
        Callback<bool()> affordable;
    };
    std::vector<ShownPrice> m_ShownPrices;
    /// The player whose balance the prices follow, while they do.
    Ref<Player> m_Payer;
    bool m_WatchingJobs = false;
    bool m_EverFinishBreeding = false;
    bool m_EverCreateParty = false;
    Ref<BuildingAppointmentDataVO> m_TargetAppointment;
    double m_UnbiasedWidth = 0;
    double m_UnbiasedHeight = 0;
    Ref<Tile> m_Tile;
};

}  // namespace driftkin
