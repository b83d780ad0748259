#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

struct BattleLogRecordVO;
struct GiftVO;

/// The list of the battle-log inbox: the attacks on the player, the player's own attacks, or the gifts to open.
class InboxScrollCollection : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "InboxScrollCollectionMC";
    static constexpr char kLoadDefense[] = "InboxScrollCollection::loadDefenseOverTime";
    static constexpr char kLoadOffense[] = "InboxScrollCollection::loadOffenseOverTime";
    static constexpr char kGiftRow[] = "GiftInboxObjectMC";
    static constexpr int kStateDefense = 1;
    static constexpr int kStateOffense = 2;
    static constexpr int kStateGifts = 3;
    static constexpr int kNoState = -1;
    /// Only this many entries of a log, or gifts, are looked at.
    static constexpr int kMostEntries = 20;
    /// Entries of a log examined in one frame.
    static constexpr int kEntriesPerFrame = 3;
    static constexpr double kRowGap = 6;
    /// Dispatched once the rows of a battle tab stand in the list.
    static constexpr char kEventRowsShown[] = "InboxScrollCollection::rowsShown";

    InboxScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// The state the list opens in; `kNoState` leaves it as it is. Only before the list is set up.
    void switchInboxState(int state);
    void onSwitchInboxState(int state);
    /// The battle rows that the shown tab holds.
    int shownRows() const { return m_LoadingPosition; }

    int m_InboxState = kNoState;
    int m_StartingState = kStateDefense;
    std::vector<Ref<GiftVO>> m_GiftsToGive;
    int m_LoadingCount = 0;
    int m_LoadingPosition = 0;
    std::vector<Ref<BattleLogRecordVO>> m_LoadedOffenseRecords;

protected:
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onGiftsFetched(const std::vector<Ref<GiftVO>>& gifts);
    void showGifts();
    void onDefenseInfoLoaded();
    void onOffenseRecords(const std::vector<Ref<BattleLogRecordVO>>& records);
    void startRowBuilder();
    void buildRowsStep();
    const std::vector<Ref<BattleLogRecordVO>>& currentLog() const;
    /// Ends the wait of the state being loaded, if there is one.
    void endLoading();

    /// The loading id that is open, if any.
    std::string m_OpenLoading;
    bool m_Building = false;
    /// Where the next battle-log row goes.
    double m_RowOffset = 0;
};

}  // namespace driftkin
