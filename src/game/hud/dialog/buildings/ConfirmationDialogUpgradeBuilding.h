#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// Asks whether to start the next upgrade of a building, listing what the next level brings, its price, its duration
/// and why it cannot be bought. Without a callback it pays for and schedules the upgrade itself when accepted.
class ConfirmationDialogUpgradeBuilding final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "BuildingConfirmationMC";
    static constexpr char kAcceptSymbol[] = "BuyBuildingUpgradeButtonMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;

    // Frame labels of the unlock icons.
    static constexpr char kBuildingSymbolLunar[] = "lunar";
    static constexpr char kBuildingSymbolFuel[] = "fuel";
    static constexpr char kBuildingSymbolRarity[] = "rarity";
    static constexpr char kBuildingSymbolBattlePoints[] = "BP";
    static constexpr char kBuildingSymbolEggCapacity[] = "eggcapacity";
    static constexpr char kBuildingSymbolBeastCapacity[] = "beastcapactiy";
    static constexpr char kBuildingSymbolCrystalCapacity[] = "crystalcapacity";
    static constexpr char kBuildingSymbolLabCapacity[] = "laboratorycapacity";
    static constexpr char kBuildingSymbolEnergyPotion[] = "energypotion";
    static constexpr char kBuildingSymbolTonic[] = "tonic";
    static constexpr char kBuildingSymbolRevivePotion[] = "revivepotion";
    static constexpr char kBuildingSymbolAlliances[] = "alliances";
    static constexpr char kBuildingSymbolWood[] = "wood";
    static constexpr char kBuildingSymbolDust[] = "dust";
    static constexpr char kBuildingSymbolTrials[] = "tournaments_challenge";
    static constexpr char kBuildingSymbolTournament[] = "tournament_pvp_name";

    static constexpr int kUnlockRows = 3;

    /// Option "tile" names the building; "sound" and the callback are optional.
    ConfirmationDialogUpgradeBuilding(ConfirmationCallback callback, const ConfirmationOptions& options);
    void start() override;
    static void describe(Members<ConfirmationDialogUpgradeBuilding>& m);

    /// The next level as the player counts it.
    std::string upgradeLevel() const;
    std::string upgradeTimeInfo() const;

protected:
    void initVariablesInternal() override;
    void initButtons() override;
    void onAcceptClick() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = kFlags; }

private:
    struct Unlock {
        const char* frame;
        std::string textKey;
        std::string current;
        std::string next;
        /// The name is shown as it is, not looked up.
        bool literal = false;
    };

    void initUnlocks();
    void initLaboratoryUnlocks(int level);
    void setIcon(int row, const Unlock& unlock);
    void hideRow(int row);
    void setAllWood();
    void checkForFailure();
    /// Why the upgrade cannot be paid now: the missing currency, or the capacity that its price goes beyond.
    std::string shortfallReason() const;
    void showOnlyCostIcon();
    void initText();
    void onRetryAccept(DialogResult result);
    int level() const;
    bool isRepair() const;
};

}  // namespace driftkin
