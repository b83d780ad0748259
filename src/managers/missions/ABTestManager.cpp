/*
 * Loads the A/B tests and their groups, keeps the player in at most one test and draws one when
 * there is none. Membership is a test id and a group id in Globals, and each change made here is
 * also queued as a transaction. Run init first: an assignment made on empty lists would take the
 * player's current test for a vanished one and clear it. doABTestAssignment waits for the save if
 * need be, and getCurrentTestGroupActions later reads what it decided.
 */
#include "managers/missions/ABTestManager.h"

#include "engine/util/MathUtils.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/ABTestTagVO.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"

namespace driftkin {

namespace {

constexpr char kTagsKey[] = "ABTestManager.allTags";
constexpr char kGroupsKey[] = "ABTestManager.allGroups";
constexpr char kJoinService[] = "joinABTest";
constexpr char kClearService[] = "clearABTest";
/// Ids 0 and 1 name no test.
constexpr int kFirstTestId = 2;
constexpr double kWholePool = 100;

bool s_Inited = false;
// The maps point to the same records as the lists, so a poolPercent set during a draw is also seen
// through getTag.
std::vector<Ref<ABTestTagVO>> s_Tags;
std::vector<Ref<ABTestGroupVO>> s_Groups;
std::map<int, Ref<ABTestTagVO>> s_TagsById;
std::map<std::string, Ref<ABTestTagVO>, std::less<>> s_TagsByName;

void clearTest() {
    Globals::m_AbTestId = 0;
    Globals::m_AbTestGroupId = 0;
    TransactionManager::queue(kClearService);
}

// The ids change at once, and the handler ignores the Value it is given, so the membership set
// here does not depend on it.
void joinTest(int testId, int groupId) {
    Globals::m_AbTestId = testId;
    Globals::m_AbTestGroupId = groupId;
    TransactionManager::queue(
        kJoinService, [](const Value&) {}, Value(ValueMap{{"abTestID", testId}, {"abTestGroupID", groupId}}));
}

/// Leaves a test that has ended or that the data no longer knows; true while the player stays in one.
bool keepCurrentTest(double now) {
    // The end time itself still belongs to the test: with an end of 1000, the player stays at 1000
    // and leaves at 1001.
    for (const Ref<ABTestTagVO>& test : s_Tags) {
        if (Globals::m_AbTestId == test->id && now > test->endTimestamp) {
            clearTest();
            break;
        }
    }
    // After a clear in the loop the id is 0, so this cannot queue a second one.
    if (Globals::m_AbTestId > 0 && !s_TagsById.contains(Globals::m_AbTestId)) clearTest();
    return Globals::m_AbTestId > 0;
}

std::vector<Ref<ABTestTagVO>> eligibleTests(double now) {
    std::vector<Ref<ABTestTagVO>> eligible;
    for (const Ref<ABTestTagVO>& test : s_Tags) {
        if (test->startTimestamp > now || now > test->endTimestamp) continue;
        // Relies on doABTestAssignment having turned back when there is no player.
        if (test->firstTimePlayersOnly && !Player::player->getFirstTimePlayer()) continue;
        eligible.push_back(test);
    }
    return eligible;
}

// Lays the shares end to end from 0 and takes each off r until r falls inside one. With shares 20
// and 30, r = 35 passes the first, leaves 15 and picks the second, while r = 70 passes both and
// gives null, so no test is joined.
Ref<ABTestTagVO> drawTest(const std::vector<Ref<ABTestTagVO>>& eligible, double sum) {
    double r = MathUtils::randInRange(0, kWholePool);
    // Shares that add up to more than 100 are shrunk to fit: 90, 60 and 50 give a scale of 2 and
    // become 45, 30 and 25. A smaller sum is not stretched, which leaves some players without a
    // test.
    const double scale = sum > kWholePool ? sum / kWholePool : 1;
    for (const Ref<ABTestTagVO>& test : eligible) test->poolPercent = test->percentOfPlayerBase / scale;
    for (const Ref<ABTestTagVO>& test : eligible) {
        if (r < test->poolPercent) return test;
        r -= test->poolPercent;
    }
    return nullptr;
}

void assign() {
    const double now = TimeManager::getServerTime();
    if (keepCurrentTest(now)) return;
    const std::vector<Ref<ABTestTagVO>> eligible = eligibleTests(now);
    double sum = 0;
    for (const Ref<ABTestTagVO>& test : eligible) sum += test->percentOfPlayerBase;
    // Without an eligible test, or with none above 0 percent, there is nothing to draw.
    if (sum == 0) return;
    const Ref<ABTestTagVO> chosen = drawTest(eligible, sum);
    // An empty group list must stop here, or last would be -1 and the clamp's bounds would be
    // reversed.
    if (!chosen || chosen->groups.empty()) return;
    const int last = static_cast<int>(chosen->groups.size()) - 1;
    // The clamp keeps the result a valid index: with 3 groups, last is 2 and the index is 0, 1 or
    // 2.
    const int index = std::clamp(static_cast<int>(MathUtils::randInRange(0, last, true)), 0, last);
    joinTest(chosen->id, chosen->groups[static_cast<std::size_t>(index)]->id);
}

void onPlayerDataLoaded() {
    // Removed before the assignment, so that a later load event does not start another one.
    Player::player->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, &onPlayerDataLoaded);
    assign();
}

}  // namespace

