/*
 * Declares a dialog that is built for one mission and keeps it for its whole life, offering the
 * mission's texts through getters.
 */
#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

struct SkillPointTag;

/// Announces a completed mission with its rewards; closing it collects the mission.
class CompleteMissionDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "MissionCompleteDialogMC";
    static constexpr char kDoneButton[] = "DoneButtonMC";
    static constexpr char kSound[] = "mission_complete";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHomeworldOnly | kDialogFlagOnlyShowThisOne | kDialogFlagHaveBlackBackground;

    explicit CompleteMissionDialog(SkillPointTag& mission);
    void start() override;
    static void describe(Members<CompleteMissionDialog>& m);

    // Takes the same path as the done button, so the back key also leads on to collecting the
    // mission instead of only closing the dialog.
    void onAndroidBackButton() override { onDone(); }
    SkillPointTag& mission() const { return *m_Mission; }

    std::string missionName() const;
    std::string missionConditions() const;
    std::string missionHint() const;
    std::string stargemReward() const;
    std::string expReward() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onDone();
    void onDialogSetActive();
    void layOutRewards();

    // Set from a reference in the constructor and dereferenced without a null check, so it must
    // not be emptied.
    Ref<SkillPointTag> m_Mission;
};

}  // namespace driftkin
