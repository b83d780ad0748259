// frame_bench: plays the game on a save, in a real window, as driftkin does, and times the frames of one scene:
//
//   battle     four six-against-six trial battles against a mirror of the player's strongest six beasts, on
//              automatic attack, at top speed from the speed button, each from its first frame at that speed to its end
//   list       the crystallizer's list of beasts, given every beast of the player, flung up and down six times
//   homeworld  the playfield dragged to and fro six times
//
// With --beasts N the player first gets beasts of every kind, made as an egg's beast is, or loses the newest ones,
// until there are N. The save is changed as the game changes it, so give the program a copy.
//
// It prints one line: the 99th percentile, median and longest of the frames that drew, the same of the work before
// drawing in every frame, and the number of beasts and of living objects. --frames FILE gets each
// measured frame's microseconds, 1 when it drew, and the microseconds before drawing; --pictures FOLDER a picture of
// the scene, SCENE-BEASTS.png.

#include <CLI/CLI.hpp>

#include <chrono>
#include <fstream>

#include "Beasts.h"
#include "app/LaunchOptions.h"
#include "app/Play.h"
#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/view/BattleView.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/screen/GameMode.h"
#include "managers/DialogManager.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"
#include "managers/buildings/BuildingManager.h"
#include "platform/codec/Image.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/Window.h"
#include "platform/io/Files.h"
#include "platform/scene/Stage.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// What a launch shows once (the news, the missions completed) comes within this time of play beginning, and is then
/// sent away with the back key, a press at a time.
constexpr auto kSettleTime = 8s;
constexpr int kBackPresses = 15;
constexpr auto kBackPause = 400ms;
constexpr int kRounds = 6;
/// A fling: the finger moves this far in this many frames and lets go; the list then runs on and settles.
constexpr double kFlingDistance = 320;
constexpr int kFlingFrames = 4;
constexpr auto kFlingSettle = 1500ms;
/// A pan: thirty steps of 14 by 4 points, one a frame, as bench/run.sh drags the window.
constexpr int kPanSteps = 30;
constexpr Point kPanStep{14, -4};
constexpr int kBattles = 4;
constexpr auto kLongestBattle = 50s;
constexpr auto kGiveUp = 60s;

struct Summary {
    std::vector<std::int64_t> drawn;
    std::vector<std::int64_t> work;
};

double percentile(std::vector<std::int64_t> values, double share) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(values.size() * share))] / 1000.0;
}

/// Adds beasts of every kind, or deletes the newest, until the player has `count`.
void makeBeasts(int count) {
    Player& player = *Player::player;
    bench::addBeastsUntil(count);
    while (std::ssize(player.pets) > count) {
        const Ref<Pet> newest = player.pets.back();
        if (!player.deletePet(*newest)) throw std::runtime_error("a beast cannot be deleted");
    }
    BuildingManager::findHomesForWaywardPets();
}

/// The scene's steps, each run after every frame until it says that it is done; the next begins in the next frame.
class Scene {
public:
    using Step = std::function<bool()>;

    Scene(std::string name, int beasts, std::string framesFile, std::string pictures)
        : m_Name(std::move(name)), m_Beasts(beasts), m_Pictures(std::move(pictures)) {
        if (!framesFile.empty()) {
            m_Frames = std::make_unique<std::ofstream>(framesFile);
            if (!*m_Frames) throw LaunchError(fmt::format("Cannot write the frame times to {}", framesFile));
        }
        if (m_Name != "battle" && m_Name != "list" && m_Name != "homeworld")
            throw LaunchError(fmt::format("No scene {}", m_Name));
    }

    void afterFrame(const FrameTimes& frame) {
        if (m_Recording) record(frame);
        if (Clock::now() - m_Since > kGiveUp && !m_Done) {
            picture("stuck")();
            fail(fmt::format("step {} of {} did not end in a minute, in game mode {}{}", m_Next + 1, m_Steps.size(),
                             static_cast<int>(Game::gameMode()), DialogManager::hasDialog() ? ", with a dialog" : ""));
        }
        if (m_Steps.empty()) m_Steps = plan();
        // One step a frame, as a player acts between frames.
        if (m_Next < m_Steps.size() && m_Steps[m_Next]()) {
            ++m_Next;
            m_Since = Clock::now();
        }
    }

