#pragma once

#include "engine/display/LayerStack.h"
#include "platform/display/Sprite.h"

namespace driftkin {

struct Image;

/// The stack of named layers that the interface is drawn in, on the classic display list above the world.
class NativeDisplay final : public LayerStack<display::Sprite, display::DisplayObjectContainer> {
public:
    using Container = display::DisplayObjectContainer;

    static constexpr char kLayerLoadingUi[] = "loadingUi";
    static constexpr char LAYER_DIALOGS[] = "dialogs";
    static constexpr char LAYER_HUD[] = "hud";
    static constexpr char LAYER_TUTORIAL[] = "tutorial";
    static constexpr char LAYER_DEBUG_HUD[] = "debugHud";
    static constexpr char LAYER_DEBUG_PANEL[] = "debugPanel";

    void start() override;
    /// The newest stack, or null.
    static Ref<NativeDisplay> getInstance();

    void hideAllExcept(const std::vector<Layer>& exceptions) { arrange(exceptions, true); }
    void toggleLayer(const Layer& layer);

    /// A picture of one layer or of the whole stack; none for an unknown layer.
    std::optional<driftkin::Image> getScreenShot(const std::optional<Layer>& layer = {},
                                                 const ScreenShotOptions& options = {});
    Bytes getScreenShotAsJpeg(const std::optional<Layer>& layer = {});
};

}  // namespace driftkin
