/*
 * Splits a frame in two: `onNativeFrame` settles the context, steps the animations and asks for a
 * render, and `updatePicture` paints the stage into a list and tells whether the result differs
 * from the last. `render` only sets a flag, so several requests before an update cost one
 * painting. The context goes from coming to unhandled to ready, and the scene draws only in the
 * last state.
 */
#include "platform/scene/Scene.h"

#include "platform/core/Clock.h"
#include "platform/scene/gpu/Painter.h"
#include "platform/scene/gpu/Renderer.h"

namespace driftkin::scene {
namespace {

/// After a long pause animations go on nearly where they were.
constexpr double kMaxStepSeconds = 1;

bool s_HandleLostContext = true;

}  // namespace

Scene::Scene(int width, int height)
    : m_Stage(make<Stage>(width, height)),
      m_Juggler(make<Juggler>()),
      m_LastFrameMillis(Clock::millis()),
      m_Picture(std::make_unique<DrawList>()),
      m_Scratch(std::make_unique<DrawList>()) {}

Scene::~Scene() = default;

void Scene::launch(Callback<Ref<DisplayObject>()> createRoot, Callback<void()> onContextCreated) {
    m_CreateRoot = std::move(createRoot);
    m_OnContextCreated = std::move(onContextCreated);
    m_Context = Context::kComing;
}

void Scene::handleNewContext() {
    m_Context = Context::kReady;
    // The callback is taken out as it is used, so a context that follows a loss finds it empty and
    // keeps the existing root.
    if (const auto createRoot = std::exchange(m_CreateRoot, nullptr)) {
        m_Root = createRoot();
        m_Stage->addChildAt(m_Root, 0);
    }
}

void Scene::loseContext() {
    Renderer::release();
    m_Context = Context::kComing;
}

bool Scene::handleLostContext() {
    return s_HandleLostContext;
}

void Scene::setHandleLostContext(bool handle) {
    s_HandleLostContext = handle;
}

void Scene::nextFrame() {
    const std::int64_t now = Clock::millis();
    const double seconds = static_cast<double>(now - std::exchange(m_LastFrameMillis, now)) / 1000;
    // Comes before the step but still shows its result, since painting waits for `updatePicture`.
    render();
    advanceTime(clampTo(seconds, 0.0, kMaxStepSeconds));
}

void Scene::advanceTime(double seconds) {
    m_Stage->dispatchEvent(Event(Event::ENTER_FRAME));
    m_Juggler->advanceTime(seconds);
}

driftkin::Image Scene::readPixels(DisplayObject& object, const Matrix& matrix, int width, int height) {
    if (std::min(width, height) < 0 || std::max(width, height) > driftkin::Image::kMaxSide) {
        throw std::invalid_argument("Invalid size for a picture of the scene");
    }
    if (width == 0 || height == 0) return {};
    DrawList picture;
    Painter painter(picture, Rect{0, 0, 1.0 * width, 1.0 * height});
    object.paint(painter, matrix, 1);
    return Renderer::shared().drawToPixels({width, height, 0, {&picture}});
}

void Scene::onNativeFrame() {
    if (m_Context == Context::kComing) {
        // Set before the callback, which may call `handleNewContext` at once; set afterwards, it
        // would overwrite the ready state.
        m_Context = Context::kUnhandled;
        m_OnContextCreated ? m_OnContextCreated() : handleNewContext();
    }
    if (m_ShareContext || m_Context != Context::kReady) return;
    m_Started ? nextFrame() : render();
}

bool Scene::updatePicture() {
    // Without a ready context the call goes on with an empty scratch list, so the picture becomes
    // empty, and the wish to render is kept for later.
    if (m_Context == Context::kReady && !std::exchange(m_RenderWanted, false)) return false;
    const std::uint32_t background = 0xFF000000 | m_Stage->color();
    if (m_Context == Context::kReady && m_Stage->hasVisibleArea()) {
        Painter painter(*m_Scratch, Rect{0, 0, 1.0 * m_Stage->stageWidth(), 1.0 * m_Stage->stageHeight()});
        m_Stage->paint(painter, m_Stage->transformationMatrix(), m_Stage->alpha());
    }
    // The exchange stands first because `||` may skip its right side, and the background has to be
    // stored every time.
    const bool changed = std::exchange(m_Background, background) != background || *m_Scratch != *m_Picture;
    std::swap(m_Picture, m_Scratch);
    m_Scratch->clear();
    return changed;
}

}  // namespace driftkin::scene