    bool succeeded() const { return m_Done && m_Failure.empty(); }
    const std::string& failure() const { return m_Failure; }

    /// Three parts between bars: the frames that drew, the work before drawing in every frame, and what there was.
    void print() const {
        const auto& [drawn, work] = m_Summary;
        fmt::print(
            "{:.1f} ms (median {:.1f} ms, longest {:.1f} ms, {} frames) | "
            "{:.2f} ms (median {:.2f} ms, longest {:.2f} ms, {} frames) | {} beasts, {} living objects\n",
            percentile(drawn, 0.99), percentile(drawn, 0.5), percentile(drawn, 1), drawn.size(), percentile(work, 0.99),
            percentile(work, 0.5), percentile(work, 1), work.size(), m_BeastCount, m_Objects);
    }

private:
    std::vector<Step> plan() {
        std::vector<Step> steps{[] { return Game::getInstance() && Game::gameMode() == GAME_MODE_PLAY; },
                                waitFor(kSettleTime)};
        for (int press = 0; press < kBackPresses; ++press) {
            steps.push_back([] {
                if (DialogManager::hasDialog()) DialogManager::onAndroidBackButton();
                return true;
            });
            steps.push_back(waitFor(kBackPause));
        }
        steps.push_back([this] {
            if (m_Beasts > 0) makeBeasts(m_Beasts);
            m_BeastCount = static_cast<int>(Player::player->pets.size());
            return true;
        });
        steps.push_back(waitFor(2s));
        if (m_Name == "battle") addBattle(steps);
        if (m_Name == "list") addList(steps);
        if (m_Name == "homeworld") addPanning(steps);
        steps.push_back([this] {
            m_Recording = false;
            for (const auto& [name, count] : Object::census()) m_Objects += count;
            m_Done = true;
            Application::current().requestExit();
            return true;
        });
        steps.push_back([] { return false; });
        return steps;
    }

    void addBattle(std::vector<Step>& steps) {
        steps.push_back([this] {
            Player& player = *Player::player;
            std::vector<Ref<Pet>> strongest = player.getHabitatAndCryoPets();
            std::ranges::sort(strongest, [](const Ref<Pet>& a, const Ref<Pet>& b) { return a->level() > b->level(); });
            if (std::ssize(strongest) < Player::kMaxPetsInParty) return fail("fewer than six beasts are housed");
            player.clearParty(Player::kPartyIdChallenge);
            for (int slot = 0; slot < Player::kMaxPetsInParty; ++slot)
                player.setPartySlot(slot, strongest[slot]->getIndex(), Player::kPartyIdChallenge);
            return true;
        });
        for (int round = 0; round < kBattles; ++round) {
            steps.push_back([this] {
                const Ref<ChallengeTag> mirror = mirrorTrial();
                if (!mirror) return fail("no trial fights a mirror of the party");
                const auto enemies = ChallengeManager::createMonstersFromBattleTag(*mirror, *Player::player);
                if (std::ranges::count(enemies, nullptr) != 0) return fail("the mirror is not six beasts");
                // Fought at no difficulty, the trial ends as other battles do, with the common end dialog: the
                // trials' own end screen is not built.
                if (!Game::getInstance()->startBattleWithSinglePlayerChallenge(*mirror, 0, enemies))
                    return fail("the trial did not start");
                Game::getInstance()->setBattleStyle(PlayerBattle::kBattleStyleAuto);
                return true;
            });
            steps.push_back([] {
                const Ref<Battle> battle = Game::getInstance()->m_Battle;
                return Game::gameMode() == GAME_MODE_BATTLE && battle && battle->isStarted();
            });
            // Every battle begins at speed one; its speed button goes from one to two to four.
            for (int press = 0; press < 2; ++press) {
                steps.push_back([] {
                    Application::current().pointerDown(speedButton());
                    return true;
                });
                steps.push_back([] {
                    Application::current().pointerUp(speedButton());
                    return true;
                });
            }
            if (round == 0) steps.push_back(picture());
            steps.push_back([this] { return m_Recording = true; });
            const auto started = std::make_shared<Clock::time_point>();
            steps.push_back([started] { return *started = Clock::now(), true; });
            const auto closed = std::make_shared<Clock::time_point>();
            steps.push_back([this, started, closed] {
                const Ref<Battle> battle = Game::getInstance()->m_Battle;
                if (!battle || Game::gameMode() != GAME_MODE_BATTLE || battle->isFinished()) return true;
                if (Clock::now() - *started > kLongestBattle) return fail("a battle did not end");
                // An offer that the last battle's level brought stands in front of this one until it is sent away,
                // as a player would.
                if (DialogManager::hasDialog() && Clock::now() - *closed > kBackPause) {
                    DialogManager::onAndroidBackButton();
                    *closed = Clock::now();
                }
                m_Since = Clock::now();
                return false;
            });
            steps.push_back([this] { return m_Recording = false, true; });
            // The end's dialogs are sent away until the homeworld is back.
            const auto pressed = std::make_shared<Clock::time_point>();
            steps.push_back([pressed] {
                if (Game::gameMode() == GAME_MODE_PLAY && !Game::getInstance()->m_Battle && !DialogManager::hasDialog())
                    return true;
                if (DialogManager::hasDialog() && Clock::now() - *pressed > kBackPause) {
                    DialogManager::onAndroidBackButton();
                    *pressed = Clock::now();
                }
                return false;
            });
            steps.push_back(waitFor(1s));
        }
    }

