#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class CreateAlliancePanel;
class JoinAlliancePanel;
class MyAlliancePanel;
class SearchAlliancesPanel;
struct AllianceVO;

/// The alliance screen. It shows one panel at a time: an alliance's page, the alliances open to join, the search, or
/// the form that founds or edits the player's alliance; the tabs that a player sees depend on being a member.
class AllianceDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "LeaderboardMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInBack | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;
    static constexpr char kMyAllianceTab[] = "MyAllianceButtonMC";
    static constexpr char kJoinTab[] = "JoinAllianceButtonMC";
    static constexpr char kCreateTab[] = "CreateAllianceButtonMC";
    static constexpr char kSearchTab[] = "SearchAllianceButtonMC";
    static constexpr int kNoAlliance = -1;

    explicit AllianceDialog(int viewAllianceId = kNoAlliance);
    void start() override;

    /// Asks for that alliance with its members, and shows it once it comes.
    void viewAllianceById(int allianceId);
    /// Ignored while another alliance is awaited.
    void viewAlliance(AllianceVO& alliance);
    /// The founding and editing form, filled from the player's alliance.
    void editAlliance();

    int viewAllianceId() const { return m_ViewAllianceId; }
    MyAlliancePanel& alliancePage() const;
    JoinAlliancePanel& joinPanel() const;
    SearchAlliancesPanel& searchPanel() const;
    CreateAlliancePanel& createPanel() const;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void onMyAllianceTab();
    void onJoinTab();
    void onSearchTab();
    void onCreateTab();
    void continueCreateAlliance(DialogResult result);
    void onLookUpFailed(int allianceId);
    /// Shows only that panel; none for null.
    void showOnly(const HudElement* panel);

    /// What the dialog was opened for, asked for when it starts.
    int m_RequestedAllianceId;
    int m_ViewAllianceId = kNoAlliance;
    /// Where the tabs stand in the symbol, left to right.
    std::vector<double> m_TabSlots;
};

}  // namespace driftkin
