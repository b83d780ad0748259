// A seeded player who taps, drags, types, presses back, sends the game away and waits at random, through the same
// input calls as the window, while the network drops, delays and repeats batches and the server asks for reloads.
// After every action no balance is negative and no dialog is left without a way out; at checkpoints and at the end,
// the save loaded afresh from the server equals the one in memory.

#include <charconv>
#include <random>

#include "engine/objects/Tile.h"
#include "engine/saves/VEZArrayObject.h"
#include "engine/util/MathUtils.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/PlayerInfoDialog.h"
#include "game/hud/dialog/arena/LeaderboardsDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/StoreManager.h"
#include "platform/codec/Json.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/services/NativeAlert.h"
#include "server/saves/SaveStore.h"
#include "support/game/FaultyTransport.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

using namespace journey;
using reach::pressableButtons;
using reach::typeableFields;

/// Actions that a front dialog may stay in front for before the monkey checks that it can be left.
constexpr int kStuckActions = 10;
/// Real time that one action may take before it counts as a hang.
constexpr auto kLongestAction = std::chrono::seconds(20);
constexpr int kCheckpointActions = 2000;
/// How long a player waits for a notice without buttons to go away, and how often they look: long enough for the
/// channel to give up on a server that stays silent, four attempts of half a minute each, and to say so.
constexpr std::int64_t kLongestLoadingMillis = 300'000;
constexpr std::int64_t kLookMillis = 1000;
constexpr int kShortRunActions = 60;
constexpr std::int64_t kLongestWaitMillis = 40'000;
constexpr std::int64_t kLongestAwayMillis = 240'000;
/// The level of a player that the long runs of odd seeds start with, past the one at which raids open.
constexpr int kGrownLevel = 10;
/// What such a player has saved up before each of the comm tower's repair, the arena and its repair: enough for
/// each, which a start at that level keeps.
constexpr int kGrownLunar = 10000;
/// The store's arena.
constexpr int kArenaStoreItem = 46;
/// Out of this many taps in the first actions after something new has come up (a dialog, a building's action bar),
/// all but one go to what came up: a player looks at what they have just opened.
constexpr int kFreshOdds = 8;
constexpr int kFreshActions = 3;
/// Out of this many taps on the homeworld, one goes to a building in view, if any is: a player taps what they have
/// built about as often as all the HUD's buttons together.
constexpr int kBuildingOdds = 2;

/// Texts that a player might type: plain, empty-looking, long, and far from ASCII.
constexpr const char* kTexts[] = {
    "Pip",
    " ",
    "0",
    "-1",
    "99999999999",
    "Ünïcødé ñame",
    "名前",
    "🐉🐉🐉",
    "'; DROP TABLE players; --",
    "%s%n{}",
    "a very long name that goes on and on well past any field's width, and then some more",
};

enum class Action { kTapButton, kTapAnywhere, kDrag, kType, kBack, kSendAway, kWait, kSpoilNetwork, kReloadFromServer };

/// How often each action comes, out of their sum.
constexpr std::pair<Action, int> kWeights[] = {
    {Action::kTapButton, 40}, {Action::kTapAnywhere, 16}, {Action::kDrag, 10},
    {Action::kType, 4},       {Action::kBack, 12},        {Action::kSendAway, 2},
    {Action::kWait, 10},      {Action::kSpoilNetwork, 4}, {Action::kReloadFromServer, 2},
};

constexpr FaultyTransport::Fault kFaults[] = {
    FaultyTransport::kDropRequest, FaultyTransport::kDropReply, FaultyTransport::kGarbage,
    FaultyTransport::kNoReply,     FaultyTransport::kDelay,     FaultyTransport::kRepeat,
};

constexpr const char* kBalances[] = {
    Player::GAME_VAR_CURRENCY,      Player::GAME_VAR_CURRENCY2, Player::GAME_VAR_CURRENCY_TOKEN,
    Player::GAME_VAR_FOOD,          Player::GAME_VAR_NECTAR,    Player::GAME_VAR_XP,
    Player::GAME_VAR_FUEL,          Player::GAME_VAR_METALS,    Player::GAME_VAR_GLOWBUGS,
    Player::GAME_VAR_BATTLE_POINTS, Player::kGameVarDust,
};

