/*
 * Fills the scrolling list of the friends dialog with gift or friend rows and carries out the
 * claiming of gifts. Gift rows are drawn from the shared GiftInbox, friend rows from a merged copy
 * of the Game Center and Facebook lists; the news state has no rows. Every row goes through
 * addRow, which records its variable bindings so that clearRows can undo them before another tab
 * is drawn. Claims change GiftInbox and the player directly, while the rows on screen change only
 * when they are redrawn or rebuilt.
 */
#include "game/hud/dialog/social/FriendsScrollCollection.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Monster.h"
#include "engine/tags/RewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "managers/DialogManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/FacebookManager.h"
#include "managers/social/GameCenterManager.h"
#include "managers/social/GiftInbox.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

// Shared by the source lookup and claimDailyBonus, so that both report the bonus under the same
// name.
constexpr char kDailyBonusSource[] = "daily bonus";
/// Below this many entries no friend is culled as a duplicate.
constexpr std::size_t kLeastToCull = 3;
constexpr std::uint32_t kBothFriendSources =
    PlayerInfoVO::kFriendSourceFlagGameCenter | PlayerInfoVO::kFriendSourceFlagFacebook;

}  // namespace

// Turns a gift's source into the label passed along with its reward; a source without a case of
// its own counts as a plain "gift".
std::string FriendsScrollCollection::giftSourceStatsGainSource(int giftSource) {
    switch (giftSource) {
        case kGiftSourceDailyBonus: return kDailyBonusSource;
        case kGiftSourceSpecialEvent: return "special event reward";
        case kGiftSourceReferred: return "referred reward";
        case kGiftSourceReferring: return "referring reward";
        default: return "gift";
    }
}

bool FriendsScrollCollection::compare(const RewardGiftVO& first, const RewardGiftVO& second) {
    return first.m_SortIndex < second.m_SortIndex;
}

Ref<RewardTag> FriendsScrollCollection::getDailyBonus() {
    return GiftInbox::getDailyBonus();
}

FriendsScrollCollection::FriendsScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

void FriendsScrollCollection::start() {
    ScrollCollection::start();
    Player::player->addEventListener(Player::kEventGiveGift, this, &FriendsScrollCollection::onGiveGift);
    createTotalFriendList();
}

void FriendsScrollCollection::initCompletedInternal() {
    ScrollCollection::initCompletedInternal();
    // Set before the gifts are requested, because addRow passes the flag to
    // HudManager::checkDisplay and the answer adds rows.
    m_Ready = true;
    GiftManager::getGiftsToClaim(completion(this, &FriendsScrollCollection::onGiftsFetched));
}

void FriendsScrollCollection::onGiftsFetched(const std::vector<Ref<GiftVO>>& gifts) {
    // The player's count is brought up to date even if the list was cleaned up while the request
    // was under way; only the rows depend on the list still being there.
    Player::onLoadGiftsToClaimCountCalculated(gifts);
    if (isCleanedUp()) return;
    // The player may have changed tabs in the meantime. Rows for gifts must not be added among the
    // friends, and they are built anyway on the next switch to the gifts tab.
    if (m_FriendsDialogState == kStateGifts) {
        clearRows();
        showGiftsToReceive();
    }
}

// Every gift redraws the rows, not only the last one the player may give: a gift sent to a friend from elsewhere must
// grey that friend's button on the row, which a gift sent from the row greys at once.
void FriendsScrollCollection::onGiveGift() {
    updateDisplay();
}

// Counts what the gifts tab would list: a daily bonus, two reward gifts and three gifts from the
// inbox make six. Zero makes the dialog show its text for having no gifts.
int FriendsScrollCollection::getTotalGiftCount() const {
    return (GiftInbox::getDailyBonus() ? 1 : 0) + GiftInbox::getRewardGiftCount() +
           static_cast<int>(GiftInbox::s_GiftsToGive.size());
}

// ---- Friends ----

void FriendsScrollCollection::sortFriendsByMedals(std::vector<Ref<PlayerInfoVO>>& friends) {
    // Most medals first. The sort is stable, so friends with equal medals keep the order in which
    // they were merged.
    std::ranges::stable_sort(friends, std::greater{}, [](const auto& each) { return each->m_Medals; });
}

