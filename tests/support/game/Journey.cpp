#include "support/game/Journey.h"

#include <SDL.h>
#include <execinfo.h>
#include <httplib.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/screen/Game.h"
#include "game/startup/Main.h"
#include "generated/ProjectInfo.h"
#include "managers/data/LocalizationManager.h"
#include "platform/codec/Form.h"
#include "platform/codec/Image.h"
#include "platform/codec/Json.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Unicode.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/Window.h"
#include "platform/display/Events.h"
#include "platform/display/TextField.h"
#include "platform/io/Files.h"
#include "platform/services/NativeAlert.h"
#include "support/game/ContentFolder.h"
#include "support/game/JourneyScreen.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

using namespace journey;

/// Real time that an earlier start may take before it is ended: less than the whole test may take (five minutes, see
/// tests/CMakeLists.txt), so that a start that hangs says so, and where, rather than having the test ended around it.
constexpr unsigned kEarlierStartSeconds = 200;
constexpr int kMostStackFrames = 64;

/// Ends an earlier start that has run out of time, with the calls that it stood in, which name what it waited for.
void endTheStartThatHangs(int /*signal*/) {
    constexpr char kSaid[] =
        "An earlier start of the game took longer than it may, and is ended; it stood in (the offsets are the test "
        "program's, which a symbolizer reads):\n";
    std::array<void*, kMostStackFrames> frames{};
    const int count = ::backtrace(frames.data(), kMostStackFrames);
    if (::write(STDERR_FILENO, kSaid, sizeof kSaid - 1) > 0)
        ::backtrace_symbols_fd(frames.data(), count, STDERR_FILENO);
    ::_exit(1);
}

/// Bounds the earlier start that this process plays.
void limitTheEarlierStart() {
    // The first call loads what a backtrace needs, which a signal handler must not do.
    std::array<void*, 1> frame{};
    ::backtrace(frame.data(), 1);
    std::signal(SIGALRM, &endTheStartThatHangs);
    ::alarm(kEarlierStartSeconds);
}

constexpr int kDragSteps = 12;
/// Frames that a finger rests before it is lifted, so that a drag does not end in a flick.
constexpr int kDragRestFrames = 6;
/// How long a player looks at something that covers what they want to tap, and how often.
constexpr std::int64_t kLongestLook = 5000;
constexpr std::int64_t kLookMillis = 250;

Journey* s_Current = nullptr;

/// The failures that the running test has seen so far.
int failedParts() {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int part = 0; part < result.total_part_count(); ++part)
        failed += result.GetTestPartResult(part).failed() ? 1 : 0;
    return failed;
}

/// The widget of that instance or symbol name on the screens in front, of that class; see `reach::widgetInFront`.
template <class T>
Ref<T> widgetInFront(const std::string& nameOrSymbol) {
    return refCast<T>(reach::widgetInFront(nameOrSymbol, [](const HudElement& element) {
        // Every widget is a HudElement; the cast would only compare a reference's address with null.
        if constexpr (std::is_same_v<T, HudElement>)
            return true;
        else
            return dynamic_cast<const T*>(&element) != nullptr;
    }));
}

}  // namespace

void Journey::SetUp() {
    s_Current = this;
    startServer();
    Files::setApplicationDirectory(packedContentFolder().string());
    Files::setStorageDirectory(m_Storage.path().string());
    useServer(gameServer().url());

    collectProblems(m_Problems);

    ApplicationOptions options{.width = m_StageWidth, .height = m_StageHeight};
    options.capabilities.language = m_Language;
    Application& application = Application::create(options);
    RodeDev::start(application);
}

void Journey::TearDown() {
    EXPECT_THAT(takeProblems(), testing::IsEmpty());
    s_Current = nullptr;
}

Journey& Journey::current() {
    if (!s_Current) throw std::logic_error("no journey is running");
    return *s_Current;
}

Journey& Journey::start(const Save& save) {
    save.prepare(*this);
    runUntil(&Journey::playing);
    runFor(2000);
    dismissDialogs();
    return *this;
}

