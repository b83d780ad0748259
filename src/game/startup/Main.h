#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

class Application;
class Dialog;
class ExpansionFileDownloader;
class Game;
class NativeAlert;
class NativeDisplay;
class NativeProgressDialog;
struct ExpansionProgress;

/// The root of the GPU scene, which takes the program from its first frame to the game screen.
class Main final : public scene::Container {
public:
    // Texts of the expansion-file download, shown before the game data exists.
    static constexpr char kWifiDisabledTag[] = "wifiIsDisabled";
    static constexpr char kWifiDisabledButtonsTag[] = "wifiDisabledButtons";
    static constexpr char kDownloadServerFailTag[] = "downloadServerFail";
    static constexpr char kInternetFailTag[] = "internetFail";
    static constexpr char kInstallingTitleTag[] = "installingTitle";
    static constexpr char kTimeLeftTag[] = "timeLeft";
    static constexpr char kNeedFreeSpaceTag[] = "need_additional_free_space_tag";
    /// Shown when the symbols of the screens, which ship with the app, cannot be read.
    static constexpr char kUiFilesDamagedTag[] = "ui_files_damaged";
    /// What the free-space test writes.
    static constexpr int kFreeSpaceTestBytes = 65536;

    void start() override;
    /// The root of the running program, or null.
    static Ref<Main> getInstance();

    /// The share of a download in a text such as "2.00MB/5.00MB", from 0 to 100.
    static double downloadPercent(const std::string& progress);

    // The steps of start-up, in the order in which they can run

    void doMain0();
    void testSpace();
    void doMain0b();
    void expansionFilesStatusHandler(bool mainFilePresent);
    void wifiDisabledHandler(int button);
    void onBackFromWifiSetting();
    void startDownload();
    void expansionFilesStateHandler(const std::string& state);
    void expansionFilesProgressHandler(const ExpansionProgress& progress);
    void tryResumeDownload();
    void exitApplication();
    void doMain1();
    /// The rest of `doMain1`, from the screens' symbols on; it waits behind an alert while they cannot be read.
    void startWithUiSymbols();
    void initStage();
    void initComplete();
    void onAddGameWaiting(int endTime);
    void addGame();

    /// Makes the symbols of the screens, which ship with the app, available by name. False, with the fault reported,
    /// when the file is missing or damaged.
    static bool installUiSymbols();
    /// The main expansion file is in place, so nothing needs to be fetched.
    static bool expansionMounted();
    /// One named step of start-up and the steps that it waits for.
    struct InitStepName {
        std::string name;
        std::vector<std::string> dependencies;
    };

    /// Registers every named step of start-up with `InitManager`.
    static void registerInitSteps();
    /// The steps that `registerInitSteps` registers, in its order.
    static std::vector<InitStepName> initStepNames();
    // The step that lets the first-run loading screen finish its tips.
    static void waitForLoadingScreenInit() {}
    static bool waitForLoadingScreenInited();

    Ref<NativeDisplay> m_NativeDisplay;
    Ref<Game> m_Game;
    Ref<Dialog> m_WaitingDialog;
    Ref<ExpansionFileDownloader> m_ExpansionFiles;

private:
    void onAddedToStage();
    void closeDownloadDialogs();

    Ref<NativeProgressDialog> m_ProgressDialog;
    Ref<NativeAlert> m_DownloadAlert;
    bool m_StageInited = false;
};

/// The start of the process: the device, uncaught errors, the GPU scene with `Main` as its root, and the frame rates.
class RodeDev {
public:
    static constexpr double kForegroundFrameRate = 30;
    static constexpr double kBackgroundFrameRate = 4;

    RodeDev() = delete;

    /// Sets the application up and launches the scene. The start-up runs on the frames that follow.
    static void start(Application& application);
    /// From the runtime's manufacturer text.
    static int deviceTypeOf(const std::string& manufacturer);

    static void onContextCreated();
    static void turnOnShareContext();
    static void onActivateHandler();
    static void onDeactivateHandler();
    static void onUncaughtError(const std::string& message);
};

}  // namespace driftkin