void FriendsScrollCollection::createTotalFriendList() {
    std::vector<Ref<PlayerInfoVO>> friends;
    if (GameCenterManager::s_CanViewGameCenter) {
        friends.insert(friends.end(), GameCenterManager::s_PlayerFriends.begin(),
                       GameCenterManager::s_PlayerFriends.end());
    }
    if (FacebookManager::s_CanAccessFacebook) {
        friends.insert(friends.end(), FacebookManager::s_PlayerFriends.begin(), FacebookManager::s_PlayerFriends.end());
    }
    // Empty entries must go before the steps below, which read each friend's id and medals without
    // a check.
    std::erase(friends, nullptr);
    if (friends.size() >= kLeastToCull) {
        for (std::size_t i = 0; i < friends.size(); ++i) {
            const std::int64_t id = friends[i]->m_Id;
            // Keeps the first entry for an id and drops the later ones: ids 7, 4, 7 become 7, 4.
            // Game Center friends were added first, so their entry is the one that stays. The loop
            // reads the size again on each pass because the list may have shrunk.
            const auto later = std::remove_if(friends.begin() + static_cast<std::ptrdiff_t>(i) + 1, friends.end(),
                                              [id](const auto& each) { return each->m_Id == id; });
            friends.erase(later, friends.end());
            friends[i]->m_FriendSource = kBothFriendSources;
        }
    }
    sortFriendsByMedals(friends);
    m_AllFriends = std::move(friends);
    // The merged list is stored whichever tab is open, but rows are redrawn only on the friends
    // tab; the other tabs pick it up when the player switches.
    if (m_FriendsDialogState == kStateFriends) {
        clearRows();
        showFriends();
    }
}

void FriendsScrollCollection::showFriends() {
    for (const Ref<PlayerInfoVO>& each : m_AllFriends) addRow(kFriendRow, {{kValueFriend, each}});
}

// ---- Gifts ----

void FriendsScrollCollection::showGiftsToReceive() {
    if (isCleanedUp() || m_FriendsDialogState != kStateGifts) return;
    // The daily bonus has no giver of its own, and must not take the dialog's "info" for one.
    if (const auto bonus = GiftInbox::getDailyBonus())
        addRow(kDailyBonusRow, {{kValueReward, bonus}, {kValueInfo, ""}});
    // Sorts a copy, so the inbox keeps its own order.
    std::vector<Ref<RewardGiftVO>> rewards = GiftInbox::s_RewardGifts;
    std::ranges::stable_sort(rewards, [](const auto& a, const auto& b) { return compare(*a, *b); });
    for (const auto& gift : rewards) {
        // The suffix puts the gift's unique id into the row's name, the same key that
        // claimRewardGift searches by.
        addRow(kRewardGiftRow, {{kValueReward, gift->m_Reward}, {kValueInfo, gift->m_GiverName}},
               kRewardGiftMark + gift->m_UniqueId);
    }
    for (const auto& gift : GiftInbox::s_GiftsToGive) {
        addRow(gift->m_GiftStatus == GiftVO::kGiftStatusAdmin ? kAdminGiftRow : kGiftRow, {{kValueGift, gift}});
    }
    // The inbox has now been read, so the dialog can decide whether its text for an empty tab
    // applies.
    if (const auto dialog = getParentByType<FriendsDialog>()) dialog->showFriendsDialogMessage();
}

// Creates one row below the last and binds its values to it. The order matters: the name must be
// final before the bindings, which are stored under it, and the bindings are in place before
// checkDisplay handles the row.
void FriendsScrollCollection::addRow(const std::string& symbol,
                                     const std::vector<std::pair<std::string, Value>>& bindings,
                                     const std::string& nameSuffix) {
    const auto row = display::createSymbol(symbol);
    row->setName(row->name() + nameSuffix);
    row->setPosition(0, m_NextRowOffset + m_ScrollObjectRelativePosition);
    for (const auto& [name, value] : bindings) {
        addVariable(value, name, row->name());
        m_RowBindings.emplace_back(name, row->name());
    }
    HudManager::checkDisplay(row, this, m_Ready);
    addScrollableObject(*row);
    m_Rows.push_back(row);
    // The next row starts where this one ends plus the gap: after a first row 80 high, the offset
    // is 80 + kRowGap.
    m_NextRowOffset += row->height() + kRowGap;
}

