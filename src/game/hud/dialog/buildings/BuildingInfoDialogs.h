#pragma once

#include "game/hud/dialog/Dialog.h"

// The information cards that the tile action bar's info button opens, one kind per building type.

namespace driftkin {

class HudText;
class Tile;

/// A card about one building: its picture at the current level and the tile, published for the symbol to show.
class BuildingInfoDialog : public Dialog {
public:
    BuildingInfoDialog(const std::string& symbol, Tile& tile);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    /// Adds the card's own values; the base has published "filename" and "tile".
    virtual void publishValues() {}
    /// Publishes a value and remembers it, so that closing withdraws it.
    void publish(const Value& value, const std::string& name, const std::string& childName = "");
    int level() const;

    const Ref<Tile> m_TileHold;

private:
    std::vector<std::pair<std::string, std::string>> m_Published;
};

/// Any building without a card of its own.
class TileInfoDialog final : public BuildingInfoDialog {
public:
    static constexpr char kSymbol[] = "TileInfoDialogMC";
    explicit TileInfoDialog(Tile& tile) : BuildingInfoDialog(kSymbol, tile) {}
};

/// A habitat: its beasts, its lunar production and how soon it is full, following the stored lunar every second.
class HabitatInfoDialog final : public BuildingInfoDialog {
public:
    static constexpr char kSymbol[] = "HabitatInfoDialogMC";
    static constexpr char kMaxLunarText[] = "maxLunarCount";
    static constexpr char kCapacityText[] = "capacity";

    explicit HabitatInfoDialog(Tile& tile);
    void start() override;
    static void describe(Members<HabitatInfoDialog>& m);

    int currentCapacity() const { return m_PreviousCapacity; }
    int maxCapacity() const { return m_MaxCapacity; }
    int totalLunarProduction() const { return m_TotalProduction; }
    std::string adjustedTileUpgrade() const;
    /// Runs every second while the card is open.
    void checkForUpdatedCapacity();

protected:
    void publishValues() override;
    void cleanupInternal() override;

private:
    void showTimeToFull();

    Ref<Tile> m_ParentTile;
    int m_TotalProduction = 0;
    int m_PreviousCapacity = 0;
    int m_MaxCapacity = 0;
    Ref<HudText> m_MaxLunar;
};

/// A cosmic dust collector: how much dust it gathers an hour and holds.
class CDCInfoDialog final : public BuildingInfoDialog {
public:
    static constexpr char kSymbol[] = "CDCInfoDialogMC";
    explicit CDCInfoDialog(Tile& tile) : BuildingInfoDialog(kSymbol, tile) {}
    static void describe(Members<CDCInfoDialog>& m);

    std::string dustProduction() const;
    std::string dustCapacity() const;

protected:
    void publishValues() override;
};

/// An incubator: its running incubations, soonest first, in three egg slots.
class IncubatorInfoDialog final : public BuildingInfoDialog {
public:
    static constexpr char kSymbol[] = "IncubatorInfoDialogMC";
    static constexpr int kEggSlots = 3;
    explicit IncubatorInfoDialog(Tile& tile) : BuildingInfoDialog(kSymbol, tile) {}

protected:
    void publishValues() override;
};

/// A breeding building: the two parents and the time left while a breeding runs.
class BreedingInfoDialog final : public BuildingInfoDialog {
public:
    static constexpr char kSymbol[] = "BreedingInfoDialogMC";
    /// Every status icon of the beast widgets stays hidden.
    static constexpr int kHideAllStatuses = 15;
    explicit BreedingInfoDialog(Tile& tile) : BuildingInfoDialog(kSymbol, tile) {}

protected:
    void publishValues() override;
};

/// A fusion building: the base beast and the time left while a fusion runs.
class FusionInfoDialog final : public BuildingInfoDialog {
public:
    static constexpr char kSymbol[] = "FusionInfoDialogMC";
    explicit FusionInfoDialog(Tile& tile) : BuildingInfoDialog(kSymbol, tile) {}

protected:
    void publishValues() override;
};

/// The arena: the player's tournament medals by rarity.
class ArenaInfoDialog final : public BuildingInfoDialog {
public:
    static constexpr char kSymbol[] = "ArenaInfoDialogMC";
    explicit ArenaInfoDialog(Tile& tile) : BuildingInfoDialog(kSymbol, tile) {}
    void start() override;
};

}  // namespace driftkin
