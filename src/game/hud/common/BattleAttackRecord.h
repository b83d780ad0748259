#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class BattleRecordData;
class ButtonElement;
class Monster;
struct BattleLogRecordVO;

/// One raid or revenge of the main player's battle log: the opponent, the result, stars, medals and lunar, the
/// opponent's party and the time since, with its replay, its share to the alliance chat and, on a raid against the
/// player, revenge.
class BattleAttackRecord : public HudElement {
public:
    static constexpr char kSymbol[] = "BattleAttackRecordMC";
    static constexpr int kPartySlots = 6;
    /// The earned frame of a star clip.
    static constexpr int kEarnedStarFrame = 2;
    static constexpr int kUnearnedStarFrame = 1;

    BattleAttackRecord(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    Ref<display::DisplayObject> displayAsAttackRecord() const { return getDisplay(); }

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    Ref<BattleLogRecordVO> record() const;
    bool playerAttacked(const BattleLogRecordVO& record) const;
    void showOpponent(const BattleLogRecordVO& record);
    void showResult(const BattleLogRecordVO& record);
    void showParty(const Ref<BattleLogRecordVO>& shown);
    /// The key of the text that says why the row offers no replay to tap; null when it does, or waits for one.
    const char* disabledReplayReason(const BattleLogRecordVO& record) const;
    void releaseBeasts();

    void onReplayClick();
    void replayUnderCurtain();
    void onShareClick();
    void onShared(int result);
    void onRevengeClick();

    Ref<ButtonElement> m_ReplayButton;
    Ref<ButtonElement> m_ShareButton;
    Ref<ButtonElement> m_RevengeButton;
    Ref<BattleLogRecordVO> m_BattleLog;
    Ref<BattleRecordData> m_BattleRecord;
    /// The record whose party is shown, so that a redraw builds it once.
    Ref<BattleLogRecordVO> m_PartyShownFor;
    std::array<Ref<Monster>, kPartySlots> m_Beasts;
};

/// One row of the report of raids made while the player was away: the medals that one battle cost or gained.
class LoginBattleReportObject : public HudElement {
public:
    static constexpr char kSymbol[] = "LoginBattleReportObjectMC";

    LoginBattleReportObject(display::DisplayObject& display, const Ref<HudElement>& parent);
    static void describe(Members<LoginBattleReportObject>& m);

    /// The main player's medal change in the bound battle; without one, the row hides and counts 0.
    int medalDelta() const;
    /// Whether the main player, the defender, held the homeworld in the bound battle, as a word; empty without one.
    std::string result() const;
    /// The lunar that the raider took in the bound battle, with thousands marked; empty without one.
    std::string lunarTaken() const;

protected:
    void initVariablesInternal() override;
};

}  // namespace driftkin
