#pragma once

#include "engine/display/LayerArgument.h"
#include "platform/display/Sprite.h"

namespace driftkin {

struct Image;

/// The stack of named layers that the interface is drawn in, on the classic display list above the world.
class NativeDisplay final : public display::Sprite {
public:
    using Container = display::DisplayObjectContainer;
    using Layer = LayerArgument<Container>;

    static constexpr char kLayerLoadingUi[] = "loadingUi";
    static constexpr char LAYER_DIALOGS[] = "dialogs";
    static constexpr char LAYER_HUD[] = "hud";
    static constexpr char LAYER_TUTORIAL[] = "tutorial";
    static constexpr char LAYER_DEBUG_HUD[] = "debugHud";
    static constexpr char LAYER_DEBUG_PANEL[] = "debugPanel";

    void start() override;
    /// The newest stack, or null.
    static Ref<NativeDisplay> getInstance();

    /// Registers a layer and shows it on top.
    void addLayer(const Ref<Container>& clip, const std::string& layerName);
    void removeLayer(const Layer& layer);
    bool layerExists(const Container& clip) const;
    Ref<Container> resolveClip(const Layer& layer) const;
    bool clipInArray(const Ref<Container>& clip, const std::vector<Layer>& layers) const;

    // Showing a layer also puts it on top. An unknown layer is ignored.
    void showLayer(const Layer& layer);
    void hideLayer(const Layer& layer);
    void moveLayerToFront(const Layer& layer);
    void moveLayerToBack(const Layer& layer);
    void showAllLayers();
    void showAllExcept(const std::vector<Layer>& exceptions);
    void hideAllLayers();
    void hideAllExcept(const std::vector<Layer>& exceptions);
    void toggleLayer(const Layer& layer);

    /// A picture of one layer or of the whole stack; none for an unknown layer.
    std::optional<driftkin::Image> getScreenShot(const std::optional<Layer>& layer = {},
                                                 const ScreenShotOptions& options = {});
    Bytes getScreenShotAsJpeg(const std::optional<Layer>& layer = {});
};

}  // namespace driftkin
