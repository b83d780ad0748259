#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class BuildingAppointmentDataVO;
class HudText;
class Tile;
struct LaboratoryCallbacks;
struct LootTag;

/// The laboratory: its craft queue in four entries, and a slot for each item that it crafts. Every action goes
/// through a confirmation to the laboratory's rules, which call back here.
class CraftItemsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "CraftItemsDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInBack | kDialogFlagNeverHide;
    static constexpr int kQueueEntries = 4;
    /// The shadow of a locked entry's text.
    static constexpr std::uint32_t kNeedUpgradedLabTextColor = 0xFF0000;
    static constexpr int kTutorialDialog = 290;

    explicit CraftItemsDialog(Tile& tile);
    void start() override;

    /// After a craft started; `spedUp` is 1 for lunar, 2 for a craft finished at once.
    void onCraftStarted(int index, int lootId, int spedUp);
    void onCancelCraftingItem(int index);
    void onSpeedUpCraftingItem(int index);
    /// What the laboratory's rules call back on.
    LaboratoryCallbacks callbacks();

    const Ref<Tile>& laboratory() const { return m_ParentLaboratory; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    enum class Entry { kFinished, kWaiting, kRunning, kIdle, kLocked };

    Ref<HudElement> queueItem(int index) const;
    void drawEntry(int index, Entry state);
    void recolourShadow(HudText& text);
    void setControlsVisible(HudElement& entry, bool visible);
    void updateQueueButtons();
    void updateQueueButtonsByTime();
    void listenToTimer(bool listen);
    int currentIndex() const;
    void publishCost(int index);
    void onQueueFinishNow(int index);
    void onQueueCancel(int index);
    void onInfoClick();

    Ref<Tile> m_ParentLaboratory;
    std::vector<Ref<HudElement>> m_AllQueueItems;
    std::vector<Ref<BuildingAppointmentDataVO>> m_AllQueueAppointments;
    std::vector<Ref<LootTag>> m_AllQueueLootTags;
    Ref<HudElement> m_CurrentQueueItem;
    bool m_ListeningToTimer = false;
    int m_ItemCount = 0;
};

}  // namespace driftkin