/// Fields that a start of the game changes as it loads, by the name of their record ("" for the root): the count
/// of starts, of the days played and of those in a row, the time of the last start with the party's power stamped
/// beside it, and the tutorial notices that a start shows once.
constexpr std::pair<std::string_view, std::string_view> kChangedByAStart[] = {
    {"playerStatsSaveData", "totalLogins"},
    {"playerStatsSaveData", "daysPlayed"},
    {"playerStatsSaveData", "consecutiveDaysPlayed"},
    {"", "lastPlayTime"},
    {"", "topMonsterPower"},
    {"", "tutorialDialogs"}};
/// A start re-checks every mission's conditions, and may find that one has been met, or unlocked, since the last
/// event that would have checked it: its state may rise to those, and to nothing else.
constexpr std::string_view kMissionRecords = "/skillPoints/";
constexpr std::string_view kMissionState = "state";
constexpr int kStatesAStartReaches[] = {SkillPointManager::kStatusInProgressButNotSeen,
                                        SkillPointManager::kStatusComplete};
/// The channel sends fractions to this many decimals.
constexpr int kWireDecimals = 10;

/// What an unreadable reply makes the channel report.
constexpr std::string_view kGarbageReports[] = {"TransactionManager: no data returned",
                                                "transaction service returned with no result"};

bool isChangedByAStart(const std::string& path, const std::string& field) {
    const std::size_t slash = path.rfind('/');
    const std::string_view record = slash == std::string::npos ? "" : std::string_view(path).substr(slash + 1);
    return std::ranges::find(kChangedByAStart, std::pair(record, std::string_view(field))) !=
           std::end(kChangedByAStart);
}

/// Loaded numbers in arrays may come back as their decimal text; both read as the number, as the channel sends it.
Value normalised(const Value& value) {
    if (value.isNumber() && value.asNumber() != std::trunc(value.asNumber())) {
        return MathUtils::round(value.asNumber(), kWireDecimals);
    }
    if (value.isText()) {
        const std::string& text = value.asText();
        double number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return normalised(number);
    }
    if (value.isObject()) {
        const auto record = value.object<VEZObject>();
        return record ? Value(record->getFieldSpecification()) : Value(nullptr);
    }
    return value;
}

/// The main player's save as the records in memory hold it: each record's fields, or its array's values, by path.
std::map<std::string, std::string> saveInMemory() {
    const std::string root = std::to_string(Globals::playerID);
    std::map<std::string, std::string> save;
    for (const Ref<VEZObject>& record : SaveDataManager::registeredRecords()) {
        const std::string& path = record->getFieldSpecification();
        if (!record->isReadWrite() || record->getIsDeleted()) continue;
        if (path != root && !path.starts_with(root + "/")) continue;
        if (const auto array = refCast<VEZArrayObject>(record)) {
            ValueList values;
            for (const Value& value : array->writeToObjectInternal().list()) values.push_back(normalised(value));
            save[path] = json::stringify(values);
        } else {
            ValueMap fields;
            for (const Member& member : record->classInfo().members()) {
                if (isChangedByAStart(path, member.name)) continue;
                fields.set(member.name, normalised(member.get(*record)));
            }
            save[path] = json::stringify(fields);
        }
    }
    return save;
}

/// Whether the record loaded by a start equals the one in memory, less what the start may change itself.
bool isAsInMemory(const std::string& path, const std::string& inMemory, const std::string& loaded) {
    if (inMemory == loaded) return true;
    if (path.find(kMissionRecords) == std::string::npos) return false;
    Value before = json::parse(inMemory);
    Value after = json::parse(loaded);
    if (!before.isMap() || !after.isMap()) return false;
    const double was = before[kMissionState].asNumber();
    const double is = after[kMissionState].asNumber();
    before.editMap().erase(kMissionState);
    after.editMap().erase(kMissionState);
    return before == after && is > was && std::ranges::count(kStatesAStartReaches, is) > 0;
}

/// Lets the time pass as the window does: frame by frame at the game's frame rate, which is low while it is away.
void runAtFrameRate(std::int64_t millis) {
    for (const std::int64_t end = Clock::millis() + millis; Clock::millis() < end;) {
        const auto period = static_cast<std::int64_t>(1000 / Application::current().frameRate());
        if (period > OnlineTest::kFrameMillis) Clock::advance(period - OnlineTest::kFrameMillis);
        Journey::frame();
    }
}

