/*
 * Drives one row of a gift between players through two presses of a single button: the first opens
 * the gift, the second sends one back to the giver. Opening goes from `onOpen` through the storage
 * question to `open`, which marks the gift as received and asks the server; `onVerified` then
 * takes it out of the friends dialog's store. The status of the shared `GiftVO` decides what a
 * press may still do.
 */
#include "game/hud/dialog/social/GiftInboxElement.h"

#include "engine/tags/RewardTag.h"
#include "game/Debug.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/hud/dialog/social/GiftRowParts.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"

namespace driftkin {
namespace {

constexpr char kGiftBack[] = "Gift_Back";

}  // namespace

GiftInboxElement::GiftInboxElement(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void GiftInboxElement::start() {
    HudElement::start();
    m_UnboxButton = &bindButton(GiftRowParts::kButton, &GiftInboxElement::onOpen);
}

// Until `initVariablesInternal` has stored the gift this falls back to the bound value; afterwards
// the stored one wins, so the row keeps its gift even when the binding changes.
Ref<GiftVO> GiftInboxElement::gift() const {
    return m_TheGift ? m_TheGift : getObject<GiftVO>(kValueGift);
}

void GiftInboxElement::initVariablesInternal() {
    m_TheGift = getObject<GiftVO>(kValueGift);
    GiftRowParts::showGiftPicture(*this, m_TheGift.get(),
                                  [](const GiftVO& held) { return GiftRowParts::lootReward(held.m_GiftValue); });
    HudElement::initVariablesInternal();
}

// A gift without a giver is looked up under id 0. Both the general permission and the check for
// this giver must pass.
bool GiftInboxElement::canGiveBack() const {
    const auto held = gift();
    const std::int64_t giver = held && held->m_TheGiver ? held->m_TheGiver->m_Id : 0;
    return Player::player->canGiveGift() && !Player::player->hasSentGiftToPlayer(giver);
}

void GiftInboxElement::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    const auto held = gift();
    if (!held) return;
    GiftRowParts::showGiftTexts(*this, *held, GiftManager::describeGift(*held));
    // A gift still waiting to be opened keeps its button whether or not one can be given back.
    if (held->m_GiftStatus == GiftVO::kGiftStatusReceived && !canGiveBack()) m_UnboxButton->setEnabled(false);
}

void GiftInboxElement::onOpen() {
    const auto held = gift();
    // `open` repeats this test, because the player may take a while to answer the storage question
    // and the row or the status can change meanwhile.
    if (!held || held->m_GiftStatus != GiftVO::kGiftStatusGiven) return;
    GiftRowParts::claimIfTheCapAllows(GiftRowParts::cappedContentsOf(*held), weakly(this, &GiftInboxElement::open));
}

void GiftInboxElement::open() {
    const auto held = gift();
    if (isCleanedUp() || !held || held->m_GiftStatus != GiftVO::kGiftStatusGiven) return;
    // Set before the request goes out, so that a further press or a late answer to the question
    // stops at the status test and the gift is not asked for twice.
    held->m_GiftStatus = GiftVO::kGiftStatusReceived;
    // Noted now, since `friendsList` can no longer find the list if the row has left it when the
    // server answers.
    m_InFriendsList = GiftRowParts::friendsList(*this) != nullptr;
    GiftManager::giveThisGift(*held, completion(this, &GiftInboxElement::onVerified));
    // The same button changes its role, so the opening handler has to go before the one for giving
    // back is added.
    m_UnboxButton->removeClickFunction();
    if (canGiveBack()) {
        m_UnboxButton->addClickFunction(weakly(this, &GiftInboxElement::onGiveBack));
    } else {
        m_UnboxButton->setEnabled(false);
    }
    // The label changes at once, before the server has answered.
    setChildText(GiftRowParts::kButtonText, LocalizationManager::msg(kGiftBack));
}

void GiftInboxElement::onGiveBack() {
    const auto held = gift();
    if (held && held->m_TheGiver) {
        const PlayerInfoVO& giver = *held->m_TheGiver;
        // The button stays enabled when the gift could not be queued, so the player can try again.
        if (GiftManager::queueGiveGiftToPlayer(giver.m_Level, giver.m_Id, giver.m_FriendSource)) {
            m_UnboxButton->setEnabled(false);
        }
    }
    if (const auto list = GiftRowParts::friendsList(*this)) list->updateDisplay();
}

void GiftInboxElement::onVerified(const std::string& result) {
    // The row may have left its list meanwhile; the gift leaves the store all the same.
    if (m_InFriendsList && m_TheGift) FriendsScrollCollection::removeGiftFromStore(*m_TheGift);
    Debug::log("The gift was opened with the answer: " + result);
}

void GiftInboxElement::cleanupInternal() {
    // Takes back the reward that `showGiftPicture` bound to this row.
    removeVariable(kValueReward);
    if (m_UnboxButton) m_UnboxButton->removeClickFunction();
    HudElement::cleanupInternal();
}

}  // namespace driftkin
