#pragma once

#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/DialogCodes.h"

namespace driftkin {

class InboxScrollCollection;
struct BattleLogRecordVO;

/// The battle log: the raids on the player's homeworld and the player's own raids, with replays, shares and revenge.
/// A revenge is checked here (party, shield, fuel, the target's availability) before the revenge screen opens.
class InboxDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInFront | kDialogFlagNeverHide;
    static constexpr char kSymbol[] = "InboxDialogMC";
    static constexpr int kInboxStateDefense = 1;
    static constexpr int kInboxStateOffense = 2;
    static constexpr int kInboxStateMail = 3;
    static constexpr int kNone = -1;

    InboxDialog(Callback<void()> callback, int startingFlag);
    void start() override;

    /// A defence row's revenge, with the row's battle id and attacker.
    void startRevenge(int battleId, std::int64_t playerId);

    // For the tests.
    int revengeBattle() const { return m_RevengeBattle; }
    std::int64_t revengeTarget() const { return m_RevengeTarget; }

protected:
    void initVariablesInternal() override;
    void closeInternal() override;
    void cleanupInternal() override;

private:
    void onDefenseClick();
    void onOffenseClick();
    void showTab(int state);
    void onRowsShown();
    void onShieldAnswer(DialogResult result);
    void checkFuelAndTarget();
    void onFuelChecked(DialogResult result, double fuel);
    void onCheckPvpAfterPurchase(int result);
    void onCheckPvp(int result);
    void setListVisible(bool visible);

    int m_StartingFlag;
    Callback<void()> m_CallbackFunction;
    Ref<InboxScrollCollection> m_ScrollCollection;
    Ref<ButtonElement> m_DefenseButton;
    Ref<ButtonElement> m_OffenseButton;
    Ref<ButtonElement> m_InboxButton;
    Ref<display::MovieClip> m_DefenseButtonBg;
    Ref<display::MovieClip> m_OffenseButtonBg;
    int m_RevengeBattle = kNone;
    std::int64_t m_RevengeTarget = kNone;
    int m_FuelToBuy = 0;
};

/// Greets a returning player with the raids made on the homeworld meanwhile and their total effect on the medals.
class LoginBattleReportDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;
    static constexpr char kSymbol[] = "LoginBattleReportDialogMC";
    static inline const std::array<std::string, 13> kAllPossibleStarDateValues = {"0", "1", "2", "3",  "4",  "5", "6",
                                                                                  "7", "8", "9", "10", "11", "12"};
    static constexpr int kExtraStarDateValues = 2;

    explicit LoginBattleReportDialog(std::vector<Ref<BattleLogRecordVO>> records);
    void start() override;
    static void describe(Members<LoginBattleReportDialog>& m);

    int totalMedals() const { return m_TotalMedalDelta; }
    /// A decorative date, made anew at each call from the clock and random numbers.
    std::string starDate() const;
    /// From a month (0 to 11) and an hour of the day, with the random entries drawn meanwhile.
    static std::string starDateAt(int month, int hour);

    void onAndroidBackButton() override { close(); }

protected:
    void initVariablesInternal() override;

private:
    void onBattleLogClick();

    std::vector<Ref<BattleLogRecordVO>> m_MostRecentRecords;
    int m_TotalMedalDelta = 0;
};

}  // namespace driftkin
