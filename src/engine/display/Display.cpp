/*
 * Names the layers of the world's stack as they are added and takes pictures of one layer or of
 * the whole stack. The stack started last is the one that `getInstance` gives.
 */
#include "engine/display/Display.h"

#include "platform/desktop/Application.h"
#include "platform/scene/Scene.h"

namespace driftkin {
namespace {

Ref<Display> s_Newest;

}  // namespace

void Display::start() {
    LayerStack::start();
    // This reference keeps the stack alive until another one starts.
    s_Newest = this;
}

Ref<Display> Display::getInstance() {
    return s_Newest;
}

void Display::addLayer(const Ref<scene::Container>& clip, const std::string& layerName) {
    // A container that is already a layer keeps its name.
    if (clip && !layerExists(*clip)) clip->setName(layerName);
    LayerStack::addLayer(clip, layerName);
}

std::optional<Image> Display::getScreenShot(const std::optional<Layer>& layer, const ScreenShotOptions& options) {
    const Ref<scene::Container> clip = layer ? resolveClip(*layer) : Ref<scene::Container>(this);
    if (!clip) return std::nullopt;
    const scene::Stage& gpuStage = Application::current().scene().stage();
    // Drawn with the clip's own matrix; a side that the options leave out takes the stage's.
    return scene::Scene::readPixels(*clip, clip->transformationMatrix(), options.width.value_or(gpuStage.stageWidth()),
                                    options.height.value_or(gpuStage.stageHeight()));
}

Bytes Display::getScreenShotAsJpeg(const std::optional<Layer>& layer) {
    const auto picture = getScreenShot(layer);
    // An unknown layer gives empty bytes.
    return picture ? encodeJpeg(*picture, kScreenShotJpegQuality) : Bytes();
}

}  // namespace driftkin
