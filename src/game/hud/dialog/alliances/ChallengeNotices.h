#pragma once

#include "game/hud/dialog/InfoDialog.h"

namespace driftkin {

struct ChallengeStateVO;

/// The challenge's message box away from the map: it waits until the homeworld shows.
class ChallengeInfoDialog final : public InfoDialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagHomeworldOnly;
    using InfoDialog::InfoDialog;

protected:
    void setDialogFlags() override { m_DialogFlag = kFlags; }
};

/// The challenge map's message box: it stacks in front of the map's HUD at once.
class ChallengeMapInfoDialog final : public InfoDialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;
    using InfoDialog::InfoDialog;

protected:
    void setDialogFlags() override { m_DialogFlag = kFlags; }
};

/// Tells the player that registration for a new challenge event has opened.
class ChallengeAnnounceDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "ChallengeAnnounceDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagHomeworldOnly;
    /// The challenge map's tutorial, whose picture the announcement shows.
    static constexpr int kPictureTutorialDialog = 142;

    ChallengeAnnounceDialog() : Dialog(kSymbol, kFlags) {}
    void start() override;
    void onAndroidBackButton() override { close(); }

protected:
    void setDialogFlags() override { m_DialogFlag = kFlags; }
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void publishPicture();
};

/// Tells the player that the alliance's challenge has begun, with the lunar to be won.
class BeginChallengeDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "BeginChallengeDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagHomeworldOnly;

    BeginChallengeDialog(std::string title, std::string info, ChallengeStateVO& challenge);
    void start() override;
    static void describe(Members<BeginChallengeDialog>& m);
    void onAndroidBackButton() override { close(); }

    std::string infoTitle() const { return m_Title; }
    std::string infoText() const { return m_Info; }
    std::string lunarRewards() const;

protected:
    void setDialogFlags() override { m_DialogFlag = kFlags; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::string m_Title;
    std::string m_Info;
    Ref<ChallengeStateVO> m_Challenge;
};

}  // namespace driftkin