Journey& Journey::tap(const std::string& nameOrSymbol) {
    const auto widget = widgetInFront<HudElement>(nameOrSymbol);
    if (!widget) throw std::runtime_error(fmt::format("no {} on {}", nameOrSymbol, frontName()));
    if (!shown(*widget->getDisplay())) {
        throw std::runtime_error(fmt::format("{} is hidden on {}", nameOrSymbol, frontName()));
    }
    if (const auto button = refCast<ButtonElement>(widget); button && !button->m_ButtonEnabled) {
        throw std::runtime_error(fmt::format("{} is disabled on {}", nameOrSymbol, frontName()));
    }
    // Something laid over the screen, such as a splash, is waited out as a player would. The loading screen that
    // stands behind a notice of the game stays until the notice is answered, and what follows may take the screen away.
    const Point at = centreOf(*widget->getDisplay());
    for (std::int64_t waited = 0; !isUnder(*widget->getDisplay(), at); waited += kLookMillis) {
        if (const auto notice = answerTheNotice()) {
            if (widgetInFront<HudElement>(nameOrSymbol) != widget) {
                throw ReloadedMeanwhile(fmt::format("{} went away with a notice: {}", nameOrSymbol, *notice));
            }
            waited = 0;
            continue;
        }
        if (waited >= kLongestLook) {
            throw std::runtime_error(fmt::format("{} on {} is covered", nameOrSymbol, frontName()));
        }
        runFor(kLookMillis);
    }
    return tap(at);
}

Journey& Journey::type(const std::string& field, const std::string& text) {
    const auto widget = widgetInFront<HudText>(field);
    if (!widget) throw std::runtime_error(fmt::format("{} on {} takes no text", field, frontName()));
    tap(field);
    // What the field holds goes first, a key at a time from its end.
    Application& application = Application::current();
    for (std::size_t held = unicode::length(widget->textField().text()); held > 0; --held) {
        application.keyDown({.keyCode = display::kKeyBackspace});
        application.keyUp({.keyCode = display::kKeyBackspace});
        frame();
    }
    // The desktop sends a text event for each key while the game asks for text, and the window hands it on.
    if (!application.wantsText())
        throw std::runtime_error(fmt::format("{} on {} is not being edited", field, frontName()));
    // A window starts the desktop's events; the game in a test has none.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
    SDL_StartTextInput();
    for (const char32_t character : unicode::decode(text)) {
        SDL_Event event{.text = {.type = SDL_TEXTINPUT}};
        const std::string letter = unicode::encode(character);
        std::memcpy(event.text.text, letter.c_str(), letter.size() + 1);
        if (SDL_PushEvent(&event) != 1) throw std::runtime_error(fmt::format("SDL took no event: {}", SDL_GetError()));
        for (SDL_Event queued; SDL_PollEvent(&queued);) deliverTyping(application, queued);
    }
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    runFor(kTapPauseMillis);
    return *this;
}

Journey& Journey::wait(std::chrono::milliseconds duration) {
    for (const std::int64_t end = Clock::millis() + duration.count(); Clock::millis() < end;) {
        frame();
        // A game left without a touch for long says so, and a player answers it and plays on.
        answerTheNotice();
    }
    return *this;
}

Journey& Journey::restart() {
    reloadFromTheServer();
    dismissDialogs();
    return *this;
}

Journey& Journey::readNotices() {
    for (int notice = 0; notice < kMostDismissedDialogs; ++notice) {
        const Ref<Dialog> front = DialogManager::getActive();
        if (!refCast<TutorialDialog>(front) && !refCast<InfoDialog>(front)) break;
        DialogManager::onAndroidBackButton();
        runFor(kTapPauseMillis);
    }
    return *this;
}

// Lower-level moves

bool Journey::playing() {
    return Game::getInstance() && Game::gameMode() == GAME_MODE_PLAY;
}

