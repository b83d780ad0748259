/*
 * Keeps a list of named layers beside the child list of the display object it extends. Being in
 * `displayLayers` makes a layer known, while being a child makes it shown, so hiding leaves the
 * registration intact. The operations that take a `Layer` first turn it into a container through
 * `resolveClip`.
 */
#include "engine/display/LayerStack.h"

#include "platform/display/Sprite.h"
#include "platform/scene/Container.h"

namespace driftkin {

template <class Base, class Clip>
void LayerStack<Base, Clip>::addLayer(const Ref<Clip>& clip, const std::string& layerName) {
    // A container registers once, whatever the name. Refusing null here also means that no entry
    // ever matches a failed lookup.
    if (!clip || layerExists(*clip)) return;
    displayLayers.push_back({clip, layerName});
    this->addChild(clip);
}

template <class Base, class Clip>
void LayerStack<Base, Clip>::removeLayer(const Layer& layer) {
    const Ref<Clip> clip = resolveClip(layer);
    // An unknown name resolves to null, which matches no entry, so `clip` is dereferenced only
    // after a registered layer was erased.
    if (std::erase_if(displayLayers, [&](const DisplayLayerVO& known) { return known.clip == clip; }) > 0) {
        clip->removeFromParent();
    }
}

template <class Base, class Clip>
bool LayerStack<Base, Clip>::layerExists(const Clip& clip) const {
    return std::ranges::any_of(displayLayers, [&](const DisplayLayerVO& known) { return &*known.clip == &clip; });
}

template <class Base, class Clip>
Ref<Clip> LayerStack<Base, Clip>::resolveClip(const Layer& layer) const {
    // A container passed directly is returned without a check that it is registered; only names
    // are looked up.
    if (layer.clip) return layer.clip;
    const auto found = std::ranges::find(displayLayers, layer.name, &DisplayLayerVO::name);
    return found == displayLayers.end() ? nullptr : found->clip;
}

template <class Base, class Clip>
bool LayerStack<Base, Clip>::clipInArray(const Ref<Clip>& clip, const std::vector<Layer>& layers) const {
    return clip && std::ranges::any_of(layers, [&](const Layer& layer) { return resolveClip(layer) == clip; });
}

template <class Base, class Clip>
void LayerStack<Base, Clip>::showLayer(const Layer& layer) {
    if (const Ref<Clip> clip = resolveClip(layer)) this->addChild(clip);
}

template <class Base, class Clip>
void LayerStack<Base, Clip>::hideLayer(const Layer& layer) {
    if (const Ref<Clip> clip = resolveClip(layer)) clip->removeFromParent();
}

template <class Base, class Clip>
void LayerStack<Base, Clip>::moveLayerToBack(const Layer& layer) {
    if (const Ref<Clip> clip = resolveClip(layer)) this->addChildAt(clip, 0);
}

template <class Base, class Clip>
void LayerStack<Base, Clip>::arrange(const std::vector<Layer>& listed, bool showListed) {
    // Looping over a copy keeps the iteration valid if showing or hiding a layer changes the
    // registrations.
    for (const DisplayLayerVO& layer : std::vector(displayLayers)) {
        // With layers a, b and c, listing b with `showListed` false shows a and c and hides b. An
        // empty list with true hides all.
        if (clipInArray(layer.clip, listed) == showListed) {
            showLayer(*layer.clip);
        } else {
            hideLayer(*layer.clip);
        }
    }
}

// The member templates are defined in this source file, so each further pair of types needs its
// own instantiation here to link.
template class LayerStack<scene::Container, scene::Container>;
template class LayerStack<display::Sprite, display::DisplayObjectContainer>;

}  // namespace driftkin
