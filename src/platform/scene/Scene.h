#pragma once

#include "platform/codec/Image.h"
#include "platform/scene/Juggler.h"
#include "platform/scene/Stage.h"

namespace driftkin::scene {

struct DrawList;

/// The GPU scene as a whole: its stage, its shared animation clock and its context. `Application` owns the one in use.
class Scene : public Object {
public:
    Scene(int width, int height);
    ~Scene() override;

    Stage& stage() const { return *m_Stage; }
    Juggler& juggler() const { return *m_Juggler; }
    Ref<DisplayObject> root() const { return m_Root; }

    // The context

    /// From the next frame on the scene has a context. `onContextCreated` is told of that one and of each that follows
    /// a loss, and answers, then or later, with `handleNewContext`; without it the scene does so itself.
    void launch(Callback<Ref<DisplayObject>()> createRoot, Callback<void()> onContextCreated = {});
    /// Lets drawing go on. The first time, it creates the root and puts it on the stage.
    void handleNewContext();
    /// Forgets everything that the GPU held. Nothing is drawn until the next context has been handled.
    void loseContext();
    /// While on (the default), textures keep their pixels after the upload and so come back after a lost context.
    static bool handleLostContext();
    static void setHandleLostContext(bool handle);

    // Frames

    /// A scene that is not started is drawn but stands still.
    bool isStarted() const { return m_Started; }
    void setStarted(bool started) { m_Started = started; }
    /// While on, the scene does nothing by itself: its owner calls `nextFrame` or `render`.
    bool shareContext() const { return m_ShareContext; }
    void setShareContext(bool share) { m_ShareContext = share; }

    /// Advances by the time since the last call, a second at most, and renders.
    void nextFrame();
    /// Sends the stage's frame event, then steps the juggler.
    void advanceTime(double seconds);
    /// Asks for the stage to be drawn as it is at the end of this frame. Without it the last picture stays.
    void render() { m_RenderWanted = true; }

    /// Draws one object over a transparent background, placed by `matrix` alone, and reads the pixels back.
    static driftkin::Image readPixels(DisplayObject& object, const Matrix& matrix, int width, int height);

    // For the application

    void onNativeFrame();
    /// Brings the picture up to date if a render was asked for; true when that changed it.
    bool updatePicture();
    const DrawList& picture() const { return *m_Picture; }
    /// What lies behind the picture, as 0xAARRGGBB.
    std::uint32_t background() const { return m_Background; }

private:
    enum class Context { kComing, kUnhandled, kReady };

    Ref<Stage> m_Stage;
    Ref<Juggler> m_Juggler;
    Ref<DisplayObject> m_Root;
    Callback<Ref<DisplayObject>()> m_CreateRoot;
    Callback<void()> m_OnContextCreated;
    Context m_Context = Context::kReady;
    bool m_Started = true;
    bool m_ShareContext = false;
    bool m_RenderWanted = true;
    std::int64_t m_LastFrameMillis;
    std::uint32_t m_Background = 0;
    std::unique_ptr<DrawList> m_Picture;
    std::unique_ptr<DrawList> m_Scratch;
};

}  // namespace driftkin::scene
