#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"

// The questions between the laboratory and its rules: crafting an item, upgrading it, and cancelling or finishing a
// craft. Each only answers; the callback, to which the laboratory binds what it needs, does the work.

namespace driftkin {

class BuildingAppointmentDataVO;
struct BuildingItemVO;
struct LootTag;

/// The parts of a laboratory question that all of them share.
class LaboratoryConfirmation : public ConfirmationDialog {
public:
    LaboratoryConfirmation(const std::string& symbol, ConfirmationCallback callback,
                           const CraftConfirmationOptions& options);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    /// The description of the item's battle effect at a level; empty where the item has no such level.
    std::string effectAt(int level) const;
    /// The item's level as the player holds it now.
    int currentLevel() const;

    Ref<LootTag> m_LootTag;
    Ref<BuildingItemVO> m_BuildingItem;
    Ref<BuildingAppointmentDataVO> m_Appointment;
};

/// Crafting one copy of an item for lunar.
class ConfirmationDialogCraftItem final : public LaboratoryConfirmation {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogPurchaseCraftMC";
    static constexpr char kAcceptSymbol[] = "CraftThisItemButtonMC";

    ConfirmationDialogCraftItem(ConfirmationCallback callback, const CraftConfirmationOptions& options);
    static void describe(Members<ConfirmationDialogCraftItem>& m);

    std::string craftingItemInfo() const;
    /// The stargems that would craft it at once.
    std::string craftingUpgradeCost() const;
    std::string craftingTimeInfo() const;

protected:
    void initButtons() override;
    void cleanupInternal() override;

private:
    int m_UpgradeLevel;
};

/// Raising an item's level by one.
class ConfirmationDialogUpgradeItem final : public LaboratoryConfirmation {
public:
    static constexpr char kSymbol[] = "ConfirmUpgradeCraftItemDialogMC";

    ConfirmationDialogUpgradeItem(ConfirmationCallback callback, const CraftConfirmationOptions& options);
    static void describe(Members<ConfirmationDialogUpgradeItem>& m);

    /// What the next level does.
    std::string upgradeItemInfo() const;
    std::string upgradeTimeInfo() const;
    /// The craft price at the next level.
    std::string newItemCost() const;
};

/// A question about a queued or running craft, which follows the craft's remaining time and lapses with it.
class CraftTimerConfirmation : public LaboratoryConfirmation {
public:
    static constexpr char kTimeText[] = "craftTimeRemaining";

    CraftTimerConfirmation(const std::string& symbol, ConfirmationCallback callback,
                           const CraftConfirmationOptions& options);
    void start() override;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    int remainingSeconds() const;

private:
    void onTick();
    void writeTime(int remaining);
};

/// Cancelling a craft for half its price back.
class ConfirmationDialogCancelItem final : public CraftTimerConfirmation {
public:
    static constexpr char kSymbol[] = "CraftingCancelNowDialogMC";

    ConfirmationDialogCancelItem(ConfirmationCallback callback, const CraftConfirmationOptions& options)
        : CraftTimerConfirmation(kSymbol, std::move(callback), options) {}
    static void describe(Members<ConfirmationDialogCancelItem>& m);

    std::string craftingItemInfo() const { return effectAt(currentLevel()); }
};

/// Finishing a craft at once for stargems: its stargem button answers 2.
class ConfirmationDialogSpeedUpCraftItem final : public CraftTimerConfirmation {
public:
    static constexpr char kSymbol[] = "CraftingFinishNowDialogMC";
    static constexpr char kStargemSymbol[] = "LaboratorySpeedUpCraftingDialogButtonMC";

    ConfirmationDialogSpeedUpCraftItem(ConfirmationCallback callback, const CraftConfirmationOptions& options)
        : CraftTimerConfirmation(kSymbol, std::move(callback), options) {}
    static void describe(Members<ConfirmationDialogSpeedUpCraftItem>& m);

    std::string craftingItemInfo() const;
    /// The price of the remaining time now.
    std::string craftingUpgradeCost() const;

protected:
    void initButtons() override;
    void cleanupInternal() override;

private:
    Ref<ButtonElement> m_StargemButton;
};

/// Asks whether to finish an item's upgrade now for stargems. Accepting answers `kReturnTypeStarGems`.
class ConfirmationDialogSpeedUpItemUpgrade final : public ConfirmationDialogUseStarGems {
public:
    /// The message is the "info" key of the options, given the price; the title is the spending question's own.
    ConfirmationDialogSpeedUpItemUpgrade(ConfirmationCallback callback, const CraftConfirmationOptions& options)
        : ConfirmationDialogUseStarGems(
              std::move(callback), {.stargems = options.stargems, .info = options.info, .livePrice = options.livePrice},
              kDialogFlagHaveBlackBackground) {
        m_TargetTile = options.tile;
    }
};

}  // namespace driftkin
