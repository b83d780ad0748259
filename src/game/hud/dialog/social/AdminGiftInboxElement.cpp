/*
 * Shows one administrator gift as a row with a picture, a text and a button that opens it. The
 * gift is read from the published variables at initialisation, and the picture and text are both
 * derived from its type and value. A click passes through the cap check to open(), which sends the
 * request, and onVerified() takes the answer.
 */
#include "game/hud/dialog/social/AdminGiftInboxElement.h"

#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "game/Debug.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/hud/dialog/social/GiftRowParts.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/loot/LootManager.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"

namespace driftkin {
namespace {

Ref<RewardTag> pictureOf(const GiftVO& gift) {
    // The comparison is strict: a crystal gift of exactly 10000 is not decoded here and takes the
    // loot picture below, as does a crystal whose value fails to decode.
    if (gift.m_GiftType == GiftVO::kGiftTypeCrystal && gift.m_GiftValue > AdminGiftInboxElement::kCrystalCodeFloor) {
        if (const auto crystal = GiftManager::decodeCrystal(gift.m_GiftValue)) {
            auto reward = make<RewardTag>();
            reward->m_Type = RewardTag::kRewardTypeCrystal;
            reward->m_CrystalData = crystal;
            reward->m_Count = 1;
            return reward;
        }
    }
    return GiftRowParts::lootReward(gift.m_GiftValue);
}

}  // namespace

AdminGiftInboxElement::AdminGiftInboxElement(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void AdminGiftInboxElement::start() {
    HudElement::start();
    m_UnboxButton = &bindButton(GiftRowParts::kButton, &AdminGiftInboxElement::onOpen);
}

std::string AdminGiftInboxElement::describeGift(const GiftVO& gift) {
    switch (gift.m_GiftType) {
        case GiftVO::kGiftTypeRune: {
            const auto rune = LootManager::getLootTag(gift.m_GiftValue);
            return rune ? rune->name : "";
        }
        case GiftVO::kGiftTypeStargem:
        case GiftVO::kGiftTypeLunar: return std::to_string(gift.m_GiftValue);
        case GiftVO::kGiftTypeCrystal: {
            const auto crystal = GiftManager::decodeCrystal(gift.m_GiftValue);
            // Attack 23 and defence 45 give "23/45"; a value that does not decode gives an empty
            // text.
            return crystal ? std::to_string(crystal->getAttack()) + "/" + std::to_string(crystal->getDefense()) : "";
        }
        default: return "";
    }
}

void AdminGiftInboxElement::initVariablesInternal() {
    m_TheGift = getObject<GiftVO>(kValueGift);
    GiftRowParts::showGiftPicture(*this, m_TheGift.get(), &pictureOf);
    HudElement::initVariablesInternal();
}

void AdminGiftInboxElement::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    if (m_TheGift) GiftRowParts::showGiftTexts(*this, *m_TheGift, describeGift(*m_TheGift));
}

void AdminGiftInboxElement::onOpen() {
    if (!m_TheGift) return;
    // open() is handed over as a callback rather than called here, so the cap check decides
    // whether it runs.
    GiftRowParts::claimIfTheCapAllows(GiftRowParts::cappedContentsOf(*m_TheGift),
                                      weakly(this, &AdminGiftInboxElement::open));
}

void AdminGiftInboxElement::open() {
    // The row may have been cleaned up between the click and this call.
    if (isCleanedUp() || !m_TheGift) return;
    // Noted before the request goes out, because onVerified() relies on it instead of searching
    // the parents again.
    m_InFriendsList = GiftRowParts::friendsList(*this) != nullptr;
    GiftManager::giveThisGift(*m_TheGift, completion(this, &AdminGiftInboxElement::onVerified));
    // Without its click function the button cannot send a second request for the same gift.
    m_UnboxButton->removeClickFunction();
    m_UnboxButton->setEnabled(false);
}

void AdminGiftInboxElement::onVerified(const std::string& result) {
    if (m_InFriendsList && m_TheGift) FriendsScrollCollection::removeGiftFromStore(*m_TheGift);
    Debug::log("The administrator's gift was opened with the answer: " + result);
}

void AdminGiftInboxElement::cleanupInternal() {
    removeVariable(kValueReward);
    if (m_UnboxButton) m_UnboxButton->removeClickFunction();
    HudElement::cleanupInternal();
}

}  // namespace driftkin
