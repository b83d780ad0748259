/*
 * Takes the program from the root's arrival on the stage to the start of the registered init
 * steps. Each stage calls the next one directly when it can; otherwise it returns, and an alert's
 * button, a downloader signal or the application's activation carries on later. The free-space
 * test and the expansion file come first, then the version check, the screens' symbols, the stage
 * and the managers. The downloader, its progress dialog and its alert are members, because several
 * of these callbacks share them.
 */
#include "game/startup/Main.h"

#include "engine/display/GpuUtils.h"
#include "engine/display/NativeDisplay.h"
#include "engine/util/Profiler.h"
#include "fileIoAne/FileIoAne.h"
#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "generated/BranchInfo.h"
#include "generated/BuildInfo.h"
#include "managers/InitManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/network/PlatformManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/GameCenterManager.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/io/Files.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Stage.h"
#include "platform/services/ExpansionFileDownloader.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/NativeProgressDialog.h"
#include "wire/AssetStash.h"

namespace driftkin {
namespace {

constexpr double kProgressMaximum = 100;

// Weak, so this pointer does not keep the root alive; once the root is gone, `getInstance` gives
// null.
Weak<Main> s_Main;

/// The digits and decimal points of a text, read as a number; 0 when there are none.
double amountIn(const std::string& text) {
    // Units are dropped and not converted: "2.00MB" becomes "2.00" and then 2. Two amounts can
    // therefore be compared only when they share a unit.
    std::string digits;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    }
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    // `strtod` leaves `end` at the start of the text when it could convert nothing, as with an
    // empty text or a lone ".".
    return end == digits.c_str() ? 0 : value;
}

}  // namespace

void Main::start() {
    scene::Container::start();
    Profiler::traceTimeInit(Clock::millis());
    s_Main = this;
    // A root that is already on a stage goes on at once; otherwise the event below does it.
    if (stage()) return onAddedToStage();
    addEventListener(Event::ADDED_TO_STAGE, this, &Main::onAddedToStage);
}

Ref<Main> Main::getInstance() {
    return s_Main.lock();
}

void Main::onAddedToStage() {
    // Start-up must run once, so a later return to the stage must not trigger it again.
    removeEventListener(Event::ADDED_TO_STAGE, this, &Main::onAddedToStage);
    doMain0();
}

// ---- Free space ----

void Main::doMain0() {
    // The write test matters only while there are files still to be created.
    if (PlatformManager::needToCreateFiles()) return testSpace();
    doMain0b();
}

void Main::testSpace() {
    if (AssetManager::tryWritingAppStorage(kFreeSpaceTestBytes)) return doMain0b();
    // The alert's completion is this same method, so each dismissal repeats the test and start-up
    // moves on only after a write that succeeds.
    NativeAlert::showMessage(LocalizationManager::msg(kNeedFreeSpaceTag), completion(this, &Main::testSpace));
}

// ---- The expansion file ----

bool Main::expansionMounted() {
    // A desktop build ships its content as the packed stash, which serves as the expansion file.
    return Globals::s_FileIoAne->isObbMounted() || Files::exists(Files::inApplication(AssetStash::kStashFile));
}

void Main::doMain0b() {
    Globals::init();
    if (expansionMounted()) return doMain1();
    m_ExpansionFiles = make<ExpansionFileDownloader>();
    // Connected before the request, so that no answer can be missed. It stays connected until the
    // main file is present, because the return from the Wi-Fi settings and the end of a download
    // both ask for the status again.
    m_ExpansionFiles->statusReported.add(this, &Main::expansionFilesStatusHandler);
    m_ExpansionFiles->requestStatus();
    Debug::log("getting status");
}

