#pragma once

#include "engine/display/LayerStack.h"
#include "platform/scene/Container.h"

namespace driftkin {

struct Image;

/// The stack of named layers that the world is drawn in, on the GPU scene.
class Display final : public LayerStack<scene::Container, scene::Container> {
public:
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

    /// Also gives the container the layer's name.
    void addLayer(const Ref<scene::Container>& clip, const std::string& layerName);

    /// A picture of one layer or of the whole stack; none for an unknown layer.
    std::optional<driftkin::Image> getScreenShot(const std::optional<Layer>& layer = {},
                                                 const ScreenShotOptions& options = {});
    Bytes getScreenShotAsJpeg(const std::optional<Layer>& layer = {});
};

}  // namespace driftkin
