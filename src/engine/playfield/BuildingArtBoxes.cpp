// The looks that a building shows while it stands idle, one for each upgrade level, measured in the playfield's pixels
// at zoom 1.

#include "engine/playfield/BuildingArtBoxes.h"

#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/playfield/Iso.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TileRecords.h"

namespace driftkin {
namespace {

constexpr char kIdleAnimation[] = "idle";

/// The art of one look, kept for its hit tests; its box is known once it has come.
struct Measured {
    /// The level has an idle look of its own.
    bool shown = false;
    Ref<Model> model;
    std::optional<Rect> box;
};

/// The looks of each building by tile tag id, by upgrade level.
std::unordered_map<int, std::vector<Measured>>& measured() {
    static std::unordered_map<int, std::vector<Measured>> art;
    return art;
}

/// The idle look of the upgrade level, as the building's tile names it: "idle" and the level.
Ref<FilenameTagVO> idleLookOf(const TileTag& tag, int level) {
    const auto& upgrade = tag.upgrades[level];
    if (!upgrade) return nullptr;
    for (const Ref<FilenameTagVO>& file : upgrade->filenames) {
        if (file && file->isSet() && file->animName == kIdleAnimation + std::to_string(level)) return file;
    }
    return nullptr;
}

void measure(const TileTag& tag) {
    const int id = tag.id;
    std::vector<Measured>& looks = measured()[id];
    looks.resize(tag.upgrades.size());
    for (int level = 0; level < int(tag.upgrades.size()); ++level) {
        const Ref<FilenameTagVO> file = idleLookOf(tag, level);
        if (!file) continue;
        looks[level].shown = true;
        const auto done = [id, level](Model& model) {
            const Rect box = model.getBounds(&model);
            if (!box.isEmpty()) measured()[id][level].box = box;
        };
        // As the building's own art is requested, so that the box is the one it shows.
        looks[level].model =
            ModelManager::getModel(file->getFilename(), file->getMovieName(),
                                   {.onLoadCallback = done,
                                    .onErrorCallback = [id, level](Model&) { measured()[id][level].model = nullptr; },
                                    .scaleX = tag.scale,
                                    .scaleY = tag.scale,
                                    .offsetX = double(tag.m_ModelOffsetX),
                                    .offsetY = double(tag.m_ModelOffsetY)});
    }
}

/// Calls `visit` with each measured look of those levels, until it answers true; false when it never does, and also
/// when one of the looks is not known yet, in which case nothing is visited.
template <class Visit>
bool visitLooks(const TileTag& tag, BuildingLevels levels, const Visit& visit) {
    const auto found = measured().find(tag.id);
    if (found == measured().end() || found->second.empty()) return false;
    const std::vector<Measured>& looks = found->second;
    const int last = std::min(levels.last, int(looks.size()) - 1);
    const int first = std::min(levels.first, last);
    bool any = false;
    for (int level = first; level <= last; ++level) {
        if (!looks[level].shown) continue;
        if (!looks[level].box) return false;
        any = true;
    }
    if (!any) return false;
    for (int level = first; level <= last; ++level) {
        if (looks[level].shown && visit(looks[level])) return true;
    }
    return false;
}

}  // namespace

BuildingLevels BuildingLevels::from(int first) {
    return {first, std::numeric_limits<int>::max()};
}

void BuildingArtBoxes::measureAll() {
    for (const Ref<TileTag>& tag : TileTag::allTags()) {
        if (tag->itemType != TileTag::ITEM_TYPE_BUILDING || tag->buildingID == 0) continue;
        if (measured().contains(tag->id)) continue;
        measure(*tag);
    }
}

std::optional<Rect> BuildingArtBoxes::boxFromPivot(const TileTag& tag, BuildingLevels levels) {
    std::optional<Rect> box;
    visitLooks(tag, levels, [&box](const Measured& look) {
        box = box ? box->united(*look.box) : *look.box;
        return false;
    });
    if (!box) return std::nullopt;
    const double zoom = Iso::getScale();
    return Rect{box->x * zoom, box->y * zoom, box->width * zoom, box->height * zoom};
}

bool BuildingArtBoxes::drawnAt(const TileTag& tag, Point fromPivot, BuildingLevels levels) {
    const double zoom = Iso::getScale();
    const Point atZoomOne{fromPivot.x / zoom, fromPivot.y / zoom};
    return visitLooks(tag, levels, [atZoomOne](const Measured& look) {
        return look.box->contains(atZoomOne) && ModelManager::hitTest(*look.model, atZoomOne);
    });
}

}  // namespace driftkin