/// How long the monkey's finger rests after a tap or a key: until a button would take the next tap. It waits longer
/// only when it means to, so that its time goes to actions.
constexpr std::int64_t kRestMillis = ButtonElement::kClickSpamTime + OnlineTest::kFrameMillis;

void pressKey(int keyCode) {
    Application::current().keyDown({.keyCode = keyCode});
    Journey::runFor(OnlineTest::kFrameMillis);
    Application::current().keyUp({.keyCode = keyCode});
    Journey::runFor(kRestMillis);
}

void poke(Point at) {
    Application::current().pointerDown(at);
    Journey::frame();
    Application::current().pointerUp(at);
    Journey::runFor(kRestMillis);
}

/// A message from the system covers everything, and always has a button.
bool isAlertShowing() {
    const Ref<NativeAlert> alert = NativeAlert::current();
    return alert && alert->isShowing();
}

/// Whether something in front of the homeworld has changed: another dialog, or none.
bool movedOn(const Dialog& dialog) {
    return dialog.isClosed() || DialogManager::getActive().get() != &dialog;
}

/// The dialogs, front first, and the buttons that a finger can press, for a failure's message.
std::string describeScreen() {
    std::string text = "dialogs:";
    if (const auto active = DialogManager::getActive()) text += " " + active->className() + " (active)";
    for (const Ref<Dialog>& dialog : DialogManager::queuedDialogs()) {
        text += " " + dialog->className();
        if (dialog->isClosed()) {
            text += " (closed)";
        } else if (!shown(*dialog->getDisplay())) {
            text += " (off the screen)";
        } else if (DialogManager::dialogIsCovered(*dialog)) {
            text += " (covered)";
        }
    }
    const Ref<NativeAlert> alert = NativeAlert::current();
    text += fmt::format("; waiting for {}; error flags {}; channel {}; alert {}; game {}",
                        fmt::join(HudManager::pendingLoadings(), " "), GameLoader::errorFlags(),
                        TransactionManager::isIdle() ? "idle" : "busy",
                        alert ? (alert->isShowing() ? alert->options().message : "hidden") : "none",
                        Application::current().isActive() ? "active" : "away");
    text += "; pressable:";
    for (const Ref<ButtonElement>& button : pressableButtons()) text += " " + button->getDisplay()->name();
    return text;
}

class Monkey : public Journey {
protected:
    void TearDown() override {
        HttpTransport::replace(nullptr);
        auto problems = takeProblems();
        if (m_GarbageSent) {
            std::erase_if(problems, [](const std::string& problem) {
                return std::ranges::any_of(kGarbageReports,
                                           [&](std::string_view report) { return problem.starts_with(report); });
            });
        }
        EXPECT_THAT(problems, testing::IsEmpty());
        Journey::TearDown();
    }

    /// Starts the game for the seed, on a network that spoils what it is told to.
    void begin(std::uint32_t seed, bool grown = false) {
        m_Random.seed(seed);
        start(Save::afterTutorial());
        if (grown) growUp();
        auto transport = std::make_unique<FaultyTransport>(gameServer().port());
        m_Faulty = transport.get();
        HttpTransport::replace(std::move(transport));
        for (const char* balance : kBalances) {
            if (Player::player->getGameVar(balance) == -1) m_Unstored.insert(balance);
        }
    }

    /// Raids open at a level that a player just out of the tutorial is far from, and ask for a name that others see:
    /// the stored player is given both, as the server's own tools would, and the game starts again. Such a player
    /// has also had time to repair the comm tower, which leads to the alliances, and to buy and build the arena, which
    /// leads to the tournaments and trials: both are done by taps, as a player does them.
    void growUp() {
        const std::int64_t id = Player::player->playerID;
        onServer([id](server::Context& context) {
            context.saves.setFields(id, {}, ValueMap{{"level", kGrownLevel}});
            context.players.setName(id, "Wren");
        });
        restart();
        if (Player::player->getBuildingTiles(BuildingConstants::kBuildingTypeArena).empty()) {
            Player::player->setCurrency(kGrownLunar);
            buyBuilding(kArenaStoreItem);
        }
        // Both stand broken until their first upgrade, which repairs them.
        for (const char* kind : {BuildingConstants::kBuildingTypeCommTower, BuildingConstants::kBuildingTypeArena}) {
            const Ref<Tile> building = newestBuilding(kind);
            Player::player->setCurrency(kGrownLunar);
            if (BuildingManager::hasUpgrade(*building)) upgradeBuilding(*building);
        }
        // The repairs' hours make the player due a raid of one of the server's own players, which reloads the game:
        // it comes now rather than in the middle of a check.
        letADueRaidOfTheResidentsCome();
    }