    void addList(std::vector<Step>& steps) {
        steps.push_back([this] {
            const auto crystallizers = Player::player->getBuildingTiles(BuildingManager::kBuildingTypeCrystallizer);
            if (crystallizers.empty()) return fail("the player has no crystallizer");
            if (!HudCreationManager::crystalizePetDialog(*crystallizers.front(), Player::player->pets))
                return fail("the crystallizer's list did not open");
            return true;
        });
        steps.push_back(waitFor(1500ms));
        // Its first opening comes with a word on what it does.
        steps.push_back([] {
            if (!list()) DialogManager::onAndroidBackButton();
            return true;
        });
        steps.push_back(waitFor(1500ms));
        steps.push_back([this] {
            const auto shown = list();
            if (!shown) return fail("the crystallizer's list is not in front");
            if (shown->petListLength() != m_BeastCount) return fail("the list does not hold every beast");
            return true;
        });
        steps.push_back(picture());
        steps.push_back([this] { return m_Recording = true; });
        for (int round = 0; round < kRounds; ++round) {
            const double direction = round % 2 == 0 ? -1 : 1;
            steps.push_back([] {
                Application::current().pointerDown(flingStart());
                return true;
            });
            for (int step = 1; step <= kFlingFrames; ++step) {
                steps.push_back([direction, step] {
                    Application::current().pointerMove(flingStart() +
                                                       Point{0, direction * kFlingDistance * step / kFlingFrames});
                    return true;
                });
            }
            steps.push_back([direction] {
                Application::current().pointerUp(flingStart() + Point{0, direction * kFlingDistance});
                return true;
            });
            steps.push_back(waitFor(kFlingSettle));
        }
    }

    void addPanning(std::vector<Step>& steps) {
        steps.push_back([this] { return m_Recording = true; });
        for (int round = 0; round < kRounds; ++round) {
            const Point from = round % 2 == 0 ? Point{300, 450} : Point{720, 330};
            const Point step = round % 2 == 0 ? kPanStep : kPanStep * -1.0;
            steps.push_back([from] {
                Application::current().pointerDown(from);
                return true;
            });
            for (int moved = 1; moved <= kPanSteps; ++moved) {
                steps.push_back([from, step, moved] {
                    Application::current().pointerMove(from + step * moved);
                    return true;
                });
            }
            steps.push_back([from, step] {
                Application::current().pointerUp(from + step * kPanSteps);
                return true;
            });
            steps.push_back(waitFor(200ms));
        }
        steps.push_back([this] { return m_Recording = false, true; });
        steps.push_back(picture());
    }

    /// A point just inside the top edge of the battle's speed button.
    static Point speedButton() {
        constexpr double kInside = 12;
        const double width = Globals::stage->stageWidth(), height = Globals::stage->stageHeight();
        return {width / 2, BattleView::kSpeedButtonTop * height + kInside};
    }