void ABTestManager::registerClassAliases() {
    RegisterClassAliases::add<ABTestActionVO>("managers.vo.ABTestActionVO");
    RegisterClassAliases::add<ABTestGroupVO>("managers.vo.ABTestGroupVO");
    RegisterClassAliases::add<ABTestTagVO>("managers.vo.ABTestTagVO");
}

// If two tests share an id or a name, the later one wins in that map, but both stay in the list
// and can be drawn.
void ABTestManager::init() {
    s_Tags = GlobalDataManager::getList<ABTestTagVO>(kTagsKey);
    s_Groups = GlobalDataManager::getList<ABTestGroupVO>(kGroupsKey);
    for (const Ref<ABTestTagVO>& test : s_Tags) {
        s_TagsById[test->id] = test;
        s_TagsByName[test->name] = test;
    }
    s_Inited = true;
}

bool ABTestManager::inited() {
    return s_Inited;
}

Ref<ABTestTagVO> ABTestManager::getTag(int id) {
    const auto found = s_TagsById.find(id);
    return found == s_TagsById.end() ? nullptr : found->second;
}

Ref<ABTestTagVO> ABTestManager::getTag(const std::string& name) {
    const auto found = s_TagsByName.find(name);
    return found == s_TagsByName.end() ? nullptr : found->second;
}

void ABTestManager::doABTestAssignment() {
    if (!Player::player) return;
    // The first-time flag is only known once the save has arrived; a new save record claims it for everyone.
    if (!Player::player->m_PlayerDataLoaded) {
        Player::player->addEventListener(Player::EVENT_PLAYER_DATA_LOADED, &onPlayerDataLoaded);
        return;
    }
    assign();
}

std::vector<Ref<ABTestActionVO>> ABTestManager::getCurrentTestGroupActions() {
    if (Globals::m_AbTestId < kFirstTestId || Globals::m_AbTestGroupId <= 0) return {};
    const Ref<ABTestTagVO> test = getTag(Globals::m_AbTestId);
    if (!test) return {};
    for (const Ref<ABTestGroupVO>& listed : test->groups) {
        if (listed->id != Globals::m_AbTestGroupId) continue;
        // A test lists its groups by id; the actions are those of the group in the table of groups.
        const auto full = std::ranges::find_if(s_Groups, [&listed](const auto& g) { return g->id == listed->id; });
        // If the table of groups lacks the id, the actions in the test's own entry are used.
        return full != s_Groups.end() ? (*full)->actions : listed->actions;
    }
    return {};
}

// Compares the group alone, not the test. Outside a test the stored group is 0, so asking for
// group 0 then gives true.
bool ABTestManager::inGroup(int groupID) {
    return groupID == Globals::m_AbTestGroupId;
}

void ABTestActionVO::describe(Members<ABTestActionVO>& m) {
    m.field("type", &ABTestActionVO::type).field("value", &ABTestActionVO::value);
}

void ABTestGroupVO::describe(Members<ABTestGroupVO>& m) {
    m.field("name", &ABTestGroupVO::name).field("id", &ABTestGroupVO::id).field("actions", &ABTestGroupVO::actions);
}

// poolPercent is described like the other fields, but drawTest overwrites it for the eligible
// tests.
void ABTestTagVO::describe(Members<ABTestTagVO>& m) {
    m.field("name", &ABTestTagVO::name)
        .field("id", &ABTestTagVO::id)
        .field("startTimestamp", &ABTestTagVO::startTimestamp)
        .field("endTimestamp", &ABTestTagVO::endTimestamp)
        .field("percentOfPlayerBase", &ABTestTagVO::percentOfPlayerBase)
        .field("poolPercent", &ABTestTagVO::poolPercent)
        .field("firstTimePlayersOnly", &ABTestTagVO::firstTimePlayersOnly)
        .field("groups", &ABTestTagVO::groups);
}

}  // namespace driftkin