    /// Plays `actions` random actions from the seed, checking after each.
    void play(std::uint32_t seed, int actions, bool grown = false) {
        begin(seed, grown);
        int done = 0;
        try {
            while (++done <= actions && !HasFailure()) {
                const auto began = std::chrono::steady_clock::now();
                const Action action = pick();
                SCOPED_TRACE(fmt::format("seed {}, action {} ({})", seed, done, static_cast<int>(action)));
                act(action);
                noteWhatCameUp();
                EXPECT_LT(std::chrono::steady_clock::now() - began, kLongestAction) << "the game hangs";
                noteWhereItIs();
                checkBalances();
                checkWayOut();
                if (done % kCheckpointActions == 0) {
                    checkSave();
                    fmt::print(
                        "Seed {}: {} actions so far, {} s\n", seed, done,
                        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_Began)
                            .count());
                    std::fflush(stdout);
                }
            }
            if (!HasFailure()) checkSave();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what() << " at action " << done << " of seed " << seed << "; " << describeScreen();
        }
        fmt::print("Seed {}: {} actions; {} kinds of dialog in front; {} checked for a way out; {} save checks.\n",
                   seed, std::min(done, actions), m_DialogsSeen.size(), m_WayOutChecks, m_SaveChecks);
        fmt::print("Seed {}: in front: {}; game modes: {}; chat open after {} actions; in a raid's battle after {}.\n",
                   seed, fmt::join(m_DialogsSeen, " "), fmt::join(m_ModesSeen, " "), m_ChatOpen, m_InRaidBattle);
    }

    /// The buttons that the last action brought up, which the next taps favour. The homeworld's own buttons, which
    /// the last dialog uncovers as it closes, are news only every other time: the player has seen them before, and
    /// turns to a building as often; but the way to a raid starts at one of them.
    void noteWhatCameUp() {
        const bool dialogInFront = DialogManager::getActive() != nullptr;
        const bool uncovered = m_DialogInFront && !dialogInFront && below(2) == 0;
        m_DialogInFront = dialogInFront;
        std::set<const ButtonElement*> now;
        std::map<const ButtonElement*, int> fresh;
        for (const Ref<ButtonElement>& button : pressableButtons()) {
            now.insert(button.get());
            if (!m_Pressable.contains(button.get())) {
                if (uncovered) continue;
                fresh[button.get()] = 0;
            } else if (const auto age = m_Fresh.find(button.get());
                       age != m_Fresh.end() && age->second + 1 < kFreshActions) {
                fresh[button.get()] = age->second + 1;
            }
        }
        m_Pressable = std::move(now);
        m_Fresh = std::move(fresh);
    }

    /// Where the actions have led: the game's modes, and the chat panel, which is no dialog.
    void noteWhereItIs() {
        m_ModesSeen.insert(static_cast<int>(Game::gameMode()));
        const auto game = Game::getInstance();
        if (game && game->m_MainHud && game->m_MainHud->isChatWindowOpen()) ++m_ChatOpen;
        if (game && Game::gameMode() == GAME_MODE_BATTLE && game->isPvpBattle()) ++m_InRaidBattle;
    }

