#include "support/game/Journey.h"

#include "game/Debug.h"
#include "game/hud/HudVariableManager.h"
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

constexpr std::int64_t kTapPauseMillis = 500;
constexpr int kMostDismissedDialogs = 8;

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

void Journey::dismissDialogs() {
    for (int notice = 0; notice < kMostDismissedDialogs && DialogManager::hasDialog(); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(kTapPauseMillis);
    }
}

std::vector<std::string> Journey::takeProblems() {
    return std::exchange(*m_Problems, {});
}

}  // namespace driftkin::test
