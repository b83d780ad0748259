/*
 * Shows the buttons allowed for one member and carries out a tap on them. setMember publishes the
 * member and redraws; the redraw picks the buttons by rank and gift rules, stacks them and lets
 * the host place the pop-up by its new height. A tap starts its action and then sends the complete
 * event, so confirmations and profile look-ups hold their own reference to what they need. A
 * profile needs both the loaded player and the server's info, which may come in either order, and
 * m_ProfilePending marks the wait.
 */
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"

#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceMemberScrollCollection.h"
#include "game/hud/dialog/social/ChatScrollCollection.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/GiftManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/sound/SoundManager.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kLoadingKey[] = "AllianceMemberScrollCollectionItem:showPlayerInfo";
constexpr char kTitle[] = "Alliance";
constexpr char kKickPrompt[] = "alliance_kick_confirm_prompt";
constexpr char kRankPrompt[] = "alliance_change_rank_confirm_prompt";
constexpr char kPromote[] = "alliance_promote";
constexpr char kDemote[] = "alliance_demote";
constexpr char kPromoteSound[] = "alliance_promote_member";
constexpr char kDemoteSound[] = "alliance_demote_member";

/// Not of the player's alliance, or not a member of any.
bool isOutside(const FriendsInfoVO& member) {
    // Both tests are needed: someone can carry the alliance's id with a rank that does not count
    // as membership.
    return member.allianceId != AllianceManager::playerAllianceId ||
           !AllianceManager::rankIsMember(member.allianceRank);
}

void show(ButtonElement& button, bool shown) {
    button.setVisible(shown);
    button.setEnabled(shown);
}

}  // namespace

bool AllianceMemberOptions::hasValidOptionsForMember(const FriendsInfoVO& member) {
    return member.friendID != Globals::playerID && member.friendID != 0;
}

int AllianceMemberOptions::targetRankOf(const std::string& symbol) {
    if (symbol == kLieutenantButton) return AllianceManager::kAllianceRankLieutenant;
    if (symbol == kCaptainButton) return AllianceManager::kAllianceRankCaptain;
    if (symbol == kLeaderButton) return AllianceManager::kAllianceRankLeader;
    return -1;
}

double AllianceMemberOptions::s_BufferSize() {
    // Dividing cancels the global scale: at scale 2 the gap is 2.5 units, which are drawn as 5.
    return kBufferSize / Globals::s_GlobalScale;
}

void AllianceMemberOptions::start() {
    HudElement::start();
    // The -1 fills the rank, which only kActionRank reads.
    bindButton(kGiftButton, &AllianceMemberOptions::onTap, kActionGift, -1);
    bindButton(kProfileButton, &AllianceMemberOptions::onTap, kActionProfile, -1);
    bindButton(kKickOutButton, &AllianceMemberOptions::onTap, kActionKickOut, -1);
    // Each rank button gives the rank that its symbol names.
    for (const char* button : {kLieutenantButton, kCaptainButton, kLeaderButton})
        bindButton(button, &AllianceMemberOptions::onTap, kActionRank, targetRankOf(button));
    setVisible(false);
}

void AllianceMemberOptions::setMember(const Ref<FriendsInfoVO>& member) {
    addVariable(member, kValueFriend);
    updateDisplay();
}

Ref<FriendsInfoVO> AllianceMemberOptions::member() const {
    return getObject<FriendsInfoVO>(kValueFriend);
}

// ---- Drawing ----

void AllianceMemberOptions::updateDisplayInternal() {
    const Ref<FriendsInfoVO> shown = member();
    // Without a member the pop-up hides and the rest is skipped, so the host is not asked to place
    // it.
    setVisible(shown != nullptr);
    if (!shown) return;
    const bool outside = isOutside(*shown);
    const bool canGive = Player::player && Player::player->canGiveGift(shown->friendID);
    const auto button = [this](const char* name) { return findChild<ButtonElement>(name); };
    // The order here is the order of the stack from the top. Profile is the only button open for
    // people outside the alliance; the others need a fellow member and a further permission each.
    const std::vector<std::pair<const char*, bool>> rules = {
        {kProfileButton, shown->friendID != Globals::playerID},
        {kGiftButton, !outside && canGive},
        {kKickOutButton, !outside && AllianceManager::canRemoveMember(*shown)},
        {kLieutenantButton, !outside && AllianceManager::canChangeMemberRank(*shown, targetRankOf(kLieutenantButton))},
        {kCaptainButton, !outside && AllianceManager::canChangeMemberRank(*shown, targetRankOf(kCaptainButton))},
        {kLeaderButton, !outside && AllianceManager::canChangeMemberRank(*shown, targetRankOf(kLeaderButton))},
    };
    // The visit button gets no place in the stack and no tap handler, so it stays hidden even if
    // the symbol has it.
    if (const auto visit = button(kVisitButton)) show(*visit, false);
    std::vector<Ref<ButtonElement>> laidOut;
    for (const auto& [name, shownHere] : rules) {
        const auto found = button(name);
        if (!found) continue;
        show(*found, shownHere);
        if (shownHere) laidOut.push_back(found);
    }
    layOut(laidOut);
    // Its host places it by its new height, above the list's bottom.
    if (const auto chat = getParentByType<ChatScrollCollection>()) chat->repositionMemberOptions();
    if (const auto members = getParentByType<AllianceMemberScrollCollection>()) members->repositionMemberOptions();
}