void Main::expansionFilesStatusHandler(bool mainFilePresent) {
    Debug::log("expansionFilesStatusHandler");
    if (mainFilePresent) {
        m_ExpansionFiles->statusReported.remove(this, &Main::expansionFilesStatusHandler);
        return doMain1();
    }
    if (Globals::s_FileIoAne->isWifiEnabled()) {
        Debug::log("starting download");
        return startDownload();
    }
    Debug::log("wifi disabled");
    AlertOptions options{.message = LocalizationManager::msg(kWifiDisabledTag), .buttons = {}};
    std::string labels = LocalizationManager::msg(kWifiDisabledButtonsTag);
    // Splits the labels at the commas: "Yes,No" gives "Yes" from 0 to 3, then "No" from 4 to the
    // end, where `substr` cuts the oversized length down. A text without a comma gives a single
    // button.
    for (std::size_t start = 0;;) {
        const std::size_t comma = labels.find(',', start);
        options.buttons.push_back(labels.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    NativeAlert::show(std::move(options), completion(this, &Main::wifiDisabledHandler));
}

void Main::wifiDisabledHandler(int button) {
    // The first label means a download without Wi-Fi. Any other button opens the settings, and
    // start-up then waits for the application to become active again.
    if (button == 0) return startDownload();
    Globals::s_FileIoAne->showWifiSetting();
    Application::current().addEventListener(Event::ACTIVATE, this, &Main::onBackFromWifiSetting);
}

void Main::onBackFromWifiSetting() {
    // Removed first, so that one return from the settings makes one request. Its answer goes
    // through `expansionFilesStatusHandler`, which tests the Wi-Fi anew.
    Application::current().removeEventListener(Event::ACTIVATE, this, &Main::onBackFromWifiSetting);
    m_ExpansionFiles->requestStatus();
}

void Main::startDownload() {
    Debug::log("startDownload0");
    m_ExpansionFiles->progressed.add(this, &Main::expansionFilesProgressHandler);
    m_ExpansionFiles->stateChanged.add(this, &Main::expansionFilesStateHandler);
    m_ExpansionFiles->startDownload(Globals::getPublicKey());
    m_ProgressDialog = make<NativeProgressDialog>(kProgressMaximum);
    m_ProgressDialog->show();
}

void Main::expansionFilesStateHandler(const std::string& state) {
    Debug::log("expansionFilesStateHandler state: " + state);
    if (state == ExpansionFileDownloader::kStateCompleted) {
        m_ExpansionFiles->progressed.remove(this, &Main::expansionFilesProgressHandler);
        m_ExpansionFiles->stateChanged.remove(this, &Main::expansionFilesStateHandler);
        // Completion does not lead straight to `doMain1`: the status is asked for again, and only
        // a main file reported present lets start-up continue.
        m_ExpansionFiles->requestStatus();
    } else if (state == ExpansionFileDownloader::kStatePaused) {
        m_ExpansionFiles->resumeDownload();
    } else if (state == ExpansionFileDownloader::kStateFailed) {
        // A failure replaces whatever alert is up, since that one may still offer to resume, while
        // this one ends the program.
        if (m_DownloadAlert) m_DownloadAlert->dispose();
        m_DownloadAlert = NativeAlert::showMessage(LocalizationManager::msg(kDownloadServerFailTag),
                                                   completion(this, &Main::exitApplication));
    } else if (!m_DownloadAlert || !m_DownloadAlert->isShowing()) {
        // Reached by every state not named above. A run of such states shows one alert, as a new
        // one is made only when none is showing.
        m_DownloadAlert = NativeAlert::showMessage(LocalizationManager::msg(kInternetFailTag),
                                                   completion(this, &Main::tryResumeDownload));
    }
}

double Main::downloadPercent(const std::string& progress) {
    // "2.00MB/5.00MB" gives 100 * 2 / 5 = 40. A text without a slash, or with a total of 0, gives
    // 0, which also keeps the division from a zero divisor.
    const std::size_t slash = progress.find('/');
    if (slash == std::string::npos) return 0;
    const double total = amountIn(progress.substr(slash + 1));
    return total > 0 ? kProgressMaximum * amountIn(progress.substr(0, slash)) / total : 0;
}

void Main::expansionFilesProgressHandler(const ExpansionProgress& progress) {
    // The dialog is made after `startDownload` has been called on the downloader, so a report that
    // comes before it exists is dropped.
    if (!m_ProgressDialog) return;
    m_ProgressDialog->setTitle(LocalizationManager::msg(kInstallingTitleTag));
    m_ProgressDialog->setMessage(progress.progress + LocalizationManager::msg(kTimeLeftTag) + progress.timeRemaining);
    m_ProgressDialog->setProgress(downloadPercent(progress.progress));
}

void Main::tryResumeDownload() {
    // The member is cleared before the alert is disposed of, so the same alert is not disposed of
    // again and the next lost connection can show a new one.
    if (const auto alert = std::exchange(m_DownloadAlert, nullptr)) alert->dispose();
    m_ExpansionFiles->resumeDownload();
}

void Main::exitApplication() {
    if (const auto alert = std::exchange(m_DownloadAlert, nullptr)) alert->dispose();
    Application::current().exit(EXIT_FAILURE);
}

void Main::closeDownloadDialogs() {
    if (const auto dialog = std::exchange(m_ProgressDialog, nullptr)) dialog->dispose();
    if (const auto alert = std::exchange(m_DownloadAlert, nullptr)) alert->dispose();
}

// ---- The start of the game ----

void Main::doMain1() {
    Debug::log("doMain1");
    // Start-up also comes here without any download; both members are then null and nothing is
    // closed.
    closeDownloadDialogs();
    GameCenterManager::init();
    const std::optional<std::string> previousVersion = PlatformManager::initAppVersion();
    // No stored version means a first run, which sets both flags; a different version sets only
    // the second, and an equal one sets neither. This has to precede `startWithUiSymbols`, because
    // the loading screen and the list of init steps depend on the first flag.
    if (!previousVersion) {
        Globals::s_FirstTimePlayer = true;
        Globals::s_NewAppVersion = true;
    } else if (*previousVersion != Globals::s_BuildIdentifier) {
        Globals::s_NewAppVersion = true;
    }
    startWithUiSymbols();
}

void Main::startWithUiSymbols() {
    // No screen can be drawn without the symbols, so a damaged file holds start-up here until a retry reads it whole.
    if (!installUiSymbols()) {
        NativeAlert::showMessage(LocalizationManager::msg(kUiFilesDamagedTag),
                                 completion(this, &Main::startWithUiSymbols));
        return;
    }
    initStage();
    RegisterClassAliases::registerClassAliases();
    TimeManager::init();
    AssetManager::init();
    ClipAssetManager::init();
    LocalizationManager::setLanguage(LocalizationManager::languageForCode(LocalizationManager::getRegion()));
    Debug::log(fmt::format("change {} version {} branch {} server branch {} server {}", BuildInfo::lastChangelist,
                           Globals::s_BuildIdentifier, BranchInfo::BRANCH, Globals::kServerBranch,
                           Globals::SERVER_ROOT_PATH));
    Debug::setLocalBuild();
    Globals::setPaths();
    // The steps are registered before `InitManager::start`, whose completion leads to
    // `initComplete`.
    registerInitSteps();
    GameLoader::init();
    InitManager::start(completion(this, &Main::initComplete));
    TransactionManager::flush();
}

bool Main::installUiSymbols() {
    const std::string path = Files::inApplication(AssetStash::kUiSymbolsFile);
    try {
        // The file's bytes are not kept: a symbol reads its own part of them again when it is first made.
        const auto reread = [path](std::size_t position, std::size_t length) -> std::optional<Bytes> {
            // Needs its own handler: a symbol may ask for its bytes after `installUiSymbols` has
            // returned, when the outer `try` no longer covers the call. The path is captured by
            // value for the same reason.
            try {
                return Files::readRange(path, position, length);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        };
        // A fault in reading or in building the library skips `install` and ends in the handler
        // below, so the caller can offer a retry.
        make<display::SymbolLibrary>(Files::read(path), reread)->install();
        return true;
    } catch (const std::exception& error) {
        Debug::logError(fmt::format("Could not read the screens' symbols {}: {}", path, error.what()));
        return false;
    }
}

void Main::initStage() {
    // Lets the body run once; a second call would stack another display on the overlay.
    if (std::exchange(m_StageInited, true)) return;
    Application& application = Application::current();
    Globals::nativeStage = application.nativeStage();
    Globals::nativeOverlay = application.nativeStage();
    // Tweens and frame-counted animations of the world and the battles run on the scene's animation driver.
    GpuUtils::scene = Ref<scene::Scene>(&application.scene());
    Globals::setGlobalStageScale();
    m_NativeDisplay = make<NativeDisplay>();
    // The stack itself takes no pointer input: a hit on what a layer draws goes to that layer, and one on the
    // tutorial's arrows, whose layer takes none, goes on to the world beneath them, as a tap on a building does.
    m_NativeDisplay->setMouseEnabled(false);
    m_NativeDisplay->addLayer(make<display::Sprite>(), NativeDisplay::kLayerLoadingUi);
    m_NativeDisplay->addLayer(make<display::Sprite>(), NativeDisplay::LAYER_DIALOGS);
    Globals::nativeOverlay->addChild(m_NativeDisplay);
    // Comes after the layers have been added and the display attached.
    HudCreationManager::showLoadingScreen(Globals::s_FirstTimePlayer);
    if (const auto gpuStage = stage()) {
        Globals::stage = gpuStage;
        Globals::initStageWidth = gpuStage->stageWidth();
        Globals::initStageHeight = gpuStage->stageHeight();
        // Dividing by 2.0 keeps the half of an odd size: a width of 1025 puts the centre at 512.5.
        Globals::m_ScreenCenter = Point{Globals::initStageWidth / 2.0, Globals::initStageHeight / 2.0};
    }
}

bool Main::waitForLoadingScreenInited() {
    // The completion test of the step that is registered only for a first-time player.
    return HudCreationManager::isLoadingScreenDone();
}

}  // namespace driftkin
