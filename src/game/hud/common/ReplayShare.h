#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class BattleRecordData;
class ButtonElement;
struct AllianceMessageVO;
struct BattleLogRecordVO;
struct PlayerInfoVO;

/// The card of a battle that a member shared with the alliance: the opponent, what kind of battle it was for the
/// sharer, the stars, medals and lunar, and a button that plays it again. It waits for the message to load the battle
/// and the opponent, asking each second.
class ReplayShare : public HudElement {
public:
    static constexpr char kSymbol[] = "ReplayShareMC";

    using HudElement::HudElement;
    void start() override;

    /// The sharer's change of medals, as attacker or as defender; 0 until the battle is known.
    int medalDelta() const;
    int lunarStolen() const;
    bool hasInformation() const { return m_Record && m_Opponent; }
    /// Whether the sharer attacked.
    bool opponentDefended() const;

    static void describe(Members<ReplayShare>& m);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void refresh();
    void onTick();
    void startPolling();
    void stopPolling();
    void onReplay();
    void showStar(const std::string& name, bool won);

    Ref<AllianceMessageVO> m_Message;
    Ref<BattleLogRecordVO> m_Record;
    Ref<PlayerInfoVO> m_Opponent;
    Ref<BattleRecordData> m_ReplayData;
    Ref<ButtonElement> m_ReplayButton;
    bool m_Polling = false;
};

}  // namespace driftkin