std::optional<std::string> Journey::answerTheNotice() {
    const Ref<NativeAlert> alert = NativeAlert::current();
    if (!alert) return std::nullopt;
    std::string said = alert->options().message;
    alert->press(0);
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
    runFor(2000);
    dismissDialogs();
    return said;
}

std::vector<Ref<InfoDialog>> Journey::lunarLostNotices() {
    std::vector<Ref<InfoDialog>> notices;
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        const auto notice = refCast<InfoDialog>(dialog);
        if (notice && !notice->isClosed() && notice->infoTitle() == LocalizationManager::msg("collect_max_lunar_title"))
            notices.push_back(notice);
    }
    return notices;
}

void Journey::savePicture(const std::string& name) {
    const char* folder = std::getenv("DRIFTKIN_PICTURES");
    if (!folder) return;
    Files::write(fmt::format("{}/{}.png", folder, name), encodePng(Application::current().screenshot()));
}

Journey& Journey::tap(Point point) {
    Application::current().pointerDown(point);
    frame();
    Application::current().pointerUp(point);
    runFor(kTapPauseMillis);
    return current();
}

Journey& Journey::tap(const HudElement& widget) {
    return tap(*widget.getDisplay());
}

Journey& Journey::tap(const display::DisplayObject& display) {
    return tap(centreOf(display));
}

Journey& Journey::tap(const HudElement& screen, const std::string& nameOrSymbol) {
    return tap(screen.child(nameOrSymbol));
}

Journey& Journey::drag(Point from, Point to) {
    Application& application = Application::current();
    application.pointerDown(from);
    frame();
    for (int step = 1; step <= kDragSteps; ++step) {
        application.pointerMove(from + (to - from) * (step / double(kDragSteps)));
        frame();
    }
    for (int rest = 0; rest < kDragRestFrames; ++rest) {
        application.pointerMove(to);
        frame();
    }
    application.pointerUp(to);
    runFor(500);
    return current();
}

Journey& Journey::wheel(Point at, int notches) {
    Application& application = Application::current();
    application.pointerMove(at);
    frame();
    application.wheel(at, notches);
    runFor(500);
    return current();
}

void Journey::reloadFromTheServer() {
    runFor(kUploadMillis);
    // A reload that the server has asked for meanwhile (it changed the save) holds the channel until its notice is
    // answered: the game is waiting for the player then, and the player answers it before closing the game.
    runUntil([] {
        if (const Ref<NativeAlert> alert = NativeAlert::current()) alert->press(0);
        return TransactionManager::isIdle() && !RunLoop::busy();
    });
    GameLoader::forceReload();
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
    runFor(2000);
}

void Journey::dismissDialogs() {
    for (int notice = 0; notice < kMostDismissedDialogs && DialogManager::hasDialog(); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(kTapPauseMillis);
    }
}

void Journey::logInElsewhere() {
    const FormFields form{{protocol::kFieldProjectId, std::to_string(ProjectInfo::PROJECT_HASH)},
                          {"uuids", json::stringify(listOf(Globals::getUuid()))}};
    const auto result =
        clientOfTheServer(current().gameServer().port())
            ->Post("/" + std::string(protocol::kPlayerInfoPath), encodeForm(form), "application/x-www-form-urlencoded");
    if (!result || !json::parse(result->body)["success"].asBool()) throw std::runtime_error("no log-in elsewhere");
}

void Journey::closeTheWindow() {
    Application& application = Application::current();
    application.requestExit();
    runUntil([&application] { return !application.executeInBackground(); });
}

