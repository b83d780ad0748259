#include "support/game/Journey.h"

#include <sys/wait.h>
#include <unistd.h>

#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/screen/Game.h"
#include "game/startup/Main.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "platform/codec/Image.h"
#include "platform/desktop/Application.h"
#include "platform/io/Files.h"
#include "support/game/ContentFolder.h"

namespace driftkin::test {
namespace {

constexpr std::int64_t kTapPauseMillis = ButtonElement::kClickSpamTime + 300;
constexpr int kMostDismissedDialogs = 8;
/// Real time that an earlier start may take before it is ended.
constexpr unsigned kEarlierStartSeconds = 300;

}  // namespace

void Journey::SetUp() {
    startServer();
    Files::setApplicationDirectory(packedContentFolder().string());
    Files::setStorageDirectory(m_Storage.path().string());
    useServer(gameServer().url());

    Debug::setErrorObserver([problems = m_Problems](const std::string& text) { problems->push_back(text); });
    LocalizationManager::missingKeys().add(
        [problems = m_Problems](const std::string& key) { problems->push_back("missing text " + key); });
    HudVariableManager::unresolvedBindings().add(
        [problems = m_Problems](const std::string& path, const std::string& name) {
            problems->push_back("unresolved binding " + name + " at " + path);
        });

    Application& application = Application::create({.width = m_StageWidth, .height = m_StageHeight});
    RodeDev::start(application);
}

void Journey::TearDown() {
    EXPECT_THAT(takeProblems(), testing::IsEmpty());
}

bool Journey::playing() {
    return Game::getInstance() && Game::gameMode() == GAME_MODE_PLAY;
}

void Journey::savePicture(const std::string& name) {
    const char* folder = std::getenv("DRIFTKIN_PICTURES");
    if (!folder) return;
    Files::write(fmt::format("{}/{}.png", folder, name), encodePng(Application::current().screenshot()));
}

void Journey::tap(Point point) {
    Application::current().pointerDown(point);
    frame();
    Application::current().pointerUp(point);
    runFor(kTapPauseMillis);
}

void Journey::tap(const HudElement& widget) {
    tap(*widget.getDisplay());
}

void Journey::tap(const display::DisplayObject& display) {
    tap(display.getBounds(nullptr).center());
}

void Journey::tap(const HudElement& screen, const std::string& nameOrSymbol) {
    tap(screen.child(nameOrSymbol));
}

void Journey::reloadFromTheServer() {
    runFor(5000);
    settle();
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

std::string Journey::playEarlierStart(const std::function<std::string()>& session) {
    int channel[2] = {-1, -1};
    if (::pipe(channel) != 0) throw std::runtime_error("no pipe for the earlier start");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("the earlier start cannot be forked");
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(kEarlierStartSeconds);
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
        if (HasFailure()) code = 1;
        std::fflush(nullptr);
        // Without destructors, which would remove the folders that the test goes on with.
        ::_exit(code);
    }
    ::close(channel[1]);
    std::string answer;
    std::array<char, 256> buffer{};
    for (ssize_t got; (got = ::read(channel[0], buffer.data(), buffer.size())) > 0;) answer.append(buffer.data(), got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the earlier start failed";
    return answer;
}

std::vector<std::string> Journey::takeProblems() {
    return std::exchange(*m_Problems, {});
}

}  // namespace driftkin::test
