#pragma once

#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/DialogOptions.h"

namespace driftkin {

class MPTournamentNoneAvailable;
class MPTournamentPoolElements;
class MPTournamentRegisterElements;
class Monster;
class TournamentChallengeTypeScrollCollection;
class TournamentEvent;
class TournamentListScrollColleciton;
class TournamentPool;
class TournamentResults;
struct ChallengeTag;
struct TournamentTag;

/// The arena's full-screen window: the multiplayer tournaments of the player and the ladders of trials, each tab with
/// its list of entries and the details of the chosen one.
class TournamentDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagFullScreenDialog | kDialogFlagAlwaysInBack;
    static constexpr char kSymbol[] = "TournamentsMC";
    static constexpr char kMusic[] = "battle_selection";
    static constexpr char kMultiplayerButton[] = "MultiplayerButtonMC";
    static constexpr char kChallengesButton[] = "ChallengesButtonMC";
    static constexpr char kBattleLogButton[] = "BattleLogButtonMC";
    /// The battle log button's own symbol, which counts the unseen battles of the pool shown.
    static constexpr char kBattleLogSymbol[] = "TournamentBattleLogButtonMC";
    static constexpr char kCaption[] = "tournaments";
    /// The tutorial dialog whose picture the window shows.
    static constexpr int kPictureDialog = 142;

    enum Mode : int { kModeNone = 0, kModeMultiplayer = 1, kModeChallenges = 2 };

    /// The open window, from its creation to its clean-up.
    static inline Ref<TournamentDialog> s_CurrentDialog;
    /// What was chosen last, for this window and the next.
    static inline Ref<TournamentTag> s_LastSelectedChallenge;
    static inline Ref<TournamentEvent> s_LastSelectedTournament;

    explicit TournamentDialog(const TournamentDialogOptions& options = {});
    void start() override;

    static void closeCurrent();
    /// The six slots of the trial's enemies, null where one is empty; empty when none are prepared.
    static const std::vector<Ref<Monster>>& getChallengeMonsters();
    /// Releases the enemies prepared before and prepares those of the trial at that difficulty.
    static void createMonstersFromChallenge(ChallengeTag& challenge, int difficulty);
    /// Forgets the chosen event of the open window, and hides its multiplayer panels.
    static void deselectTournament();

    void selectThisChallenge(TournamentTag& ladder);
    void selectThisTournament(TournamentEvent& event);
    void updateEventDisplay();
    void updateTournamentDisplay();
    Ref<MPTournamentPoolElements> getTournamentPoolElements() const { return m_PoolPanel; }
    int mode() const { return m_Mode; }
    const Ref<TournamentEvent>& chosenEvent() const { return m_Event; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void onCloseClick() override;

private:
    bool selectMultiplayerTab();
    bool selectChallengesTab();
    void showTabs(bool multiplayer);
    void onMultiplayerTap();
    void onNameAccepted();
    void onChallengesTap();
    void onInfoTap();
    void onBattleLogTap();
    void onTournamentInfoChanged();
    void disablePanels();
    void openBattleLog(TournamentPool& pool);
    void listenToManager(bool listen);

    static void releaseChallengeMonsters();

    int m_Mode;
    Ref<TournamentEvent> m_Event;
    bool m_Log;
    bool m_Listening = false;
    Ref<ButtonElement> m_BattleLogButton;
    Weak<Dialog> m_BattleLog;
    Ref<TournamentChallengeTypeScrollCollection> m_EntryList;
    Ref<TournamentListScrollColleciton> m_TrialList;
    Ref<MPTournamentNoneAvailable> m_NonePanel;
    Ref<MPTournamentPoolElements> m_PoolPanel;
    Ref<MPTournamentRegisterElements> m_RegisterPanel;
    Ref<TournamentResults> m_ResultsPanel;
};

}  // namespace driftkin
