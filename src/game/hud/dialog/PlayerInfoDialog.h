#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Player;
struct AllianceVO;
struct PlayerInfoVO;

/// The profile card of one player: name, title, alliance, the party of six beasts and its power.
class PlayerInfoDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;
    static constexpr char kSymbol[] = "PlayerInfoWindowMC";
    static constexpr char kPanelBackground[] = "WindowPanelSmallBackground";
    static constexpr int kPartySlots = 6;
    /// How far the name and the alliance name overlap the title, in design pixels.
    static constexpr double kTitleOverlap = 3;

    PlayerInfoDialog(Player& player, const Ref<PlayerInfoVO>& playerInfo, bool cleanup = true);
    static void describe(Members<PlayerInfoDialog>& m);

    std::string playerPartyPower() const;
    int totalPower() const { return m_TotalPower; }

    void onAndroidBackButton() override { onCloseClick(); }

protected:
    void initVariablesInternal() override;
    void onCloseClick() override;
    void cleanupInternal() override;

private:
    void showTitle();

    Ref<Player> m_PlayerData;
    Ref<PlayerInfoVO> m_PlayerInfo;
    Ref<AllianceVO> m_AllianceData;
    std::int32_t m_TotalPower = 0;
    bool m_Cleanup;
};

}  // namespace driftkin
