// kill_player: the game as driftkin plays it, in a real window, with a seeded player inside who plays on its own
// through the window's input calls, for tools/kill-test.sh, which kills it at random moments.
//
// The player follows the tutorial's arrow wherever it points; in a battle it drags its beasts onto the enemies, and
// onto those that a lesson points at; otherwise it taps the buttons in front, the playfield and drags it at random,
// and answers the system's messages; once the tutorial is done, it takes the way from the homeworld to the battles
// more often than the rest. It never confirms leaving the game.
//
// With --journal FILE it adds a line to the file four times a second: the wall-clock time in seconds since 1970, and
// what the player's save in memory holds of the facts that only grow, as JSON, the same names as
// tools/save_rows.py gives for the database. Each line is written whole before the next frame, so a kill leaves at
// most the last line cut short.

#include <CLI/CLI.hpp>

#include <chrono>
#include <deque>
#include <fstream>
#include <random>

#include "app/LaunchOptions.h"
#include "app/Play.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/entities/BattleEntity.h"
#include "game/battle/tutorial/BattleTutorial.h"
#include "game/battle/view/BattleView.h"
#include "game/hud/FingerReach.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/screen/GameMode.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "managers/DialogManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/codec/Json.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/Window.h"
#include "platform/display/Events.h"
#include "platform/services/NativeAlert.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

/// Battles move a save on the most, so once the tutorial is done, the player on the homeworld takes the way to them
/// this often in a hundred: it leaves the dialog in front, or takes the button to the campaign.
constexpr std::string_view kWayToBattles = "AttackButtonMC";
constexpr int kBattleShare = 20;
/// The question whether to leave the game: the player answers it with the back key.
constexpr std::string_view kLeaveQuestion = "ConfirmationDialogExitAndroid";
constexpr auto kJournalPeriod = 250ms;
/// Between the end of one move and the next, long enough for a button to take the next tap and for the window to
/// show what the last move did.
constexpr auto kShortestPause = 300ms;
constexpr auto kLongestPause = 900ms;
/// A wait among the moves, as a player looks at the screen.
constexpr auto kLongestLook = 4s;

enum class Move { kTapButton, kTapAnywhere, kDrag, kBack, kLook };

/// How often each move comes where nothing points the way, out of their sum.
constexpr std::pair<Move, int> kWeights[] = {
    {Move::kTapButton, 60}, {Move::kTapAnywhere, 16}, {Move::kDrag, 10}, {Move::kBack, 8}, {Move::kLook, 6},
};

int sum(const VEZValueArray<int>& counts) {
    int total = 0;
    for (const int count : counts.values()) total += count;
    return total;
}

/// What the save in memory holds of what only grows; empty while no player's save is loaded.
ValueMap factsInMemory() {
    const Ref<Player> player = Player::player;
    if (!player || !player->m_PlayerDataLoaded || !player->m_PlayerSaveData) return {};
    const PlayerSaveData& save = *player->m_PlayerSaveData;
    ValueMap facts;
    facts.set("level", save.getLevel());
    facts.set("xp", save.getXpTowardNextLevel());
    facts.set("tutorialIndex", save.getTutorialIndex());
    facts.set("maxPetIndex", save.getMaxPetIndex());
    facts.set("dailyBonuses", save.getTotalDailyBonusGiven());
    if (const auto& stats = save.m_PlayerStatsSaveData) {
        facts.set("totalLogins", stats->getTotalLogins());
        facts.set("hatched", sum(stats->m_TotalHatchByRarity));
        facts.set("bred", sum(stats->m_TotalBreedByRarity));
        facts.set("fuses", stats->getTotalFuses());
        facts.set("battleRunes", sum(stats->m_TotalRunesFromBattle));
        facts.set("gemsBought", stats->getTotalCurrency2Bought());
        // The end of the first tutorial starts these counts again; they only grow from then on.
        if (save.getTutorialId() == TutorialManager::kTutorialSaveIdEnd) {
            facts.set("gemsEarned", stats->getTotalCurrency2Earned());
            facts.set("gemsSpent", stats->getTotalCurrency2Spent());
        }
    }
    return facts;
}

