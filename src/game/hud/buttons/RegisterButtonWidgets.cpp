/*
 * Links the symbol names of the game's buttons to the widget classes that run them. The calls pass
 * the names to WidgetRegistry in groups: three symbols become ToggleOnOffButton, and the rest
 * become plain ButtonElement, which brings the press effect, the sound and the grey disabled look.
 * Registration attaches no action. An owner does that later on the live widget, through
 * addClickFunction or bindButton, as the battle log row does for its replay, share and revenge
 * buttons. A button that needs behaviour of its own gets a subclass and a separate add call.
 */
#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/buttons/ToggleOnOffButton.h"

namespace driftkin {

// The names are plain strings that the compiler cannot check, so a misspelled one still builds.
// They have to match the symbols letter for letter, which is why odd spellings such as
// "ProfilebuttonMC", "commonBeastButtonMC" and "CancelCraftQeueueItemDialogMC" must not be tidied
// here alone. No naming rule could replace the list: "ChatButton" has no "MC" ending, and
// "StartBattleMC" and "TopAlliancesMC" do not contain "Button". Neither list names
// "GiftingButtonMC", the symbol that GiftingButton holds in kSymbol; putting it among the plain
// ones would ask for a ButtonElement, without the daily gift check.
void registerButtonWidgets() {
    // These three need toggleTo(), which ButtonElement does not have, so moving a name to the
    // plain list would take its on and off states away. The class also sets a demand on the
    // artwork: start() shows the frame "on" at once, and toggleTo(false) shows "off", so a symbol
    // added here should carry both labels. For example, a fresh "ToggleSoundButtonMC" shows "on"
    // until its owner calls toggleTo(false). The widget does not flip itself when clicked; the
    // owner passes the new state. A button with more than two looks fits ToggleMultipleButton,
    // which takes a label.
    WidgetRegistry::add<ToggleOnOffButton>({"ToggleSoundButtonMC", "ToggleButtonMC", "FacebookButtonMC"});
    // clang-format off
    WidgetRegistry::add<ButtonElement>({
        "AcceptButtonMC", "AddTrophiesButton", "AdminGiftRarityButtonMC", "AllianceButtonMC",
        "AllianceChallengeClosingButtonMC", "AllianceChallengeCountdownButtonMC",
        "AllianceChallengeDeregisterButtonMC", "AllianceChallengeMatchmakingButtonMC",
        "AllianceChallengePlayButtonMC", "AllianceChallengeRegisterButtonMC", "AllianceChallengeResultsButtonMC",
        "AllianceChatButtonMC", "AllianceRewardsButtonMC", "AlliancesButtonMC", "AllianceScoreBadgeMC",
        "AllianceScoreBadgeRightMC", "AllianceSendMessageButtonMC", "AllMissionsButtonMC", "AquaticTypeButtonMC",
        "ArenaButtonMC", "ArrowNextWindowButtonMC", "ArrowNextWindowLeftButtonMC", "BackButtonMC",
        "BattleLogButtonMC", "BattleNowButtonMC", "BreedButtonMC", "BrowseButtonMC", "BuyBuildingUpgradeButtonMC",
        "BuyCraftItemDialogButtonMC", "BuyDialogButtonMC", "BuyVIPButtonMC", "CancelBreedButtonMC",
        "CancelButtonLongMC", "CancelButtonMC", "CancelCraftQeueueItemDialogMC", "CancelUpgradeButtonMC",
        "ChallengeBattleButtonMC", "ChallengesButtonMC", "ChallengeShopButtonMC", "ChatArrowButtonMC", "ChatButton",
        "ChatChannelButtonMC", "ChatSendButtonMC", "CircleInfoButtonMC", "CollectLunarButtonMC",
        "CollectRewardButtonMC", "commonBeastButtonMC", "ConfirmButtonMC", "ConfirmButtonSmallMC",
        "ConfirmPetConfigurationDialogButtonMC", "ContinueButtonMC", "CopyToClipboardButtonMC", "CraftItemsButtonMC",
        "CraftTalismanButtonMC", "CraftTalismansButtonMC", "CraftThisItemButtonMC",
        "CraftUpgradeStargemDialogButtonMC", "CreateAllianceButtonMC", "CreatePartyButtonMC",
        "createPartyDialogButtonMC", "CrystalizeBeastButtonMC", "CrystalizePetButtonMC",
        "CrystalizePetDialogButtonMC", "CrystalizePetInfoButtonMC", "CurrentChallengeStandingsButtonMC",
        "DebugBlueButtonMC", "DefenseLogButtonMC", "DoneButtonMC", "EditButtonMC", "EggButtonMC",
        "EliteBeastButtonMC", "EmailSupportButtonMC", "EnhanceBeastButtonMC", "EnvButtonMC", "EpicBeastButtonMC",
        "EquipButtonMC", "EvoButtonOneMC", "EvoButtonThreeMC", "EvoButtonTwoMC", "EvolveBeastButtonMC",
        "ExitBattleButtonMC", "FaqButton", "FilterButtonMC", "FilterButtonReverseMC", "FilterTalismanReverseMC",
        "FinishBreedingButtonMC", "FinishCrystallizationButtonMC", "FinishFusingButtonMC", "FinishNowButtonMC",
        "finishRecipeButtonMC", "FinishUpgradeButtonMC", "FlameTypeButtonMC", "FleeBattleButtonMC",
        "FloraTypeButtonMC", "FriendsDialogButtonMC", "FuseCrystalToPetButtonMC", "FuseCrystalToPetDialogButtonMC",
        "FusePetsTogetherButtonMC", "FusePetsTogetherDialogButtonMC", "GiftButtonMC", "GiftsButtonMC",
        "GiveTitleButtonMC", "GlobalChatButtonMC", "GoToCrystalizerButtonMC", "HabitatFullButtonMC",
        "HealPetInfoButtonMC", "InboxLogButtonMC", "IncubateDialogButtonMC", "IncubatePayDialogButtonMC",
        "IncubatorFullDialogButtonMC", "InfoButtonMC", "InfoDialogButtonMC", "JoinAllianceButtonMC", "JoinButtonMC",
        "KickOutButtonMC", "LaboratoryFinishCraftNowDialogButtonMC", "LaboratorySpeedUpCraftingDialogButtonMC",
        "LeaderboardChallengeStatusButtonMC", "LeaveButtonMC", "LeavePlanetButtonMC", "LegendaryBeastButtonMC",
        "LevelToMaxButtonMC", "LightningTypeButtonMC", "LunarStolenButtonMC", "MailButtonMC", "MainStoreButtonMC",
        "ManagePetsButtonMC", "MinusTrophiesButton", "ModifyButtonMC", "MovePetInfoButtonMC",
        "MPTournamentRewardButtonMC", "MultiplayerBattleButtonMC", "MultiplayerButtonMC", "MuteButtonMC",
        "MyAllianceButtonMC", "NewPlayerIdButtonMC", "NewsButtonMC", "NoThanksButtonMC", "NoThanksDialogButtonMC",
        "OffenseLogButtonMC", "OkButtonMC", "OpenToAllButtonMC", "PetButtonMC", "PlaceAmongOthersButtonMC",
        "PlaceAmongOthersCancelButtonMC", "PlacePetButtonMC", "PlayersButtonMC",
        "PlayerTitleButtonMC", "PostToFacebookButtonMC", "PrimaryMissionsButtonMC", "PrivateButtonMC",
        "ProfilebuttonMC", "PromoAnnoyButtonMC", "PromotionButtonMC", "PurchaseMoreLunarButtonMC",
        "PurchaseRemainingLunarButtonMC", "PurchaseRemainingRunesButtonMC", "PurchaseStargemsButtonMC",
        "PVPAttackButtonLockedMC", "PvPAttackButtonMC", "PvpBattleButtonMC", "RandomizeCreatePartyDialogButtonMC",
        "RareBeastButtonMC", "RateButtonMC", "receiveGiftButtonMC", "RefreshButtonMC", "RegisterButtonMC",
        "RenameButtonMC", "ReplayButtonMC", "ReportButtonMC", "RestorePurchasesButtonMC", "RevengeButtonMC",
        "RevertChangesDialogButtonMC", "RuneInventoryButtonMC", "SearchAgainButtonMC", "SearchAllianceButtonMC",
        "SearchButtonMC", "SelectGameCenterButtonMC", "SelectLocalButtonMC", "SellCrystalDialogButtonMC",
        "SellDialogButtonMC", "SellEggDialogButtonMC", "SellPetDialogButtonMC", "SellPetInfoButtonMC",
        "SellTileButtonMC", "SendToCargoButtonMC", "ShareButtonMC", "SilenceButtonMC", "SnowTypeButtonMC",
        "SpoofButtonMC", "StartBattleMC", "StartBreedingButtonMC", "StripTitleButtonMC", "SuperChargeButtonMC",
        "TalismanEquipButtonMC", "TalismanFilterButtonMC", "TalismanModifyButtonMC", "TerraTypeButtonMC",
        "TitleButtonMC", "TopAlliancesMC", "TournamentCancelRegistrationButtonMC", "TournamentsButtonMC",
        "TrainBeastButtonMC", "TryAgainDialogButtonMC", "TryAgainWithoutFuelButtonMC", "UncommonBeastButtonMC",
        "UpgradeItemDialogButtonMC", "VisitButtonMC", "WinsButtonMC", "ZoomPlanetMissionMC"});
    // clang-format on
    // The alliance badges of the challenge results are buttons too, so that each one's texts reach the alliance
    // published for it.
    WidgetRegistry::add<ButtonElement>({"AllianceChallengeResultBadgeMC"});
}

}  // namespace driftkin
