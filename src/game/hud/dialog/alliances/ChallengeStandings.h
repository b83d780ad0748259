#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/Dialog.h"

namespace driftkin {

struct ChallengePlayerStateVO;

/// The ranking of the player's alliance in the running challenge, asked of the server when it opens.
class CurrentChallengeStandingsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "CurrentStandingsScrollDialoguetMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;
    static constexpr char kLoadingId[] = "CurrentChallengeStandingsDialog:showCurrentStandings";

    CurrentChallengeStandingsDialog() : Dialog(kSymbol, kFlags) {}
    void start() override;
    void onAndroidBackButton() override { close(); }

protected:
    void setDialogFlags() override { m_DialogFlag = kFlags; }
    void initVariablesInternal() override;

private:
    void onStandings();
};

/// The rows of the standings, one per member, with the member's rank.
class CurrentChallengeScrollCollection final : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "CurrentStandingsScrollObjectMC";
    static constexpr char kItemSymbol[] = "CurrentStandingsScrollItemMC";
    static constexpr double kEndSpace = 30;

    CurrentChallengeScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ScrollCollection(display, parent, kDirectionY) {}

    /// Dense ranks by points: 10, 10, 7, 5, 5, 0 give 1, 1, 2, 3, 3, 4.
    static std::vector<int> ranksOf(const std::vector<Ref<ChallengePlayerStateVO>>& players);

protected:
    void updateDisplayInternal() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    /// Between two rows.
    double m_YSpacing = 10;
    bool m_Built = false;
    std::vector<std::string> m_RankedItems;
};

}  // namespace driftkin