void FriendsScrollCollection::clearRows() {
    clearItems();
    // Swaps the record for an empty one while undoing it, so no binding is removed twice.
    for (const auto& [name, row] : std::exchange(m_RowBindings, {})) removeVariable(name, row);
    m_Rows.clear();
    m_NextRowOffset = 0;
}

// Choosing the tab already shown keeps its rows. For the news state neither branch applies, and
// the list stays empty.
void FriendsScrollCollection::onSwitchFriendsDialogState(int state) {
    if (state == m_FriendsDialogState) return;
    clearRows();
    m_FriendsDialogState = state;
    if (state == kStateGifts) showGiftsToReceive();
    if (state == kStateFriends) showFriends();
}

void FriendsScrollCollection::removeGiftFromStore(const GiftVO& gift) {
    // Compares addresses, not ids, so the caller must pass the very object held in the inbox.
    std::erase_if(GiftInbox::s_GiftsToGive, [&](const auto& each) { return each.get() == &gift; });
}

// Does nothing when there is no bonus, so a repeated claim gives no second reward. The event goes
// out last, when the inbox no longer holds the bonus and the daily count has gone up.
void FriendsScrollCollection::claimDailyBonus() {
    const auto bonus = GiftInbox::getDailyBonus();
    if (!bonus) return;
    LootManager::giveReward(*bonus, kDailyBonusSource);
    Player::player->increaseDailyBonusCount();
    GiftInbox::setDailyBonusGift(nullptr);
    Player::player->dispatchEvent(CustomEvent(Player::kEventRecievedGift));
}

// Returns false only when the gift must wait for the server. True covers a reward that was given,
// a gift that is no longer in the inbox, and a beast that has yet to be placed, so it does not
// prove that the gift is gone.
bool FriendsScrollCollection::claimRewardGift(const std::string& uniqueId) {
    const auto found =
        std::ranges::find_if(GiftInbox::s_RewardGifts, [&](const auto& gift) { return gift->m_UniqueId == uniqueId; });
    if (found == GiftInbox::s_RewardGifts.end()) return true;
    // Holds a reference of its own, because remove() erases the inbox entry while the reward is
    // still referred to below.
    const Ref<RewardGiftVO> gift = *found;
    // A reward gift that a reward brought (a referral's tier) opens once the server has stored the save that holds
    // that reward: until then the server may still refuse the reward, and the game take it back, tier and all.
    const Ref<RewardGiftSaveData> record = Player::player->m_PlayerSaveData->m_RewardGifts.find(
        [&](const RewardGiftSaveData& held) { return held.getUniqueId() == uniqueId; });
    if (record && SaveDataManager::awaitsConfirmation(*record)) {
        HudCreationManager::infoDialog(LocalizationManager::msg("reward_gift_not_ready_title"),
                                       LocalizationManager::msg("reward_gift_not_ready_info"));
        return false;
    }
    const std::string source = giftSourceStatsGainSource(gift->m_GiftSource);
    // Copies the id, since the placement of a beast may call this after claimRewardGift has
    // returned. It clears both the inbox and the player's own record of the gift.
    const auto remove = [uniqueId] {
        std::erase_if(GiftInbox::s_RewardGifts, [&](const auto& each) { return each->m_UniqueId == uniqueId; });
        Player::player->removeRewardGift(uniqueId);
    };
    RewardTag& reward = *gift->m_Reward;
    if (reward.m_Type == RewardTag::kRewardTypeBeast) {
        // The gift stays claimable until the beast has found a home.
        if (const auto beast = MonsterManager::createMonster(reward.m_Id, reward.m_MonsterLevel)) {
            BuildingManager::startNewMonsterPlacement(*beast, source, remove);
            DialogManager::closeAll();
        }
        return true;
    }
    LootManager::giveReward(reward, source);
    remove();
    return true;
}

void FriendsScrollCollection::cleanupInternal() {
    if (Player::player) {
        Player::player->removeEventListener(Player::kEventGiveGift, this, &FriendsScrollCollection::onGiveGift);
    }
    // The bindings are removed while the base class is still intact, and m_Rows is emptied with
    // them because the names refer to those rows.
    for (const auto& [name, row] : std::exchange(m_RowBindings, {})) removeVariable(name, row);
    m_Rows.clear();
    ScrollCollection::cleanupInternal();
}

}  // namespace driftkin