protected:
    Action pick() {
        // A message from the system, such as the platform's question before a purchase, covers everything: it is
        // answered as soon as it is read, as is whatever else has just come up.
        if ((!m_Fresh.empty() || isAlertShowing()) && below(kFreshOdds) != 0) return Action::kTapButton;
        int total = 0;
        for (const auto& [action, weight] : kWeights) total += weight;
        int roll = below(total);
        for (const auto& [action, weight] : kWeights) {
            if ((roll -= weight) < 0) return action;
        }
        return Action::kWait;
    }

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_Random); }
    /// A wait of 4 to 40 seconds is as likely as one of 0.4 to 4, or of 40 to 400 milliseconds. The frames of a long
    /// wait mostly repeat one another, so an even spread over the orders of magnitude plays far more actions in the
    /// same time, and still waits out the game's timers and retries. Time away is spread in the same way, as its
    /// frames repeat one another even more; an absence of over three minutes, after which a return sends the player's
    /// profile, still comes a few times in ten thousand actions.
    std::int64_t spreadUpTo(std::int64_t bound) {
        const double exponent = std::uniform_real_distribution<double>(0, std::log(double(bound)))(m_Random);
        return std::max<std::int64_t>(1, std::llround(std::exp(exponent)));
    }
    Point anywhere() { return {double(below(m_StageWidth)), double(below(m_StageHeight))}; }

    void act(Action action) {
        Application& application = Application::current();
        switch (action) {
            case Action::kTapButton: return tapAButton();
            case Action::kTapAnywhere: poke(anywhere()); return;
            case Action::kDrag: drag(anywhere(), anywhere()); return;
            case Action::kType: return typeSomething();
            case Action::kBack: return pressKey(display::kKeyEscape);
            case Action::kSendAway:
                below(2) ? application.deactivate() : application.suspend();
                runAtFrameRate(spreadUpTo(kLongestAwayMillis));
                application.activate();
                runFor(kRestMillis);
                return;
            case Action::kWait: runFor(spreadUpTo(kLongestWaitMillis)); return;
            case Action::kSpoilNetwork:
                for (int fault = 0, count = 1 + below(4); fault < count; ++fault) {
                    const FaultyTransport::Fault chosen = kFaults[below(std::size(kFaults))];
                    m_Faulty->faults.push_back(chosen);
                    m_GarbageSent = m_GarbageSent || chosen == FaultyTransport::kGarbage;
                }
                runFor(kRestMillis);
                return;
            case Action::kReloadFromServer:
                onServer([](server::Context& context) { context.players.requireReload(Globals::playerID); });
                runFor(kRestMillis);
                return;
        }
    }

    /// A button of what is in front; the buttons of a message from the system come first, as they cover the rest.
    void tapAButton() {
        if (isAlertShowing()) {
            const Ref<NativeAlert> alert = NativeAlert::current();
            const auto buttons = std::ssize(alert->options().buttons);
            buttons > 0 ? alert->press(below(buttons)) : alert->cancel();
            runFor(kRestMillis);
            return;
        }
        // A field to type in counts as one more thing to tap, and a player who taps one types into it: a name asked
        // for leads on to the chat and to raids. On the homeworld, the buildings in view are tapped too, which leads
        // on to their action bars.
        const auto buttons = pressableButtons();
        std::vector<Ref<ButtonElement>> fresh;
        for (const Ref<ButtonElement>& button : buttons) {
            if (m_Fresh.contains(button.get())) fresh.push_back(button);
        }
        if (!fresh.empty() && below(kFreshOdds) != 0) {
            poke(centreOf(*fresh[below(std::ssize(fresh))]->getDisplay()));
            return;
        }
        if (below(kBuildingOdds) == 0) {
            if (const auto buildings = buildingsInView(); !buildings.empty()) {
                poke(buildings[below(std::ssize(buildings))]);
                return;
            }
        }
        const auto fields = typeableFields();
        const auto targets = std::ssize(buttons) + std::ssize(fields);
        if (targets == 0) {
            poke(anywhere());
            return;
        }
        const auto chosen = below(targets);
        if (chosen < std::ssize(buttons)) {
            poke(centreOf(*buttons[chosen]->getDisplay()));
            return;
        }
        poke(centreOf(*fields[chosen - std::ssize(buttons)]->getDisplay()));
        typeSomething();
    }

    /// Where a tap reaches each of the player's buildings that the homeworld shows with nothing in front of it.
    static std::vector<Point> buildingsInView() {
        std::vector<Point> points;
        const auto game = Game::getInstance();
        if (!Player::player || !game || !game->playfield || Game::gameMode() != GAME_MODE_PLAY ||
            DialogManager::getActive()) {
            return points;
        }
        for (const Ref<Tile>& building : Player::player->getBuildingTiles()) {
            if (const auto point = tapPointOf(*building)) points.push_back(*point);
        }
        return points;
    }

    void typeSomething() {
        Application::current().typeText(kTexts[below(std::size(kTexts))]);
        runFor(kRestMillis);
    }

    /// Of those that the player has: a name without storage reads as -1 from the start.
    void checkBalances() {
        if (!Player::player) return;
        for (const char* balance : kBalances) {
            const int amount = Player::player->getGameVar(balance);
            if (amount < 0 && !m_Unstored.contains(balance)) ADD_FAILURE() << balance << " is " << amount;
        }
    }

    /// The back key, then each of the buttons in turn; whether the dialog has given way.
    bool tryToLeave(const Dialog& front) {
        pressKey(display::kKeyEscape);
        for (const Ref<ButtonElement>& button : pressableButtons()) {
            if (movedOn(front)) return true;
            if (!shown(*button->getDisplay()) || !button->m_ButtonEnabled) continue;
            tap(*button);
        }
        return movedOn(front);
    }

    /// A dialog that has stood in front for long must give way to the back key or to one of its buttons.
    void checkWayOut() {
        const Ref<Dialog> front = DialogManager::getActive();
        if (front.get() != m_Front.get() || !front) {
            if (front) m_DialogsSeen.insert(front->className());
            m_Front = front;
            m_FrontFor = 0;
            return;
        }
        if (++m_FrontFor < kStuckActions || isAlertShowing()) return;
        m_FrontFor = 0;
        ++m_WayOutChecks;
        const std::string name = front->className();
        if (tryToLeave(*front)) return;
        // One that only waits for something, such as a loading notice, must end by itself; one whose buttons the game
        // kept from a finger meanwhile, as while it brings its connection back, must give way once they take taps.
        for (const std::int64_t end = Clock::millis() + kLongestLoadingMillis;
             !movedOn(*front) && !isAlertShowing() && Clock::millis() < end;) {
            runFor(kLookMillis);
            if (!pressableButtons().empty() && tryToLeave(*front)) return;
        }
        if (!movedOn(*front) && !isAlertShowing()) {
            ADD_FAILURE() << name << " stands in front with no way out; " << describeScreen();
        }
    }

    /// What the server holds is what memory holds; and the save that the next start loads from it equals it too,
    /// less what that start changes itself.
    void checkSave() {
        m_Faulty->faults.clear();
        // What the last actions started runs out first: a reload that the server asked for, the last upload.
        const std::int64_t end = Clock::millis() + kUploadMillis;
        runUntil([end] {
            if (isAlertShowing()) NativeAlert::current()->press(0);
            return Clock::millis() >= end && GameLoader::errorFlags() == GameLoader::kFlagsNoError &&
                   TransactionManager::isIdle();
        });
        // A purchase that the platform holds unfinished, as when a reload dropped its receipt on the way, is granted
        // by the next load; it is finished now, as that load would, so that the comparison sees what play left.
        StoreManager::restoreTransactions();
        settle();
        runUntil([] {
            if (isAlertShowing()) NativeAlert::current()->press(0);
            return GameLoader::errorFlags() == GameLoader::kFlagsNoError && TransactionManager::isIdle();
        });
        settle();
        // What changed since the last upload waits for the next, which the game may also have held back; so does a
        // change that a start made after a reload that came meanwhile. It goes now.
        SaveDataManager::forceIoWrite();
        frame();
        settle();
        const auto before = saveInMemory();
        ++m_SaveChecks;
        checkStoredFields(before);
        reloadFromTheServer();
        const auto after = saveInMemory();
        for (const auto& [path, fields] : before) {
            const auto loaded = after.find(path);
            if (loaded == after.end()) {
                ADD_FAILURE() << path << " is not in the loaded save";
            } else if (!isAsInMemory(path, fields, loaded->second)) {
                EXPECT_EQ(fields, loaded->second) << path;
            }
        }
        for (const auto& [path, fields] : after) {
            if (!before.contains(path)) ADD_FAILURE() << path << " was loaded but is not in memory";
        }
    }

    /// Each field that the server has stored for a record, a default being stored as nothing, is as memory has it.
    void checkStoredFields(const std::map<std::string, std::string>& inMemory) {
        const std::string root = std::to_string(Globals::playerID);
        onServer([&](server::Context& context) {
            for (const auto& [path, text] : inMemory) {
                const Value fields = json::parse(text);
                if (!fields.isMap()) continue;
                const Value stored =
                    context.saves.record(Globals::playerID, path == root ? "" : path.substr(root.size() + 1));
                if (!stored.isMap()) continue;
                for (const auto& [label, value] : stored.map()) {
                    if (!fields.has(label) || value.isNull()) continue;
                    EXPECT_EQ(json::stringify(normalised(value)), json::stringify(fields[label]))
                        << path << " " << label;
                }
            }
        });
    }

    std::mt19937 m_Random;
    std::chrono::steady_clock::time_point m_Began = std::chrono::steady_clock::now();
    FaultyTransport* m_Faulty = nullptr;
    std::set<std::string> m_Unstored;
    bool m_GarbageSent = false;
    Ref<Dialog> m_Front;
    int m_FrontFor = 0;
    std::set<std::string> m_DialogsSeen;
    std::set<int> m_ModesSeen;
    int m_ChatOpen = 0;
    int m_InRaidBattle = 0;
    std::set<const ButtonElement*> m_Pressable;
    /// The buttons that came up lately, with the actions played since.
    std::map<const ButtonElement*, int> m_Fresh;
    /// Whether a dialog stood in front after the last action.
    bool m_DialogInFront = false;
    int m_WayOutChecks = 0;
    int m_SaveChecks = 0;
};