std::string Journey::playEarlierStart(const std::function<std::string()>& session) {
    int channel[2] = {-1, -1};
    if (::pipe(channel) != 0) throw std::runtime_error("no pipe for the earlier start");
    // The start's clock, and the server's here, which follows it.
    constexpr std::size_t kSharedSize = 2 * sizeof(std::atomic<std::int64_t>);
    void* shared = ::mmap(nullptr, kSharedSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("no shared clock for the earlier start");
    auto* clock = new (shared) std::atomic<std::int64_t>(Clock::epochMillis());
    auto* serverClock = new (clock + 1) std::atomic<std::int64_t>(Clock::epochMillis());
    // A test that plays several earlier starts may have failed before this one, which must answer for itself.
    const int failuresBefore = failedParts();
    const pid_t child = forkBesideTheServer();
    if (child < 0) throw std::runtime_error("the earlier start cannot be forked");
    if (child == 0) {
        ::close(channel[0]);
        limitTheEarlierStart();
        s_ClockMirror = clock;
        s_ServerClock = serverClock;
        s_ServerNudge = -1;
        int code = 0;
        try {
            const std::string answer = session();
            if (::write(channel[1], answer.data(), answer.size()) != std::ssize(answer)) code = 1;
        } catch (const std::exception& error) {
            fmt::print(stderr, "The earlier start failed: {}\n", error.what());
            code = 1;
        }
        for (const std::string& problem : takeProblems()) {
            fmt::print(stderr, "The earlier start saw: {}\n", problem);
            code = 1;
        }
        if (failedParts() > failuresBefore) code = 1;
        std::fflush(nullptr);
        // Without destructors, which would remove the folders that the test goes on with.
        ::_exit(code);
    }
    ::close(channel[1]);
    std::string answer;
    std::array<char, 256> buffer{};
    for (;;) {
        // The server here answers the earlier start by the time that start has reached.
        pollfd ready{.fd = channel[0], .events = POLLIN, .revents = 0};
        const int polled = ::poll(&ready, 1, 1);
        if (const std::int64_t ahead = clock->load() - Clock::epochMillis(); ahead > 0) Clock::advance(ahead);
        serverClock->store(Clock::epochMillis());
        if (polled <= 0) continue;
        const ssize_t got = ::read(channel[0], buffer.data(), buffer.size());
        if (got <= 0) break;
        answer.append(buffer.data(), got);
    }
    ::close(channel[0]);
    ::munmap(shared, kSharedSize);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the earlier start failed";
    return answer;
}

namespace {

/// What a session of `playStartsTogether` holds of the others: where its turns come from and go, and the times that
/// every session has reached.
struct TogetherSession {
    int turnsIn = -1;
    int turnsOut = -1;
    bool inTurn = false;
    std::atomic<std::int64_t>* clocks = nullptr;
    std::size_t count = 0;
};
TogetherSession s_Together;

std::int64_t latestOf(const std::atomic<std::int64_t>* clocks, std::size_t count) {
    std::int64_t latest = 0;
    for (std::size_t each = 0; each < count; ++each) latest = std::max(latest, clocks[each].load());
    return latest;
}

}  // namespace

std::optional<int> Journey::nextTurn() {
    if (s_Together.turnsIn < 0) throw std::logic_error("no starts are played together");
    std::fflush(nullptr);
    if (std::exchange(s_Together.inTurn, false)) {
        const char done = 'd';
        if (::write(s_Together.turnsOut, &done, 1) != 1) throw std::runtime_error("the turn cannot be handed back");
    }
    std::int32_t turn = -1;
    if (::read(s_Together.turnsIn, &turn, sizeof turn) != sizeof turn || turn < 0) return std::nullopt;
    s_Together.inTurn = true;
    const std::int64_t latest = latestOf(s_Together.clocks, s_Together.count) + s_CalendarAheadMillis;
    if (const std::int64_t behind = latest - Clock::epochMillis(); behind > 0) Clock::advance(behind);
    shareTheClock();
    return turn;
}

std::vector<std::string> Journey::playStartsTogether(const std::vector<std::function<std::string()>>& sessions,
                                                     const std::vector<int>& turns) {
    const std::size_t count = sessions.size();
    // A clock for each start, and the server's here after them, which follows the latest.
    const std::size_t size = (count + 1) * sizeof(std::atomic<std::int64_t>);
    void* shared = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("no shared clocks for the starts");
    auto* clocks = static_cast<std::atomic<std::int64_t>*>(shared);
    for (std::size_t each = 0; each <= count; ++each)
        new (&clocks[each]) std::atomic<std::int64_t>(Clock::epochMillis());
    std::atomic<std::int64_t>& serverClock = clocks[count];
    const int failuresBefore = failedParts();
    struct Child {
        pid_t pid = -1;
        int turnsIn = -1;
        int fromChild = -1;
    };
    std::vector<Child> children;
    for (std::size_t each = 0; each < count; ++each) {
        int toChild[2] = {-1, -1};
        int fromChild[2] = {-1, -1};
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("no pipes for the starts");
        const pid_t child = forkBesideTheServer();
        if (child < 0) throw std::runtime_error("the start cannot be forked");
        if (child == 0) {
            for (const Child& other : children) {
                ::close(other.turnsIn);
                ::close(other.fromChild);
            }
            ::close(toChild[1]);
            ::close(fromChild[0]);
            limitTheEarlierStart();
            s_ClockMirror = &clocks[each];
            s_ServerClock = &serverClock;
            s_ServerNudge = fromChild[1];
            s_Together = {.turnsIn = toChild[0], .turnsOut = fromChild[1], .clocks = clocks, .count = count};
            int code = 0;
            try {
                const std::string answer = sessions[each]();
                std::fflush(nullptr);
                const char last = 'a';
                if (::write(fromChild[1], &last, 1) != 1 ||
                    ::write(fromChild[1], answer.data(), answer.size()) != std::ssize(answer))
                    code = 1;
            } catch (const std::exception& error) {
                fmt::print(stderr, "Start {} failed: {}\n", each + 1, error.what());
                code = 1;
            }
            for (const std::string& problem : takeProblems()) {
                fmt::print(stderr, "Start {} saw: {}\n", each + 1, problem);
                code = 1;
            }
            if (failedParts() > failuresBefore) code = 1;
            std::fflush(nullptr);
            ::_exit(code);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        children.push_back({.pid = child, .turnsIn = toChild[1], .fromChild = fromChild[0]});
    }
    // The server here follows the latest time that a start has reached.
    const auto follow = [&] {
        if (const std::int64_t ahead = latestOf(clocks, count) - Clock::epochMillis(); ahead > 0) Clock::advance(ahead);
        serverClock.store(Clock::epochMillis());
    };
    std::vector<std::string> answers(count);
    std::vector<bool> ended(count, false);
    // Reads what the child sends until its turn ends ('d'), or until its end, when all that follows is its answer; a
    // child that waits for the server's clock nudges it ('t').
    const auto awaitTheChild = [&](std::size_t each) {
        std::array<char, 256> buffer{};
        bool answering = false;
        for (;;) {
            pollfd ready{.fd = children[each].fromChild, .events = POLLIN, .revents = 0};
            const int polled = ::poll(&ready, 1, 1);
            follow();
            if (polled <= 0) continue;
            const ssize_t got = ::read(children[each].fromChild, buffer.data(), answering ? buffer.size() : 1);
            if (got <= 0) break;
            if (answering) {
                answers[each].append(buffer.data(), got);
            } else if (buffer[0] == 'a') {
                answering = true;
            } else if (buffer[0] == 't') {
                follow();
            } else {
                return;
            }
        }
        ended[each] = true;
    };
    const auto hand = [&](std::size_t each, std::int32_t turn) {
        if (ended[each]) return;
        if (::write(children[each].turnsIn, &turn, sizeof turn) != sizeof turn) ended[each] = true;
        awaitTheChild(each);
    };
    for (std::size_t turn = 0; turn < turns.size(); ++turn) hand(turns[turn], static_cast<std::int32_t>(turn));
    for (std::size_t each = 0; each < count; ++each) {
        hand(each, -1);
        ::close(children[each].turnsIn);
        ::close(children[each].fromChild);
        int status = 0;
        ::waitpid(children[each].pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "start " << each + 1 << " failed";
    }
    follow();
    ::munmap(shared, size);
    return answers;
}

std::vector<std::string> Journey::takeProblems() {
    return std::exchange(*m_Problems, {});
}

}  // namespace driftkin::test
