// The look that a building shows while it stands idle, measured in the playfield's pixels at zoom 1.

#include "engine/playfield/BuildingArtBoxes.h"

#include <unordered_map>

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/playfield/Iso.h"
#include "engine/tags/TileTag.h"

namespace driftkin {
namespace {

constexpr char kIdleAnimation[] = "idle0";

/// The art of each building by tile tag id, kept for its hit tests; its box is known once it has come.
struct Measured {
    Ref<Model> model;
    std::optional<Rect> box;
};

std::unordered_map<int, Measured>& measured() {
    static std::unordered_map<int, Measured> art;
    return art;
}

void measure(const TileTag& tag) {
    const int id = tag.id;
    const auto done = [id](Model& model) {
        const Rect box = model.getBounds(&model);
        if (!box.isEmpty()) measured()[id].box = box;
    };
    // As the building's own art is requested, so that the box is the one it shows.
    measured()[id].model = ModelManager::getModel(tag.getFilename(), kIdleAnimation,
                                                  {.onLoadCallback = done,
                                                   .onErrorCallback = [id](Model&) { measured().erase(id); },
                                                   .scaleX = tag.scale,
                                                   .scaleY = tag.scale,
                                                   .offsetX = double(tag.m_ModelOffsetX),
                                                   .offsetY = double(tag.m_ModelOffsetY)});
}

}  // namespace

void BuildingArtBoxes::measureAll() {
    for (const Ref<TileTag>& tag : TileTag::allTags()) {
        if (tag->itemType != TileTag::ITEM_TYPE_BUILDING || tag->buildingID == 0) continue;
        if (measured().contains(tag->id)) continue;
        measure(*tag);
    }
}

std::optional<Rect> BuildingArtBoxes::boxFromPivot(const TileTag& tag) {
    const auto found = measured().find(tag.id);
    if (found == measured().end() || !found->second.box) return std::nullopt;
    const Rect& box = *found->second.box;
    const double zoom = Iso::getScale();
    return Rect{box.x * zoom, box.y * zoom, box.width * zoom, box.height * zoom};
}

bool BuildingArtBoxes::drawnAt(const TileTag& tag, Point fromPivot) {
    const auto found = measured().find(tag.id);
    if (found == measured().end() || !found->second.box) return false;
    const double zoom = Iso::getScale();
    return ModelManager::hitTest(*found->second.model, {fromPivot.x / zoom, fromPivot.y / zoom});
}

}  // namespace driftkin