class ShortMonkey : public Monkey, public testing::WithParamInterface<std::uint32_t> {};

/// A few fixed seeds, short enough for every test run.
TEST_P(ShortMonkey, BreaksNothing) {
    play(GetParam(), kShortRunActions);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShortMonkey, testing::Values(1U, 2U, 3U));

/// The thanks for a purchase that comes while the game asks whether to leave lies under that question, and is active
/// there: the back key is spent on it, but the question on top takes taps, and after it the thanks can be closed.
TEST_F(Monkey, FindsTheWayOutOfADialogUnderTheQuestionWhetherToLeave) {
    start(Save::afterTutorial());
    pressKey(display::kKeyEscape);
    ASSERT_EQ(DialogManager::getActive()->className(), "ConfirmationDialogExitAndroid");
    HudCreationManager::showStargemThanksDialog(*StoreManager::getBuyStarGemsItem());
    runFor(kTapPauseMillis);
    const Ref<Dialog> thanks = DialogManager::getActive();
    ASSERT_EQ(thanks->className(), "StargemThanksDialog");
    ASSERT_TRUE(DialogManager::dialogIsCovered(*thanks));
    ASSERT_FALSE(pressableButtons().empty());

    for (int action = 0; action <= kStuckActions && !HasFailure(); ++action) checkWayOut();
    EXPECT_TRUE(thanks->isClosed() || !DialogManager::isActive(*thanks)) << describeScreen();
}

