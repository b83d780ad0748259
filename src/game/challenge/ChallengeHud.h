#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

namespace display {
class DisplayObjectContainer;
}

class ChatWindow;
class HudText;
struct ChallengeStateVO;

/// What lies over the challenge map: the time left, the challenge fuel, both alliances' badges, the standings, the
/// alliance chat and the way back home. It stays behind every other dialog and switches the map's touches off while
/// something covers the map.
class ChallengeHud final : public Dialog {
public:
    static constexpr char kSymbol[] = "AlliancePvpChallengesMC";
    static constexpr char kName[] = "ChallengeHud";
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInBack;
    static constexpr char kStarBgMarker[] = "starBgMarker";
    static constexpr char kChatButton[] = "chatButton";
    static constexpr char kChatPanel[] = "chatPanel";
    static constexpr char kCancelButton[] = "CancelButtonMC";
    static constexpr char kStandingsButton[] = "CurrentChallengeStandingsButtonMC";
    static constexpr char kTimeRemaining[] = "timeRemainingValue";
    static constexpr char kTimeToNextAttack[] = "info$timeToNextAttack";
    static constexpr char kFuel[] = "player$getChallengeFuelInt";
    static constexpr char kLeftBadge[] = "alliance0";
    static constexpr char kRightBadge[] = "alliance1";
    static constexpr char kMusic[] = "battle_selection";

    /// The stage y of the top of the map's star band.
    static inline double s_StarBgStartingMarker = 0;
    static inline int s_MyAlliancePlanets = 0;
    static inline int s_EnemyAlliancePlanets = 0;

    explicit ChallengeHud(ChallengeStateVO& challengeState);
    void start() override;
    static void describe(Members<ChallengeHud>& m);

    void updateScores();
    void retractChatWindow();
    /// Also shows or hides its text.
    std::string timeToNextAttack() const;
    /// The time left, as the HUD writes it.
    static std::string timeRemainingText(double seconds);
    /// How long until the fuel reaches its next whole unit, in whole minutes.
    static int minutesToNextFuel(double fuel, int regenMinutes);
    void onAndroidBackButton() override;
    bool chatShown() const;

protected:
    void initVariablesInternal() override;
    void onGainedActive() override;
    void onLostActive() override;
    void closeInternal() override;
    void cleanupInternal() override;

private:
    void onSecond();
    void onFiveSeconds();
    void onMinute();
    void redrawBadges();
    void onCancel();
    void onStandings();
    void onStandingsClosed();
    void onChatButton();
    void onChatClosed();
    void onBadge(bool left);
    void pinToLeftEdge(const char* name);
    int allianceOf(bool own) const;

    Ref<ChallengeStateVO> m_ChallengeState;
    Ref<ChatWindow> m_ChatWindow;
    /// Where the chat window's display stands in the layout while it is shown.
    Weak<display::DisplayObjectContainer> m_ChatWindowParent;
    int m_ChatWindowIndex = -1;
    Weak<Dialog> m_Standings;
};

}  // namespace driftkin
