#pragma once

#include "engine/display/LayerArgument.h"
#include "platform/scene/Container.h"

namespace driftkin {

struct Image;

/// The stack of named layers that the world is drawn in, on the GPU scene.
class Display final : public scene::Container {
public:
    using Layer = LayerArgument<scene::Container>;

    static constexpr char LAYER_BACKGROUND[] = "background";
    static constexpr char LAYER_DRAG_ZONE[] = "dragZone";
    static constexpr char LAYER_PLAYFIELD[] = "playfield";
    static constexpr char LAYER_VIGNETTE[] = "vignette";
    static constexpr char kLayerLightsOut[] = "LightsOutLayer";
    static constexpr char LAYER_MODAL_DIALOG[] = "ModalDialogLayer";
    static constexpr char LAYER_TUTORIAL_DIALOG[] = "TutorialDialogLayer";
    static constexpr char LAYER_LOGIN_FLOW[] = "LoginFlowLayer";
    static constexpr char kLayerCampaign[] = "campaignLayer";
    static constexpr char kLayerChallenge[] = "challengeLayer";
    static constexpr char LAYER_BATTLE[] = "battle";
    static constexpr char LAYER_PLAYER_LOCATION_ARROW[] = "playerLocationArrow";
    static constexpr char LAYER_SPOTLIGHT[] = "spotlights";

    void start() override;
    /// The newest stack, or null.
    static Ref<Display> getInstance();

    /// Registers a layer and shows it on top.
    void addLayer(const Ref<scene::Container>& clip, const std::string& layerName);
    void removeLayer(const Layer& layer);
    bool layerExists(const scene::Container& clip) const;
    Ref<scene::Container> resolveClip(const Layer& layer) const;
    bool clipInArray(const Ref<scene::Container>& clip, const std::vector<Layer>& layers) const;

    // Showing a layer also puts it on top. An unknown layer is ignored.
    void showLayer(const Layer& layer);
    void hideLayer(const Layer& layer);
    void moveLayerToFront(const Layer& layer);
    void moveLayerToBack(const Layer& layer);
    void showAllLayers();
    void showAllExcept(const std::vector<Layer>& exceptions);
    void hideAllLayers();

    /// A picture of one layer or of the whole stack; none for an unknown layer.
    std::optional<driftkin::Image> getScreenShot(const std::optional<Layer>& layer = {},
                                                 const ScreenShotOptions& options = {});
    Bytes getScreenShotAsJpeg(const std::optional<Layer>& layer = {});
};

}  // namespace driftkin
