#include "platform/desktop/Application.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/ExternalAddress.h"
#include "platform/desktop/Overlay.h"
#include "platform/display/Stage.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Texture.h"
#include "platform/scene/gpu/Renderer.h"

namespace driftkin {
namespace {

constexpr double kMinFrameRate = 1;
constexpr double kMaxFrameRate = 240;
/// How often memory that the program has freed is handed back to the system.
constexpr std::int64_t kReturnFreedMemoryMs = 5000;
/// How long the decoded pixels of a texture wait for its first drawing before they are let go, and how often that
/// is looked at.
constexpr std::int64_t kUndrawnPixelsMs = 5000;
constexpr std::int64_t kReleaseUndrawnPixelsMs = 1000;

Ref<Application>& currentApplication() {
    static Ref<Application> s_Current;
    return s_Current;
}

/// Pictures, sounds and textures come and go in blocks of megabytes. By default the allocator raises the size from
/// which a block gets a mapping of its own to that of the largest such block freed so far, and from then on keeps
/// blocks up to that size in its heaps, where what is freed between blocks still in use stays resident. A fixed size
/// keeps every large block in a mapping of its own, which goes back to the system as soon as the block is freed.
void mapLargeBlocksApart() {
#ifdef __GLIBC__
    constexpr int kOwnMappingFromBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
#endif
}

/// The allocator gives back by itself only what was freed at the top of its heap; after loads and screens come and go,
/// most of what they freed lies below, and stays resident until it is handed back here.
void returnFreedMemory() {
    static std::int64_t s_LastRelease = Clock::millis();
    static std::int64_t s_Last = Clock::millis();
    const std::int64_t now = Clock::millis();
    if (now - s_LastRelease >= kReleaseUndrawnPixelsMs) {
        s_LastRelease = now;
        scene::Texture::releaseUndrawnPixels(kUndrawnPixelsMs);
    }
    if (now - s_Last < kReturnFreedMemoryMs) return;
    s_Last = now;
#ifdef __GLIBC__
    // About a millisecond on a full homeworld.
    malloc_trim(0);
#endif
}

}  // namespace

std::string Capabilities::systemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string locale = value;
        const std::string language = locale.substr(0, locale.find_first_of("_.@"));
        return language.size() == 2 ? language : "en";
    }
    return "en";
}

Application& Application::create(const ApplicationOptions& options) {
    currentApplication() = make<Application>(options);
    return *currentApplication();
}

Application& Application::current() {
    return currentApplication() ? *currentApplication() : create();
}

Application::Application(const ApplicationOptions& options)
    : m_Options(options),
      m_Scene(make<scene::Scene>(options.width, options.height)),
      m_NativeStage(make<display::Stage>(options.width, options.height)),
      m_ModalStage(make<display::Stage>(options.width, options.height)),
      m_NativeOverlay(std::make_unique<Overlay>(*m_NativeStage)) {
    mapLargeBlocksApart();
    m_NativeStage->linkActivated.add([](const std::string& address) { ExternalAddress::open(address); });
}

Application::~Application() = default;

double Application::frameRate() const {
    return clampTo(m_NativeStage->frameRate(), kMinFrameRate, kMaxFrameRate);
}

void Application::setFrameRate(double framesPerSecond) {
    m_NativeStage->setFrameRate(framesPerSecond);
}

void Application::runFrame() {
    RunLoop::turn();
    RunLoop::guard([this] { m_Scene->onNativeFrame(); });
    RunLoop::guard([this] { m_NativeStage->advanceFrame(); });
}

void Application::afterFrame() {
    returnFreedMemory();
}

void Application::announce(const char* type) {
    RunLoop::guard([&] { dispatchEvent(Event(type)); });
}

void Application::activate() {
    m_Suspended = false;
    if (!std::exchange(m_Active, true)) announce(Event::ACTIVATE);
}

void Application::deactivate() {
    if (!std::exchange(m_Active, false)) return;
    m_Fingers.clear();
    m_Pinching = false;
    endPress(false);
    announce(Event::DEACTIVATE);
}

void Application::suspend() {
    deactivate();
    if (!std::exchange(m_Suspended, true)) announce(kEventSuspend);
}

void Application::requestExit() {
    if (m_ExitCode) return;
    exit(0);
    deactivate();
    announce(kEventExiting);
}

void Application::exit(int code) {
    if (!m_ExitCode) m_ExitCode = code;
}

bool Application::isModal() const {
    return m_ModalStage->numChildren() > 0;
}

void Application::updatePicture(double pixelScale) {
    m_PictureChanged |= m_Scene->updatePicture();
    m_PictureChanged |= m_NativeOverlay->update(pixelScale);
    if (isModal()) {
        if (!m_ModalOverlay) m_ModalOverlay = std::make_unique<Overlay>(*m_ModalStage);
        m_PictureChanged |= m_ModalOverlay->update(pixelScale);
    } else if (m_ModalOverlay) {
        m_ModalOverlay.reset();
        m_PictureChanged = true;
    }
}

scene::Composition Application::composition() const {
    scene::Composition all{
        width(), height(), m_Scene->background(), {&m_Scene->picture(), &m_NativeOverlay->picture()}};
    if (m_ModalOverlay) all.layers.push_back(&m_ModalOverlay->picture());
    return all;
}

Image Application::screenshot() {
    m_Scene->render();
    updatePicture(1);
    return scene::Renderer::shared().drawToPixels(composition());
}

Rect Application::viewport(int windowWidth, int windowHeight) const {
    const double scale = std::min(1.0 * windowWidth / width(), 1.0 * windowHeight / height());
    const double shownWidth = std::max(1.0, std::floor(width() * scale + 0.5));
    const double shownHeight = std::max(1.0, std::floor(height() * scale + 0.5));
    return {std::floor((windowWidth - shownWidth) / 2), std::floor((windowHeight - shownHeight) / 2), shownWidth,
            shownHeight};
}

bool Application::present(int windowWidth, int windowHeight, bool force) {
    const Rect area = viewport(windowWidth, windowHeight);
    RunLoop::guard([&] { updatePicture(area.width / width()); });
    if (!std::exchange(m_PictureChanged, false) && !force) return false;
    scene::Renderer::shared().drawToWindow(composition(), area, windowWidth, windowHeight);
    return true;
}

}  // namespace driftkin
