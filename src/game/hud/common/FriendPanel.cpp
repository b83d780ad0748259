/*
 * Fills one friend row when it starts and opens a profile card when it is tapped. The bound friend
 * decides which parts show and whether the gift button is lit; each redraw checks the gift again,
 * because that answer can change while the row is on screen. A tap on the row either opens the
 * player's own card at once or creates a Player for the friend and waits for its data. That wait
 * joins onRowClick to onPlayerLoaded through m_PlayerHold and m_PlayerData, and cleanup ends it by
 * removing the listener.
 */
#include "game/hud/common/FriendPanel.h"

#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/social/FacebookManager.h"
#include "managers/social/GiftManager.h"
#include "managers/social/InertGameCenterManager.h"
#include "managers/social/PlayerInfoVO.h"

namespace driftkin {
namespace {

constexpr char kGiftButton[] = "GiftButtonMC";
constexpr char kVisitButton[] = "VisitButtonMC";
constexpr char kAllianceName[] = "friend$m_AllianceName";
constexpr char kRankName[] = "info$allianceRankString";
constexpr char kFacebookMarker[] = "facebookFriend";
constexpr char kGameCenterMarker[] = "gamecenterFriend";

}  // namespace

FriendPanel::FriendPanel(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ButtonElement(display, parent) {}

void FriendPanel::describe(Members<FriendPanel>& m) {
    m.getter("allianceRankString", &FriendPanel::allianceRankString);
}

// Looks the binding up anew on each call and gives null while no friend is bound, so callers test
// the result before use.
Ref<PlayerInfoVO> FriendPanel::boundFriend() const {
    return getObject<PlayerInfoVO>(kValueFriend);
}

// A symbol that lacks the named child is left as it is, so a row layout may omit optional parts.
void FriendPanel::setPartVisible(const std::string& name, bool visible) {
    if (const auto part = Utils::getChildByName(getDisplay(), name)) part->setVisible(visible);
}

void FriendPanel::initVariablesInternal() {
    addVariable(this, kValueInfo);
    ButtonElement::initVariablesInternal();
}

void FriendPanel::start() {
    ButtonElement::start();
    setScaleWithClick(false);
    addClickFunction(ClickFunction(weakly(this, &FriendPanel::onRowClick)));
    const Ref<PlayerInfoVO> shown = boundFriend();
    if (!shown) return;
    // Only member ranks have a name to show. For other ranks the stored name is emptied and both
    // alliance parts are hidden, so no stale text remains.
    if (AllianceManager::rankIsMember(shown->m_AllianceRank)) {
        m_AllianceRankName = AllianceManager::rankNameFromRank(shown->m_AllianceRank);
    } else {
        m_AllianceRankName.clear();
        setPartVisible(kAllianceName, false);
        setPartVisible(kRankName, false);
    }
    m_GiftButton = findChild<ButtonElement>(kGiftButton);
    refreshGiftButton();
    m_VisitButton = findChild<ButtonElement>(kVisitButton);
    if (m_VisitButton) {
        m_VisitButton->setEnabled(false);
        m_VisitButton->setVisible(false);
    }
    // The source is a set of bit flags, so a friend can come from several services at once and
    // each marker tests its own bit. The Facebook marker also needs a current login.
    setPartVisible(kFacebookMarker, (shown->m_FriendSource & PlayerInfoVO::kFriendSourceFlagFacebook) != 0 &&
                                        FacebookManager::s_LoggedIn);
    // The row asks the game services that are never available, not the signed-in ones, so this marker stays hidden.
    setPartVisible(kGameCenterMarker, (shown->m_FriendSource & PlayerInfoVO::kFriendSourceFlagGameCenter) != 0 &&
                                          InertGameCenterManager::s_CanViewGameCenter);
    // Runs last, so that the redraw sees the rank name and the buttons set above.
    updateDisplay();
}

// The gift button is lit while a gift to this friend may be sent. The list redraws its rows after every gift, so a
// gift sent to the friend from elsewhere, or the last gift of the day sent to another friend, greys it too.
void FriendPanel::refreshGiftButton() {
    const Ref<PlayerInfoVO> shown = boundFriend();
    if (!m_GiftButton || !shown) return;
    const bool self = Player::player && shown->m_Id == Player::player->playerID;
    const bool canGive = !self && Player::player && Player::player->canGiveGift(shown->m_Id);
    m_GiftButton->setEnabled(canGive);
    // The handler is added the first time a gift is possible and only once. Redraws come here
    // repeatedly, and without the flag each would add another handler, so one tap would queue
    // several gifts.
    if (canGive && !m_GiftClickBound) {
        m_GiftButton->addClickFunction(ClickFunction(weakly(this, &FriendPanel::onGiftClick)));
        m_GiftClickBound = true;
    }
}

void FriendPanel::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    refreshGiftButton();
}

void FriendPanel::onGiftClick() {
    const Ref<PlayerInfoVO> shown = boundFriend();
    if (!shown || !m_GiftButton) return;
    // Greys the button only when the gift was queued; after a refusal it stays lit and can be
    // tapped again.
    if (GiftManager::queueGiveGiftToPlayer(shown->m_Level, shown->m_Id, shown->m_FriendSource))
        m_GiftButton->setEnabled(false);
}

void FriendPanel::onRowClick() {
    // The friend is kept in a field because onPlayerLoaded needs it later, when the data arrives.
    if (!m_PlayerHold) m_PlayerHold = boundFriend();
    if (!m_PlayerHold || !Player::player) return;
    // Every path from here must end this loading state: the player's own card ends it just below,
    // a friend's card in onPlayerLoaded.
    HudManager::startLoading(kLoadingId);
    if (m_PlayerHold->m_Id == Player::player->playerID) {
        HudManager::doneLoading(kLoadingId);
        HudCreationManager::playerInfoDialog(*Player::player, *m_PlayerHold);
        return;
    }
    // Stops listening to the Player of an earlier tap, whose late data would otherwise also reach
    // onPlayerLoaded.
    if (m_PlayerData)
        m_PlayerData->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this, &FriendPanel::onPlayerLoaded);
    m_PlayerData =
        Player::createInstance(m_PlayerHold->m_Id, {.leaderboardPlayer = true, .playerID = m_PlayerHold->m_Id});
    // Data that is already there is used directly, since waiting for the event could then last
    // forever.
    if (m_PlayerData->m_PlayerDataLoaded) return onPlayerLoaded();
    m_PlayerData->addEventListener(Player::EVENT_PLAYER_DATA_LOADED, this, &FriendPanel::onPlayerLoaded);
}

void FriendPanel::onPlayerLoaded() {
    const Ref<Player> loaded = m_PlayerData;
    if (!loaded) return;
    // Removed before the card opens, so a later load event of the same Player does not open it
    // again. The local reference keeps the Player alive meanwhile.
    loaded->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this, &FriendPanel::onPlayerLoaded);
    HudManager::doneLoading(kLoadingId);
    if (m_PlayerHold) HudCreationManager::playerInfoDialog(*loaded, *m_PlayerHold, true);
}

void FriendPanel::cleanupInternal() {
    removeVariable(kValueInfo);
    // The Player may still be loading; its event must not reach a row that has been torn down.
    if (m_PlayerData)
        m_PlayerData->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this, &FriendPanel::onPlayerLoaded);
    m_GiftButton = nullptr;
    // Reset together with the button: the next start looks the button up again, and that one needs
    // its own handler.
    m_GiftClickBound = false;
    m_VisitButton = nullptr;
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
