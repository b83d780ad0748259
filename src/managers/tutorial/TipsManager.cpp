/*
 * Keeps the list of gameplay tips, records which of them a player has unlocked, and picks tips to
 * show. `init` has to come first, since `startListening` walks the list it loads: tips without
 * triggers unlock at once, and the others wait for a condition listener that ends in `unlockTip`.
 * A player's state lives in that player's own table, where `getGameplayTipData` adds a record on
 * first demand. The picking methods filter the shared list by category and, if asked, by what the
 * main player has unlocked.
 */
#include "managers/tutorial/TipsManager.h"

#include "engine/events/CustomEvent.h"
#include "engine/util/MathUtils.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/player/Player.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/GameplayTipVO.h"

namespace driftkin {

namespace {

constexpr char kTipsKey[] = "TipsManager.tips";

bool s_Inited = false;
std::vector<Ref<GameplayTipVO>> s_Tips;
// Ignores every report but completion. The listener is removed by function and tip id together, so
// the other tips, which share this function, keep theirs.
void tipProgress(const CustomEvent*, int tipID, EventManager::Progress progress, const Ref<Object>&) {
    if (progress != EventManager::CONDITION_PROGRESS_COMPLETE) return;
    EventManager::removeConditionListener(&tipProgress, tipID);
    if (Player::player) TipsManager::unlockTip(*Player::player, tipID);
}

// `kCategoryAll` takes in every tip except those for loading screens and first-time players, which
// have to be asked for by their own category.
bool eligible(const GameplayTipVO& tip, int category, bool unlockedOnly) {
    const bool matches = static_cast<int>(tip.m_Category) == category ||
                         (category == TipsManager::kCategoryAll &&
                          !TipsManager::isLoadingScreenCategory(static_cast<int>(tip.m_Category)));
    if (!matches) return false;
    // Reads the main player, who must exist when `unlockedOnly` is set; otherwise the short
    // circuit never touches the pointer. The lookup also adds a locked record for a tip the player
    // has none for.
    return !unlockedOnly || TipsManager::getGameplayTipData(*Player::player, tip.id)->unlocked();
}

}  // namespace

void TipsManager::registerClassAliases() {
    RegisterClassAliases::add<GameplayTipVO>("managers.vo.GameplayTipVO");
}

void TipsManager::init() {
    s_Tips = GlobalDataManager::getList<GameplayTipVO>(kTipsKey);
    for (const Ref<GameplayTipVO>& tip : s_Tips) {
        tip->title = LocalizationManager::msg(tip->title);
        tip->tipText = LocalizationManager::msg(tip->tipText);
    }
    s_Inited = true;
}

bool TipsManager::inited() {
    return s_Inited;
}

void TipsManager::startListening(Player& player) {
    for (const Ref<GameplayTipVO>& tip : s_Tips) {
        if (getGameplayTipData(player, tip->id)->unlocked()) continue;
        if (tip->triggers.empty()) {
            // With no condition to wait for, the tip counts as unlocked from this moment.
            unlockTip(player, tip->id);
            continue;
        }
        // Removing first keeps a repeated call from registering the same tip twice.
        EventManager::removeConditionListener(&tipProgress, tip->id);
        EventManager::addConditionListener(&tipProgress, tip->id, tip->triggers);
    }
}

void TipsManager::unlockTip(Player& player, int tipID) {
    const Ref<GameplayTipDataVO> data = getGameplayTipData(player, tipID);
    // Keeps the first unlock time when a tip is unlocked again.
    if (data->unlocked()) return;
    data->setUnlocked(true);
    data->unlockedTimestamp = toInt(std::floor(TimeManager::getServerTime()));
}

// Never returns null: an unknown id gets a new record, locked and with both timestamps at -1, even
// if no tip has that id. Because this can grow the table, do not call it while iterating over
// `gameplayTipTable`.
Ref<GameplayTipDataVO> TipsManager::getGameplayTipData(Player& player, int id) {
    for (const Ref<GameplayTipDataVO>& data : player.gameplayTipTable) {
        if (data->id == id) return data;
    }
    auto data = make<GameplayTipDataVO>();
    data->id = id;
    player.gameplayTipTable.push_back(data);
    return data;
}

Ref<GameplayTipVO> TipsManager::getGameplayTip(int id) {
    const auto found = std::ranges::find_if(s_Tips, [id](const Ref<GameplayTipVO>& tip) { return tip->id == id; });
    return found == s_Tips.end() ? nullptr : *found;
}

int TipsManager::tipsCompleted(const Player& player) {
    return static_cast<int>(std::ranges::count_if(player.gameplayTipTable,
                                                  [](const Ref<GameplayTipDataVO>& data) { return data->unlocked(); }));
}

// Finds the latest unlocked tip not yet viewed. A timestamp of -1 marks a record never unlocked
// and is skipped. Times are whole numbers, so ties are possible, and the strict comparison then
// keeps the earlier record: of 100, 250 and 250 the second wins. The result is null if nothing
// qualifies or the tip is no longer in the list.
Ref<GameplayTipVO> TipsManager::getMostRecentTip(const Player& player) {
    Ref<GameplayTipDataVO> latest;
    for (const Ref<GameplayTipDataVO>& data : player.gameplayTipTable) {
        if (data->viewed() || data->unlockedTimestamp <= 0) continue;
        if (!latest || data->unlockedTimestamp > latest->unlockedTimestamp) latest = data;
    }
    return latest ? getGameplayTip(latest->id) : nullptr;
}

bool TipsManager::isLoadingScreenCategory(int category) {
    return category == kCategoryLoadingScreens || category == kCategoryFirstTime;
}

// Compares categories exactly, so `kCategoryAll` does not act as a wildcard here as it does in
// `getTipFromCategory`. The count is the upper bound for the index of `getTipByCategoryAndIndex`.
int TipsManager::getNumTipsByCategory(int category) {
    return static_cast<int>(std::ranges::count_if(
        s_Tips, [category](const Ref<GameplayTipVO>& tip) { return static_cast<int>(tip->m_Category) == category; }));
}

Ref<GameplayTipVO> TipsManager::getTipByCategoryAndIndex(int category, int index) {
    int position = 0;
    for (const Ref<GameplayTipVO>& tip : s_Tips) {
        if (static_cast<int>(tip->m_Category) != category) continue;
        // The position advances only on tips of the category: index 1 passes over the first match,
        // at position 0, and returns the second. A negative or too large index gives null.
        if (position++ == index) return tip;
    }
    return nullptr;
}

Ref<GameplayTipVO> TipsManager::getTipFromCategory(int category, bool unlockedOnly) {
    // First-time tips are offered whether unlocked or not, so this category needs no main player.
    if (category == kCategoryFirstTime) unlockedOnly = false;
    const int count = static_cast<int>(std::ranges::count_if(
        s_Tips, [&](const Ref<GameplayTipVO>& tip) { return eligible(*tip, category, unlockedOnly); }));
    if (count == 0) return nullptr;
    // Draws a position among the eligible tips, counted from 1, and the second pass counts down to
    // it: with 3 eligible tips and a draw of 2, the first leaves 1 and the second reaches 0. Both
    // passes must use the same filter, or the count would not match the tips walked.
    int wanted = MathUtils::randInRangeInt(1, count);
    for (const Ref<GameplayTipVO>& tip : s_Tips) {
        if (eligible(*tip, category, unlockedOnly) && --wanted == 0) return tip;
    }
    return nullptr;
}

// This wrapper and those below fix the category and leave `unlockedOnly` at its default.
// `describe` lists each of them by name, so a new one needs an entry there too.
Ref<GameplayTipVO> TipsManager::getTipFromCategoryAll() {
    return getTipFromCategory(kCategoryAll);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryGeneral() {
    return getTipFromCategory(kCategoryGeneral);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryCombat() {
    return getTipFromCategory(kCategoryCombat);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryAdvancedCombat() {
    return getTipFromCategory(kCategoryAdvancedCombat);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryExploring() {
    return getTipFromCategory(kCategoryExploring);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryHomeworld() {
    return getTipFromCategory(kCategoryHomeworld);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryFriends() {
    return getTipFromCategory(kCategoryFriends);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryMenus() {
    return getTipFromCategory(kCategoryMenus);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryLoadingScreens() {
    return getTipFromCategory(kCategoryLoadingScreens);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryAllianceChallenge() {
    return getTipFromCategory(kCategoryAllianceChallenge);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryTournament() {
    return getTipFromCategory(kCategoryTournament);
}
Ref<GameplayTipVO> TipsManager::getTipFromCategoryTrial() {
    return getTipFromCategory(kCategoryTrial);
}

// The wrapped methods are static, so the lambdas ignore the instance they are handed.
void TipsManager::describe(Members<TipsManager>& m) {
    m.getter("getTipFromCategoryAll", [](TipsManager&) { return getTipFromCategoryAll(); })
        .getter("getTipFromCategoryGeneral", [](TipsManager&) { return getTipFromCategoryGeneral(); })
        .getter("getTipFromCategoryCombat", [](TipsManager&) { return getTipFromCategoryCombat(); })
        .getter("getTipFromCategoryAdvancedCombat", [](TipsManager&) { return getTipFromCategoryAdvancedCombat(); })
        .getter("getTipFromCategoryExploring", [](TipsManager&) { return getTipFromCategoryExploring(); })
        .getter("getTipFromCategoryHomeworld", [](TipsManager&) { return getTipFromCategoryHomeworld(); })
        .getter("getTipFromCategoryFriends", [](TipsManager&) { return getTipFromCategoryFriends(); })
        .getter("getTipFromCategoryMenus", [](TipsManager&) { return getTipFromCategoryMenus(); })
        .getter("getTipFromCategoryLoadingScreens", [](TipsManager&) { return getTipFromCategoryLoadingScreens(); })
        .getter("getTipFromCategoryAllianceChallenge",
                [](TipsManager&) { return getTipFromCategoryAllianceChallenge(); })
        .getter("getTipFromCategoryTournament", [](TipsManager&) { return getTipFromCategoryTournament(); })
        .getter("getTipFromCategoryTrial", [](TipsManager&) { return getTipFromCategoryTrial(); });
}

std::string GameplayTipVO::getTipText() const {
    return tipText;
}

std::string GameplayTipVO::getTipName() const {
    return name;
}

std::string GameplayTipVO::toString() const {
    return "[" + name + "]";
}

void GameplayTipVO::describe(Members<GameplayTipVO>& m) {
    m.field("id", &GameplayTipVO::id)
        .field("name", &GameplayTipVO::name)
        .field("title", &GameplayTipVO::title)
        .field("m_Category", &GameplayTipVO::m_Category)
        .field("tipText", &GameplayTipVO::tipText)
        .field("imageFilenameTag", &GameplayTipVO::imageFilenameTag)
        .field("triggers", &GameplayTipVO::triggers)
        .getter("getTipText", &GameplayTipVO::getTipText)
        .getter("getTipName", &GameplayTipVO::getTipName);
}

// Passing false or repeating true does nothing, so the event fires at most once per record. The
// flag is set before the dispatch, so a listener already sees the tip as unlocked and a nested
// call returns at once. The timestamp is left to `unlockTip`.
void GameplayTipDataVO::setUnlocked(bool unlocked) {
    if (!unlocked || m_Unlocked) return;
    m_Unlocked = true;
    dispatchEvent(CustomEvent(EVENT_UNLOCKED));
}

// Works like `setUnlocked`, and does not touch `viewedTimestamp`.
void GameplayTipDataVO::setViewed(bool viewed) {
    if (!viewed || m_Viewed) return;
    m_Viewed = true;
    dispatchEvent(CustomEvent(EVENT_VIEWED));
}

}  // namespace driftkin