void AllianceMemberOptions::layOut(const std::vector<Ref<ButtonElement>>& shown) {
    if (shown.empty()) return;
    // The first shown button keeps its place and the rest follow. With top 20, scale 1 and two
    // buttons 40 high, the second goes to 65, next ends at 110 and the shade becomes 110 - 20 + 10
    // = 100 high.
    const double top = shown.front()->getDisplay()->y();
    double next = top;
    for (const auto& each : shown) {
        each->getDisplay()->setY(next);
        next += each->getDisplay()->height() + s_BufferSize();
    }
    if (const auto shade = background()) shade->setHeight(next - top + kBackgroundPadding / Globals::s_GlobalScale);
}

Ref<display::DisplayObject> AllianceMemberOptions::background() const {
    return getDisplayAsContainer()->getChildByName(kBackground);
}

std::vector<std::string> AllianceMemberOptions::shownButtons() const {
    std::vector<std::pair<double, std::string>> shown;
    for (const char* name : {kProfileButton, kGiftButton, kKickOutButton, kLieutenantButton, kCaptainButton,
                             kLeaderButton, kVisitButton}) {
        const auto found = findChild<ButtonElement>(name);
        if (found && found->getDisplay()->visible()) shown.emplace_back(found->getDisplay()->y(), name);
    }
    // Sorted by the place on screen and not by the rules, so the result tells what was really laid
    // out; buttons at the same y keep the order of the list above.
    std::ranges::stable_sort(shown, {}, &std::pair<double, std::string>::first);
    std::vector<std::string> names;
    for (auto& [y, name] : shown) names.push_back(std::move(name));
    return names;
}

// ---- Taps ----

void AllianceMemberOptions::onTap(Action action, int rank) {
    const Ref<FriendsInfoVO> shown = member();
    if (!shown) return;
    switch (action) {
        case kActionGift:
            if (GiftManager::queueGiveGiftToPlayer(shown->level, shown->friendID, kAllianceMemberGift)) {
                if (const auto gift = findChild<ButtonElement>(kGiftButton)) gift->setEnabled(false);
            }
            break;
        case kActionProfile:
            // A second tap during the wait would replace the player being listened to and start
            // the loading indicator again.
            if (!m_ProfilePending) showProfile(*shown);
            break;
        case kActionKickOut:
            // The member is bound into the answer, because the complete event sent below lets the
            // host clear the published one while the question is still open.
            HudCreationManager::confirmationDialogSimple(
                completion(this, &AllianceMemberOptions::onKickConfirmed, shown),
                {.title = LocalizationManager::msg(kTitle),
                 .info = LocalizationManager::msg(kKickPrompt, {shown->name})});
            break;
        case kActionRank: {
            HudCreationManager::confirmationDialogSimple(
                completion(this, &AllianceMemberOptions::onRankConfirmed, shown, rank),
                {.title = LocalizationManager::msg(kTitle),
                 .info =
                     LocalizationManager::msg(kRankPrompt, {shown->name, AllianceManager::rankNameFromRank(rank)})});
            break;
        }
    }
    // Sent once the action has been started, not once it has finished; a host that closes the
    // pop-up clears the member but leaves a pending profile running.
    getDisplay()->dispatchEvent(Event(kEventComplete));
}

bool AllianceMemberOptions::opensAllianceDialog() const {
    return getParentByType<AllianceDialog>() != nullptr;
}

void AllianceMemberOptions::onKickConfirmed(DialogResult result, const Ref<FriendsInfoVO>& member) {
    if (result == kReturnTypeTrue && member) AllianceManager::removeMember(*member, opensAllianceDialog());
}

void AllianceMemberOptions::onRankConfirmed(DialogResult result, const Ref<FriendsInfoVO>& member, int rank) {
    if (result != kReturnTypeTrue || !member) return;
    // Compared before the change is asked for, while the member still has the old rank; a higher
    // new rank gives the promotion sound.
    SoundManager::play(AllianceManager::rankCompare(rank, member->allianceRank) > 0 ? kPromoteSound : kDemoteSound);
    AllianceManager::changeMemberRank(*member, rank, opensAllianceDialog());
}

// ---- The profile ----