class SeededPlayer {
public:
    SeededPlayer(std::uint32_t seed, const std::string& journal) : m_Random(seed) {
        if (journal.empty()) return;
        m_Journal = std::make_unique<std::ofstream>(journal, std::ios::app);
        if (!*m_Journal) throw LaunchError(fmt::format("Cannot write the journal {}", journal));
    }

    void afterFrame(const FrameTimes&) {
        const auto now = SteadyClock::now();
        if (m_Journal && now >= m_NextNote) note(now);
        if (!m_Input.empty()) {
            m_Input.front()();
            m_Input.pop_front();
            if (m_Input.empty()) m_NextMove = now + pause();
            return;
        }
        if (now >= m_NextMove && Game::getInstance() && Game::gameMode() >= GAME_MODE_PLAY) move(now);
    }

private:
    void note(SteadyClock::time_point now) {
        m_NextNote = now + kJournalPeriod;
        const ValueMap facts = factsInMemory();
        if (facts.empty()) return;
        const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        *m_Journal << fmt::format("{:.3f} ", wall) << json::stringify(Value(facts)) << '\n' << std::flush;
    }

    void move(SteadyClock::time_point now) {
        if (const Ref<NativeAlert> alert = NativeAlert::current(); alert && alert->isShowing()) {
            const auto buttons = std::ssize(alert->options().buttons);
            buttons > 0 ? alert->press(below(buttons)) : alert->cancel();
            m_NextMove = now + pause();
            return;
        }
        if (const auto box = TutorialManager::arrowTargetBox(); box && box->width > 0 && box->height > 0) {
            return tap(box->center());
        }
        if (fight()) return;
        const Ref<Dialog> front = DialogManager::getActive();
        if (front && front->className() == kLeaveQuestion) return key(display::kKeyEscape);
        const auto buttons = reach::pressableButtons();
        if (Game::gameMode() == GAME_MODE_PLAY && TutorialManager::finishedTutorial() && below(100) < kBattleShare) {
            if (front) return key(display::kKeyEscape);
            for (const Ref<ButtonElement>& button : buttons) {
                if (button->getDisplay()->name() == kWayToBattles) return tap(reach::centreOf(*button->getDisplay()));
            }
        }
        switch (pick()) {
            case Move::kTapButton: {
                if (buttons.empty()) return tap(anywhere());
                return tap(reach::centreOf(*buttons[below(std::ssize(buttons))]->getDisplay()));
            }
            case Move::kTapAnywhere: return tap(anywhere());
            case Move::kDrag: return drag(anywhere(), anywhere());
            // On the bare homeworld the back key asks whether to leave; the player only leaves what is in front.
            case Move::kBack: return front ? key(display::kKeyEscape) : tap(anywhere());
            case Move::kLook:
                m_NextMove = now + std::chrono::milliseconds(std::uniform_int_distribution<std::int64_t>(
                                       0, std::chrono::milliseconds(kLongestLook).count())(m_Random));
                return;
        }
    }