    static Ref<ChallengeTag> mirrorTrial() {
        for (const Ref<TournamentTag>& ladder : ChallengeManager::getTournamets()) {
            for (const int id : ladder->m_ChallengeList) {
                const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(id);
                if (trial && ChallengeManager::isChallengeMirrorParty(*trial)) return trial;
            }
        }
        return nullptr;
    }

    /// The beast list of the dialog in front, if it has one.
    static Ref<PetListVerticalCenterSelect> list() {
        const Ref<Dialog> dialog = DialogManager::getActive();
        if (!dialog) return nullptr;
        Ref<PetListVerticalCenterSelect> found;
        dialog->forEachChildElementByType<PetListVerticalCenterSelect>(
            [&found](PetListVerticalCenterSelect& each) { found = Ref<PetListVerticalCenterSelect>(&each); });
        return found;
    }

    /// A finger takes hold of the list in its middle.
    static Point flingStart() {
        const auto shown = list();
        const Rect window = shown ? shown->getMaskRectangle() : Rect{};
        return window.center();
    }

    Step waitFor(Clock::duration wait) {
        auto until = std::make_shared<std::optional<Clock::time_point>>();
        return [wait, until] {
            if (!*until) *until = Clock::now() + wait;
            return Clock::now() >= **until;
        };
    }

    /// Pictures the screen as SCENE-BEASTS.png, or SCENE-BEASTS-WHY.png.
    Step picture(const std::string& why = "") {
        return [this, why] {
            if (!m_Pictures.empty()) {
                Files::write(fmt::format("{}/{}-{}{}.png", m_Pictures, m_Name, m_Beasts, why.empty() ? "" : "-" + why),
                             encodePng(Application::current().screenshot()));
            }
            return true;
        };
    }

    bool fail(const std::string& why) {
        if (m_Failure.empty()) m_Failure = why;
        m_Recording = false;
        m_Done = true;
        Application::current().requestExit();
        return false;
    }

    void record(const FrameTimes& frame) {
        if (frame.drawn) m_Summary.drawn.push_back(frame.total.count());
        m_Summary.work.push_back(frame.work.count());
        if (m_Frames) *m_Frames << frame.total.count() << ' ' << frame.drawn << ' ' << frame.work.count() << '\n';
    }

    std::string m_Name;
    int m_Beasts = 0;
    std::string m_Pictures;
    std::unique_ptr<std::ofstream> m_Frames;
    std::vector<Step> m_Steps;
    std::size_t m_Next = 0;
    Clock::time_point m_Since = Clock::now();
    bool m_Recording = false;
    bool m_Done = false;
    std::string m_Failure;
    Summary m_Summary;
    int m_BeastCount = 0;
    int m_Objects = 0;
};

}  // namespace
}  // namespace driftkin

int main(int argc, char** argv) {
    using namespace driftkin;
    LaunchOptions options;
    std::string scene = "battle";
    int beasts = 0;
    std::string frames;
    std::string pictures;
    CLI::App app("Times the frames of one scene of the game", "frame_bench");
    declareLaunchOptions(app, options);
    app.add_option("--scene", scene, "battle, list or homeworld");
    app.add_option("--beasts", beasts, "Give the player this many beasts first")->check(CLI::NonNegativeNumber);
    app.add_option("--frames", frames, "Write the measured frames' times to this file");
    app.add_option("--pictures", pictures, "Write a picture of the scene into this folder");
    try {
        app.parse(argc, argv);
        options.finish();
        Scene measured(scene, beasts, frames, pictures);
        const int code = playGame(options, [&measured](const FrameTimes& frame) { measured.afterFrame(frame); });
        if (!measured.succeeded()) {
            fmt::print(stderr, "frame_bench: {}\n",
                       measured.failure().empty() ? "the game ended before the scene" : measured.failure());
            return EXIT_FAILURE;
        }
        measured.print();
        return code;
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? EXIT_SUCCESS : kExitBadOption;
    } catch (const std::runtime_error& error) {
        fmt::print(stderr, "frame_bench: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
