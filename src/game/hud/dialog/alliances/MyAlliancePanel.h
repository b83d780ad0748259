#pragma once

#include "game/hud/dialog/DialogCodes.h"
#include "game/hud/dialog/alliances/AlliancePanel.h"

namespace driftkin {

class AllianceMemberScrollCollection;
struct AllianceVO;

/// An alliance's page, the player's own or another's, with its members. A player outside any alliance asks to join
/// from here, a member leaves, and a leader or a captain goes on to edit the alliance.
class MyAlliancePanel final : public AlliancePanel {
public:
    static constexpr char kSymbol[] = "MyAllianceInfoMC";
    static constexpr char kJoinButton[] = "JoinButtonMC";
    static constexpr char kLeaveButton[] = "LeaveButtonMC";
    static constexpr char kEditButton[] = "EditButtonMC";

    using AlliancePanel::AlliancePanel;
    void start() override;

    /// Publishes the alliance, and fetches its members when the record has none yet.
    void setAlliance(AllianceVO& alliance);
    Ref<AllianceVO> alliance() const { return m_Alliance; }
    AllianceMemberScrollCollection& memberList() const;

    void confirmSendJoinRequest(const Ref<AllianceVO>& alliance);
    void sendJoinRequest(DialogResult result, const std::string& message, const Ref<AllianceVO>& alliance);
    void onConfirmLeaveAlliance(DialogResult result);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    enum Action : int { kActionJoin, kActionLeave, kActionEdit };

    void onButton(Action action);
    /// The reply to the members' fetch: shown whatever it holds, so that an alliance without members is not asked
    /// for again and again.
    void onMembersFetched(AllianceVO& alliance);
    void publish(AllianceVO& alliance);
    void showMembers(bool rebuild);

    Ref<AllianceVO> m_Alliance;
};

}  // namespace driftkin
