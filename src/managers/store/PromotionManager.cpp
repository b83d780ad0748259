/*
 * Runs two kinds of offers: a pair picked by priority from the promotions, and a single regular
 * one that is drawn after a setback or made at level five. Loading sorts the lists and adds the
 * listeners; then the second timer drives the regular offer, and levelling up evaluates both
 * kinds. Start and expiry times live in the player's save, while the lists, the cached pair, the
 * open dialog and the setback time are statics here. Evaluating is no plain query: it writes to
 * the save, and displayPlayerPromotions must find a pair before displayPlayerCachePromotions can
 * show one.
 */
#include "managers/store/PromotionManager.h"

#include <ctime>

#include "engine/events/CustomEvent.h"
#include "engine/util/MathUtils.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PromotionSaveData.h"
#include "managers/missions/EventManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Random.h"

namespace driftkin {
namespace {

constexpr int kHour = TimeManager::kOneHourInSeconds;
constexpr int kDay = TimeManager::kTwentyFourHoursInSeconds;
/// The counted day of a dependent promotion's offset.
constexpr int kDependentDay = TimeManager::kTwentyHoursInSeconds;
constexpr int kLevelFiveLevel = 5;
constexpr int kLevelFiveHoursLeft = 1;
constexpr int kNextRegularMinDays = 3;
constexpr int kNextRegularMaxDays = 5;
constexpr std::size_t kMaskBits = 32;

std::vector<Ref<StoreItemVO>> s_AllTags;
std::vector<int> s_RegularPromotionIds;
bool s_IapFinalized = false;
bool s_OnGameLoadComplete = false;
bool s_LevelFiveListening = false;
// Server time of the last setback that no evaluation has used up yet; 0 means that none is
// pending.
std::uint32_t s_RegularPromotionReconsiderSts = 0;
Ref<StoreItemVO> m_CachePromoOne;
Ref<StoreItemVO> m_CachePromoTwo;
Ref<Dialog> m_RegularPromotionDialog;

std::uint32_t now() {
    return static_cast<std::uint32_t>(TimeManager::getServerTime());
}

bool hasPassed(std::uint32_t sts) {
    return TimeManager::timeSinceSTS(sts) > 0;
}

bool liesAhead(std::uint32_t sts) {
    return TimeManager::timeUntilSTS(sts) > 0;
}

std::uint32_t nextRegularTime(std::uint32_t from) {
    return from + kDay * MathUtils::randInRangeInt(kNextRegularMinDays, kNextRegularMaxDays);
}

bool hasPromotionLevelCondition(const StoreItemVO& item) {
    return !item.m_Conditions.empty() && EventManager::containsPromotionLevelCondition(item.m_Conditions);
}

// Offers bound to a promotion level come first, then the smaller sort key. Equal items give false
// both ways, as stable_sort needs, and so keep the order in which StoreManager returned them.
bool comesBefore(const StoreItemVO& a, const StoreItemVO& b) {
    const bool aLevel = hasPromotionLevelCondition(a);
    const bool bLevel = hasPromotionLevelCondition(b);
    if (aLevel != bLevel) return aLevel;
    return a.m_PrioritySortKey < b.m_PrioritySortKey;
}

bool idComesBefore(int a, int b) {
    const Ref<StoreItemVO> itemA = StoreManager::getItemById(a);
    const Ref<StoreItemVO> itemB = StoreManager::getItemById(b);
    // Ids without an item go last; two such ids count as equal, which keeps the ordering valid for
    // the sort.
    if (!itemA || !itemB) return itemA && !itemB;
    return comesBefore(*itemA, *itemB);
}

void closeRegularDialog() {
    if (m_RegularPromotionDialog && !m_RegularPromotionDialog->isClosed()) m_RegularPromotionDialog->close();
    m_RegularPromotionDialog = nullptr;
}

/// The start of the device's calendar day that holds the time.
std::uint32_t startOfLocalDay(std::uint32_t sts) {
    std::time_t time = sts;
    std::tm local{};
    localtime_r(&time, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // A negative value lets mktime work out whether daylight saving time holds at midnight, which
    // may differ from the time that was passed in.
    local.tm_isdst = -1;
    return static_cast<std::uint32_t>(std::mktime(&local));
}

// Declared early because the functions form a circle: the handler calls tryLevelFivePromotion,
// which calls stopLevelFiveListening, which names the handler.
void onLevelFivePromotionEvent(Event& event);

void stopLevelFiveListening() {
    if (!s_LevelFiveListening) return;
    s_LevelFiveListening = false;
    Player::player->removeEventListener(Player::EVENT_LEVELED_UP, &onLevelFivePromotionEvent);
}

// Makes the level five offer the current regular promotion if its conditions allow it and no
// record shows it bought or expired. An early return leaves a listener in place, so a later level
// tries again.
void tryLevelFivePromotion() {
    const Ref<StoreItemVO> item = StoreManager::getItemById(PromotionManager::kLevelFivePromotionId);
    if (!item) return;
    Player& player = *Player::player;
    const Ref<PromotionSaveData> record = player.getPromotionSaveData(item->id);
    const bool bought = record && record->getPurchased();
    const bool expired = record && hasPassed(record->getExpiredSts());
    if (!PromotionManager::isPromotionApplicable(player, item) || bought || expired) return;

    const std::uint32_t t = now();
    player.setRegularPromotionId(item->id);
    // The start is set three hours back, so one of the four hours that evaluateRegularPromotions
    // allows is left, the same hour as the expiry in the record.
    player.setRegularStartSts(t - (PromotionManager::kRegularPromotionTimeInHours - kLevelFiveHoursLeft) * kHour);
    player.setRegularNextSts(nextRegularTime(t));
    stopLevelFiveListening();
    player.addPromotionSaveData(item->id)->setExpiredSts(t + kLevelFiveHoursLeft * kHour);
    // The id is already stored, so regularPromotionUpdate sees no change and does not open this
    // dialog a second time.
    m_RegularPromotionDialog = HudCreationManager::promotionDialogSingle(*item);
    Debug::logf("Should display UI for %(%)", item->name, item->id);
}

void onLevelFivePromotionEvent(Event& /*event*/) {
    tryLevelFivePromotion();
}

void evaluateRegularPromotionsEvent(Event& /*event*/) {
    s_RegularPromotionReconsiderSts = now();
}

void checkLevelPromosEvent(Event& /*event*/) {
    PromotionManager::checkLevelPromos(*Player::player);
}

void regularPromotionUpdate() {
    Player& player = *Player::player;
    // Read before the evaluation, which stores a newly drawn id itself; read afterwards, the two
    // would match and no dialog would open.
    const int previous = player.getRegularPromotionId();
    const int current = PromotionManager::evaluateRegularPromotions(player);
    if (previous == current) return;
    if (previous != -1) closeRegularDialog();
    if (current != -1) {
        if (const Ref<StoreItemVO> item = StoreManager::getItemById(current)) {
            m_RegularPromotionDialog = HudCreationManager::promotionDialogSingle(*item);
        }
    }
    // This matters when an offer ran out: the evaluation returns -1 but leaves the old id in the
    // save.
    player.setRegularPromotionId(current);
}

void regularPromotionUpdateEvent(Event& /*event*/) {
    if (Player::player) regularPromotionUpdate();
}

/// Shows or hides the HUD's promotions button by an evaluation already made, since each evaluation moves schedules.
void switchPromoButton(bool available) {
    const Ref<Game> game = Game::getInstance();
    if (game && game->m_MainHud) game->m_MainHud->switchPromoButton(available);
}

}  // namespace

void PromotionManager::registerClassAliases() {
    // This family has no stored records of its own.
}

void PromotionManager::onGameLoadComplete() {
    if (!s_IapFinalized) {
        s_IapFinalized = true;
        s_AllTags = StoreManager::getPromotionStoreItems();
        std::ranges::stable_sort(s_AllTags, [](const auto& a, const auto& b) { return comesBefore(*a, *b); });
        s_RegularPromotionIds = StoreManager::getRegularPromotionStoreItemIds();
        std::ranges::stable_sort(s_RegularPromotionIds, &idComesBefore);
    }
    if (s_OnGameLoadComplete) return;
    s_OnGameLoadComplete = true;
    Player& player = *Player::player;
    if (player.getLevel() < kLevelFiveLevel) {
        s_LevelFiveListening = true;
        player.addEventListener(Player::EVENT_LEVELED_UP, &onLevelFivePromotionEvent);
    } else if (player.getLevel() == kLevelFiveLevel) {
        tryLevelFivePromotion();
    }
    for (const char* setback : {Player::kEventLosePvpBattle, Player::kEventLosePveBattle, Player::kEventOutOfTokens,
                                Player::kEventOutOfFuel}) {
        player.addEventListener(setback, &evaluateRegularPromotionsEvent);
    }
    player.addEventListener(Player::EVENT_LEVELED_UP, &checkLevelPromosEvent);
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, &regularPromotionUpdateEvent);
}

bool PromotionManager::isPromotionApplicable(const Player& /*player*/, const Ref<StoreItemVO>& item) {
    // An offer that cannot be bought again yet is not offered again: its cooldown is its own limit, and counts for
    // it alone, whatever else the player buys meanwhile.
    return item && item->m_Live && !StoreManager::isCoolingDown(*item) &&
           (item->m_Conditions.empty() || EventManager::checkConditionsComplete(item->m_Conditions));
}

int PromotionManager::evaluateRegularPromotions(Player& player) {
    const std::uint32_t t = now();
    // A running offer stays while it is applicable and its four hours last; one that has ended
    // falls through and may be replaced by a new draw.
    if (const int current = player.getRegularPromotionId(); current > 0) {
        if (isPromotionApplicable(player, StoreManager::getItemById(current)) &&
            TimeManager::timeSinceSTS(player.getRegularStartSts()) < kRegularPromotionTimeInHours * kHour) {
            return current;
        }
    }
    if (s_RegularPromotionReconsiderSts == 0 ||
        TimeManager::timeSinceSTS(s_RegularPromotionReconsiderSts) > kReconsiderTimeSeconds) {
        return -1;
    }
    // One setback pays for one attempt: it is used up even if the pause below or an empty pool
    // prevents a draw.
    s_RegularPromotionReconsiderSts = 0;
    // The pause set by the last draw holds the next one back, except for a player who is losing a
    // challenge.
    if (liesAhead(player.getRegularNextSts()) && !player.isLosingChallenge()) return -1;

    std::uint32_t mask = 0;
    // Bit i stands for the id at index i, so applicable ids at 0, 2 and 3 give mask 13. Shifting
    // by 32 or more would be undefined, so ids past the first 32 take no part.
    for (std::size_t i = 0; i < s_RegularPromotionIds.size() && i < kMaskBits; ++i) {
        if (isPromotionApplicable(player, StoreManager::getItemById(s_RegularPromotionIds[i]))) mask |= 1U << i;
    }
    if (mask == 0) return -1;
    const int id = s_RegularPromotionIds[static_cast<std::size_t>(MathUtils::pickRandomIndex(mask))];
    player.setRegularPromotionId(id);
    player.setRegularStartSts(t);
    player.setRegularNextSts(nextRegularTime(t));
    return id;
}

bool PromotionManager::displayPlayerPromotions(Player& player) {
    m_CachePromoOne = nullptr;
    m_CachePromoTwo = nullptr;
    if (s_AllTags.empty() || !StoreManager::isIapAvailable()) return false;
    const std::uint32_t t = now();
    std::vector<Ref<StoreItemVO>> taken;
    for (const Ref<StoreItemVO>& item : s_AllTags) {
        if (taken.size() >= kMaxPromotions) break;
        if (!isPromotionApplicable(player, item)) continue;
        // A record moves through three states: waiting for its start with expiry 0, running until
        // its expiry, then expired. An item without a record has none of these limits and goes
        // straight to the parent check.
        if (const Ref<PromotionSaveData> record = player.getPromotionSaveData(item->id)) {
            if (liesAhead(record->getEligibleStartingSts())) {
                Debug::logf("%(%) not eligible for another %", item->name, item->id,
                            TimeManager::singleDigitTime(TimeManager::timeUntilSTS(record->getEligibleStartingSts())));
                continue;
            }
            if (record->getExpiredSts() != 0 && hasPassed(record->getExpiredSts())) {
                Debug::logf("%(%) expired % ago", item->name, item->id,
                            TimeManager::singleDigitTime(TimeManager::timeSinceSTS(record->getExpiredSts())));
                // An expired offer that recurs goes back to waiting, for a number of days drawn
                // from its own range. Without a recurrence it stays expired and is skipped on
                // later passes too.
                if (item->m_PromotionRecurrenceDaysMax > 0) {
                    const int days = MathUtils::randInRangeInt(item->m_PromotionRecurrenceDaysMin,
                                                               item->m_PromotionRecurrenceDaysMax);
                    record->setEligibleStartingSts(t + kDay * days);
                    record->setExpiredSts(0);
                    Debug::logf(
                        "%(%) scheduled for %", item->name, item->id,
                        TimeManager::singleDigitTime(TimeManager::timeUntilSTS(record->getEligibleStartingSts())));
                }
                continue;
            }
            // The scheduled start has come, so the window opens now, and its hours run from this
            // evaluation, not from the planned start.
            if (record->getExpiredSts() == 0 && hasPassed(record->getEligibleStartingSts())) {
                record->setExpiredSts(t + item->m_PromotionAvailableTimeHours * kHour);
            }
        }
        if (item->m_ParentPromotionId > 0) {
            const Ref<PromotionSaveData> parent = player.getPromotionSaveData(item->m_ParentPromotionId);
            // A child offer waits until its parent was offered and ran out; a parent with no
            // record, or with expiry 0, still holds it back.
            if (!parent || parent->getExpiredSts() == 0 || !hasPassed(parent->getExpiredSts())) {
                const Ref<StoreItemVO> parentItem = StoreManager::getItemById(item->m_ParentPromotionId);
                Debug::logf("%(%) not eligible due to parent not being expired %(%)", item->name, item->id,
                            parentItem ? parentItem->name : "", item->m_ParentPromotionId);
                continue;
            }
        }
        taken.push_back(item);
    }
    // New records are made only for a full pair. With fewer offers no pair is cached, yet the
    // changes made above to existing records stay.
    if (taken.size() < kMaxPromotions) return false;
    for (const Ref<StoreItemVO>& item : taken) {
        if (player.getPromotionSaveData(item->id)) continue;
        const Ref<PromotionSaveData> record = player.addPromotionSaveData(item->id);
        record->setExpiredSts(t + item->m_PromotionAvailableTimeHours * kHour);
        Debug::logf("%(%) scheduled to expire in % hours", item->name, item->id, item->m_PromotionAvailableTimeHours);
        evaluateDependentPromotions(*item, record->getExpiredSts());
    }
    m_CachePromoOne = taken[0];
    m_CachePromoTwo = taken[1];
    return true;
}

void PromotionManager::evaluateDependentPromotions(const StoreItemVO& item, std::uint32_t sts) {
    evaluateDependents(item, sts, {});
}

// Schedules each dependent and then, from the dependent's new start, its own dependents. The chain
// is taken by value, so each branch sees only the promotions above it and siblings do not block
// each other.
void PromotionManager::evaluateDependents(const StoreItemVO& item, std::uint32_t sts, std::vector<int> chain) {
    if (item.m_DependentPromotionIds.empty()) return;
    // A chain that comes back to one of its own promotions stops there.
    chain.push_back(item.id);
    // One random number serves all dependents of this item, so they land at the same fraction of
    // their own ranges.
    const double r = Random::next();
    const std::uint32_t base = startOfLocalDay(sts);
    for (const int dependentId : item.m_DependentPromotionIds) {
        const Ref<StoreItemVO> dependent = StoreManager::getItemById(dependentId);
        if (!dependent || std::ranges::count(chain, dependentId) > 0) continue;
        const int min = dependent->m_DependentPromotionScheduleDaysMin;
        // With 2 and 6 days and r at 0.5 this gives 4, and the start lies 4 times 20 hours, or 80
        // hours, after the local midnight of sts.
        const int days = toInt(min + r * (dependent->m_DependentPromotionScheduleDaysMax - min));
        const Ref<PromotionSaveData> record = Player::player->addPromotionSaveData(dependentId);
        record->setEligibleStartingSts(base + static_cast<std::uint32_t>(days * kDependentDay));
        record->setExpiredSts(0);
        Debug::logf("%(%) scheduled for %", dependent->name, dependent->id,
                    TimeManager::convertToHHMMSS(TimeManager::timeUntilSTS(record->getEligibleStartingSts())));
        evaluateDependents(*dependent, record->getEligibleStartingSts(), chain);
    }
}

bool PromotionManager::canDisplayPlayerPromotions(Player& player) {
    // Both evaluations run before the results are combined; joined in one expression with ||, the
    // regular one would be skipped whenever a pair exists.
    const bool pair = displayPlayerPromotions(player);
    const bool regular = player.getRegularPromotionId() > 0 && evaluateRegularPromotions(player) > 0;
    return pair || regular;
}

void PromotionManager::displayPlayerCachePromotions() {
    if (m_CachePromoOne && m_CachePromoTwo) {
        HudCreationManager::promotionDialog(*m_CachePromoOne, *m_CachePromoTwo);
    } else {
        Debug::log("WARNING: someone trying to show promo when there are no promo items to show");
    }
}

void PromotionManager::displayPlayerPromosFromButton() {
    s_RegularPromotionReconsiderSts = 0;
    if (const int id = Player::player->getRegularPromotionId(); id > 0) {
        if (const Ref<StoreItemVO> item = StoreManager::getItemById(id)) {
            // Closed before the new one opens, since only one reference is kept and the old dialog
            // could no longer be closed through it.
            closeRegularDialog();
            m_RegularPromotionDialog = HudCreationManager::promotionDialogSingle(*item);
        }
    }
    displayPlayerCachePromotions();
}

void PromotionManager::followSavedLevel() {
    const Ref<Player> player = Player::player;
    if (!s_OnGameLoadComplete || !player || player->getLevel() >= kLevelFiveLevel) return;
    const Ref<StoreItemVO> item = StoreManager::getItemById(kLevelFivePromotionId);
    if (!item || player->getPromotionSaveData(item->id)) return;
    // The offer went with the level that made it, its record too: its window closes, and the level brings it again
    // when it comes.
    HudCreationManager::closePromotionDialogsOffering(item->id);
    // tryLevelFivePromotion stopped the listener when it made the offer, so it is added again; the
    // flag prevents a second one.
    if (!s_LevelFiveListening) {
        s_LevelFiveListening = true;
        player->addEventListener(Player::EVENT_LEVELED_UP, &onLevelFivePromotionEvent);
    }
}

bool PromotionManager::recordsAPurchase(const VEZObject& record) {
    const auto* promotion = dynamic_cast<const PromotionSaveData*>(&record);
    return promotion && promotion->getPurchased();
}

void PromotionManager::checkLevelPromos(Player& player) {
    // Comes first because it fills the cached pair that the next step shows.
    const bool available = canDisplayPlayerPromotions(player);
    if (available) displayPlayerPromosFromButton();
    switchPromoButton(available);
}

}  // namespace driftkin
