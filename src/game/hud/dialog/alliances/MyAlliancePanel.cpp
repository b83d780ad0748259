/*
 * Shows an alliance in two steps: the record is published at once, and the member list stays
 * hidden until there are members or a reply has come. Each redraw decides from the player's own
 * state which buttons are visible and what the join button says. Joining runs through up to two
 * dialogs, one for a missing player name and one for the message, and the alliance is handed along
 * from step to step. Leaving asks once, and editing is passed on to the surrounding dialog.
 */
#include "game/hud/dialog/alliances/MyAlliancePanel.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceMemberScrollCollection.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

constexpr char kUntypedMessage[] = "enter_text";
constexpr char kLeaveTitle[] = "leave_alliance_title";
constexpr char kLeaveText[] = "leave_alliance_desc";
constexpr char kJoinLabel[] = "joinText";
// Both are asked by request; the server lets the player into an open alliance at once, and a private one waits for
// its leaders' word, so the button says which of the two a tap does.
constexpr char kJoinOpen[] = "alliance_join";
constexpr char kJoinPrivate[] = "alliance_join_ask";

// Does nothing when the panel is not inside an AllianceDialog.
void closeDialogOf(const HudElement& panel) {
    if (const auto dialog = panel.getParentByType<AllianceDialog>()) dialog->close();
}

}  // namespace

void MyAlliancePanel::start() {
    AlliancePanel::start();
    bindButton(kJoinButton, &MyAlliancePanel::onButton, kActionJoin);
    bindButton(kLeaveButton, &MyAlliancePanel::onButton, kActionLeave);
    bindButton(kEditButton, &MyAlliancePanel::onButton, kActionEdit);
}

void MyAlliancePanel::initVariablesInternal() {
    // Until an alliance arrives, its texts have nothing to show.
    addVariable(nullptr, kValueAlliance);
    AlliancePanel::initVariablesInternal();
}

AllianceMemberScrollCollection& MyAlliancePanel::memberList() const {
    return child<AllianceMemberScrollCollection>(AllianceMemberScrollCollection::kSymbol);
}

void MyAlliancePanel::setAlliance(AllianceVO& alliance) {
    // The list is looked up first because memberList() returns a reference and needs it to exist.
    if (isCleanedUp() || !findChild<AllianceMemberScrollCollection>(AllianceMemberScrollCollection::kSymbol)) return;
    publish(alliance);
    if (alliance.hasMembers()) return showMembers(true);
    showMembers(false);
    // The list stays hidden meanwhile, so the rows of the alliance shown before do not appear
    // under the new one's name.
    AllianceManager::getAlliance(alliance.id, true, completion(this, &MyAlliancePanel::onMembersFetched));
}

void MyAlliancePanel::onMembersFetched(AllianceVO& alliance) {
    // The player may have moved on to another alliance while the request was running. Only a reply
    // for the very record on show is used; a late one is dropped.
    if (isCleanedUp() || m_Alliance.get() != &alliance) return;
    publish(alliance);
    showMembers(true);
}

void MyAlliancePanel::publish(AllianceVO& alliance) {
    m_Alliance = &alliance;
    addVariable(m_Alliance, kValueAlliance);
    updateDisplay();
}

void MyAlliancePanel::showMembers(bool rebuild) {
    AllianceMemberScrollCollection& list = memberList();
    // The rows are rebuilt before the list is shown. Hiding leaves the old rows in place.
    if (rebuild) list.rebuildCollection();
    list.setVisible(rebuild);
}

void MyAlliancePanel::updateDisplayInternal() {
    if (!m_Alliance) return;
    const bool member = AllianceManager::isInAlliance();
    // Being in some alliance is not enough: the ids must match, or the leave button would show on
    // other alliances' pages.
    const bool own = member && AllianceManager::playerAlliance && m_Alliance->id == AllianceManager::playerAlliance->id;
    // The minimum itself is enough: with 400 required, 400 medals pass and 399 do not. Without a
    // player the test fails and join is disabled.
    const bool enoughMedals = Player::player && Player::player->getMedals() >= m_Alliance->minMedalCount();
    auto& join = child<ButtonElement>(kJoinButton);
    // Hidden from members of any alliance, on others' pages too. For everyone else it stays
    // visible and is merely disabled when the alliance is full or the medals fall short.
    join.setVisible(!member);
    join.setEnabled(!m_Alliance->isFull() && enoughMedals);
    const bool open = m_Alliance->isPrivate == AllianceConstants::kIsPrivateNo;
    join.setChildText(kJoinLabel, LocalizationManager::msg(open ? kJoinOpen : kJoinPrivate));
    child<ButtonElement>(kLeaveButton).setVisible(own);
    child<ButtonElement>(kEditButton).setVisible(own && AllianceManager::canEditAlliance());
}

void MyAlliancePanel::onButton(Action action) {
    if (!m_Alliance) return;
    switch (action) {
        case kActionJoin:
            // A player without a name is asked for one first, and the request goes on from there.
            // The alliance is bound at the tap, so the request keeps its target even if the panel
            // shows another by then.
            if (!Player::sessionHasName()) {
                HudCreationManager::setPlayerNameDialog(
                    completion(this, &MyAlliancePanel::confirmSendJoinRequest, m_Alliance));
                return;
            }
            return confirmSendJoinRequest(m_Alliance);
        case kActionLeave:
            HudCreationManager::confirmationDialogSimple(
                completion(this, &MyAlliancePanel::onConfirmLeaveAlliance),
                {.title = LocalizationManager::msg(kLeaveTitle), .info = LocalizationManager::msg(kLeaveText)});
            return;
        case kActionEdit:
            if (const auto dialog = getParentByType<AllianceDialog>()) dialog->editAlliance();
            return;
    }
}

void MyAlliancePanel::confirmSendJoinRequest(const Ref<AllianceVO>& alliance) {
    HudCreationManager::createJoinMessage(completion(this, &MyAlliancePanel::sendJoinRequest, alliance));
}

void MyAlliancePanel::sendJoinRequest(DialogResult result, const std::string& message,
                                      const Ref<AllianceVO>& alliance) {
    if (result != kReturnTypeTrue || !alliance) return;
    closeDialogOf(*this);
    // The message dialog hands over its start text when nothing was typed. It is compared in its
    // localized form, and a match is sent as an empty message.
    const std::string sent = message == LocalizationManager::msg(kUntypedMessage) ? std::string() : message;
    AllianceManager::joinAllianceRequest(*alliance, sent);
}

void MyAlliancePanel::onConfirmLeaveAlliance(DialogResult result) {
    if (result != kReturnTypeTrue) return;
    AllianceManager::leaveAlliance();
    closeDialogOf(*this);
}

void MyAlliancePanel::cleanupInternal() {
    for (const char* button : {kJoinButton, kLeaveButton, kEditButton})
        if (const auto found = findChild<ButtonElement>(button)) found->removeClickFunction();
    removeVariable(kValueAlliance);
    // With no alliance, updateDisplayInternal and onButton return at once.
    m_Alliance = nullptr;
    AlliancePanel::cleanupInternal();
}

}  // namespace driftkin
