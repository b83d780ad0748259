#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/Dialog.h"

namespace driftkin {

struct ChallengePlayerStateVO;
struct ChallengeStateVO;

/// One participant's own result of an ended challenge: victory or defeat, points, rewards and highlights.
class ChallengeResultsPersonalDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "AllianceChallengeResultsPersonalDialogueMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagTheLoneliestDialog;
    static constexpr char kRewardsButton[] = "AllianceRewardsButtonMC";

    ChallengeResultsPersonalDialog(ChallengeStateVO& challengeState, std::int64_t playerId);
    void start() override;
    void onAndroidBackButton() override { close(); }

protected:
    void setDialogFlags() override { m_DialogFlag = kFlags; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onRewards();

    Ref<ChallengeStateVO> m_Challenge;
    Ref<ChallengePlayerStateVO> m_Player;
};

/// Both alliances of an ended challenge side by side, and the ranked participants of the player's side.
class ChallengeResultsAllianceDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "AllianceChallengeScrollDialoguetMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    explicit ChallengeResultsAllianceDialog(ChallengeStateVO& challengeState);
    void start() override;
    void onAndroidBackButton() override { close(); }

    /// The alliance of the main player's participant record, else the player's alliance.
    static int playerSide(const ChallengeStateVO& challenge);

protected:
    void setDialogFlags() override { m_DialogFlag = kFlags; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void publishAlliance(int allianceId, const char* badge);

    Ref<ChallengeStateVO> m_Challenge;
    std::vector<std::string> m_WaitingBadges;
};

/// The ranked participants of the player's side with points above 0.
class ChallengeResultsScrollCollection final : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "AllianceChallengeScrollObjectMC";
    static constexpr char kItemSymbol[] = "AllianceChallengeScrollItemMC";
    static constexpr double s_YSpacing = 12;
    static constexpr double s_XBuffer = 0;
    static constexpr double kEndSpace = 30;

    ChallengeResultsScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ScrollCollection(display, parent, kDirectionY) {}

    void rebuildCollection();
    /// Competition ranks by stored points: 100, 90, 90, 80, 80 give 1, 2, 2, 4, 4.
    static std::vector<int> ranksOf(const std::vector<Ref<ChallengePlayerStateVO>>& players);
    const std::vector<Ref<ChallengePlayerStateVO>>& playerList() const { return m_PlayerList; }

protected:
    void initCompletedInternal() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    void removeRows();

    std::vector<Ref<ChallengePlayerStateVO>> m_PlayerList;
    std::vector<std::string> m_RankedItems;
};

/// One participant's row: a reward of nothing hides its icon and number.
class ChallengeResultsScrollItem final : public HudElement {
public:
    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
};

}  // namespace driftkin