/// The chat and raids ask for a name first: the field is one of the monkey's targets, and a name typed there and
/// confirmed leads on to the chat.
TEST_F(Monkey, TypesANameWhereOneIsAskedAndReachesTheChat) {
    start(Save::afterTutorial());
    EXPECT_THAT(typeableFields(), testing::IsEmpty()) << "the homeworld has nothing to type in";
    tap("chatButton");
    const auto fields = typeableFields();
    ASSERT_EQ(fields.size(), 1U) << describeScreen();
    poke(centreOf(*fields.front()->getDisplay()));
    Application::current().typeText("Pip");
    runFor(kRestMillis);
    tap("ConfirmButtonMC");
    runFor(kTapPauseMillis);
    EXPECT_EQ(Globals::playerName, "Pip");
    EXPECT_TRUE(Game::getInstance()->m_MainHud->isChatWindowOpen()) << describeScreen();
}

/// A reload drops the load of a player whom a leaderboard row asked for: a later tap on that row asks again, and the
/// profile opens, where the loading notice used to stand in front for good.
TEST_F(Monkey, AProfileWhoseLoadAReloadDroppedOpensWhenAskedAgain) {
    begin(1);
    const auto tapARow = [this] {
        DialogManager::closeAll();
        runFor(kTapPauseMillis);
        tap("leaderboardBtn");
        runFor(kUploadMillis);
        std::vector<Ref<ButtonElement>> rows;
        for (const Ref<ButtonElement>& button : pressableButtons())
            if (button->className() == "LeaderboardPlayerObject") rows.push_back(button);
        // The first row may be the player's own, which needs no load.
        ASSERT_GE(rows.size(), 2U) << describeScreen();
        poke(centreOf(*rows[1]->getDisplay()));
    };
    // The load waits on its way while the server asks for a reload, which a return to the game brings.
    m_Faulty->faults.push_back(FaultyTransport::kDelay);
    tapARow();
    onServer([](server::Context& context) { context.players.requireReload(Globals::playerID); });
    Application::current().suspend();
    runAtFrameRate(kTapPauseMillis);
    Application::current().activate();
    runFor(2 * FaultyTransport::kDelayMillis);
    ASSERT_FALSE(DialogManager::getDialogByType<LeaderboardsDialog>()) << "the reload closed the leaderboards";

    tapARow();
    runFor(2 * FaultyTransport::kDelayMillis);
    EXPECT_TRUE(HudManager::pendingLoadings().empty()) << describeScreen();
    EXPECT_TRUE(DialogManager::getDialogByType<PlayerInfoDialog>()) << describeScreen();
}

