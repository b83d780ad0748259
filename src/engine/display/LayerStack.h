#pragma once

#include "engine/display/LayerArgument.h"

namespace driftkin {

/// A `Base` whose children are named layers. A layer is shown while it is a child, and hiding it never destroys it.
/// An unknown layer is ignored by every operation.
template <class Base, class Clip>
class LayerStack : public Base {
public:
    using Layer = LayerArgument<Clip>;

    static constexpr int kScreenShotJpegQuality = 70;

    /// Registers a layer and shows it on top.
    void addLayer(const Ref<Clip>& clip, const std::string& layerName);
    void removeLayer(const Layer& layer);
    bool layerExists(const Clip& clip) const;
    /// Of two layers with one name, the earlier.
    Ref<Clip> resolveClip(const Layer& layer) const;
    bool clipInArray(const Ref<Clip>& clip, const std::vector<Layer>& layers) const;

    /// Also puts it on top.
    void showLayer(const Layer& layer);
    void hideLayer(const Layer& layer);
    void moveLayerToFront(const Layer& layer) { showLayer(layer); }
    void moveLayerToBack(const Layer& layer);
    // These leave the shown layers in the order of their registration.
    void showAllLayers() { showAllExcept({}); }
    void showAllExcept(const std::vector<Layer>& exceptions) { arrange(exceptions, false); }
    void hideAllLayers() { arrange({}, true); }

protected:
    /// Shows either the listed layers or the others, and hides the rest.
    void arrange(const std::vector<Layer>& listed, bool showListed);

private:
    struct DisplayLayerVO {
        Ref<Clip> clip;
        std::string name;
    };

    std::vector<DisplayLayerVO> displayLayers;
};

}  // namespace driftkin
