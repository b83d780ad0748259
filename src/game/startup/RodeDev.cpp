#include "engine/display/GpuUtils.h"
#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/startup/Main.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Stage.h"

namespace driftkin {
namespace {

bool s_UncaughtErrorHandled = false;

Application& application() {
    return Application::current();
}

/// What the work threw, if anything.
std::optional<std::string> failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception that is not an error";
    }
    return std::nullopt;
}

}  // namespace

int RodeDev::deviceTypeOf(const std::string& manufacturer) {
    if (manufacturer.find("iOS") != std::string::npos) return Globals::kDeviceTypeiOS;
    if (manufacturer.find("Android") != std::string::npos) return Globals::kDeviceTypeAndroid;
    return Globals::kDeviceTypePc;
}

void RodeDev::start(Application& app) {
    s_UncaughtErrorHandled = false;
    app.setFrameRate(kForegroundFrameRate);
    RunLoop::setUncaughtErrorHandler(&RodeDev::onUncaughtError);
    Globals::s_DeviceType = static_cast<Globals::DeviceType>(deviceTypeOf(app.capabilities().manufacturer));
    scene::Scene::setHandleLostContext(Globals::s_DeviceType != Globals::kDeviceTypeiOS);
    app.scene().stage().addEventListener(Event::ENTER_FRAME, &RodeDev::turnOnShareContext);
    app.addEventListener(Event::DEACTIVATE, &RodeDev::onDeactivateHandler);
    app.addEventListener(Event::ACTIVATE, &RodeDev::onActivateHandler);
    RunLoop::guard([&app] {
        app.scene().launch([]() -> Ref<scene::DisplayObject> { return make<Main>(); }, &RodeDev::onContextCreated);
    });
    app.scene().setStarted(true);
}

void RodeDev::onContextCreated() {
    if (GameLoader::inited()) {
        GpuUtils::setNeedsContextRestore(true);
    } else {
        application().scene().handleNewContext();
    }
}

void RodeDev::turnOnShareContext() {
    application().scene().stage().removeEventListener(Event::ENTER_FRAME, &RodeDev::turnOnShareContext);
    application().scene().setShareContext(true);
}

void RodeDev::onActivateHandler() {
    GpuUtils::setInBackground(false);
    application().setFrameRate(kForegroundFrameRate);
}

void RodeDev::onDeactivateHandler() {
    GpuUtils::setInBackground(true);
    application().setFrameRate(kBackgroundFrameRate);
}

// What the player did since the last upload goes ahead of the report, in the same batch, so that the answer that
// ends the program has stored it too; the report's wait bounds both. The upload is a last try, and may fail on the
// same broken state as the frame did: whatever it does, the report is written and the program ends.
void RodeDev::onUncaughtError(const std::string& message) {
    if (std::exchange(s_UncaughtErrorHandled, true)) return;
    const std::optional<std::string> uploadFailure = failureOf([] {
        if (SaveDataManager::inited()) SaveDataManager::exec();
    });
    Debug::logError(message, UncaughtError{.callstack = message});
    if (uploadFailure) Log::line("The last upload failed: " + *uploadFailure);
    if (const auto sendFailure = failureOf(&TransactionManager::flush)) {
        Log::line("The report could not be sent: " + *sendFailure);
    }
}

}  // namespace driftkin