/// A grown player's monkey finds the way to raids on the screen.
TEST_F(Monkey, AGrownPlayerCanRaid) {
    begin(1, true);
    tap("attackBtn").readNotices();
    const auto buttons = pressableButtons();
    EXPECT_TRUE(std::ranges::any_of(buttons, [](const Ref<ButtonElement>& button) {
        return button->getDisplay()->linkageName() == "PvPAttackButtonMC";
    })) << describeScreen();
}

/// A grown player's comm tower and arena stand repaired: the monkey finds each among its targets on the homeworld,
/// and its action bar leads to the alliance screen and to the tournament window.
TEST_F(Monkey, AGrownPlayersBuildingsLeadToTheAlliancesAndTheTournaments) {
    begin(1, true);
    const std::tuple<const char*, const char*, const char*> ways[] = {
        {BuildingConstants::kBuildingTypeCommTower, "AllianceButtonMC", "AllianceDialog"},
        {BuildingConstants::kBuildingTypeArena, "ArenaButtonMC", "TournamentDialog"},
    };
    for (const auto& [kind, button, screen] : ways) {
        SCOPED_TRACE(kind);
        tapBuilding(kind);
        const auto buttons = pressableButtons();
        const auto way = std::ranges::find_if(
            buttons, [&](const Ref<ButtonElement>& each) { return each->getDisplay()->linkageName() == button; });
        ASSERT_NE(way, buttons.end()) << describeScreen();
        poke(centreOf(*(*way)->getDisplay()));
        runFor(kUploadMillis);
        const auto front = DialogManager::getActive();
        EXPECT_TRUE(front && front->className() == screen) << describeScreen();
        dismissDialogs();
    }
}

/// A change waits for the next upload, and longer while the game holds its uploads back: the save is compared once
/// the server has it, as when a start that a reload brought changed a mission meanwhile.
TEST_F(Monkey, ComparesTheSaveOnceTheServerHasTheLastChange) {
    begin(1);
    runFor(kUploadMillis);
    SaveDataManager::setNoSaveTimeInSecs(60);
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, 1, "test");
    checkSave();
}

/// One long run; DRIFTKIN_MONKEY_SEED and DRIFTKIN_MONKEY_ACTIONS choose it, a million actions from seed 1 unless told.
/// An odd seed starts with a player grown enough to raid.
TEST_F(Monkey, LongRunBreaksNothing) {
    const char* seed = std::getenv("DRIFTKIN_MONKEY_SEED");
    const char* actions = std::getenv("DRIFTKIN_MONKEY_ACTIONS");
    const std::uint32_t chosen = seed ? std::stoul(seed) : 1;
    play(chosen, actions ? std::stoi(actions) : 1'000'000, chosen % 2 == 1);
}

}  // namespace
}  // namespace driftkin::test
