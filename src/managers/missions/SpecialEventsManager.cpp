/*
 * Keeps the running events in step with the server by comparing each reported list with the runs
 * already known. The poll timer and outside callers both go through refreshSpecialEvents;
 * onRefreshSpecialEventsComplete hands a good reply to parseSpecialEventResponse, which starts new
 * runs with startEvent and ends missing ones with endEvent. A started run has a record in the
 * player's save holding its value and progress, so that a gift is not paid twice and a run can be
 * settled after a restart. init must fill s_Tags before the first reply, since a new run without a
 * tag is skipped.
 */
#include "managers/missions/SpecialEventsManager.h"

#include <set>

#include "engine/events/CustomEvent.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/Macro.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/missions/SpecialEventTag.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/GiftInbox.h"

namespace driftkin {

namespace {

constexpr char kTagsKey[] = "SpecialEventsManager.s_TagsArray";
constexpr char kService[] = "getActiveSpecialEvents";
constexpr char kGiverEvent[] = "event_reward_gift";
constexpr char kGiverHq[] = "driftkin_hq";
constexpr char kSeen[] = "seen";
constexpr char kCollected[] = "collected";
constexpr char kRuneType[] = "rune";
constexpr double kPollSeconds = 60;

bool s_Inited = false;
// Keyed by the id of the tag, not of the run. A tag describes a kind of event, and a run refers to
// it through m_EventTagId.
std::map<int, Ref<SpecialEventTag>> s_Tags;
// The runs of the last good reply that had a tag and met its conditions when they were first seen.
std::vector<Ref<SpecialEventStateVO>> s_Running;
std::vector<Callback<void()>> s_Waiting;
// Server time, in whole seconds, at which the timer last asked. A refresh requested by another
// caller does not move it.
double s_LastPoll = 0;
std::map<int, double> s_BeastOverrides;
/// The runs whose tuning multiplier this run of the game applied; only those are undone.
std::set<int> s_MultipliedRuns;
// One listener of each kind serves all runs, since onPlayerEvent walks s_Running itself. The flags
// keep startCounting from adding the same listener for every run.
bool s_CountingLunar = false;
bool s_CountingRunes = false;

Player& player() {
    return *Player::player;
}

bool isLunar(const SpecialEventTag& tag) {
    return tag.m_LootId == LootManager::kLootIdLunarSingle || tag.m_LootId == LootManager::kLootIdLunarMultiple;
}

// The kind comes from the loot tag, so an id without a loot tag is not a rune and takes neither
// branch in startCounting and payBonus.
bool isRune(const SpecialEventTag& tag) {
    const Ref<LootTag> loot = LootManager::getLootTag(tag.m_LootId);
    return loot && loot->invenType == kRuneType;
}

bool contains(const std::vector<Ref<SpecialEventStateVO>>& list, int id) {
    return std::ranges::any_of(list, [id](const Ref<SpecialEventStateVO>& state) { return state->m_Id == id; });
}

void giveGift(const RewardTag& reward, const std::string& giverName) {
    player().addRewardGift(kGiftSourceSpecialEvent, reward, {.giverName = giverName});
}

void giveGoodwill(const SpecialEventTag& tag, double amount) {
    auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = isLunar(tag) ? Player::GAME_VAR_CURRENCY : Player::GAME_VAR_CURRENCY2;
    reward->m_Id = tag.m_LootId;
    reward->m_Value = toInt(std::trunc(amount));
    reward->m_Count = toInt(std::trunc(amount));
    if (reward->m_Value > 0 || reward->m_Count > 0) giveGift(*reward, kGiverHq);
}

/// Pairs of item id and count, as "12,3,15,1" holds them.
std::vector<std::pair<int, int>> runePairs(const std::string& data) {
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> numbers;
    std::size_t begin = 0;
    while (begin < data.size()) {
        // After the last comma find returns npos, which min turns into the end of the text; begin
        // then passes the size and the loop stops.
        const std::size_t end = std::min(data.find(',', begin), data.size());
        numbers.push_back(toInt(Value(data.substr(begin, end - begin)).asNumber()));
        begin = end + 1;
    }
    // The bound i + 1 drops a last number that has no partner: "12,3,15" yields only (12, 3), and
    // an empty text yields no pairs.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) pairs.emplace_back(numbers[i], numbers[i + 1]);
    return pairs;
}

// The inverse of runePairs; both must agree on the format, because the tally is stored as text in
// the save between two events.
std::string joinPairs(const std::vector<std::pair<int, int>>& pairs) {
    std::string text;
    for (const auto& [item, count] : pairs) {
        if (!text.empty()) text += ',';
        text += std::to_string(item) + ',' + std::to_string(count);
    }
    return text;
}

// Serves both listeners, telling them apart by the event's type, and adds to the tally of each
// running bonus run of the matching kind. The tally lives only in the save record, so it outlasts
// a restart.
void onPlayerEvent(CustomEvent& event) {
    for (const Ref<SpecialEventStateVO>& state : s_Running) {
        const Ref<SpecialEventTag> tag = SpecialEventsManager::getTag(state->m_EventTagId);
        const Ref<SpecialEventSaveData> record = player().getSpecialEventSaveData(state->m_Id);
        if (!tag || !record || tag->m_Category != SpecialEventsManager::kEventBonusRewardGiveaway) continue;
        // Only spending counts, which arrives as a negative change: with "120" on record, a change
        // of -30 stores "150". Income is ignored.
        if (isLunar(*tag) && event.type() == Player::EVENT_GAME_VAR_CHANGE &&
            event.varName == Player::GAME_VAR_CURRENCY && event.changeCount < 0) {
            const int spent = toInt(Value(record->getData()).asNumber());
            record->setData(std::to_string(spent + toInt(-event.changeCount)));
        } else if (isRune(*tag) && event.type() == Player::EVENT_ADDED_EVO_ITEM) {
            std::vector<std::pair<int, int>> pairs = runePairs(record->getData());
            const auto found = std::ranges::find_if(pairs, [&event](const auto& p) { return p.first == event.id; });
            // A rune already in the tally has its count raised, so each item id keeps a single
            // pair: "12,3" and two more of item 12 give "12,5".
            if (found != pairs.end()) {
                found->second += toInt(event.changeCount);
            } else {
                pairs.emplace_back(event.id, toInt(event.changeCount));
            }
            record->setData(joinPairs(pairs));
        }
    }
}

// The tally is reset only for a run that had no save record. For one resumed after a restart, only
// the listener is needed, and a reset would lose what the player has earned so far.
void startCounting(const SpecialEventTag& tag, SpecialEventSaveData& record, bool fresh) {
    if (isLunar(tag)) {
        if (!s_CountingLunar) player().addEventListener(Player::EVENT_GAME_VAR_CHANGE, &onPlayerEvent);
        s_CountingLunar = true;
        if (fresh) record.setData("0");
    } else if (isRune(tag)) {
        if (!s_CountingRunes) player().addEventListener(Player::EVENT_ADDED_EVO_ITEM, &onPlayerEvent);
        s_CountingRunes = true;
        if (fresh) record.setData("");
    }
}

// Also runs for events that began before a restart, because s_Running is empty after init. Effects
// held in memory are then applied again, while the save record tells whether the run itself is
// new.
void startEvent(const SpecialEventStateVO& state) {
    const Ref<SpecialEventTag> tag = SpecialEventsManager::getTag(state.m_EventTagId);
    if (!tag) return;
    // A value of 0 from the server means that the run has none of its own, so the tag's value
    // applies.
    const double value = state.m_Value != 0 ? state.m_Value : tag->m_Value;
    Ref<SpecialEventSaveData> record = player().getSpecialEventSaveData(state.m_Id);
    const bool fresh = !record;
    if (fresh) {
        record = player().addSpecialEventSaveData(state.m_Id);
        record->setEventTagId(state.m_EventTagId);
        // endEvent reads this value back, so it can settle the run even when the server no longer
        // reports it.
        record->setEventValue(value);
    }
    switch (tag->m_Category) {
        case SpecialEventsManager::kEventMacroModification:
            Macro::adjustMultiplier(tag->m_MacroId, value);
            // Remembered so that endEvent divides out only a multiplier that was really applied
            // since the game started.
            s_MultipliedRuns.insert(state.m_Id);
            break;
        case SpecialEventsManager::kEventBreedingScarcityModification: s_BeastOverrides[tag->m_BeastId] = value; break;
        case SpecialEventsManager::kEventGoodwillGiveaway:
            if (fresh) record->setData(kSeen);
            // The record moves from seen to collected once the gift is given. A run resumed as
            // collected gets nothing more, while one still at seen is paid here or, failing that,
            // in endEvent.
            if (record->getData() == kSeen) {
                giveGoodwill(*tag, value);
                record->setData(kCollected);
            }
            break;
        case SpecialEventsManager::kEventBonusRewardGiveaway: startCounting(*tag, *record, fresh); break;
        default: break;
    }
}

// Pays a share of the tally, rounded up: 25 spent at a value of 0.1 is 2.5 and gives 3. Each rune
// pair is rounded separately and becomes its own gift, so 3 of one item at 0.5 gives 2 of it.
void payBonus(const SpecialEventTag& tag, SpecialEventSaveData& record, double value) {
    if (isLunar(tag)) {
        const double spent = Value(record.getData()).asNumber();
        auto reward = make<RewardTag>();
        reward->m_Type = RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = Player::GAME_VAR_CURRENCY;
        // A tally that does not read as a number counts as 0, and then no gift is sent.
        reward->m_Value = toInt(std::ceil((std::isnan(spent) ? 0 : spent) * value));
        if (reward->m_Value > 0) giveGift(*reward, kGiverEvent);
    } else if (isRune(tag)) {
        for (const auto& [item, count] : runePairs(record.getData())) {
            auto reward = make<RewardTag>();
            reward->m_Type = RewardTag::kRewardTypeLoot;
            reward->m_Id = item;
            reward->m_Count = toInt(std::ceil(count * value));
            if (reward->m_Count > 0) giveGift(*reward, kGiverEvent);
        }
    }
    record.setData(kCollected);
}

// Undoes or settles what startEvent did, then drops the save record. The record goes even when the
// tag is unknown; otherwise each later poll would find it and try to end the run again.
void endEvent(const SpecialEventStateVO& state) {
    const Ref<SpecialEventSaveData> record = player().getSpecialEventSaveData(state.m_Id);
    const Ref<SpecialEventTag> tag = SpecialEventsManager::getTag(state.m_EventTagId);
    // Done ahead of the tag check, so the run's id is forgotten whichever way it ends.
    const bool multiplied = s_MultipliedRuns.erase(state.m_Id) > 0;
    if (tag) {
        // The value saved at the start comes first; the one in the state serves only when there is
        // no record.
        const double value = record ? record->getEventValue() : state.m_Value;
        switch (tag->m_Category) {
            case SpecialEventsManager::kEventMacroModification:
                // A run known only from the save never multiplied anything in this run of the game.
                if (multiplied && value != 0) Macro::adjustMultiplier(tag->m_MacroId, 1 / value);
                break;
            case SpecialEventsManager::kEventBreedingScarcityModification:
                s_BeastOverrides.erase(tag->m_BeastId);
                break;
            case SpecialEventsManager::kEventGoodwillGiveaway:
                if (record && record->getData() == kSeen) {
                    giveGoodwill(*tag, value);
                    record->setData(kCollected);
                }
                break;
            case SpecialEventsManager::kEventBonusRewardGiveaway:
                if (record) payBonus(*tag, *record, value);
                break;
            default: break;
        }
    }
    player().removeSpecialEventSaveData(state.m_Id);
}

void triggerNewSpecialEvents(const std::vector<Ref<SpecialEventStateVO>>& fresh) {
    for (const Ref<SpecialEventStateVO>& state : fresh) startEvent(*state);
}

void deactivateFinishedSpecialEvents(const std::vector<Ref<SpecialEventStateVO>>& finished) {
    for (const Ref<SpecialEventStateVO>& state : finished) endEvent(*state);
}

// Absent fields become 0, and for the value that 0 makes startEvent fall back on the tag.
Ref<SpecialEventStateVO> parseEvent(const Value& entry) {
    auto state = make<SpecialEventStateVO>();
    state->m_Id = entry["id"].isNull() ? 0 : entry["id"].asInt();
    state->m_EventTagId = entry["event"].isNull() ? 0 : entry["event"].asInt();
    state->m_StartTime = entry["startTime"].isNull() ? 0 : entry["startTime"].asInt();
    state->m_FinishTime = entry["finishTime"].isNull() ? 0 : entry["finishTime"].asInt();
    state->m_Value = entry["value"].isNull() ? 0 : entry["value"].asNumber();
    return state;
}

// Sorts the runs by id into new, still active and finished. With runs 1 and 2 active and a reply
// naming 2 and 3, run 3 is started, 2 carries on and 1 is ended.
void parseSpecialEventResponse(const ValueList& reported) {
    std::vector<Ref<SpecialEventStateVO>> fresh;
    std::vector<Ref<SpecialEventStateVO>> stillActive;
    for (const Value& entry : reported) {
        const Ref<SpecialEventStateVO> state = parseEvent(entry);
        // Conditions are checked only on entry, so a run that has started goes on even if the
        // player would no longer qualify.
        if (contains(s_Running, state->m_Id)) {
            stillActive.push_back(state);
            continue;
        }
        const Ref<SpecialEventTag> tag = SpecialEventsManager::getTag(state->m_EventTagId);
        if (!tag) {
            Debug::logf("SpecialEventsManager: Could not find event %", state->m_EventTagId);
            continue;
        }
        if (EventManager::checkConditionsComplete(tag->m_Conditions)) fresh.push_back(state);
    }
    std::vector<Ref<SpecialEventStateVO>> finished;
    // Must come before s_Running is replaced, since it compares the old list with the reply.
    for (const Ref<SpecialEventStateVO>& state : s_Running) {
        if (!contains(stillActive, state->m_Id)) finished.push_back(state);
    }
    s_Running = stillActive;
    s_Running.insert(s_Running.end(), fresh.begin(), fresh.end());
    // Records whose run is neither active nor just finished are left from an earlier session. A
    // state rebuilt from the record is enough for endEvent to settle them. The records are removed
    // only after this loop, not while it walks them.
    for (const Ref<SpecialEventSaveData>& record : player().getSpecialEventSaveDatas()) {
        if (contains(s_Running, record->getEventId()) || contains(finished, record->getEventId())) continue;
        auto state = make<SpecialEventStateVO>();
        state->m_Id = record->getEventId();
        state->m_EventTagId = record->getEventTagId();
        state->m_Value = record->getEventValue();
        finished.push_back(state);
    }
    triggerNewSpecialEvents(fresh);
    deactivateFinishedSpecialEvents(finished);
}

// Runs on each tick of the timer but asks only once more than kPollSeconds have passed: after a
// poll at 1000, a tick at 1060 does nothing and one at 1065 asks. The time is noted whether or not
// the request succeeds, so a failure waits for the next interval too.
void onTimerFiveSeconds() {
    const double now = std::floor(TimeManager::getServerTime());
    if (now - s_LastPoll <= kPollSeconds) return;
    SpecialEventsManager::refreshSpecialEvents();
    s_LastPoll = now;
}

}  // namespace

void SpecialEventsManager::registerClassAliases() {
    RegisterClassAliases::add<SpecialEventTag>("managers.vo.SpecialEventTag");
    RegisterClassAliases::add<SpecialEventStateVO>("managers.vo.SpecialEventStateVO");
}

// With no runs known, the first good reply treats each reported run as new and startEvent applies
// it again. A last poll of 0 lets the timer ask on its first tick once server time is above
// kPollSeconds.
void SpecialEventsManager::init() {
    s_Running.clear();
    s_Waiting.clear();
    s_BeastOverrides.clear();
    s_LastPoll = 0;
    s_Tags.clear();
    for (const Ref<SpecialEventTag>& tag : GlobalDataManager::getList<SpecialEventTag>(kTagsKey)) s_Tags[tag->id] = tag;
    TimeManager::fiveSecondTimer().addEventListener(TimeManager::kEventTimer, &onTimerFiveSeconds);
    s_Inited = true;
}

bool SpecialEventsManager::inited() {
    return s_Inited;
}

// Callbacks collect until a reply arrives, which then serves all of them. The timer passes none.
void SpecialEventsManager::refreshSpecialEvents(Callback<void()> callback) {
    if (callback) s_Waiting.push_back(std::move(callback));
    TransactionManager::queueWithOverride(kService, &onRefreshSpecialEventsComplete);
}

void SpecialEventsManager::onRefreshSpecialEventsComplete(const Value& reply) {
    // Taken out before any callback runs, so one that asks for another refresh waits for the next
    // reply instead of being added to the list being walked.
    const std::vector<Callback<void()>> waiting = std::exchange(s_Waiting, {});
    // The payload is the second element of the reply; any other shape gives a null value, which is
    // handled as a failure.
    const Value answer = reply.isList() && reply.size() > 1 ? reply.list()[1] : Value();
    const bool success = answer["success"].asBool();
    // A poll that failed says nothing of the events: ending them would pay their gifts again at the next good one.
    if (success) {
        // A success without a list counts as an empty one, so it ends all running events.
        parseSpecialEventResponse(answer["successMsg"].isList() ? answer["successMsg"].list() : ValueList());
    }
    // Callers are told after a failure too, so they never wait for good; the event below is sent
    // only when the runs were brought up to date.
    for (const Callback<void()>& callback : waiting) callback();
    if (success) player().dispatchEvent(CustomEvent(Player::EVENT_SPECIAL_EVENT_REFRESH_COMPLETE));
}

Ref<SpecialEventTag> SpecialEventsManager::getTag(int id) {
    const auto found = s_Tags.find(id);
    return found == s_Tags.end() ? nullptr : found->second;
}

Ref<SpecialEventStateVO> SpecialEventsManager::getState(int id) {
    const auto found =
        std::ranges::find_if(s_Running, [id](const Ref<SpecialEventStateVO>& state) { return state->m_Id == id; });
    return found == s_Running.end() ? nullptr : *found;
}

// 0 doubles as the answer for no override, so callers should treat it as unmodified and not as a
// scarcity of zero.
double SpecialEventsManager::isModifiedBeast(const MonsterTag& beast) {
    const auto found = s_BeastOverrides.find(beast.id);
    return found == s_BeastOverrides.end() ? 0 : found->second;
}

// Compares the run's id alone; times and value may differ between two replies about the same run.
bool SpecialEventStateVO::isEqualTo(const SpecialEventStateVO& other) const {
    return m_Id == other.m_Id;
}

void SpecialEventStateVO::describe(Members<SpecialEventStateVO>& m) {
    m.field("m_Id", &SpecialEventStateVO::m_Id)
        .field("m_EventTagId", &SpecialEventStateVO::m_EventTagId)
        .field("m_StartTime", &SpecialEventStateVO::m_StartTime)
        .field("m_FinishTime", &SpecialEventStateVO::m_FinishTime)
        .field("m_Value", &SpecialEventStateVO::m_Value);
}

// The members of DefsTag are included first, among them the id under which init files the tag.
void SpecialEventTag::describe(Members<SpecialEventTag>& m) {
    m.include<DefsTag>()
        .field("m_Category", &SpecialEventTag::m_Category)
        .field("m_Description", &SpecialEventTag::m_Description)
        .field("m_MacroId", &SpecialEventTag::m_MacroId)
        .field("m_BeastId", &SpecialEventTag::m_BeastId)
        .field("m_LootId", &SpecialEventTag::m_LootId)
        .field("m_Value", &SpecialEventTag::m_Value)
        .field("m_Conditions", &SpecialEventTag::m_Conditions);
}

}  // namespace driftkin