    /// In a battle, one of the player's beasts that can act is dragged onto an enemy, or a lesson's beast onto the
    /// enemy that it points at; now and then the player taps an enemy once or twice instead, as some lessons ask.
    bool fight() {
        const auto game = Game::getInstance();
        const Ref<Battle> battle = game ? game->m_Battle : nullptr;
        if (Game::gameMode() != GAME_MODE_BATTLE || !battle || !battle->isStarted()) return false;
        std::vector<int> mine;
        std::vector<int> theirs;
        for (int position = 0; position < BattleGrid::kMaxSideCount; ++position) {
            const auto own = battle->getEntity(BattleGrid::kSidePlayer, position);
            if (own && own->isActive() && battle->getAttacker(BattleGrid::kSidePlayer, position)) {
                mine.push_back(position);
            }
            const auto enemy = battle->getEntity(BattleGrid::kSideEnemy, position);
            if (enemy && enemy->isActive() && battle->getTarget(BattleGrid::kSideEnemy, position)) {
                theirs.push_back(position);
            }
        }
        if (mine.empty() || theirs.empty()) return false;
        int from = mine[below(std::ssize(mine))];
        int to = theirs[below(std::ssize(theirs))];
        if (const auto lesson = refCast<BattleTutorial>(battle)) {
            if (const IBattleAttacker* pointed = lesson->playerAttacker()) from = pointed->getPosition();
            if (const IBattleTarget* pointed = lesson->getEnemy()) to = pointed->getPosition();
        }
        const Point enemy = BattleView::getScreenPosition(BattleGrid::kSideEnemy, to);
        switch (below(10)) {
            case 0: tap(enemy); break;
            case 1:
                tap(enemy);
                tap(enemy);
                break;
            default: drag(BattleView::getScreenPosition(BattleGrid::kSidePlayer, from), enemy);
        }
        return true;
    }

    void tap(Point at) {
        m_Input.push_back([at] { Application::current().pointerDown(at); });
        m_Input.push_back([at] { Application::current().pointerUp(at); });
    }

    void drag(Point from, Point to) {
        m_Input.push_back([from] { Application::current().pointerDown(from); });
        m_Input.push_back(
            [from, to] { Application::current().pointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2}); });
        m_Input.push_back([to] { Application::current().pointerMove(to); });
        m_Input.push_back([to] { Application::current().pointerUp(to); });
    }

    void key(int keyCode) {
        m_Input.push_back([keyCode] { Application::current().keyDown({.keyCode = keyCode}); });
        m_Input.push_back([keyCode] { Application::current().keyUp({.keyCode = keyCode}); });
    }

    Move pick() {
        int total = 0;
        for (const auto& [move, weight] : kWeights) total += weight;
        int roll = below(total);
        for (const auto& [move, weight] : kWeights) {
            if ((roll -= weight) < 0) return move;
        }
        return Move::kLook;
    }

    int below(std::ptrdiff_t bound) {
        return std::uniform_int_distribution<int>(0, static_cast<int>(bound) - 1)(m_Random);
    }

    Point anywhere() { return {double(below(Globals::s_UIStageWidth)), double(below(Globals::s_UIStageHeight))}; }

    SteadyClock::duration pause() {
        return std::chrono::milliseconds(
            std::uniform_int_distribution<std::int64_t>(std::chrono::milliseconds(kShortestPause).count(),
                                                        std::chrono::milliseconds(kLongestPause).count())(m_Random));
    }

    std::mt19937 m_Random;
    std::unique_ptr<std::ofstream> m_Journal;
    std::deque<std::function<void()>> m_Input;
    SteadyClock::time_point m_NextMove = SteadyClock::now();
    SteadyClock::time_point m_NextNote = SteadyClock::now();
};

}  // namespace
}  // namespace driftkin

int main(int argc, char** argv) {
    using namespace driftkin;
    LaunchOptions options;
    std::uint32_t seed = 1;
    std::string journal;
    CLI::App app("Plays the game with a seeded player inside, for the kill test", "kill_player");
    declareLaunchOptions(app, options);
    app.add_option("--seed", seed, "Where the player's choices start");
    app.add_option("--journal", journal, "Add what the save in memory holds to this file, four times a second");
    try {
        app.parse(argc, argv);
        options.finish();
        SeededPlayer player(seed, journal);
        return playGame(options, [&player](const FrameTimes& frame) { player.afterFrame(frame); });
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? EXIT_SUCCESS : kExitBadOption;
    } catch (const std::runtime_error& error) {
        fmt::print(stderr, "kill_player: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