void AllianceMemberOptions::showProfile(const FriendsInfoVO& shown) {
    // The chat is held open before the loading indicator comes up: the indicator is a dialog, and a dialog that
    // becomes active slides away a chat window that nothing holds, so the profile would open over an empty homeworld.
    ChatWindow::keepExtended(true);
    HudManager::startLoading(kLoadingKey);
    m_ProfilePending = true;
    m_PlayerHold = nullptr;
    // Asked before the instance is created: -1 means that the player does not exist here yet, so
    // the one made below is this pop-up's to clean up or hand over.
    m_MadePlayer = Player::getPlayerIndex(shown.friendID) == -1;
    m_PlayerData = m_MadePlayer ? Player::createInstance(shown.friendID) : Player::getInstance(shown.friendID);
    if (!m_PlayerData->m_PlayerDataLoaded) {
        m_PlayerData->addEventListener(Player::EVENT_PLAYER_DATA_LOADED, this,
                                       &AllianceMemberOptions::onProfilePlayerLoaded);
    }
    PlayerInfoManager::getCachedPlayerInfo(shown.friendID, completion(this, &AllianceMemberOptions::onProfileInfo));
    // Both halves may be here already. The two handlers make the same call, and the first one that
    // finds everything opens the dialog.
    openProfileWhenReady();
}

void AllianceMemberOptions::onProfileInfo(const Ref<PlayerInfoVO>& info) {
    // An answer that comes after the wait has ended is dropped.
    if (!m_ProfilePending) return;
    if (!info) return giveUpProfile();
    m_PlayerHold = info;
    openProfileWhenReady();
}

void AllianceMemberOptions::giveUpProfile() {
    // The server knows nothing of the member: without a card to show, the wait ends, and the screen stays usable.
    m_ProfilePending = false;
    HudManager::doneLoading(kLoadingKey);
    ChatWindow::keepExtended(false);
    // The field is emptied before the player is let go. Only a player made for this profile is
    // cleaned up, since one that existed before may be in use elsewhere.
    if (const Ref<Player> player = std::exchange(m_PlayerData, nullptr)) {
        player->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this,
                                    &AllianceMemberOptions::onProfilePlayerLoaded);
        if (m_MadePlayer) player->cleanup();
    }
    m_PlayerHold = nullptr;
}

void AllianceMemberOptions::onProfilePlayerLoaded() {
    if (m_PlayerData)
        m_PlayerData->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this,
                                          &AllianceMemberOptions::onProfilePlayerLoaded);
    openProfileWhenReady();
}

void AllianceMemberOptions::openProfileWhenReady() {
    // Passes only when the wait is on, the info has come and the player is loaded, so it can be
    // called at each step.
    if (!m_ProfilePending || !m_PlayerHold || !m_PlayerData || !m_PlayerData->m_PlayerDataLoaded) return;
    HudManager::doneLoading(kLoadingKey);
    ChatWindow::keepExtended(true);
    // The fields and the flag are cleared before the dialog opens, so that a call made while it
    // opens finds no wait and cannot open it twice.
    const Ref<Player> player = std::exchange(m_PlayerData, nullptr);
    const Ref<PlayerInfoVO> info = std::exchange(m_PlayerHold, nullptr);
    m_ProfilePending = false;
    // m_MadePlayer tells the dialog whether the player was created just for this profile.
    HudCreationManager::playerInfoDialog(*player, *info, m_MadePlayer);
}

void AllianceMemberOptions::cleanupInternal() {
    for (const char* name :
         {kGiftButton, kProfileButton, kKickOutButton, kLieutenantButton, kCaptainButton, kLeaderButton})
        if (const auto found = findChild<ButtonElement>(name)) found->removeClickFunction();
    if (m_PlayerData)
        m_PlayerData->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this,
                                          &AllianceMemberOptions::onProfilePlayerLoaded);
    // Ends the loading indicator only if a wait was on, to match the startLoading in showProfile.
    if (std::exchange(m_ProfilePending, false)) HudManager::doneLoading(kLoadingKey);
    m_PlayerData = nullptr;
    m_PlayerHold = nullptr;
    removeVariable(kValueFriend);
    HudElement::cleanupInternal();
}

// ---- A rank button ----

int AllianceRankButton::targetRank() const {
    return AllianceMemberOptions::targetRankOf(clip().linkageName());
}

void AllianceRankButton::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    const Ref<FriendsInfoVO> shown = getObject<FriendsInfoVO>(kValueFriend);
    if (!shown) return setEnabled(false);
    const int target = targetRank();
    // The same rule as in the pop-up's table, so the two redraws agree whichever comes last.
    const bool allowed = !isOutside(*shown) && AllianceManager::canChangeMemberRank(*shown, target);
    setVisible(allowed);
    setEnabled(allowed);
    const std::string rankName = AllianceManager::rankNameFromRank(target);
    // Negative when the member stands below the target, which makes the label a promotion; equal
    // ranks show the bare rank name.
    const int order = AllianceManager::rankCompare(shown->allianceRank, target);
    const std::string label =
        order == 0 ? rankName : LocalizationManager::msg(order < 0 ? kPromote : kDemote, {rankName});
    if (const auto text = getChildElement<HudText>()) text->setText(label);
}

}  // namespace driftkin
