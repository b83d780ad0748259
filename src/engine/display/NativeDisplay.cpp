/*
 * Publishes the most recently started layer stack and takes pictures of it. `getInstance` returns
 * whichever stack last ran `start`, and null before the first. Screenshots are drawn into a bitmap
 * of stage size unless the options say otherwise, and the JPEG form is built on them.
 */
#include "engine/display/NativeDisplay.h"

#include "platform/desktop/Application.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

Ref<NativeDisplay> s_Newest;

}  // namespace

void NativeDisplay::start() {
    LayerStack::start();
    s_Newest = this;
}

Ref<NativeDisplay> NativeDisplay::getInstance() {
    return s_Newest;
}

void NativeDisplay::toggleLayer(const Layer& layer) {
    // Any parent counts as shown. A hidden layer comes back on top, not at its former depth.
    if (const Ref<Container> clip = resolveClip(layer); clip && clip->parent()) {
        hideLayer(layer);
    } else {
        showLayer(layer);
    }
}

std::optional<Image> NativeDisplay::getScreenShot(const std::optional<Layer>& layer, const ScreenShotOptions& options) {
    const Ref<Container> clip = layer ? resolveClip(*layer) : Ref<Container>(this);
    if (!clip) return std::nullopt;
    const display::Stage& nativeStage = Application::current().nativeStage();
    // The bitmap has no alpha, so whatever the layer leaves uncovered stays white.
    const auto picture =
        make<display::BitmapData>(options.width.value_or(nativeStage.stageWidth()),
                                  options.height.value_or(nativeStage.stageHeight()), false, kOpaqueWhite);
    picture->draw(*clip);
    return picture->image();
}

Bytes NativeDisplay::getScreenShotAsJpeg(const std::optional<Layer>& layer) {
    const auto picture = getScreenShot(layer);
    // An unknown layer gives empty bytes.
    return picture ? encodeJpeg(*picture, kScreenShotJpegQuality) : Bytes();
}

}  // namespace driftkin
